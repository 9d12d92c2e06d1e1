/*
 * The provider account and other pilot settings are changed through the real controls, and the
 * tests check both the settings in memory and `program.ini` on the disk. Scripted dialogs supply
 * the answers in the order they were queued and record what was shown. One test saves normally;
 * the other puts a folder in the file's place so that saving fails for each kind of change.
 */
#include "ForecastViewsFixture.h"

#include "download/AvailabilityPrediction.h"
#include "mainwindow/ui/SoundingCommands.h"
#include "platform/Browser.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

namespace kelvara::test {
namespace {

using ProviderAccountView = ForecastViewsTest;

TEST_F(ProviderAccountView, ButtonAsksForTheAccountAndSavesItSealed) {
  ASSERT_TRUE(form.ShowFirstTime());
  QApplication::processEvents();
  // Drops what start-up left in the dialogs, so that the record holds only what the button causes.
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
}

// Each of the pilot's changes that program.ini keeps, made while the file cannot be replaced:
// one message names the file, and the change stays in use for this run.
TEST_F(ProviderAccountView, ASettingThatCannotBeSavedIsNamedOnce) {
  ASSERT_TRUE(form.ShowFirstTime());
  QApplication::processEvents();
  RecordingBrowser browser;
  SoundingCommands soundings(state, dialogs, browser, clock, &form);
  struct Case {
    const char *what;
    QStringList answers;
    std::function<void()> change;
    std::function<bool()> inUse;
  };
  // The changes run later, in the loop, once saving has been made impossible. The last case only
  // calls the save hook and changes no setting, so its `inUse` has nothing to compare.
  const Case cases[] = {
      {"a new account", {"new pilot", "new pw"}, [&] { views.DrZarn().click(); },
       [&] {
         return state.settings.UserId == "new pilot" && state.settings.UserPassword == "new pw";
       }},
      {"the minutes before ideal time", {"45"}, [&] { MinBefClick(viewer.Availability()); },
       [&] { return state.settings.MinutesBefore == 45; }},
      {"the sounding model", {},
       [&] {
         // The options window is opened first, because its model button is clicked next.
         soundings.ShowOptions();
         soundings.OptionsWindow()->ModelButton(2).click();
       },
       [&] { return state.settings.SoundModel == "RAOB"; }},
      {"the map chosen by the settings reader", {},
       [&] { viewer.Map().hooks.putprogramini(); }, [] { return true; }},
  };
  // The file has to go before the folder is made, as mkdir fails while the name is taken.
  QFile::remove(dir.File("program.ini"));
  QDir(dir.Path()).mkdir("program.ini"); // a folder where the file should go
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    dialogs.Clear();
    for (const QString &answer : c.answers)
      dialogs.AnswerInput(answer);
    // Meant for the failure message; AllAnswersUsed then shows that this message and every input
    // of the case were really asked.
    dialogs.AnswerMessage(MsgResult::Ok);
    c.change();
    EXPECT_TRUE(dialogs.AllAnswersUsed());
    QStringList told;
    // The history holds input boxes too, so only messages are counted.
    for (const auto &shown : dialogs.History())
      if (shown.kind == ScriptedDialogs::Shown::Kind::Message)
        told << shown.text;
    // Stops the test here if there is no message, since `told[0]` is read next.
    ASSERT_EQ(told.size(), 1) << told.join(" | ").toStdString();
    EXPECT_TRUE(told[0].startsWith("The program settings could not be saved to " +
                                   dir.File("program.ini") + " ("))
        << told[0].toStdString();
    EXPECT_TRUE(c.inUse());
  }
  // None of the failed saves may have removed or replaced the folder.
  EXPECT_TRUE(QFileInfo(dir.File("program.ini")).isDir());
}

} // namespace
} // namespace kelvara::test
