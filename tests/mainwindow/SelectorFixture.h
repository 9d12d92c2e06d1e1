/*
 * Builds the selector bar's state and swaps the collaborators behind the context's hooks for small
 * fakes. A test first sets what the fakes should find (`storedDates`, `yellowCells`, `autoTicked`,
 * cells marked with `Store`), then runs code through `ctx` and compares `calls`, whose order is
 * the order of the hook calls. The fakes capture `this` and read those members at call time, so a
 * test may change them between two steps. `TearDown` then checks that the dialog script was
 * followed exactly.
 */
#pragma once

#include "datastore/DataSet.h"
#include "datastore/ProgramSettings.h"
#include "datastore/Selection.h"
#include "datastore/Tables.h"
#include "mainwindow/SelectorBarModel.h"
#include "mainwindow/SelectorContext.h"
#include "mapview/ColorScaleState.h"
#include "mapview/MapState.h"
#include "platform/Clock.h"
#include "platform/ScriptedDialogs.h"
#include "support/TempProgramDir.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QStringList>
#include <ostream>

// Readable failure messages for Qt texts.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }
// Stays in the global namespace, where the Qt types live, because GoogleTest finds `PrintTo` by
// argument-dependent lookup. Items are joined without quotes, so {"a, b"} and {"a", "b"} print
// alike.
inline void PrintTo(const QStringList &list, std::ostream *os) {
  *os << '{' << list.join(QStringLiteral(", ")).toStdString() << '}';
}

namespace kelvara::test {

// The selector bar's state in a temporary program folder, with scripted dialogs, a fixed clock
// (Thursday 15 April 2010, 10:00) and every hook recording its call in `calls`.
class SelectorFixture : public ::testing::Test {
protected:
  SelectorFixture() {
    setparmdata(tables);
    setregiondata(tables);
    sel.CurRegion = 8; // NE
    SelectorHooks &h = ctx.hooks;
    h.oktoclear = [this] { calls << "oktoclear"; };
    h.slideronClick = [this] {
      calls << "slideron";
      colors.Window.Visible = true;
    };
    h.readmapini = [this] { calls << "readmapini"; };
    h.loadmap = [this](bool force) { calls << (force ? "loadmap(true)" : "loadmap(false)"); };
    h.setcoords = [this] { calls << "setcoords"; };
    h.BlankMapMargins = [this] { calls << "BlankMapMargins"; };
    // Besides logging, notes the current map as the previous one, so later steps see the map as
    // already drawn.
    h.RedrawZizadez = [this] {
      calls << "RedrawZizadez";
      previousMap = sel.CurrentMapName;
    };
    h.ReadBinData = [this] {
      calls << "ReadBinData:" + sel.SeeDate;
      const bool found = storedDates.contains(sel.SeeDate);
      if (found) {
        data.NColsLoaded = data.NCols = 5;
        data.NRowsLoaded = data.NRows = 4;
        // Cells a test marked through `Store` are kept as they are; the default cell is added just
        // when no header holds -1 yet. Headers are not cleared here, so a mark also counts for the
        // next date loaded.
        bool stored = false;
        for (int p = 1; p <= ParmCount; ++p)
          for (int t = 1; t <= TimeCount; ++t)
            stored = stored || data.CellHeader(p, t, 0) == -1;
        if (!stored)
          data.CellHeader(15, 16, 0) = -1; // a day with something stored
      } else {
        // The old size must be saved before it is zeroed. After a 5 x 4 day, a first miss leaves 5
        // x 4 loaded and 0 x 0 current; a second miss in a row leaves both at 0 x 0.
        data.NColsLoaded = data.NCols;
        data.NRowsLoaded = data.NRows;
        data.NCols = data.NRows = 0;
      }
      return found;
    };
    h.optionsonClick = [this] {
      calls << "optionson";
      map.MapOptions.Visible = !map.MapOptions.Visible;
    };
    h.RefreshParmTimes = [this] {
      calls << "RefreshParmTimes";
      bar.GetForecast.Visible = yellowCells;
      sel.MoreDataAny = yellowCells;
    };
    h.Allgrey = [this] { calls << "Allgrey"; };
    h.ApplyShowing = [this](int look) {
      calls << QStringLiteral("ApplyShowing(%1)").arg(look);
      // Look 0 updates the availability flags as `RefreshParmTimes` does; other looks leave them
      // alone.
      if (look == 0) {
        bar.GetForecast.Visible = yellowCells;
        sel.MoreDataAny = yellowCells;
      }
    };
    h.HighlightShowing = [this](int look) { calls << QStringLiteral("HighlightShowing(%1)").arg(look); };
    h.HideShowButtons = [this](bool show) {
      calls << (show ? "HideShowButtons(true)" : "HideShowButtons(false)");
    };
    // Kept in `optionsCaption` and not logged, so expected call lists leave it out; the same goes
    // for `AutoRetrieveTicked`.
    h.SetMapOptionsCaption = [this](const QString &caption) { optionsCaption = caption; };
    h.GetDataForDate = [this] { calls << "GetDataForDate"; };
    h.AutoRetrieveTicked = [this] { return autoTicked; };
    h.TickAutoRetrieve = [this] {
      // The flag is read during the call, so the entry shows whether it was set at that moment.
      calls << (dates.AutoRetrieveSetByCode ? "TickAutoRetrieve(by code)" : "TickAutoRetrieve");
      autoTicked = true;
    };
    h.SetFormScale = [this] { calls << "SetFormScale"; };
  }

  void TearDown() override {
    EXPECT_TRUE(dialogs.Unexpected().isEmpty()) << dialogs.Unexpected().join(" | ").toStdString();
    EXPECT_TRUE(dialogs.AllAnswersUsed());
  }

  // Marks cell (parameter, Zulu hour) as stored with the given forecast period.
  void Store(int parameter, int zuluHour, int forecastHours = 12) {
    // `Store(3, 18)` writes -1, 18, 12 and 8 into headers 0, 2, 8 and 9 while the region is 8. A
    // test that needs another region must set `CurRegion` first.
    const int t = TimeindexFromZuluTime(zuluHour);
    data.CellHeader(parameter, t, 0) = -1;
    data.CellHeader(parameter, t, 2) = static_cast<int16_t>(zuluHour);
    data.CellHeader(parameter, t, 8) = static_cast<int16_t>(forecastHours);
    data.CellHeader(parameter, t, 9) = static_cast<int16_t>(sel.CurRegion);
  }

  // Matches the text anywhere in an entry: "Showing(" returns both the `ApplyShowing` and the
  // `HighlightShowing` calls.
  QStringList CallsOf(const QString &prefix) const { return calls.filter(prefix); }

  TempProgramDir dir;
  Selection sel;
  SelectorBarModel bar;
  DataSet data;
  Tables tables;
  GridTimeRows rows;
  DateListState dates;
  MapState map;
  ColorScaleState colors;
  QString previousMap;
  ProgramSettings settings;
  ScriptedDialogs dialogs;
  FixedClock clock{QDateTime(QDate(2010, 4, 15), QTime(10, 0))};
  // Members are initialised in declaration order, so this stays below those it is built from. Its
  // hooks start empty and the constructor body fills them.
  SelectorContext ctx{dir.Path(), sel,      bar,         data,     tables, rows,  dates,
                      map,        colors,   previousMap, settings, dialogs, clock, {}};

  QStringList calls;
  QStringList storedDates;  // dates for which the fake loader finds a data set
  bool yellowCells = false; // what the fake availability grid finds after a repaint
  bool autoTicked = false;
  QString optionsCaption;
};

} // namespace kelvara::test
