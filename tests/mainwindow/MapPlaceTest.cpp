#include "ForecastViewsFixture.h"
#include "ScreenChild.h"

#include "mapview/MapSettings.h"
#include "mapview/ui/MapPictureWidget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kelvara::test {
namespace {

// A start of the program as a pilot makes it: the main window with its views in a program folder.
struct Start {
  Start(const TempProgramDir &dir, Dialogs &dialogs, const Clock &clock)
      : viewer{state, dialogs, clock}, form{state, dialogs, clock, dir.Path()},
        views{form, state, viewer} {
    state.secrets = SecretBox(dir.File("keys"));
  }
  ~Start() { form.hide(); }
  AppState state;
  ForecastViewer viewer;
  Filesform form;
  ForecastViews views;
};

// The map picture on small and scaled screens. The place the pilot left it at is saved as left
// and is never rewritten by placing the picture; it is shown where it was left whenever a drag in
// the window could have left it there, else just within reach. Its place follows the size of the
// window's client area in logical pixels, whatever the screen's pixel ratio.
class MapPlaceTest : public ForecastViewsTest {
protected:
  static QString IniValue(const TempProgramDir &folder, const char *key) {
    for (const QByteArray &line : folder.Read("Mifflin.ini").split('\n'))
      if (line.startsWith(QByteArray(key) + " = "))
        return QString::fromLatin1(line.mid(static_cast<qsizetype>(std::strlen(key)) + 3))
            .trimmed();
    return QString();
  }

  static std::string Where(const Filesform &window, const MapPictureWidget &map, const char *when) {
    const QSize client = window.centralWidget()->size();
    return QStringLiteral("picture at %1,%2 in %3x%4 ")
               .arg(map.x())
               .arg(map.y())
               .arg(client.width())
               .arg(client.height())
               .toStdString() +
           when;
  }

  // The geo-reference counts from where the picture is shown.
  static void ExpectBoundsFollowThePicture(const AppState &s, const MapPictureWidget &map,
                                           const std::string &where) {
    EXPECT_NEAR(s.map.WindowLeftLon, s.map.ViewLeft - s.map.LonPerPixel * map.x(), 1e-6) << where;
    EXPECT_NEAR(s.map.WindowTopLat, s.map.ViewTop - s.map.LatPerPixel * map.y(), 1e-6) << where;
  }

  // Where a drag in the window could leave the picture nearest to `saved`.
  QPoint WithinReach(QPoint saved, const MapPictureWidget &map) {
    const QSize client = form.centralWidget()->size();
    const int barBottom = static_cast<int>(viewer.Map().window.BarBottom);
    return {std::clamp(saved.x(), KeptInsidePixels - map.width(),
                       client.width() - KeptInsidePixels),
            std::clamp(saved.y(), barBottom + KeptInsidePixels - map.height(),
                       client.height() - KeptInsidePixels)};
  }

  static void ExpectCentred(const Filesform &window, const MapPictureWidget &map,
                            const char *when) {
    const QSize client = window.centralWidget()->size();
    const QPoint centred(
        static_cast<int>(std::lround((client.width() - map.width()) / 2.0)),
        static_cast<int>(std::lround((client.height() - map.height()) / 2.0 + 28)));
    EXPECT_EQ(map.pos(), centred) << Where(window, map, when);
  }

  static void Drag(MapPictureWidget &map, QPoint from, QPoint to) {
    const auto send = [&](QEvent::Type type, QPoint client, Qt::MouseButton button,
                          Qt::MouseButtons held) {
      const QPointF local = client - map.pos();
      QMouseEvent event(type, local, map.mapToGlobal(local), button, held, Qt::NoModifier);
      QApplication::sendEvent(&map, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  }

  double Scale() {
    const QStringList asked = AskedScreen();
    EXPECT_EQ(asked.size(), 4);
    return asked.value(2).toDouble();
  }

  void CheckRestart() {
    const double scale = Scale();
    StoreSampleDay(QDate(2010, 4, 20));
    // Each start offers to bring today's yellow cells up to date.
    dialogs.AnswerMessage(MsgResult::No);
    dialogs.AnswerMessage(MsgResult::No);
    ASSERT_TRUE(form.ShowFirstTime());
    QApplication::processEvents();
    MapPictureWidget &map = views.MapPicture();
    ASSERT_EQ(map.devicePixelRatioF(), scale);
    ASSERT_TRUE(map.isVisible());

    // No saved place: centred, and centred again at every size.
    ExpectCentred(form, map, "at the first start");
    const QSize fitted = form.size();
    for (const QSize size : {fitted - QSize(300, 200), fitted}) {
      form.resize(size);
      QApplication::processEvents();
      ExpectCentred(form, map, "resized");
    }

    const QPoint middle = form.centralWidget()->rect().center();
    const QPoint left = map.pos() + QPoint(130, 90);
    Drag(map, middle, middle + QPoint(130, 90));
    ASSERT_EQ(map.pos(), left);
    ASSERT_EQ(IniValue(dir, "MapX"), QString::number(left.x()));
    ASSERT_EQ(IniValue(dir, "MapY"), QString::number(left.y()));
    form.close();
    // The first program has ended: the folder is free for the next.
    state.FolderLock.reset();

    // The next start: the picture is placed while the window has not its final size yet; the
    // window manager then maximises it, and the pilot restores it.
    Start next(dir, dialogs, clock);
    ASSERT_TRUE(next.form.ShowFirstTime());
    QApplication::processEvents();
    MapPictureWidget &shown = next.views.MapPicture();
    EXPECT_EQ(shown.pos(), left) << Where(next.form, shown, "at the next start");
    next.form.showMaximized();
    QApplication::processEvents();
    EXPECT_EQ(shown.pos(), left) << Where(next.form, shown, "maximised");
    next.form.showNormal();
    next.form.resize(fitted);
    QApplication::processEvents();
    EXPECT_EQ(shown.pos(), left) << Where(next.form, shown, "restored");
    ExpectBoundsFollowThePicture(next.state, shown, Where(next.form, shown, "restored"));
    EXPECT_EQ(next.state.map.MapX, left.x());
    EXPECT_EQ(next.state.map.MapY, left.y());
    next.form.close();
    EXPECT_EQ(IniValue(dir, "MapX"), QString::number(left.x()));
    EXPECT_EQ(IniValue(dir, "MapY"), QString::number(left.y()));
    EXPECT_TRUE(dialogs.Unexpected().isEmpty()) << dialogs.Unexpected().join(" | ").toStdString();
  }

  void CheckPlacesFromElsewhere() {
    const double scale = Scale();
    // Saved at 1920 x 1080 at scale 1, near the bottom right: out of reach on this screen.
    QByteArray ini = dir.Read("Sample Mifflin.ini");
    ini.replace("MapX = 0", "MapX = 1800").replace("MapY = 0", "MapY = 1000");
    dir.Write("Sample Mifflin.ini", ini);
    StoreSampleDay(QDate(2010, 4, 20));
    dialogs.AnswerMessage(MsgResult::No);
    ASSERT_TRUE(form.ShowFirstTime());
    QApplication::processEvents();
    MapPictureWidget &map = views.MapPicture();
    ASSERT_EQ(map.devicePixelRatioF(), scale);
    ASSERT_GT(viewer.Map().window.BarBottom, 15);

    // Each saved place at two sizes of the window: shown within reach, and kept as saved.
    struct Case {
      QPoint saved;
      const char *what;
    };
    const QSize fitted = form.size();
    for (const Case &c : {Case{{1800, 1000}, "saved at the bottom right of a larger screen"},
                          Case{{-1500, -1300}, "saved beyond the top left"},
                          Case{{-1100, -850}, "saved far to the top left, within reach"},
                          Case{{40, -900}, "saved under the bar"}}) {
      state.map.MapX = static_cast<float>(c.saved.x());
      state.map.MapY = static_cast<float>(c.saved.y());
      for (const QSize size : {fitted - QSize(200, 100), fitted}) {
        form.resize(size);
        QApplication::processEvents();
        const std::string where = Where(form, map, c.what);
        EXPECT_EQ(map.pos(), WithinReach(c.saved, map)) << where;
        ExpectBoundsFollowThePicture(state, map, where);
        EXPECT_EQ(QPoint(static_cast<int>(state.map.MapX), static_cast<int>(state.map.MapY)),
                  c.saved)
            << where;
      }
    }
    EXPECT_EQ(WithinReach({-1100, -850}, map), QPoint(-1100, -850))
        << "a place as far as a drag goes, at every scale";

    // The settings written again hold the saved place, not the one shown.
    state.map.MapX = 1800;
    state.map.MapY = 1000;
    form.resize(fitted - QSize(10, 10));
    QApplication::processEvents();
    ASSERT_NE(map.pos(), QPoint(1800, 1000));
    viewer.Interaction().hideoptions();
    EXPECT_EQ(IniValue(dir, "MapX"), "1800");
    EXPECT_EQ(IniValue(dir, "MapY"), "1000");
  }
};

TEST_F(MapPlaceTest, TheMapOpensWhereThePilotLeftItAtEveryScale) {
  if (qEnvironmentVariableIsSet(ScreenVariable)) {
    CheckRestart();
    return;
  }
  RunOnScreens(dir, QStringLiteral("MapPlaceTest.TheMapOpensWhere*"),
               {{1024, 768, "1", "-"}, {1920, 1080, "1.25", "-"}, {1920, 1080, "1.5", "-"}});
}

TEST_F(MapPlaceTest, APlaceSavedElsewhereIsShownWithinReachAndKept) {
  if (qEnvironmentVariableIsSet(ScreenVariable)) {
    CheckPlacesFromElsewhere();
    return;
  }
  RunOnScreens(dir, QStringLiteral("MapPlaceTest.APlaceSavedElsewhere*"),
               {{1024, 768, "1", "-"}, {1920, 1080, "1.25", "-"}, {1920, 1080, "1.5", "-"}});
}

} // namespace
} // namespace kelvara::test
