#pragma once

#include "SampleDataSet.h"
#include "SelectorFixture.h"

#include "datastore/ModelGridFile.h"

#include "mainwindow/AppState.h"
#include "mainwindow/ForecastViewer.h"
#include "mainwindow/ui/Filesform.h"
#include "mainwindow/ui/ForecastViews.h"
#include "mainwindow/ui/SelectorBarView.h"
#include "platform/ProgramEnd.h"

#include <QListWidget>
#include <QToolButton>

namespace kelvara::test {

// A program folder for the whole main window: the sample map with the files every start reads,
// and a program.ini that names the map and an account.
inline void PrepareWindowProgramDir(const TempProgramDir &dir) {
  for (const char *name : {"Default scales.sca", "RUC20.bin", "Sample Mifflin.bmp",
                           "Sample Mifflin.ini", "Sample Mifflin.sca", "Sample Mifflin.bin",
                           "Sample Mifflin.dat", "SoundingURL.txt", "Availability.txt"})
    dir.CopyShipped(name);
  dir.Write("program.ini", "Current Map = Mifflin\r\nCurrent Date = 100415\r\nUserid = u\r\n"
                           "Password = p\r\n");
}

// The main window with its views, started in a program folder that already holds the map and
// one stored day: what a pilot sees, driven through the widgets.
class ForecastViewsTest : public ::testing::Test {
protected:
  ForecastViewsTest() {
    PrepareWindowProgramDir(dir);
    state.secrets = SecretBox(dir.File("keys"));
  }
  ~ForecastViewsTest() override { form.hide(); }

  // Stores the sample data set of a day on the sample map, as a download would have.
  void StoreSampleDay(QDate day) {
    Tables tables;
    setparmdata(tables);
    setregiondata(tables);
    ModelGrid grid;
    ASSERT_FALSE(ReadModelGridFile(dir.File("RUC20.bin"), grid));
    StoreSampleDataSet(dir.Path(), tables, grid, day, 40.7, -77.6, -4);
  }
  // Picks the first stored day from the date list (below "Today" and "Yesterday").
  void PickStoredDay() {
    SelectorBarView &bar = views.Bar();
    bar.DropButton(BarSelector::Date).click();
    emit bar.List(BarSelector::Date).itemClicked(bar.List(BarSelector::Date).item(2));
  }

  TempProgramDir dir;
  ScriptedDialogs dialogs;
  FixedClock clock{QDateTime(QDate(2010, 4, 20), QTime(10, 0))};
  AppState state;
  ForecastViewer viewer{state, dialogs, clock};
  Filesform form{state, dialogs, clock, dir.Path()};
  ForecastViews views{form, state, viewer};
};

} // namespace kelvara::test
