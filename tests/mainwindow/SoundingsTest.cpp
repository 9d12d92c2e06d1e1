/*
 * Checks how a sounding's web address is built and opened, and how the options behind it are
 * changed and kept. Some tests compare the text SoundingUrl returns; others drive Soundings and
 * the option handlers through a SoundingContext, or reach them through the window and the menu.
 * The context works on the fixture's own objects, so a test changes sel, settings or
 * soundingTemplate and the next call sees it. Saves go to a real program.ini in a temporary
 * folder, which some tests read back as the next start would.
 */
#include "datastore/ProgramIni.h"
#include "datastore/ProgramSettings.h"
#include "datastore/Selection.h"
#include "mainwindow/AppState.h"
#include "mainwindow/Soundings.h"
#include "mainwindow/ui/SoundingCommands.h"
#include "mapview/MapInteraction.h"
#include "mapview/MapMouseState.h"
#include "mainwindow/ui/SoundOptionsWindow.h"
#include "platform/Browser.h"
#include "platform/Clock.h"
#include "platform/ScriptedDialogs.h"
#include "platform/SecretBox.h"
#include "support/TempProgramDir.h"

#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QRadioButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <gtest/gtest.h>

namespace kelvara {
namespace {

// Every placeholder, separated so that each filled value can be read off.
const QString AllPlaceholders = QStringLiteral(
    "https://soundings.test/s?at={latdec},{londec}&h={hours}&from={startsecs}&to={endsecs}"
    "&src={source}&y={year}&m={month}&d={day}&hr={starthr}&min={startmin}");

// Every test starts from the same selection, 15 April 2010 at UTC-4, and from settings of 12 hours
// beginning at 12z. A single sounding takes its hour from sel.SeeTime, so a test that checks
// another hour has to set it.
class SoundingsTest : public ::testing::Test {
protected:
  SoundingsTest() {
    sel.SelYear = 2010;
    sel.SelMonth = 4;
    sel.SelDay = 15;
    sel.SeeDate = QStringLiteral("Thu Apr 15");
    sel.UtcOffset = -4;
    settings.SoundModel = QStringLiteral("RUC2");
    settings.ZStartHour = 12;
    settings.NumHours = 12;
    settings.UserId = QStringLiteral("pilot");
    settings.UserPassword = QStringLiteral("secret");
  }
  // Makes an unexpected dialog fail the test, and also a scripted answer that nobody asked for, so
  // a test must script exactly as many answers as it uses.
  void TearDown() override {
    EXPECT_TRUE(dialogs.Unexpected().isEmpty()) << dialogs.Unexpected().join(" | ").toStdString();
    EXPECT_TRUE(dialogs.AllAnswersUsed());
  }
  // Passes 1 June 2010 as today, the date that clock holds too. Keep the two equal: tests compare
  // this result with what Soundings opened.
  QString Url(bool forday, float lat = 40, float lon = -77) {
    return SoundingUrl(AllPlaceholders, {lat, lon}, forday, sel, settings, QDate(2010, 6, 1));
  }
  // The query as "key=value" texts in their order.
  static QStringList Fields(const QString &url) { return url.section('?', 1).split('&'); }

  test::TempProgramDir dir;
  Selection sel;
  ProgramSettings settings;
  SoundOptionsModel options;
  ScriptedDialogs dialogs;
  RecordingBrowser browser;
  FixedClock clock{QDateTime(QDate(2010, 6, 1), QTime(9, 0))};
  SecretBox secrets{dir.File("keys")};
  QString soundingTemplate = AllPlaceholders;
  int saves = 0;
  // Declared last because its initialiser uses members above it, and C++ constructs members in
  // order of declaration. The save callback writes the file as well as counting, so tests can
  // check both.
  SoundingContext ctx{soundingTemplate, sel,   settings, options, dialogs,
                      browser,          clock, [this] {
                        ++saves;
                        putprogramini(dir.Path(), settings, sel, secrets);
                      }};
};

// The local hour becomes UTC by subtracting UtcOffset: 5:00p is 17 + 4 = 21z on the 15th, and
// 11:00p is 23 + 4 = 27, so 3z on the 16th. One sounding asks for h=1 and ends 360 seconds after
// its start. A whole day ignores SeeTime, starts at ZStartHour and runs NumHours: 1271332800 + 12
// * 3600 = 1271376000.
TEST_F(SoundingsTest, TimesHoursAndDatesOfOneSoundingAndOfADay) {
  struct Case {
    const char *name;
    bool forday;
    const char *seeTime; // local, UtcOffset -4
    const char *expected;
  };
  const Case cases[] = {
      {"whole day from 12z", true, "5:00p",
       "h=12&from=1271332800&to=1271376000&src=RUC2&y=2010&m=Apr&d=15&hr=12&min=0"},
      {"21z", false, "5:00p",
       "h=1&from=1271365200&to=1271365560&src=RUC2&y=2010&m=Apr&d=15&hr=21&min=0"},
      // 0z is the evening of the selected local day: the next UTC day.
      {"0z", false, "8:00p",
       "h=1&from=1271376000&to=1271376360&src=RUC2&y=2010&m=Apr&d=16&hr=0&min=0"},
      {"3z", false, "11:00p",
       "h=1&from=1271386800&to=1271387160&src=RUC2&y=2010&m=Apr&d=16&hr=3&min=0"},
      {"no time shown is 12z", false, "",
       "h=1&from=1271332800&to=1271333160&src=RUC2&y=2010&m=Apr&d=15&hr=12&min=0"},
  };
  for (const Case &c : cases) {
    sel.SeeTime = QString::fromLatin1(c.seeTime);
    EXPECT_EQ(Fields(Url(c.forday)).mid(1).join('&'), QString::fromLatin1(c.expected)) << c.name;
  }

  // The last day of a month rolls over into the next month for 0z.
  sel.SelMonth = 4;
  sel.SelDay = 30;
  sel.SeeTime = QStringLiteral("Midnight"); // 4z: an ordinary hour of the same day
  EXPECT_TRUE(Url(false).contains("&d=30&hr=4&"));
  // 21 + 4 = 25, which is 1z of the day after 30 April, so the day and the month name both have to
  // move on.
  sel.SeeTime = QStringLiteral("9:00p");
  EXPECT_TRUE(Url(false).contains("&m=May&d=1&hr=1&")) << Url(false).toStdString();
}

TEST_F(SoundingsTest, EmptyDateSelectorTakesTodayForTheTimesOnly) {
  sel.SeeDate.clear();
  sel.SeeTime = QStringLiteral("5:00p");
  // 1 June 2010 21:00 UTC, while the date placeholders still name the selected day.
  EXPECT_TRUE(Url(false).contains("from=1275426000&to=1275426360")) << Url(false).toStdString();
  EXPECT_TRUE(Url(false).contains("y=2010&m=Apr&d=15"));

  settings.NumHours = 0;
  EXPECT_TRUE(Url(true).contains("h=1&"));
  // A month outside 1 to 12 has no name; its placeholder is then filled with an empty text and
  // does not stay in the address.
  sel.SelMonth = 13;
  EXPECT_TRUE(Url(false).contains("&m=&"));
  EXPECT_EQ(MonthTxt(0), QString());
  EXPECT_EQ(MonthTxt(12), QStringLiteral("Dec"));
}

// Trailing zeros are dropped after the rounding, so -77.00049 becomes -77 and -76.5 keeps one
// decimal. The comma between the two numbers is percent-encoded as %2C.
TEST_F(SoundingsTest, ClickedPointRoundsToThreeDecimalsWithAPoint) {
  const QLocale previous;
  // German writes a decimal comma, so a number formatted with the default locale would come out as
  // 40,124 and fail here.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  struct Case {
    float lat, lon;
    const char *expected;
  };
  // 40.0625 and 41.1875 are exact halves in binary too: they go to the even neighbour.
  const Case cases[] = {{40.1236f, -77.0f, "at=40.124%2C-77"},
                        {40.0625f, -77.00049f, "at=40.062%2C-77"},
                        {41.1875f, -76.5f, "at=41.188%2C-76.5"}};
  for (const Case &c : cases)
    EXPECT_EQ(Fields(Url(false, c.lat, c.lon)).first(), QString::fromLatin1(c.expected));
  // The default locale belongs to the whole process, so it is put back for later tests. A failed
  // EXPECT does not leave the test, so this line is still reached.
  QLocale::setDefault(previous);
}

// The placeholders are filled in turn over the whole text, so those that a model text brings along
// are replaced if their turn comes after {source}, as with {year}, {month} and {day}. The model is
// not percent-encoded: the & in RAP&fh=0 starts another query field.
TEST_F(SoundingsTest, ModelTextGoesInAsTypedAndItsLaterPlaceholdersAreFilled) {
  const struct {
    const char *model, *src;
  } cases[] = {{"RAP&fh=0", "&src=RAP&fh=0&y=2010&"},
               {"GFS{year}-{month}/{day}", "&src=GFS2010-Apr/15&y=2010&"},
               {"{hours}x", "&src={hours}x&y=2010&"}}; // filled before the source went in
  for (const auto &c : cases) {
    settings.SoundModel = QString::fromLatin1(c.model);
    const QString url = Url(true);
    EXPECT_TRUE(url.contains(QLatin1String(c.src))) << c.model << " -> " << url.toStdString();
  }

  // A source that turns the whole address into something else is still stopped.
  soundingTemplate = QStringLiteral("{source}");
  // The finished address is this text and nothing else, so the check for a web address has to look
  // at the filled text; the template alone would not show the scheme.
  settings.SoundModel = QStringLiteral("file:///etc/passwd");
  Soundings(ctx, {40.5f, -77.25f}, false);
  EXPECT_TRUE(browser.Opened.empty());
  ASSERT_EQ(dialogs.History().size(), 1u);
  EXPECT_TRUE(dialogs.History().back().text.endsWith("file:///etc/passwd"));
}

TEST_F(SoundingsTest, OpensOnlyWebAddressesAndNamesWhatFailed) {
  sel.SeeTime = QStringLiteral("5:00p");
  Soundings(ctx, {40.5f, -77.25f}, false);
  ASSERT_EQ(browser.Opened.size(), 1);
  EXPECT_EQ(browser.Opened[0].host(), QStringLiteral("soundings.test"));
  EXPECT_EQ(browser.Opened[0].toString(QUrl::FullyEncoded), Url(false, 40.5f, -77.25f));
  EXPECT_TRUE(dialogs.History().empty());

  browser.Succeeds = false;
  Soundings(ctx, {40.5f, -77.25f}, true);
  ASSERT_EQ(dialogs.History().size(), 1u);
  EXPECT_EQ(dialogs.History().back().detail, Url(true, 40.5f, -77.25f));

  for (const QString &bad : {QStringLiteral("file:///home/pilot/x?{source}"),
                            QStringLiteral("javascript:alert({year})"),
                            QStringLiteral("no address at all")}) {
    soundingTemplate = bad;
    Soundings(ctx, {40.5f, -77.25f}, false);
  }
  EXPECT_EQ(browser.Opened.size(), 2); // only the two web addresses reached the browser
  ASSERT_EQ(dialogs.History().size(), 4u);
  EXPECT_TRUE(dialogs.History().back().text.endsWith("no address at all"));
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
// Without a browser, xdg-open gives up only after the menu command has ended: the message still
// comes, through the dialogs, with the address for the pilot to open by hand.
TEST_F(SoundingsTest, AnOpenerThatGivesUpLaterBringsTheMessageWithTheAddress) {
  // The opener starts without trouble and fails 0.2 seconds later, so the failure is known only
  // after Soundings has returned.
  dir.Write(QStringLiteral("opener"), "#!/bin/sh\nsleep 0.2\nexit 3\n");
  QFile::setPermissions(dir.File(QStringLiteral("opener")),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  DesktopBrowser desktop(dir.File(QStringLiteral("opener")));
  SoundingContext viaOpener{soundingTemplate, sel, settings, options, dialogs, desktop, clock, {}};
  sel.SeeTime = QStringLiteral("5:00p");
  Soundings(viaOpener, {40.5f, -77.25f}, false);
  EXPECT_TRUE(dialogs.History().empty());
  QElapsedTimer waited;
  waited.start();
  // Events must be processed for the late exit to be reported. The loop waits for both the end of
  // the process and the message, and gives up after 10 seconds so that a lost message fails the
  // test instead of hanging it.
  while ((desktop.Running() > 0 || dialogs.History().empty()) && waited.elapsed() < 10000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  ASSERT_EQ(dialogs.History().size(), 1u);
  EXPECT_EQ(dialogs.History().back().text,
            QStringLiteral("No web browser could be started to show the sounding. To see it, open "
                           "this address in a browser:"));
  EXPECT_EQ(dialogs.History().back().detail, Url(false, 40.5f, -77.25f));
}
#endif

// Known models are matched with their case: MAPS picks option 1, but Maps falls to option 3, the
// user's own text. Filling the window is not a change by the pilot, so nothing is saved.
TEST_F(SoundingsTest, OptionsWindowFillsFromTheSettings) {
  const struct {
    const char *model;
    int option;
  } cases[] = {{"RUC2", 0}, {"MAPS", 1}, {"RAOB", 2}, {"Maps", 3}, {"my {year} source", 3}};
  for (const auto &c : cases) {
    settings.SoundModel = QString::fromLatin1(c.model);
    mnuSoundingOptions_Click(ctx);
    EXPECT_EQ(options.Model, c.option) << c.model;
    EXPECT_TRUE(options.Visible);
    EXPECT_FALSE(options.SoundOptsFilling);
  }
  EXPECT_EQ(options.UserSource, QStringLiteral("my {year} source"));
  EXPECT_EQ(options.Hl, QStringLiteral("12"));
  EXPECT_EQ(saves, 0);
}

// The hours may be 18 but not 0 or 19, and the start hour may be 0 but not 24 or -1. Fractions are
// cut off: rounding 18.9 would give 19 and another question. Refused answers are not saved, so the
// two settings make two saves.
TEST_F(SoundingsTest, HoursAndStartAskUntilInRangeAndSaveAtOnce) {
  // 0 and 19 are asked again without a message, 18.9 gives 18.
  for (const char *answer : {"0", "19", "18.9"})
    dialogs.AnswerInput(QString::fromLatin1(answer));
  Hl_Click(ctx);
  EXPECT_EQ(settings.NumHours, 18);
  EXPECT_EQ(options.Hl, QStringLiteral("18"));
  ASSERT_EQ(dialogs.History().size(), 3u);
  EXPECT_EQ(dialogs.History()[0].title, QStringLiteral("12")); // the current value as title
  EXPECT_EQ(dialogs.Texts().filter("How consecutive").size(), 3);

  dialogs.AnswerInput("24");
  dialogs.AnswerInput("-1");
  dialogs.AnswerInput("0");
  Zh_Click(ctx);
  EXPECT_EQ(settings.ZStartHour, 0);
  EXPECT_EQ(saves, 2);

  // An empty answer or Cancel changes nothing and saves nothing.
  dialogs.AnswerInput("");
  Hl_Click(ctx);
  dialogs.CancelInput();
  Zh_Click(ctx);
  EXPECT_EQ(settings.NumHours, 18);
  EXPECT_EQ(settings.ZStartHour, 0);
  EXPECT_EQ(saves, 2);

  const QString ini = QString::fromLatin1(dir.Read("program.ini"));
  EXPECT_TRUE(ini.contains("ZStartHour = 0\r\n")) << ini.toStdString();
  EXPECT_TRUE(ini.contains("NumHours = 18\r\n"));
}

TEST_F(SoundingsTest, ModelChoiceIsSavedAndAnEmptyUserTextRestoresDefaultsNextStart) {
  mnuSoundingOptions_Click(ctx);
  Model_Click(ctx, 1);
  EXPECT_EQ(settings.SoundModel, QStringLiteral("MAPS"));
  EXPECT_TRUE(QString::fromLatin1(dir.Read("program.ini")).contains("SoundModel = MAPS\r\n"));

  options.SoundOptsFilling = true; // a change made while the window is filled does nothing
  Model_Click(ctx, 2);
  options.SoundOptsFilling = false;
  EXPECT_EQ(settings.SoundModel, QStringLiteral("MAPS"));

  UserSource_Change(ctx, "my"); // saved, but the model stays until "User txt" is chosen
  EXPECT_EQ(settings.SoundModel, QStringLiteral("MAPS"));
  Model_Click(ctx, 3);
  EXPECT_EQ(settings.SoundModel, QStringLiteral("my"));
  UserSource_Change(ctx, "");
  EXPECT_EQ(settings.SoundModel, QString());
  // Choosing MAPS, typing my, switching to option 3 and emptying the text make four; the click
  // during filling adds none.
  EXPECT_EQ(saves, 4);

  ProgramSettings read;
  Selection readSel;
  readprogramini(dir.Path(), read, readSel, dialogs, secrets, clock);
  EXPECT_EQ(read.SoundModel, QStringLiteral("RUC2"));
  EXPECT_EQ(read.ZStartHour, 12);
  EXPECT_EQ(read.NumHours, 12);
}

// The sounding source is a text of program.ini: what is typed is what the next start reads,
// or it is refused as it is typed and the source before stays.
TEST_F(SoundingsTest, ATypedSourceReadsBackAsTypedOrIsRefused) {
  struct Case {
    QString typed;
    QString inUse; // and as read back at the next start
    QString refusal;
  };
  const QString hold = QStringLiteral("The sounding source cannot hold ");
  const Case cases[] = {
      {"RAP&fh=0", "RAP&fh=0", {}},
      {"RAP ", "RAP", {}}, // a blank before the next word is typed
      {" GFS", "GFS", {}},
      {"Cr\u00eate", "Cr\u00eate", {}},
      {"RAP'x", "GFS", hold + "' (program.ini would keep it only up to it)."},
      {"\u017dar", "GFS", hold + "\u017d (program.ini keeps Western European letters only)."},
      {"a\tb", "GFS", hold + "control characters."},
  };
  mnuSoundingOptions_Click(ctx);
  Model_Click(ctx, 3);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    // Each case starts from a good source, so GFS in the results means that the typed text was
    // refused and the source before it stayed.
    UserSource_Change(ctx, "GFS");
    dialogs.Clear();
    if (!c.refusal.isEmpty())
      dialogs.AnswerMessage(MsgResult::Ok);
    UserSource_Change(ctx, c.typed);
    EXPECT_EQ(dialogs.Texts(), c.refusal.isEmpty() ? QStringList() : QStringList({c.refusal}));
    EXPECT_EQ(settings.SoundModel, c.inUse);
    // Box and setting may differ: after "RAP " the box keeps the blank so that typing can go on,
    // while SoundModel holds RAP.
    EXPECT_EQ(options.UserSource, c.refusal.isEmpty() ? c.typed : QStringLiteral("GFS"));
    ProgramSettings read;
    Selection readSel;
    ScriptedDialogs quiet;
    readprogramini(dir.Path(), read, readSel, quiet, secrets, clock);
    EXPECT_EQ(read.SoundModel, c.inUse);
    EXPECT_TRUE(quiet.History().empty());
  }
}

TEST_F(SoundingsTest, WindowAsksOnAClickAndSavesWhatIsTyped) {
  mnuSoundingOptions_Click(ctx);
  SoundOptionsWindow window(ctx);
  EXPECT_EQ(window.HoursBox().text(), QStringLiteral("12"));
  EXPECT_TRUE(window.ModelButton(0).isChecked());

  dialogs.AnswerInput("6");
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&window.HoursBox(), &release);
  EXPECT_EQ(window.HoursBox().text(), QStringLiteral("6"));
  EXPECT_EQ(settings.NumHours, 6);

  window.ModelButton(3).click();
  // Qt's key codes for capital letters equal their ASCII codes, so the characters serve as keys.
  // The box passes through G, GF and GFS, and each of these is saved.
  for (const char key : {'G', 'F', 'S'}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QLatin1Char(key)));
    QApplication::sendEvent(&window.UserSourceBox(), &press);
  }
  EXPECT_EQ(settings.SoundModel, QStringLiteral("GFS"));
  EXPECT_TRUE(window.ModelButton(3).isChecked());
  EXPECT_EQ(saves, 5); // the hours, the option, and each of the three keystrokes

  // An apostrophe typed is refused, and the box goes back to what is kept.
  dialogs.AnswerMessage(MsgResult::Ok);
  QKeyEvent quote(QEvent::KeyPress, Qt::Key_Apostrophe, Qt::NoModifier, QStringLiteral("'"));
  QApplication::sendEvent(&window.UserSourceBox(), &quote);
  EXPECT_EQ(window.UserSourceBox().text(), QStringLiteral("GFS"));
  EXPECT_EQ(settings.SoundModel, QStringLiteral("GFS"));
  EXPECT_EQ(saves, 5);
}

// The hooks read the mouse state when called, not when bound: the point is set after BindMenu, and
// the second call sees latitude 40 with the longitude unchanged. mnuSounding asks for one hour,
// mnuSoundingsDay for the 12 of NumHours.
TEST_F(SoundingsTest, MenuItemsUseThePointOfTheLastRightClick) {
  AppState state;
  state.SoundingTemplate = QStringLiteral("http://s.test/?p={latdec},{londec}&h={hours}");
  state.settings = settings;
  SoundingCommands commands(state, dialogs, browser, clock, nullptr);
  MapInteractionHooks menu;
  MapMouseState mouse;
  commands.BindMenu(menu, mouse);
  mouse.ClickLat = 41.5f;
  mouse.ClickLon = -77.25f;
  menu.mnuSounding();
  mouse.ClickLat = 40;
  menu.mnuSoundingsDay();
  ASSERT_EQ(browser.Opened.size(), 2);
  EXPECT_EQ(browser.Opened[0].query(), QStringLiteral("p=41.5%2C-77.25&h=1"));
  EXPECT_EQ(browser.Opened[1].query(), QStringLiteral("p=40%2C-77.25&h=12"));
  menu.mnuSoundingOptions();
  ASSERT_NE(commands.OptionsWindow(), nullptr);
  EXPECT_TRUE(commands.OptionsWindow()->isVisible());
}

} // namespace
} // namespace kelvara
