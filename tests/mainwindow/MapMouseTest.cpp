/*
 * Sends synthetic mouse events to the map picture, the options frame and the grid on it, then
 * checks widget positions, the settings saved in Mifflin.ini and the number of redraws. The
 * fixture shows the window first and then clears the dialogs and the redraw count, so each test
 * sees only its own effects. Menu commands are called directly on the viewer's interaction object,
 * with answers to prompts queued beforehand.
 */
#include "ForecastViewsFixture.h"

#include "download/ui/AvailabilityGridWidget.h"
#include "mainwindow/ui/AvailabilityViews.h"
#include "mapview/ui/MapOptionsFrame.h"
#include "mapview/ui/MapPictureWidget.h"
#include "mapview/ui/TaskForm.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

namespace kelvara::test {
namespace {

// The main window on the shipped sample map, driven with mouse events as a pilot's hand sends
// them. Pointer positions are given in the window's client area, where the pointer stays while
// the picture moves under it.
class MapMouseTest : public ForecastViewsTest {
protected:
  MapMouseTest() {
    MapHooks &hooks = viewer.Map().hooks;
    // The capture copies the existing hook before the assignment replaces it, so the wrapper
    // counts and then calls the real redraw rather than itself.
    hooks.RedrawZizadez = [this, redraw = hooks.RedrawZizadez] {
      ++redraws;
      redraw();
    };
    form.resize(1000, 760);
  }
  void SetUp() override {
    ASSERT_TRUE(form.ShowFirstTime());
    QApplication::processEvents();
    dialogs.Clear();
    // Showing the window may redraw too; counting starts after it.
    redraws = 0;
  }
  // Runs while the base fixture's dialogs still exist, so a dialog nobody expected fails whichever
  // test raised it.
  ~MapMouseTest() override {
    EXPECT_TRUE(dialogs.Unexpected().isEmpty()) << dialogs.Unexpected().join(" | ").toStdString();
  }

  MapPictureWidget &Map() { return views.MapPicture(); }
  // Turns a client-area point into the widget's own coordinates using its position at this moment.
  // With the picture at (-100, -50), the pointer (500, 400) is sent as (600, 450); once the
  // picture has moved by (-60, 30), the same pointer becomes (660, 420). This holds only for
  // widgets placed directly in the client area.
  void Send(QWidget &widget, QEvent::Type type, QPoint client, Qt::MouseButton button,
            Qt::MouseButtons held) {
    const QPointF local = client - widget.pos();
    QMouseEvent event(type, local, widget.mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
  }
  // Reads the file afresh on each call, so it sees what the last event saved. For "MapX = 120" the
  // key's 4 characters plus 3 for " = " are skipped, leaving "120". A missing key gives an empty
  // string.
  QString IniValue(const QString &key) {
    for (const QByteArray &line : dir.Read("Mifflin.ini").split('\n'))
      if (line.startsWith((key + " = ").toLatin1()))
        return QString::fromLatin1(line.mid(key.size() + 3)).trimmed();
    return QString();
  }
  // Where a turnpoint lies in the client area.
  QPoint TurnpointAt(int row) {
    // Rows are counted from 1 here but stored from 0, so row must be at least 1.
    const TurnpointRow &tp = state.turnpoints.Rows[static_cast<size_t>(row - 1)];
    return state.map.map.ToPixel(tp.Lon, tp.Lat).toPoint() + Map().pos() + QPoint(1, 1);
  }

  int redraws = 0;
};

TEST_F(MapMouseTest, AClickSavesThePlaceAndADragMovesThePicture) {
  const QPoint start = Map().pos();
  const QPoint pointer(500, 400);
  Send(Map(), QEvent::MouseButtonPress, pointer, Qt::LeftButton, Qt::LeftButton);
  Send(Map(), QEvent::MouseButtonRelease, pointer, Qt::LeftButton, Qt::NoButton);
  // A press and release without a move still saves the place and redraws once.
  EXPECT_EQ(IniValue("MapX"), QString::number(start.x()));
  EXPECT_EQ(IniValue("MapY"), QString::number(start.y()));
  EXPECT_EQ(redraws, 1);

  Send(Map(), QEvent::MouseButtonPress, pointer, Qt::LeftButton, Qt::LeftButton);
  Send(Map(), QEvent::MouseMove, pointer + QPoint(-40, 25), Qt::NoButton, Qt::LeftButton);
  // Moves count from the press and do not add up: -40 and then -60 leave the picture 60 pixels to
  // the left, not 100.
  Send(Map(), QEvent::MouseMove, pointer + QPoint(-60, 30), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(Map().pos(), start + QPoint(-60, 30)) << "the point under the pointer stays under it";
  // The redraw waits for the release, so dragging alone leaves the count at 1.
  EXPECT_EQ(redraws, 1);
  Send(Map(), QEvent::MouseButtonRelease, pointer + QPoint(-60, 30), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(IniValue("MapX"), QString::number(start.x() - 60));
  EXPECT_EQ(redraws, 2);
}

TEST_F(MapMouseTest, WithCirclesHiddenAPanDoesNotRepaint) {
  state.CirclesState = QStringLiteral("Show Circles");
  const QPoint start = Map().pos();
  Send(Map(), QEvent::MouseButtonPress, {500, 400}, Qt::LeftButton, Qt::LeftButton);
  Send(Map(), QEvent::MouseMove, {520, 390}, Qt::NoButton, Qt::LeftButton);
  Send(Map(), QEvent::MouseButtonRelease, {520, 390}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(Map().pos(), start + QPoint(20, -10));
  // The place is saved even though nothing is redrawn.
  EXPECT_EQ(IniValue("MapY"), QString::number(start.y() - 10));
  EXPECT_EQ(redraws, 0);
}

TEST_F(MapMouseTest, PointingAtATurnpointShowsItsName) {
  ASSERT_EQ(state.turnpoints.TurnpointCount(), 12);
  const QPoint mifflin = TurnpointAt(1);
  // A near miss of two pixels across and one down still finds the turnpoint, while 60 pixels below
  // it finds none.
  Send(Map(), QEvent::MouseMove, mifflin + QPoint(2, 1), Qt::NoButton, Qt::NoButton);
  QLabel &curs = Map().Curs();
  ASSERT_TRUE(curs.isVisible());
  EXPECT_EQ(curs.text(), " MIFFLIN COUNTY ");
  // The label's position is relative to the picture, so the picture's own offset is added before
  // comparing with a client-area point.
  EXPECT_GT(curs.x() + Map().x(), mifflin.x()) << "to the right of the pointer";
  Send(Map(), QEvent::MouseMove, mifflin + QPoint(0, 60), Qt::NoButton, Qt::NoButton);
  EXPECT_FALSE(curs.isVisible());
}

TEST_F(MapMouseTest, ARightClickOpensTheMenuWithTheShownTime) {
  state.selection.SeeTime = QStringLiteral("2:00p");
  QStringList captions;
  // Queued before the press because the open menu runs its own event loop and holds up the press
  // until it closes. The timer fires inside that loop, reads the captions and closes the menu so
  // that the test can go on.
  QTimer::singleShot(0, [&] {
    QMenu *menu = views.PopupMenu();
    ASSERT_NE(menu, nullptr);
    for (const QAction *action : menu->actions())
      captions << action->text();
    menu->close();
  });
  const QPoint home = TurnpointAt(1);
  Send(Map(), QEvent::MouseButtonPress, home, Qt::RightButton, Qt::RightButton);
  EXPECT_EQ(captions, QStringList({"Sounding here for 2:00p", "Soundings here for whole day",
                                   "Sounding Options", "Save Current display to a BMP file",
                                   "Edit Task", "Hide/Show Circles", "Help"}));
  const TurnpointRow &tp = state.turnpoints.Rows[0];
  // Turnpoints are stored in radians and the click in degrees. The tolerance allows for rounding
  // the pointer to a whole pixel.
  EXPECT_NEAR(state.mouse.ClickLat, tp.Lat * 180 / Pi, 0.002);
  EXPECT_NEAR(state.mouse.ClickLon, tp.Lon * 180 / Pi, 0.002);
  EXPECT_EQ(redraws, 0);
}

TEST_F(MapMouseTest, OnlyALeftDragMovesTheOptionsFrame) {
  state.map.MapOptions.Visible = true;
  views.Refresh();
  MapOptionsFrame &frame = views.MapOptions();
  const QPoint start = frame.pos();
  const QPoint inside = start + QPoint(3, 3); // the frame's own border, not a box on it
  Send(frame, QEvent::MouseButtonPress, inside, Qt::RightButton, Qt::RightButton);
  Send(frame, QEvent::MouseMove, inside + QPoint(30, 20), Qt::NoButton, Qt::RightButton);
  EXPECT_EQ(frame.pos(), start);
  // Ends the right-button drag, so the left press below starts afresh from the same point.
  Send(frame, QEvent::MouseButtonRelease, inside + QPoint(30, 20), Qt::RightButton, Qt::NoButton);

  Send(frame, QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
  Send(frame, QEvent::MouseMove, inside + QPoint(30, 20), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(frame.pos(), start + QPoint(30, 20));
}

TEST_F(MapMouseTest, ADragOnTheGridsEmptySurfaceMovesTheOptionsFrame) {
  state.map.MapOptions.Visible = true;
  views.Refresh();
  MapOptionsFrame &frame = views.MapOptions();
  QWidget &grid = views.Availability().Grid();
  const QPoint start = frame.pos();
  const QPointF inside(grid.width() - 2, grid.height() - 2); // beside "Minutes before ideal time"
  ASSERT_EQ(grid.childAt(inside.toPoint()), nullptr);
  // The grid lies inside the options frame, so Send's conversion from client-area points does not
  // fit; positions here are already the grid's own.
  const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton button,
                        Qt::MouseButtons held) {
    QMouseEvent event(type, at, grid.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&grid, &event);
  };
  send(QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, inside + QPointF(-25, 10), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(frame.pos(), start + QPoint(-25, 10));
  send(QEvent::MouseButtonRelease, inside + QPointF(-25, 10), Qt::LeftButton, Qt::NoButton);
}

TEST_F(MapMouseTest, TheTaskLiesOverThePictureButNotInPrintBmp) {
  // The answer must be waiting before the menu command asks for the task.
  dialogs.AnswerInput("1-3,9-3");
  viewer.Interaction().MenuChosen(MapMenuItem::EditTask);
  QApplication::processEvents();
  ASSERT_NE(views.TaskWindow(), nullptr);
  EXPECT_TRUE(views.TaskWindow()->isVisible());
  EXPECT_EQ(views.TaskWindow()->TaskText().text(), "1-3,9-3");
  EXPECT_FALSE(views.TaskWindow()->CenterDistance().text().isEmpty());

  const auto &leg = state.task.Overlay.l[1];
  ASSERT_TRUE(leg.Visible);
  // The middle of the leg is a point the line must cross, away from its ends.
  const QPoint middle(qRound((leg.X1 + leg.X2) / 2), qRound((leg.Y1 + leg.Y2) / 2));
  const QImage shown = Map().grab().toImage();
  // The grabbed widget is sampled one pixel further right and down than the map image, the same
  // offset TurnpointAt adds.
  EXPECT_EQ(shown.pixelColor(middle + QPoint(1, 1)), QColor(Qt::white));

  const QString folder = QDir::currentPath();
  // Print.bmp goes to the current directory, which the whole process shares, so it is switched to
  // the test's folder only for the save and then put back.
  ASSERT_TRUE(QDir::setCurrent(dir.Path()));
  viewer.Interaction().MenuChosen(MapMenuItem::SaveBMP);
  QDir::setCurrent(folder);
  // QImage equality also compares the pixel format, so the loaded file is converted first.
  const QImage saved = QImage(dir.File("Print.bmp")).convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(saved, state.map.map.Image());
  // The pixel that was white on screen is not white in the file, so the leg is drawn over the
  // picture and not into it.
  EXPECT_NE(saved.pixelColor(middle), QColor(Qt::white));
}

} // namespace
} // namespace kelvara::test
