#pragma once

#include "datastore/DataSet.h"
#include "datastore/ProgramSettings.h"
#include "datastore/Selection.h"
#include "datastore/Tables.h"
#include "download/AvailabilityContext.h"
#include "download/AvailabilityGrid.h"
#include "download/AvailabilityTable.h"
#include "download/GridTimeRows.h"
#include "mapview/MapState.h"
#include "platform/Clock.h"
#include "platform/ScriptedDialogs.h"
#include "support/TempProgramDir.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace kelvara::test {

// The availability table and grid over their own state: the shipped Availability.txt, an NE map
// (UTC offset -4), US English date formats, scripted dialogs and a clock fixed at 13:29 Zulu
// (09:29 local) on Monday 15 June 2026, the selected date.
class AvailabilityFixture : public ::testing::Test {
protected:
  AvailabilityFixture() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    setparmdata(tables);
    setregiondata(tables);
    dir.CopyShipped(AvailabilityFileName);
    avail.AvailTable = ReadAvailability(dir.Path(), dialogs);
    sel.CurRegion = 8; // NE, time mark "18z"
    sel.UtcOffset = -4;
    sel.SelYear = 2026;
    sel.SelMonth = 6;
    sel.SelDay = 15;
    settings.MinutesBefore = 30;
    settings.MinBef = QStringLiteral("30");
    data.Allocate(3, 3);
    data.NCols = data.NRows = 3;
    ctx.hooks.putmapini = [this] { calls << "putmapini"; };
    ctx.hooks.putprogramini = [this] { calls << "putprogramini"; };
    ctx.hooks.ShowGetForecast = [this](bool visible) { getForecastVisible = visible; };
    ctx.hooks.ShowuDate = [this](bool visible) { uDateVisible = visible; };
  }

  // Local wall-clock time of the fixed clock's date.
  void SetLocalTime(int hour, int minute, QDate date = QDate(2026, 6, 15)) {
    clock.Set(QDateTime(date, QTime(hour, minute)));
  }

  // Stores a received cell: status -1 with the given period, received at the given local time.
  void Store(int p, int t, int periodHours, const QDateTime &received = QDateTime()) {
    data.CellHeader(p, t, 0) = -1;
    data.CellHeader(p, t, 8) = static_cast<int16_t>(periodHours);
    if (received.isValid()) {
      data.CellHeader(p, t, 16) = static_cast<int16_t>(received.date().year());
      data.CellHeader(p, t, 17) = static_cast<int16_t>(received.date().month());
      data.CellHeader(p, t, 18) = static_cast<int16_t>(received.date().day());
      data.CellHeader(p, t, 19) = static_cast<int16_t>(received.time().hour());
      data.CellHeader(p, t, 20) = static_cast<int16_t>(received.time().minute());
      data.CellHeader(p, t, 21) = static_cast<int16_t>(received.time().second());
    }
  }

  AvailGrid &grid() { return avail.grid; }

  TempProgramDir dir;
  ScriptedDialogs dialogs;
  FixedClock clock{QDateTime(QDate(2026, 6, 15), QTime(9, 29))};
  Tables tables;
  Selection sel;
  DataSet data;
  ProgramSettings settings;
  MapState map;
  GridTimeRows rows;
  AvailabilityState avail;
  QStringList calls;
  bool getForecastVisible = false;
  bool uDateVisible = false;
  AvailabilityContext ctx{dir.Path(), avail, rows, sel, data, tables, settings,
                          map,        dialogs, clock, {}};
};

} // namespace kelvara::test
