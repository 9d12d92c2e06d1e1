#include "mainwindow/AppState.h"
#include "mainwindow/ForecastViewer.h"
#include "mainwindow/ui/Filesform.h"
#include "mainwindow/ui/ForecastViews.h"
#include "platform/Clock.h"
#include "platform/ProgramEnd.h"
#include "platform/ScriptedDialogs.h"
#include "support/TempProgramDir.h"

#include <QApplication>
#include <QPushButton>
#include <gtest/gtest.h>

namespace kelvara::test {
namespace {

TEST(ProviderAccountView, ButtonAsksForTheAccountAndSavesItSealed) {
  TempProgramDir dir;
  for (const char *name : {"Default scales.sca", "RUC20.bin", "Sample Mifflin.bmp", "Sample Mifflin.ini",
                           "Sample Mifflin.sca", "Sample Mifflin.bin", "Sample Mifflin.dat", "Availability.txt",
                           "SoundingURL.txt"})
    dir.CopyShipped(name);
  dir.Write("program.ini", "Current Map = Mifflin\r\nUserid = u\r\nPassword = p\r\n");
  ScriptedDialogs dialogs;
  FixedClock clock{QDateTime(QDate(2010, 4, 20), QTime(10, 0))};
  AppState state;
  state.secrets = SecretBox(dir.File("keys"));
  ForecastViewer viewer{state, dialogs, clock};
  Filesform form{state, dialogs, clock, dir.Path()};
  ForecastViews views{form, state, viewer};
  form.EndProgram = [](const ProgramEnd &end) { FAIL() << end.Reason().toStdString(); };
  ASSERT_TRUE(form.ShowFirstTime());
  QApplication::processEvents();
  dialogs.Clear();

  EXPECT_EQ(views.DrZarn().text(), "Dr. Zarn Registration Info");
  dialogs.AnswerInput("glider pilot");
  dialogs.AnswerInput("t0p secret");
  views.DrZarn().click();
  EXPECT_EQ(state.settings.UserId, "glider pilot");
  EXPECT_EQ(state.settings.UserPassword, "t0p secret");
  const QByteArray ini = dir.Read("program.ini");
  EXPECT_TRUE(ini.contains("glider pilot")) << ini.toStdString();
  EXPECT_FALSE(ini.contains("t0p secret")) << "the password is kept sealed";
  EXPECT_TRUE(dialogs.Unexpected().isEmpty()) << dialogs.Unexpected().join("|").toStdString();
  form.hide();
}

} // namespace
} // namespace kelvara::test
