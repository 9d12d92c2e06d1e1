#include "ForecastViewsFixture.h"
#include "ModalBoxes.h"

#include "download/AvailabilityGridOps.h"
#include "mainwindow/ui/CaptureCommands.h"
#include "mapview/TickFile.h"
#include "mapview/ui/MapOptionsFrame.h"
#include "mapview/ui/MapPictureWidget.h"
#include "platform/Screen.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>

#include <optional>

namespace kelvara::test {
namespace {

// A capture driven as a pilot drives it: the button in "Map Options", the keys on the main
// window, the questions; the new map ends up current with every grid box ticked.
class CaptureViewsTest : public ForecastViewsTest {
protected:
  void SetUp() override {
    ASSERT_TRUE(form.ShowFirstTime());
    QApplication::processEvents();
    dialogs.Clear(); // the start-up's own questions about today's data
    QImage grab(1024, 768, QImage::Format_RGB32);
    grab.fill(Qt::darkGreen);
    grab.setPixel(500, 400, qRgb(1, 2, 3));
    screen.Picture = grab;
  }
  void TypeKey(const QString &text) {
    QWidget *focus = QApplication::focusWidget();
    QWidget *target = focus && focus->window() == &form ? focus : &form;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
  }

  // The two corners, marked with "1" and "2" and geo-referenced, and the new map "Valley".
  void MarkFirstCorner() {
    screen.Cursor = {{100, 80}};
    dialogs.AnswerMessage(MsgResult::Yes);
    dialogs.AnswerMessage(MsgResult::Ok);
    dialogs.AnswerInput("41");
    dialogs.AnswerInput("-78");
    TypeKey(QStringLiteral("1"));
  }
  // `thenAnswers`: what the map change to the new map asks, if anything.
  void MarkSecondCornerAndDescribeValley(std::optional<MsgResult> thenAnswers = std::nullopt) {
    screen.Cursor = {{900, 600}};
    dialogs.AnswerMessage(MsgResult::Ok);
    dialogs.AnswerInput("40");
    dialogs.AnswerInput("-76");
    dialogs.AnswerInput("Valley");
    dialogs.AnswerInput("8");
    dialogs.AnswerInput("NE");
    dialogs.AnswerMessage(MsgResult::Ok);
    if (thenAnswers)
      dialogs.AnswerMessage(*thenAnswers);
    TypeKey(QStringLiteral("2"));
    QApplication::processEvents();
  }

  ScriptedScreen screen;
  CaptureCommands capture{form, views, state, viewer, screen};
};

TEST_F(CaptureViewsTest, ButtonKeysAndQuestionsMakeANewMapWithEveryBoxTicked) {
  if (!state.map.MapOptions.Visible)
    optionsonClick(viewer.Availability());
  auto *getmap = views.MapOptions().findChild<QPushButton *>(QStringLiteral("getmap"));
  ASSERT_NE(getmap, nullptr);
  dialogs.AnswerMessage(MsgResult::Yes);
  getmap->click();
  EXPECT_FALSE(state.map.MapOptions.Visible) << "the map options close for the capture";
  EXPECT_TRUE(capture.Timer2().isActive());
  EXPECT_EQ(form.height(), 1) << "only the title bar is left over the other program";

  MarkFirstCorner();
  EXPECT_EQ(state.capture.CaptureStep, 2);

  MarkSecondCornerAndDescribeValley();

  EXPECT_TRUE(dialogs.AllAnswersUsed());
  EXPECT_EQ(state.capture.CaptureMode, 0);
  EXPECT_FALSE(capture.Timer2().isActive());
  EXPECT_EQ(form.windowTitle(), state.MainCaption);
  EXPECT_EQ(state.selection.CurrentMapName, QStringLiteral("Valley"));
  EXPECT_EQ(state.selection.SeeMap, QStringLiteral("Valley"));
  EXPECT_TRUE(state.bar.MapCombo.Items.contains(QStringLiteral("Valley")));
  EXPECT_EQ(state.map.map.PixelWidth(), 1024) << "the map change opened the saved picture";

  TickGrid ticks;
  ASSERT_TRUE(ReadTickFile(dir.File("Valley.bin"), ticks));
  const AvailGrid &grid = state.avail.grid;
  int ticked = 0;
  for (int p = 1; p <= 15; ++p)
    for (int t = state.timeRows.FirstTimeRow; t <= state.timeRows.LastTimeRow; ++t)
      if (grid.Ptime(p, t).Visible) {
        EXPECT_EQ(grid.Ptime(p, t).Value, 1) << p << "," << t;
        EXPECT_EQ(ticks(p, t), 1) << "saved for the new map: " << p << "," << t;
        ++ticked;
      }
  EXPECT_GT(ticked, 0);
}

// While the new map's name, circle size and region are asked, the photograph already stands
// where the new map will stand once the capture ends, whole in the maximised window.
TEST_F(CaptureViewsTest, PhotographIsShownInPlaceWhileTheNewMapIsDescribed) {
  QRect shown;
  QSize client;
  dialogs.WhileShown = [&](const ScriptedDialogs::Shown &box) {
    if (box.kind != ScriptedDialogs::Shown::Kind::Input || !box.text.startsWith("What name"))
      return;
    QApplication::processEvents(); // the box's own event loop, as the pilot reads it
    shown = views.MapPicture().geometry();
    client = views.MapPicture().parentWidget()->size();
  };
  dialogs.AnswerMessage(MsgResult::Yes);
  capture.GetMap();
  QApplication::processEvents();
  MarkFirstCorner();
  MarkSecondCornerAndDescribeValley();
  ASSERT_TRUE(dialogs.AllAnswersUsed());
  ASSERT_EQ(state.selection.CurrentMapName, QStringLiteral("Valley"));

  EXPECT_GT(client.height(), 300) << "the window was maximised for the questions";
  EXPECT_EQ(shown.size(), QSize(1024 + 2, 768 + 2));
  EXPECT_EQ(shown, views.MapPicture().geometry());
}

// The capture shrinks the window to its title bar; given up, it leaves the map where the pilot
// had put it once the window is back at its size.
TEST_F(CaptureViewsTest, AGivenUpCaptureLeavesTheMapWhereItStood) {
  form.resize(1250, 1100); // room for the whole picture, which stands below the window's top
  QApplication::processEvents();
  MapPictureWidget &map = views.MapPicture();
  const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton button,
                        Qt::MouseButtons held) {
    QMouseEvent event(type, at, map.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&map, &event);
  };
  send(QEvent::MouseButtonPress, {300, 300}, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, {290, 295}, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, {290, 295}, Qt::LeftButton, Qt::NoButton);
  const QPoint placed = map.pos();
  ASSERT_GT(placed.y(), 0);

  dialogs.AnswerMessage(MsgResult::Yes);
  capture.GetMap();
  QApplication::processEvents();
  ASSERT_EQ(form.height(), 1);
  dialogs.AnswerMessage(MsgResult::No); // the cursor is not in the corner any more
  dialogs.AnswerMessage(MsgResult::Ok);
  TypeKey(QStringLiteral("1"));
  ASSERT_EQ(state.capture.CaptureMode, 0);
  form.resize(1250, 1100);
  QApplication::processEvents();
  EXPECT_EQ(map.pos(), placed);
}

// Each corner's key acts once for one press, though the boxes it opens take the keyboard from the
// window on their way.
TEST_F(CaptureViewsTest, OneKeyPressRunsItsCornerOnce) {
  dialogs.AnswerMessage(MsgResult::Yes);
  capture.GetMap();
  QApplication::processEvents();
  MarkFirstCorner();
  ASSERT_EQ(state.capture.CaptureStep, 2);
  dialogs.Clear();
  OpenRealBoxes(dialogs, form);

  // The window has the keyboard back, on a control inside it, as after the pilot clicked it.
  const auto windowHasTheKeyboard = [this] {
    QApplication::setActiveWindow(&form);
    QApplication::processEvents();
    QWidget *focus = QApplication::focusWidget();
    return focus && focus != &form && focus->window() == &form;
  };
  const auto shownStartingWith = [this](const char *start) {
    return dialogs.Texts().filter(QRegularExpression(QStringLiteral("^") +
                                                     QRegularExpression::escape(start)))
        .size();
  };
  screen.Cursor = {{50, 40}}; // left of and above the first corner
  dialogs.AnswerMessage(MsgResult::Ok);
  ASSERT_TRUE(windowHasTheKeyboard());
  TypeKey(QStringLiteral("2"));
  QApplication::processEvents();
  EXPECT_EQ(shownStartingWith("The bottom right corner must lie to the right"), 1)
      << dialogs.Texts().join(" | ").toStdString();
  EXPECT_EQ(state.capture.CaptureStep, 2);

  // Back to the first corner: "No" to its question cancels, and the press is over.
  state.capture.CaptureStep = 1;
  state.capture.CaptureMode = -1;
  dialogs.Clear();
  dialogs.AnswerMessage(MsgResult::No);
  dialogs.AnswerMessage(MsgResult::Ok);
  ASSERT_TRUE(windowHasTheKeyboard());
  TypeKey(QStringLiteral("1"));
  QApplication::processEvents();
  EXPECT_EQ(shownStartingWith("Is the mouse cursor still in the upper left corner"), 1)
      << dialogs.Texts().join(" | ").toStdString();
  EXPECT_EQ(shownStartingWith("You must turn off the mouse feature"), 1);
  EXPECT_TRUE(dialogs.Unexpected().isEmpty()) << dialogs.Unexpected().join(" | ").toStdString();
}

// A new map starts with no Zulu offset; the day shown on it teaches it the map's. Every time the
// pilot reads on the new map is then told in that zone, as on the sample map of the same region.
class CaptureOnAStoredDayTest : public CaptureViewsTest {
protected:
  void SetUp() override {
    StoreSampleDay(QDate(2010, 4, 20)); // the sample map's region, 4 hours behind Zulu
    dialogs.AnswerMessage(MsgResult::No);
    CaptureViewsTest::SetUp();
  }
};

TEST_F(CaptureOnAStoredDayTest, TimesOnTheNewMapAreToldInItsZoneAtOnce) {
  const QString sampleCaption = state.map.MapOptions.Caption;
  ASSERT_TRUE(sampleCaption.contains("Next ideal time ")) << sampleCaption.toStdString();
  const QString sampleTip = state.avail.grid.Ptime(2, 10).ToolTipText;
  const QString sampleHour = state.timeRows.TimeCaption[7];

  dialogs.AnswerMessage(MsgResult::Yes);
  capture.GetMap();
  QApplication::processEvents();
  MarkFirstCorner();
  MarkSecondCornerAndDescribeValley(MsgResult::No); // no download of today's yellow data
  ASSERT_TRUE(dialogs.AllAnswersUsed()) << dialogs.Texts().join(" | ").toStdString();
  ASSERT_EQ(state.selection.CurrentMapName, QStringLiteral("Valley"));
  ASSERT_EQ(state.selection.UtcOffset, -4);

  EXPECT_EQ(state.map.MapOptions.Caption.section(".  ", -1), sampleCaption.section(".  ", -1));
  EXPECT_EQ(state.avail.grid.Ptime(2, 10).ToolTipText, sampleTip);
  EXPECT_EQ(state.timeRows.TimeCaption[7], sampleHour);
}

} // namespace
} // namespace kelvara::test
