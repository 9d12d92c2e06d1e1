#pragma once

#include "SelectorFixture.h"

#include "mainwindow/AppState.h"
#include "mainwindow/ForecastViewer.h"
#include "mainwindow/ui/Filesform.h"
#include "mainwindow/ui/ForecastViews.h"
#include "platform/ProgramEnd.h"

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
    form.EndProgram = [](const ProgramEnd &end) { FAIL() << end.Reason().toStdString(); };
  }
  ~ForecastViewsTest() override { form.hide(); }

  TempProgramDir dir;
  ScriptedDialogs dialogs;
  FixedClock clock{QDateTime(QDate(2010, 4, 20), QTime(10, 0))};
  AppState state;
  ForecastViewer viewer{state, dialogs, clock};
  Filesform form{state, dialogs, clock, dir.Path()};
  ForecastViews views{form, state, viewer};
};

} // namespace kelvara::test
