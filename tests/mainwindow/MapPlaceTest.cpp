#include "ForecastViewsFixture.h"
#include "ScreenChild.h"

#include "mapview/ui/MapPictureWidget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>

namespace kelvara::test {
namespace {

// The map picture on small and scaled screens: its place follows the size of the window's client
// area in logical pixels, whatever the screen's pixel ratio and whatever place was saved in a
// window of another size. No part of it lies beyond one edge while the other edge shows the
// empty window.
class MapPlaceTest : public ForecastViewsTest {
protected:
  MapPictureWidget &Map() { return views.MapPicture(); }

  void ExpectNothingCutBesideRoom(const char *when) {
    const QRect picture = Map().geometry();
    const QSize client = form.centralWidget()->size();
    const auto text = [&] {
      return QStringLiteral("picture at %1,%2 %3x%4 in %5x%6 ")
                 .arg(picture.x())
                 .arg(picture.y())
                 .arg(picture.width())
                 .arg(picture.height())
                 .arg(client.width())
                 .arg(client.height())
                 .toStdString() +
             when;
    };
    const int right = picture.x() + picture.width(), bottom = picture.y() + picture.height();
    EXPECT_FALSE(picture.x() < 0 && right < client.width()) << "cut at the left, room at the right, "
                                                            << text();
    EXPECT_FALSE(picture.x() > 0 && right > client.width()) << "cut at the right, room at the left, "
                                                            << text();
    EXPECT_FALSE(picture.y() < 0 && bottom < client.height()) << "cut at the top, room below, "
                                                              << text();
    EXPECT_FALSE(picture.y() > 0 && bottom > client.height()) << "cut below, room at the top, "
                                                              << text();
    // The geo-reference counts from where the picture is shown.
    const MapState &s = state.map;
    EXPECT_NEAR(s.WindowLeftLon, s.ViewLeft - s.LonPerPixel * picture.x(), 1e-6) << text();
    EXPECT_NEAR(s.WindowTopLat, s.ViewTop - s.LatPerPixel * picture.y(), 1e-6) << text();
  }

  void Drag(QPoint from, QPoint to) {
    const auto send = [&](QEvent::Type type, QPoint client, Qt::MouseButton button,
                          Qt::MouseButtons held) {
      const QPointF local = client - Map().pos();
      QMouseEvent event(type, local, Map().mapToGlobal(local), button, held, Qt::NoModifier);
      QApplication::sendEvent(&Map(), &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  }

  void CheckThisScreen() {
    const QStringList asked = AskedScreen();
    ASSERT_EQ(asked.size(), 4);
    const double scale = asked[2].toDouble();
    // The place the first click on the map saved in a 1024 x 768 window, where the centred
    // picture stood 97 pixels left of the window's edge.
    QByteArray ini = dir.Read("Sample Mifflin.ini");
    ini.replace("MapX = 0", "MapX = -97").replace("MapY = 0", "MapY = -93");
    dir.Write("Sample Mifflin.ini", ini);
    StoreSampleDay(QDate(2010, 4, 20));
    dialogs.AnswerMessage(MsgResult::No);
    ASSERT_TRUE(form.ShowFirstTime());
    QApplication::processEvents();
    ASSERT_EQ(Map().devicePixelRatioF(), scale);
    ASSERT_TRUE(Map().isVisible());
    ASSERT_GT(Map().width(), 1000) << "a picture wider than the window";
    ExpectNothingCutBesideRoom("at the start");

    // Narrowed, dragged to the left, widened again.
    const QSize fitted = form.size();
    form.resize(fitted - QSize(200, 100));
    QApplication::processEvents();
    ExpectNothingCutBesideRoom("in the narrowed window");
    const QPoint middle = form.centralWidget()->rect().center();
    const QPoint before = Map().pos();
    Drag(middle, middle - QPoint(150, 40));
    ASSERT_EQ(Map().pos(), before - QPoint(150, 40));
    form.resize(fitted);
    QApplication::processEvents();
    ExpectNothingCutBesideRoom("widened again");
  }
};

TEST_F(MapPlaceTest, ThePictureFollowsTheWindowsLogicalSizeAtEveryScale) {
  if (qEnvironmentVariableIsSet(ScreenVariable)) {
    CheckThisScreen();
    return;
  }
  RunOnScreens(dir, QStringLiteral("MapPlaceTest.*"),
               {{1024, 768, "1", "-"}, {1920, 1080, "1.25", "-"}, {1920, 1080, "1.5", "-"}});
}

} // namespace
} // namespace kelvara::test
