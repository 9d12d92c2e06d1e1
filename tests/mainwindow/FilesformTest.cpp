/*
 * Exercises the main window, its splash and its help window as live Qt widgets, run against a
 * temporary program directory, scripted dialogs and a fixed clock. A typical test starts the
 * window with ShowFirstTime, replaces hooks on the form with counters or recorders, sends events
 * synchronously, then reads the form, the shared AppState, the dialog texts or program.ini. A
 * program end shows up in two ways: as a ProgramEnd exception when the test calls the form
 * directly, and as an entry in the recorded ends when it arises during event delivery. The
 * WindowFit tests check the size arithmetic alone, without a window.
 */
#include "ModalBoxes.h"

#include "mainwindow/AppState.h"
#include "mainwindow/HelpText.h"
#include "mainwindow/WindowFit.h"
#include "mainwindow/ui/Filesform.h"
#include "mainwindow/ui/Help.h"
#include "mainwindow/ui/Loading.h"
#include "platform/Clock.h"
#include "platform/ProgramEnd.h"
#include "platform/ScriptedDialogs.h"
#include "support/RecordedEnds.h"
#include "support/TempProgramDir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace kelvara {
namespace {

// Member order matters: the form is built from state, dialogs, clock and the directory path, so
// these are declared before it and outlive it.
class FilesformTest : public ::testing::Test {
protected:
  // The form already exists when this body runs, so the files written here serve the later start
  // and not the form's construction.
  FilesformTest() {
    state.secrets = SecretBox(keyHome.File("kelvara"));
    dir.CopyShipped(QStringLiteral("SoundingURL.txt"));
    dir.CopyShipped(HelpFileName);
    // The bitmap's name matches Current Map below; the splash test expects that map to be selected
    // on the first activation.
    dir.Write("Mifflin.bmp", "BM");
    dir.Write("program.ini", "Current Map = Mifflin\r\nCurrent Date = 100415\r\nUserid = u\r\n"
                             "Password = p\r\nSoundModel = RUC2\r\n");
  }
  // Runs before the members are destroyed, so an open help window is closed while the form and the
  // state are still there.
  ~FilesformTest() override {
    if (form.HelpWindow())
      form.HelpWindow()->close();
  }
  // Delivers the key synchronously, so its effects can be checked as soon as this returns. An
  // ignored key press travels on from the target to its parents, as a real one would. The event
  // carries no text, only the key code.
  void Press(QWidget *target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
  }
  // A control of the main window that has the keyboard focus.
  template <typename Control = QLineEdit> Control *FocusedChild() {
    // The central widget owns the control, so no test deletes it. A child added to a window
    // already on screen stays hidden until shown, and focus takes effect only in the active
    // window, hence show and activation before setFocus.
    auto *edit = new Control(form.centralWidget());
    edit->setFocusPolicy(Qt::StrongFocus);
    edit->show();
    form.activateWindow();
    QApplication::setActiveWindow(&form);
    edit->setFocus();
    QApplication::processEvents();
    return edit;
  }

  test::TempProgramDir dir;
  test::TempProgramDir keyHome;
  AppState state;
  ScriptedDialogs dialogs;
  FixedClock clock{QDateTime(QDate(2010, 4, 15), QTime(8, 0))};
  Filesform form{state, dialogs, clock, dir.Path()};
  test::RecordedEnds ends;
};

TEST_F(FilesformTest, SplashBringsUpTheMainWindowOnceAndHides) {
  const QPixmap picture(test::ShippedDataDir() + SplashFileName);
  ASSERT_FALSE(picture.isNull());
  Loading splash(picture, form);
  splash.show();
  EXPECT_EQ(splash.size(), picture.size());
  EXPECT_EQ(splash.Timer1().interval(), 100);
  EXPECT_TRUE(splash.Timer1().isActive());
  EXPECT_FALSE(splash.grab().isNull());

  // Ticks are called by hand, so the test does not depend on the 100 ms timer.
  splash.Tick();
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(splash.isVisible());
  EXPECT_TRUE(splash.Timer1().isActive()) << "the timer ticks on for the whole run";
  EXPECT_EQ(state.MainCaption, form.windowTitle());
  EXPECT_EQ(state.selection.SeeMap, "Mifflin") << "the first activation selects the map";
  EXPECT_TRUE(ends.Empty());

  int starts = 0;
  // Installed after the first start, so a count above zero could only come from a second one.
  form.startupHooks.AllocateTaskTable = [&] { ++starts; };
  splash.Tick();
  form.hide();
  splash.Tick(); // shown again, never started again
  EXPECT_EQ(starts, 0);
  EXPECT_TRUE(form.isVisible());
}

TEST_F(FilesformTest, FailedStartEndsTheProgramWithoutShowingTheWindow) {
  QFile::remove(dir.File("SoundingURL.txt"));
  // Called directly, the end reaches the caller as an exception. Starting() must be false again
  // afterwards, or the splash below could not make its own attempt.
  EXPECT_THROW(form.ShowFirstTime(), ProgramEnd);
  EXPECT_FALSE(form.Starting()) << "the next tick could never start the program again";

  // From the splash's own timer, the end stops at the edge of event delivery.
  dialogs.Clear();
  Loading splash(QPixmap(), form);
  splash.show();
  QElapsedTimer waited;
  waited.start();
  // The five second limit turns an end that never comes into a failed assertion instead of a hang.
  while (ends.Empty() && waited.elapsed() < 5000)
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  ASSERT_EQ(ends.Ends().size(), 1u);
  EXPECT_TRUE(ends.Ends()[0].reason.contains("SoundingURL.txt"));
  EXPECT_EQ(ends.Ends()[0].exitStatus, 1);
  EXPECT_EQ(dialogs.Texts(), QStringList{ends.Ends()[0].reason}) << "the message said why";
  EXPECT_FALSE(form.isVisible());
}

TEST(WindowFit, KeepsTheDesignedSizeWhereTheScreenHoldsIt) {
  const QSize designed(1200, 860);
  // Left, top, right and bottom: the frame adds 16 to the width and 40 to the height. A 1216x900
  // screen therefore just holds 1200x860, while 1024x768 leaves 1008x728. Each direction is
  // limited by itself: 1280x800 keeps the width of 1200 but cuts the height to 760.
  const QMargins frame(8, 32, 8, 8);
  struct Case {
    QSize screen;
    QSize window;
  };
  const Case cases[] = {
      {{1920, 1080}, {1200, 860}},
      {{1216, 900}, {1200, 860}},
      {{1024, 768}, {1008, 728}},
      {{1280, 800}, {1200, 760}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(FittedWindowSize(designed, frame, c.screen), c.window) << c.screen.width();
}

TEST(WindowFit, MapOptionsFrameIsCentredBelowTheBarAndNoLargerThanTheRoomThere) {
  const int bar = 23;
  struct Case {
    QSize natural, client;
    QRect placed;
  };
  // In the first case (1200-900)/2 = 150 and (860-500)/2 = 180. In the second, centring gives a
  // top of (728-690)/2 = 19, which is under the 23 of the bar, so the top becomes 23. In the last,
  // the width is cut to 800 and the height to 600-23 = 577.
  const Case cases[] = {
      {{900, 500}, {1200, 860}, {150, 180, 900, 500}}, // centred
      {{900, 690}, {1008, 728}, {54, 23, 900, 690}},   // centred would reach under the bar
      {{900, 705}, {1008, 728}, {54, 23, 900, 705}},   // exactly the room below the bar
      {{960, 800}, {800, 600}, {0, 23, 800, 577}},     // larger than the window: it scrolls
  };
  for (const Case &c : cases)
    EXPECT_EQ(CentredFrame(c.natural, c.client, bar), c.placed)
        << c.natural.width() << "x" << c.natural.height() << " in " << c.client.width() << "x"
        << c.client.height();
}

TEST_F(FilesformTest, MainWindowFitsASmallScreen) {
  const QRect area = form.screen()->availableGeometry();
  // On a larger screen the designed size would fit anyway and the test would prove nothing.
  ASSERT_LT(area.width(), 1200) << "the offscreen screen is smaller than the designed window";
  ASSERT_TRUE(form.ShowFirstTime());
  EXPECT_TRUE(area.contains(form.frameGeometry()));
}

TEST_F(FilesformTest, F1OpensHelpAndRaisesItWithoutReloading) {
  ASSERT_TRUE(form.ShowFirstTime());
  QLineEdit *edit = FocusedChild();
  ASSERT_EQ(QApplication::focusWidget(), edit);

  Press(edit, Qt::Key_F1);
  Help *help = form.HelpWindow();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  EXPECT_EQ(help->windowTitle(), "Help");
  EXPECT_TRUE(help->HelpRTF().isReadOnly());
  EXPECT_TRUE(help->HelpRTF().toPlainText().startsWith("Kelvara Help"));
  // It opens at the top of the text.
  QApplication::processEvents();
  EXPECT_EQ(help->HelpRTF().textCursor().position(), 0);
  EXPECT_EQ(help->HelpRTF().verticalScrollBar()->value(), 0);

  // While it is open, the text on disk is not read again.
  dir.Write(HelpFileName, "{\\rtf1 Changed help}");
  Press(edit, Qt::Key_F1);
  EXPECT_EQ(form.HelpWindow(), help);
  EXPECT_TRUE(help->HelpRTF().toPlainText().startsWith("Kelvara Help"));

  // After it was closed, the next F1 loads the text afresh.
  help->close();
  QApplication::processEvents();
  // processEvents leaves deferred deletions pending, so they are delivered explicitly;
  // HelpWindow() is expected to be null only after that.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(form.HelpWindow(), nullptr);
  Press(edit, Qt::Key_F1);
  ASSERT_NE(form.HelpWindow(), nullptr);
  EXPECT_EQ(form.HelpWindow()->HelpRTF().toPlainText(), "Changed help");
  EXPECT_TRUE(ends.Empty());
}

TEST_F(FilesformTest, MissingHelpTextEndsTheProgramNamingIt) {
  ASSERT_TRUE(form.ShowFirstTime());
  QFile::remove(dir.File(HelpFileName));
  // The press returns normally although the program ends: the end is caught during event delivery
  // and recorded.
  Press(FocusedChild(), Qt::Key_F1);
  EXPECT_EQ(form.HelpWindow(), nullptr);
  ASSERT_EQ(ends.Ends().size(), 1u);
  EXPECT_TRUE(ends.Ends()[0].reason.contains(HelpFileName));
  EXPECT_EQ(ends.Ends()[0].exitStatus, 1);
  ASSERT_FALSE(dialogs.Texts().isEmpty());
  EXPECT_TRUE(dialogs.Texts().last().contains(HelpFileName));
}

// Closing the import window ended the program: the next activation ends it at once, the pilot's
// own end with status 0, and runs no activation step.
TEST_F(FilesformTest, ActivationAfterTheImportWindowsEndEndsTheProgram) {
  ASSERT_TRUE(form.ShowFirstTime());
  QApplication::setActiveWindow(&form);
  // Qt sends ActivationChange for gaining and for losing activation alike, so the window has to be
  // active for the event below to stand for an activation.
  ASSERT_TRUE(form.isActiveWindow());
  int laidOut = 0;
  // Set after the real activation, so it counts only what the event sent below causes.
  form.activationHooks.LayoutSelectorBar = [&] { ++laidOut; };
  state.EndingProgram = true;
  QEvent activated(QEvent::ActivationChange);
  QApplication::sendEvent(&form, &activated);
  ASSERT_EQ(ends.Ends().size(), 1u);
  EXPECT_EQ(ends.Ends()[0].exitStatus, 0);
  EXPECT_EQ(laidOut, 0);
}

TEST_F(FilesformTest, ArrowsStepTheTimeOncePerPressWhereverTheFocusIs) {
  ASSERT_TRUE(form.ShowFirstTime());
  QStringList steps;
  form.PrevTime = [&] { steps << "prev"; };
  form.NextTime = [&] { steps << "next"; };
  // A text box keeps its own use of the arrows; a plain control passes them up to the window,
  // which must still act only once.
  QLineEdit *edit = FocusedChild();
  Press(edit, Qt::Key_Left);
  Press(edit, Qt::Key_Right);
  // Up is no time step and must leave no entry.
  Press(edit, Qt::Key_Up);
  QWidget *plain = FocusedChild<QWidget>();
  ASSERT_EQ(QApplication::focusWidget(), plain);
  Press(plain, Qt::Key_Right);
  // One entry each for Left and Right in the text box and one for Right in the plain control. Were
  // the last press handled at both the control and the window, there would be a fourth.
  EXPECT_EQ(steps, QStringList({"prev", "next", "next"}));

  // A step that opens a box: the window has not got the keyboard back when the press goes on
  // up from the control to the window.
  test::OpenRealBoxes(dialogs, form);
  form.NextTime = [&] {
    steps << "next";
    dialogs.Message(QStringLiteral("No later forecast"));
  };
  steps.clear();
  plain = FocusedChild<QWidget>();
  Press(plain, Qt::Key_Right);
  EXPECT_EQ(steps, QStringList({"next"}));
  EXPECT_EQ(dialogs.Texts(), QStringList({"No later forecast"}));
}

TEST_F(FilesformTest, CaptureKeysAndWindowStatesReachTheCapture) {
  QList<int> keys;
  form.KeyPress = [&keys](int keyAscii) { keys << keyAscii; };
  int stateChanges = 0;
  form.WindowStateChanged = [&stateChanges] { ++stateChanges; };
  QWidget *plain = FocusedChild<QWidget>();
  // The text is given explicitly because Press sends none, and the hook is expected to receive
  // character codes.
  for (const auto &[key, text] : {std::pair{Qt::Key_1, "1"}, std::pair{Qt::Key_2, "2"},
                                  std::pair{Qt::Key_3, "3"}, std::pair{Qt::Key_Escape, "\x1b"},
                                  std::pair{Qt::Key_A, "a"}}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
    QApplication::sendEvent(plain, &press);
  }
  // Just 1 and 2 reach the hook, as their character codes. 3 and A are not passed on, and Escape
  // sets StopDownloads instead.
  EXPECT_EQ(keys, QList<int>({'1', '2'}));
  EXPECT_TRUE(state.run.StopDownloads);
  form.showMaximized();
  QApplication::processEvents();
  // A lower bound, as the number of state events for one maximise is left to the platform.
  EXPECT_GE(stateChanges, 1);
}

TEST_F(FilesformTest, ClosingSavesProgramIni) {
  ASSERT_TRUE(form.ShowFirstTime());
  // Both values differ from the file the fixture wrote, which has no Current Time and an earlier
  // date, so the old contents cannot satisfy the checks.
  state.selection.CurrentZuluHour = 21;
  state.selection.CurDate = "100416";
  int hidden = 0;
  // With the map options reported as not visible, closing must not call the hook that hides them.
  form.shutdownHooks.MapOptionsVisible = [] { return false; };
  form.shutdownHooks.HideMapOptions = [&] { ++hidden; };
  form.close();
  const QString ini = QString::fromUtf8(dir.Read("program.ini"));
  EXPECT_TRUE(ini.contains("Current Time = 21   '"));
  EXPECT_TRUE(ini.contains("Current Date = 100416   '"));
  // The plain password line from the fixture must not survive the save.
  EXPECT_FALSE(ini.contains("Password = p\r\n"));
  EXPECT_EQ(hidden, 0);
}

TEST_F(FilesformTest, EscAsksTheRunToStopAndACloseDuringARunWaitsForIt) {
  ASSERT_TRUE(form.ShowFirstTime());
  Press(FocusedChild(), Qt::Key_Escape);
  // Escape sets the flag even though no run is in progress yet.
  EXPECT_TRUE(state.run.StopDownloads);

  state.selection.CurrentZuluHour = 21;
  state.run.RunInProgress = true;
  int transfersGivenUp = 0;
  form.CloseDuringRun = [&] { ++transfersGivenUp; };
  // close() returns false when the window refuses the close. The request is remembered in
  // CloseRequested, and the hook is called once to give up transfers.
  EXPECT_FALSE(form.close());
  EXPECT_TRUE(state.run.CloseRequested);
  EXPECT_EQ(transfersGivenUp, 1);
  // Current Time = 21 marks a completed shutdown, since the starting file has no such line. It
  // must appear only after the second close, once the run is over.
  EXPECT_FALSE(dir.Read("program.ini").contains("Current Time = 21")) << "no shutdown during the run";
  state.run.RunInProgress = false;
  EXPECT_TRUE(form.close());
  EXPECT_TRUE(dir.Read("program.ini").contains("Current Time = 21"));
}

} // namespace
} // namespace kelvara
