// Availability.txt as a pilot may have edited it. A table that is refused must say why; a table
// that is read must hold only times of day, and predicting every cell from it, with stored
// forecast periods taken from the same input (a damaged data set may hold any), must stay inside
// the table.
#include "FuzzSupport.h"

#include "datastore/DataSet.h"
#include "datastore/ProgramSettings.h"
#include "datastore/Selection.h"
#include "datastore/Tables.h"
#include "download/AvailabilityContext.h"
#include "download/AvailabilityGrid.h"
#include "download/AvailabilityGridOps.h"
#include "download/AvailabilityTable.h"
#include "download/GridTimeRows.h"
#include "mapview/MapState.h"
#include "platform/Clock.h"
#include "platform/ScriptedDialogs.h"

using namespace kelvara;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  fuzz::StartGuiApplication(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const QByteArray bytes = fuzz::Bytes(data, size);
  QString error;
  const std::optional<AvailabilityTimes> table = ParseAvailability(bytes, error);
  if (!table) {
    fuzz::Require(!error.isEmpty(), "a refused table gives no reason");
    return 0;
  }
  for (int r = 0; r <= AvailabilityTimes::Rows; ++r)
    for (int t = 0; t <= 16; ++t) {
      const int minutes = table->minutes[static_cast<size_t>(r)][static_cast<size_t>(t)];
      fuzz::Require(minutes >= 0 && minutes < 24 * 60, "an entry is no time of day");
      fuzz::Require(minutes == 0 || (r > 0 && t > 0), "row 0 or time index 0 was filled");
    }

  static const FixedClock clock{QDateTime(QDate(2026, 6, 15), QTime(9, 30))};
  AvailabilityState avail;
  avail.AvailTable = *table;
  GridTimeRows rows;
  Selection sel;
  sel.SelYear = 2026;
  sel.SelMonth = 6;
  sel.SelDay = 15;
  sel.CurRegion = 1 + static_cast<int>(size % 9);
  sel.UtcOffset = -4;
  DataSet dataSet;
  dataSet.Allocate(1, 1);
  dataSet.NCols = dataSet.NRows = 1;
  // Stored periods and receipt times from the input's bytes, whatever they are.
  for (int p = 1; p <= 15; ++p)
    for (int t = 1; t <= 16; ++t) {
      const auto at = static_cast<qsizetype>((p * 16 + t) % std::max<qsizetype>(1, bytes.size()));
      const auto b = bytes.isEmpty() ? 0 : static_cast<signed char>(bytes[at]);
      dataSet.CellHeader(p, t, 0) = static_cast<int16_t>(b % 3 == 0 ? -1 : b % 8);
      dataSet.CellHeader(p, t, 8) = static_cast<int16_t>(b);
      dataSet.CellHeader(p, t, 16) = 2026;
      dataSet.CellHeader(p, t, 17) = static_cast<int16_t>(b % 14);
      dataSet.CellHeader(p, t, 18) = static_cast<int16_t>(b % 32);
    }
  Tables tables;
  setparmdata(tables);
  setregiondata(tables);
  ProgramSettings settings;
  settings.MinutesBefore = static_cast<float>(size % 200) - 100;
  MapState map;
  ScriptedDialogs dialogs;
  AvailabilityContext ctx{QString(), avail, rows, sel, dataSet, tables, settings,
                          map,       dialogs, clock, {}};
  HideShowButtons(ctx, true);
  ApplyShowing(ctx, 0);
  ToggleColumn(ctx, 1);
  RefreshParmTimes(ctx);
  fuzz::Require(avail.grid.NumInSet <= 14 * 16, "more cells counted than the grid has");
  return 0;
}
