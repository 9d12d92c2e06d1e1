// A repaint of the availability grid: every one of the 240 cells gets its status colour, caption,
// status tooltip and prediction. It runs every minute and after each date change, download and
// look change, so it must stay far below a frame. The floor formats the same number of date-time
// texts with the bare Qt calls (two tooltips per cell, each naming at least one local time).

#include "GuiBenchMain.h"

#include "datastore/DataSet.h"
#include "datastore/ProgramSettings.h"
#include "datastore/Selection.h"
#include "datastore/Tables.h"
#include "download/AvailabilityContext.h"
#include "download/AvailabilityGrid.h"
#include "download/AvailabilityGridOps.h"
#include "download/GridTimeRows.h"
#include "mapview/MapState.h"
#include "platform/Clock.h"
#include "platform/ScriptedDialogs.h"

#include <QLocale>
#include <benchmark/benchmark.h>

namespace kelvara {
namespace {

// Today's grid at 09:30 local with a third of the cells stored as 12-hour forecasts, some red,
// the rest not yet fetched; the table follows the shipped rule (ideal = valid hour - period + 2h).
struct GridScene {
  GridScene() {
    setparmdata(tables);
    setregiondata(tables);
    for (int r = 1; r <= AvailabilityTimes::Rows; ++r)
      for (int t = 1; t <= 16; ++t) {
        const int minutes = (t + 11 - 3 * (r + 1) + 2) * 60;
        if (minutes > 0 && minutes < 24 * 60)
          avail.AvailTable.minutes[static_cast<size_t>(r)][static_cast<size_t>(t)] = minutes;
      }
    sel.SelYear = 2026;
    sel.SelMonth = 6;
    sel.SelDay = 15;
    sel.CurRegion = 8;
    sel.UtcOffset = -4;
    settings.MinutesBefore = 30;
    data.Allocate(1, 1);
    data.NCols = data.NRows = 1;
    for (int p = 1; p <= 15; ++p)
      for (int t = 1; t <= 16; ++t) {
        if ((p + t) % 3 == 0) {
          data.CellHeader(p, t, 0) = -1;
          data.CellHeader(p, t, 8) = 12;
          const int16_t stamp[] = {2026, 6, 15, 9, 20, 5};
          for (int i = 0; i < 6; ++i)
            data.CellHeader(p, t, 16 + i) = stamp[i];
        } else if ((p + t) % 7 == 0) {
          data.CellHeader(p, t, 0) = 6;
        }
      }
  }

  FixedClock clock{QDateTime(QDate(2026, 6, 15), QTime(9, 30))};
  Tables tables;
  Selection sel;
  DataSet data;
  ProgramSettings settings;
  MapState map;
  GridTimeRows rows;
  AvailabilityState avail;
  ScriptedDialogs dialogs;
  AvailabilityContext ctx{QString(), avail, rows, sel, data, tables, settings,
                          map,       dialogs, clock, {}};
};

void BM_RefreshParmTimes(benchmark::State &st) {
  GridScene scene;
  for (auto _ : st) {
    RefreshParmTimes(scene.ctx);
    benchmark::DoNotOptimize(scene.avail.grid.NumInSet);
  }
  st.SetItemsProcessed(st.iterations() * GridCellCount);
}

void BM_FloorFormatTooltipTimes(benchmark::State &st) {
  const QLocale locale;
  const QDateTime base(QDate(2026, 6, 15), QTime(10, 0), Qt::UTC);
  const QString format = locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') +
                         locale.timeFormat(QLocale::LongFormat).remove(QLatin1Char('t')).trimmed();
  for (auto _ : st) {
    for (int cell = 0; cell < 2 * GridCellCount; ++cell) {
      QString text = QStringLiteral("Successfully downloaded as of ") +
                     locale.toString(base.addSecs(60 * cell), format);
      benchmark::DoNotOptimize(text.data());
    }
  }
  st.SetItemsProcessed(st.iterations() * GridCellCount);
}

BENCHMARK(BM_RefreshParmTimes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorFormatTooltipTimes)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kelvara

KELVARA_GUI_BENCHMARK_MAIN()
