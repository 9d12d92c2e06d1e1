#include "ForecastViewsFixture.h"
#include "ModalBoxes.h"

#include "mainwindow/HelpText.h"
#include "mainwindow/ui/Comments.h"
#include "mainwindow/ui/DayFilesViews.h"
#include "mainwindow/ui/DownloadViews.h"
#include "mainwindow/ui/Help.h"
#include "mainwindow/ui/SoundOptionsWindow.h"
#include "mainwindow/ui/SoundingCommands.h"
#include "mapview/ui/ColorPickerWidget.h"
#include "mapview/ui/ColorScaleWidget.h"
#include "mapview/ui/MapOptionsFrame.h"
#include "mapview/ui/MapPictureWidget.h"
#include "mapview/ui/TaskForm.h"
#include "platform/Browser.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QWindow>
#include <functional>

namespace kelvara::test {
namespace {

// The main window driven from the keyboard, as a pilot without a mouse (or with a small screen)
// has it.
class KeyboardAndChildWindowsTest : public ForecastViewsTest {
protected:
  // Two stored days; the window is up, active, showing the first of them.
  void StartOnAStoredDay() {
    dir.CopyShipped(HelpFileName);
    StoreSampleDay(QDate(2010, 4, 14));
    StoreSampleDay(QDate(2010, 4, 15));
    dialogs.AnswerMessage(MsgResult::No); // the offer to fetch today's yellow cells
    ASSERT_TRUE(form.ShowFirstTime());
    Activate(form);
    PickStoredDay();
    ASSERT_EQ(views.Bar().Box(BarSelector::Date).text(), "Wed_Apr_14_2010");
    dialogs.Clear();
  }
  static void Activate(QWidget &window) {
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
  }
  // A key pressed and released where the keyboard focus is.
  static void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                  const QString &text = QString()) {
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "no control has the keyboard";
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(focus, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    if (QWidget *after = QApplication::focusWidget()) // none while a closed window hands over
      QApplication::sendEvent(after, &release);
  }
  // Tab from the map along the bar, left to right, before any open frame or window: `target`
  // has the keyboard after `tabs` presses.
  void TabTo(QWidget &target, int tabs) {
    ASSERT_EQ(QApplication::focusWidget(), &views.MapPicture());
    for (int i = 0; i < tabs; ++i)
      Key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &target)
        << QApplication::focusWidget()->metaObject()->className();
  }
  bool MapHasTheKeyboard() { return QApplication::focusWidget() == &views.MapPicture(); }
};

TEST_F(KeyboardAndChildWindowsTest, HidingTheGridTakesTheKeyboardFromItsControlsToTheMap) {
  StartOnAStoredDay();
  QPushButton &gridButton = views.Bar().OptionsOnButton();
  if (!views.MapOptions().isVisible())
    gridButton.click();
  ASSERT_TRUE(views.MapOptions().isVisible());

  // "Auto Retrieve Data" clicked and its question cancelled: the box keeps the keyboard.
  QCheckBox &autoRetrieve = views.Download().AutoRetrieve();
  autoRetrieve.setFocus(Qt::MouseFocusReason);
  dialogs.CancelInput();
  autoRetrieve.click();
  ASSERT_FALSE(autoRetrieve.isChecked());
  ASSERT_EQ(QApplication::focusWidget(), &autoRetrieve);

  gridButton.click(); // "Hide Data Grid"
  ASSERT_FALSE(views.MapOptions().isVisible());
  EXPECT_TRUE(MapHasTheKeyboard());
  Key(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  EXPECT_FALSE(autoRetrieve.isChecked()) << "Space acted on the hidden box";
  EXPECT_EQ(dialogs.History().size(), 1u) << "the interval question came back";
  const QString time = views.Bar().Box(BarSelector::Time).text();
  Key(Qt::Key_Right);
  EXPECT_NE(views.Bar().Box(BarSelector::Time).text(), time) << "Right steps the time";

  // "Hide Data Grid" pressed from the keyboard: the keys go to the map as well, so that the
  // next Space does not open the grid again.
  if (views.MapOptions().isVisible())
    gridButton.click(); // the time step may have closed it
  TabTo(gridButton, 8);
  Key(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  ASSERT_TRUE(views.MapOptions().isVisible());
  ASSERT_EQ(QApplication::focusWidget(), &gridButton) << "opening keeps the keyboard on it";
  Key(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  EXPECT_FALSE(views.MapOptions().isVisible());
  EXPECT_TRUE(MapHasTheKeyboard());
  Key(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  EXPECT_FALSE(views.MapOptions().isVisible());
}

TEST_F(KeyboardAndChildWindowsTest, AWindowHiddenWhileThePilotIsElsewhereLeavesTheKeysThere) {
  StartOnAStoredDay();
  views.DayFiles().NotesButton().click();
  Comments &notes = views.DayFiles().NotesWindow();
  ASSERT_TRUE(notes.isVisible());

  // The pilot is in another program: a window that is not one of ours has the keys.
  QWindow elsewhere;
  elsewhere.resize(200, 100);
  elsewhere.show();
  elsewhere.requestActivate();
  QApplication::processEvents();
  ASSERT_EQ(QGuiApplication::focusWindow(), &elsewhere);
  notes.hide();
  QApplication::processEvents();
  EXPECT_EQ(QGuiApplication::focusWindow(), &elsewhere) << "the main window took the keys";
  EXPECT_EQ(QApplication::activeWindow(), nullptr);
  elsewhere.hide();

  // The pilot is on a control of the main window: it keeps the keys.
  views.DayFiles().NotesButton().click();
  ASSERT_TRUE(notes.isVisible());
  Activate(form);
  QPushButton &nextTime = views.Bar().NextTimeButton();
  nextTime.setFocus(Qt::TabFocusReason);
  notes.hide();
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), &nextTime);

  // Hidden while the pilot was in it: the map has the keys.
  views.DayFiles().NotesButton().click();
  Activate(notes);
  ASSERT_EQ(QGuiApplication::focusWindow(), notes.windowHandle());
  notes.hide();
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), &form);
  EXPECT_TRUE(MapHasTheKeyboard());
}

// Right with the grid open: the grid closes, the colour window opens, and the time steps once,
// though every box and window on the way takes the keyboard from the main window meanwhile.
TEST_F(KeyboardAndChildWindowsTest, OneRightStepsTheTimeOnce) {
  StartOnAStoredDay();
  if (!views.MapOptions().isVisible())
    views.Bar().OptionsOnButton().click();
  ASSERT_TRUE(views.MapOptions().isVisible());
  views.MapPicture().setFocus();
  ASSERT_TRUE(MapHasTheKeyboard());
  OpenRealBoxes(dialogs, form);
  const QStringList times = state.bar.TimeCombo.Items;
  const qsizetype before = times.indexOf(views.Bar().Box(BarSelector::Time).text());
  ASSERT_GE(before, 0);
  ASSERT_LT(before + 1, times.size());

  Key(Qt::Key_Right);
  QApplication::processEvents();
  EXPECT_EQ(views.Bar().Box(BarSelector::Time).text(), times[before + 1]);
  EXPECT_FALSE(views.MapOptions().isVisible());
  EXPECT_TRUE(dialogs.Unexpected().isEmpty()) << dialogs.Unexpected().join(" | ").toStdString();
}

TEST_F(KeyboardAndChildWindowsTest, ParameterAndDateChangedWithTheKeyboardAlone) {
  StartOnAStoredDay();
  SelectorBarView &bar = views.Bar();
  const QString firstParameter = bar.Box(BarSelector::Parameter).text();

  TabTo(bar.DropButton(BarSelector::Parameter), 3);
  Key(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  QListWidget &parameters = bar.List(BarSelector::Parameter);
  ASSERT_TRUE(parameters.isVisible());
  ASSERT_EQ(QApplication::focusWidget(), &parameters);
  ASSERT_EQ(parameters.currentItem()->text(), firstParameter);
  Key(Qt::Key_Down);
  const QString secondParameter = parameters.currentItem()->text();
  Key(Qt::Key_Return);
  EXPECT_FALSE(parameters.isVisible());
  EXPECT_EQ(bar.Box(BarSelector::Parameter).text(), secondParameter);
  EXPECT_NE(secondParameter, firstParameter);
  // The keyboard is back on the list's button, and Tab goes on from there.
  EXPECT_EQ(QApplication::focusWidget(), &bar.DropButton(BarSelector::Parameter));
  ASSERT_TRUE(views.ColorScale().isVisible()) << "the new parameter opens the colour window";
  Key(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), &bar.DropButton(BarSelector::Time));

  QListWidget &dateList = bar.List(BarSelector::Date);
  for (int i = 0; i < 2; ++i)
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_EQ(QApplication::focusWidget(), &bar.DropButton(BarSelector::Date));
  Key(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  ASSERT_TRUE(dateList.isVisible());
  ASSERT_EQ(dateList.currentRow(), 2);
  Key(Qt::Key_Down);
  Key(Qt::Key_Return);
  EXPECT_FALSE(dateList.isVisible());
  EXPECT_EQ(bar.Box(BarSelector::Date).text(), "Thu_Apr_15_2010");
  EXPECT_EQ(state.selection.SelDay, 15);
  EXPECT_EQ(QApplication::focusWidget(), &bar.DropButton(BarSelector::Date))
      << "after a change that loaded a day";

  // Esc closes an open list and changes nothing; Space on its button opens it again.
  const QString shownParameter = bar.Box(BarSelector::Parameter).text();
  Key(Qt::Key_Tab);
  Key(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  ASSERT_EQ(QApplication::focusWidget(), &parameters);
  Key(Qt::Key_Up);
  Key(Qt::Key_Escape);
  EXPECT_FALSE(parameters.isVisible());
  EXPECT_EQ(bar.Box(BarSelector::Parameter).text(), shownParameter);
  EXPECT_EQ(QApplication::focusWidget(), &bar.DropButton(BarSelector::Parameter));
  Key(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  EXPECT_TRUE(parameters.isVisible());

  // A list opened and picked with the mouse leaves the keyboard on the map, as before.
  views.MapPicture().setFocus(Qt::OtherFocusReason);
  bar.DropButton(BarSelector::Time).click();
  QListWidget &times = bar.List(BarSelector::Time);
  ASSERT_TRUE(times.isVisible());
  emit times.itemClicked(times.item(0));
  EXPECT_FALSE(times.isVisible());
  EXPECT_TRUE(MapHasTheKeyboard());
  EXPECT_TRUE(dialogs.Unexpected().isEmpty()) << dialogs.Unexpected().join(" | ").toStdString();
}

TEST_F(KeyboardAndChildWindowsTest, EscClosesHelpAndTheMapHasTheKeyboardAgain) {
  StartOnAStoredDay();
  Key(Qt::Key_F1);
  Help *help = form.HelpWindow();
  ASSERT_NE(help, nullptr);
  Activate(*help);
  ASSERT_EQ(QApplication::focusWidget(), &help->HelpRTF());
  Key(Qt::Key_Escape);
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(form.HelpWindow(), nullptr);
  EXPECT_EQ(QApplication::activeWindow(), &form);
  EXPECT_TRUE(MapHasTheKeyboard());
}

TEST_F(KeyboardAndChildWindowsTest, ChildWindowsOpenOverTheMainWindowWholeOnTheScreen) {
  StartOnAStoredDay();
  const QRect screen = form.screen()->availableGeometry();
  // A main window smaller than the screen and off its middle, so that "over it" shows.
  form.setGeometry(screen.left() + 120, screen.top() + 90, screen.width() * 2 / 3,
                   screen.height() * 2 / 3);
  QApplication::processEvents();
  const QPoint mainCentre = form.frameGeometry().center();

  RecordingBrowser browser;
  SoundingCommands soundings(state, dialogs, browser, clock, &form);
  MapInteractionHooks menu;
  soundings.BindMenu(menu, state.mouse);
  menu.mnuSoundingOptions();
  state.task.TaskForm.Visible = true; // as an accepted task leaves it
  viewer.Interaction().hooks.ShowTaskForm();
  views.DayFiles().NotesButton().click();
  QWidget *const overMain[] = {soundings.OptionsWindow(), views.TaskWindow(),
                               &views.DayFiles().NotesWindow()};
  for (QWidget *w : overMain) {
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible()) << w->windowTitle().toStdString();
    EXPECT_TRUE(screen.contains(w->frameGeometry())) << w->windowTitle().toStdString();
    // Placed with a typical frame before the real one is known: within a title bar's height.
    EXPECT_LE((w->frameGeometry().center() - mainCentre).manhattanLength(), 24)
        << w->windowTitle().toStdString();
  }

  // Help keeps the middle of the screen, and a window taller than the screen is cut to it.
  form.ShowHelp();
  ASSERT_NE(form.HelpWindow(), nullptr);
  EXPECT_TRUE(screen.contains(form.HelpWindow()->frameGeometry()));

  // The colour picker beside a pointer near the window's corner, and the snapshot list, stay
  // whole inside the window.
  const QRect client = views.MapPicture().parentWidget()->rect();
  state.colors.Colors.Visible = true;
  state.colors.Colors.Left = client.width() - 20;
  state.colors.Colors.Top = client.height() - 40;
  state.snapshots.File1.Visible = true;
  state.snapshots.File1.Items = QStringList{"NE_100414.snap1.zzd"};
  state.snapshots.File1.Left = client.width() - 100;
  views.Refresh();
  EXPECT_TRUE(client.contains(views.ColorPicker().geometry()));
  EXPECT_TRUE(client.contains(views.DayFiles().File1().geometry()));
  state.colors.Colors.Visible = state.snapshots.File1.Visible = false;
  views.Refresh();
  EXPECT_TRUE(dialogs.Unexpected().isEmpty()) << dialogs.Unexpected().join(" | ").toStdString();
}

// Each window that belongs to the main window is a tool window of it, which window managers keep
// above it (a click on the map must not bury it), has a close box, and closes with Escape from
// the control that has the keyboard there.
TEST_F(KeyboardAndChildWindowsTest, OwnWindowsStayAboveTheMainWindowAndEscapeClosesThem) {
  StartOnAStoredDay();
  RecordingBrowser browser;
  SoundingCommands soundings(state, dialogs, browser, clock, &form);
  MapInteractionHooks menu;
  soundings.BindMenu(menu, state.mouse);
  struct OwnWindow {
    const char *name;
    std::function<void()> open;
    std::function<QWidget *()> window;
  };
  const OwnWindow windows[] = {
      {"Sounding Options", [&] { menu.mnuSoundingOptions(); },
       [&]() -> QWidget * { return soundings.OptionsWindow(); }},
      {"Task Settings",
       [&] {
         state.task.TaskForm.Visible = true; // as an accepted task leaves it
         viewer.Interaction().hooks.ShowTaskForm();
       },
       [&]() -> QWidget * { return views.TaskWindow(); }},
      {"notes", [&] { views.DayFiles().NotesButton().click(); },
       [&]() -> QWidget * { return &views.DayFiles().NotesWindow(); }},
      {"Help", [&] { form.ShowHelp(); }, [&]() -> QWidget * { return form.HelpWindow(); }},
  };
  for (const OwnWindow &own : windows) {
    SCOPED_TRACE(own.name);
    own.open();
    QWidget *window = own.window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->parentWidget(), &form);
    // X11 marks a tool window as transient for its parent, not a plain one.
    EXPECT_EQ(window->windowType(), Qt::Tool);
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    ASSERT_NE(window->windowHandle(), nullptr);
    EXPECT_EQ(window->windowHandle()->transientParent(), form.windowHandle());

    Activate(*window);
    ASSERT_TRUE(window->isAncestorOf(QApplication::focusWidget()));
    Key(Qt::Key_Escape);
    QApplication::processEvents();
    window = own.window();
    EXPECT_TRUE(window == nullptr || !window->isVisible()) << "Escape left it open";
    EXPECT_EQ(QApplication::activeWindow(), &form);
    EXPECT_TRUE(MapHasTheKeyboard());
  }
  EXPECT_TRUE(dialogs.Unexpected().isEmpty()) << dialogs.Unexpected().join(" | ").toStdString();
}

} // namespace
} // namespace kelvara::test
