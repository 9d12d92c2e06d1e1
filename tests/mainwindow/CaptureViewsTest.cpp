#include "ForecastViewsFixture.h"

#include "download/AvailabilityGridOps.h"
#include "mainwindow/ui/CaptureCommands.h"
#include "mapview/TickFile.h"
#include "mapview/ui/MapOptionsFrame.h"
#include "mapview/ui/MapPictureWidget.h"
#include "platform/Screen.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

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
  void MarkSecondCornerAndDescribeValley() {
    screen.Cursor = {{900, 600}};
    dialogs.AnswerMessage(MsgResult::Ok);
    dialogs.AnswerInput("40");
    dialogs.AnswerInput("-76");
    dialogs.AnswerInput("Valley");
    dialogs.AnswerInput("8");
    dialogs.AnswerInput("NE");
    dialogs.AnswerMessage(MsgResult::Ok);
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

} // namespace
} // namespace kelvara::test
