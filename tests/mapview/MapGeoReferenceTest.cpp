#include "MapFixture.h"

#include "datastore/Constants.h"
#include "mapview/GeoReference.h"
#include "mapview/MapSettings.h"

#include <cmath>
#include <string>

namespace kelvara::test {
namespace {

constexpr double Deg = Pi / 180;

class MapGeoReferenceTest : public MapFixture {
protected:
  void LoadExample(const QStringList &ini = ExampleIni()) {
    sel.CurrentMapName = QStringLiteral("Example");
    WriteBitmap(QStringLiteral("Example.bmp"), 800, 600);
    WriteLines(QStringLiteral("Example.ini"), ini);
    readmapini(ctx);
    loadmap(ctx, false);
    setcoords(ctx);
  }
};

TEST_F(MapGeoReferenceTest, TwoReferencePointsGiveThePictureEdgesAndScale) {
  LoadExample();
  EXPECT_NEAR(state.LonPerPixel, Deg / 60, 1e-12);
  EXPECT_NEAR(state.LonPerPixel, 0.000290888, 1e-9);
  EXPECT_NEAR(state.LatPerPixel, -0.0125 * Deg, 1e-12);
  EXPECT_NEAR(state.ViewTop / Deg, 45.625, 1e-6);
  EXPECT_NEAR(state.ViewBottom / Deg, 38.125, 1e-6);
  EXPECT_NEAR(state.ViewLeft / Deg, -81.666667, 1e-5);
  EXPECT_NEAR(state.ViewRight / Deg, -68.333333, 1e-5);
  // The reference rectangle is kept for blanking the margins.
  EXPECT_NEAR(state.ImageTop / Deg, 45, 1e-6);
  EXPECT_NEAR(state.ImageLeft / Deg, -80, 1e-6);
  EXPECT_EQ(state.MapOptions.Res, QStringLiteral("4560 0.0125"));
  // The picture box draws in radians: the reference points land on their pixels.
  const QPointF topLeft = state.map.ToPixel(-80 * Deg, 45 * Deg);
  const QPointF bottomRight = state.map.ToPixel(-70 * Deg, 40 * Deg);
  EXPECT_NEAR(topLeft.x(), 100, 1e-3);
  EXPECT_NEAR(topLeft.y(), 50, 1e-3);
  EXPECT_NEAR(bottomRight.x(), 700, 1e-3);
  EXPECT_NEAR(bottomRight.y(), 450, 1e-3);
  // Circle width at the centre latitude 41.875°, for a 7 km radius.
  EXPECT_NEAR(state.CircleWidthLon, 0.00295118, 1e-8);
  EXPECT_NEAR(state.CircleWidthLon / Deg, 0.16909, 1e-5);
  EXPECT_NEAR(state.CircleRadius, 0.00295118 / 2, 1e-8);
  // The window's edges count from where the picture is shown (here centred, at 99, 77) and span
  // the window's outer size.
  ASSERT_EQ(state.MapLeft, 99);
  ASSERT_EQ(state.MapTop, 77);
  EXPECT_NEAR(state.WindowTopLat, state.ViewTop - 77 * state.LatPerPixel, 1e-12);
  EXPECT_NEAR(state.WindowLeftLon, state.ViewLeft - 99 * state.LonPerPixel, 1e-6);
  EXPECT_NEAR(state.WindowBottomLat - state.WindowTopLat,
              state.LatPerPixel * ctx.window.OuterHeight, 1e-12);
  EXPECT_NEAR(state.WindowRightLon - state.WindowLeftLon,
              state.LonPerPixel * ctx.window.OuterWidth, 1e-6);
}

TEST_F(MapGeoReferenceTest, PictureIsOpenedByItsRealName) {
  sel.CurrentMapName = QStringLiteral("Ridge");
  WriteBitmap(QStringLiteral("Ridge.BMP"), 320, 240);
  WriteLines(QStringLiteral("Ridge.ini"), ExampleIni());
  readmapini(ctx);
  loadmap(ctx, false);
  EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join("; ").toStdString();
  EXPECT_EQ(state.map.PixelWidth(), 320);
  EXPECT_EQ(state.map.PixelHeight(), 240);
}

TEST_F(MapGeoReferenceTest, WindowBoundsFollowADraggedPicture) {
  ctx.window.ScaleWidth = 600; // smaller than the picture, which may then lie partly outside
  ctx.window.ScaleHeight = 400;
  QStringList ini = ExampleIni();
  ini.replaceInStrings(QStringLiteral("MapX = 0"), QStringLiteral("MapX = -200"));
  ini.replaceInStrings(QStringLiteral("MapY = 0"), QStringLiteral("MapY = -100"));
  LoadExample(ini);
  EXPECT_EQ(state.MapLeft, -200);
  EXPECT_EQ(state.MapTop, -100);
  // The window's top-left corner lies 200 columns and 100 rows into the picture.
  EXPECT_NEAR(state.WindowTopLat, state.ViewTop + 100 * state.LatPerPixel, 1e-12);
  EXPECT_NEAR(state.WindowLeftLon, state.ViewLeft + 200 * state.LonPerPixel, 1e-6);

  // A place a drag left near the bottom right, then a smaller window, in which no drag could
  // have left the picture there: it is shown just within reach, and the bounds follow where it
  // is shown. The saved place stays the pilot's, and a window large enough shows it there again.
  state.MapX = 500;
  state.MapY = 300;
  FollowWindowSize(ctx);
  EXPECT_EQ(state.MapLeft, 500);
  EXPECT_EQ(state.MapTop, 300);
  ctx.window.ScaleWidth = 400;
  ctx.window.ScaleHeight = 300;
  FollowWindowSize(ctx);
  EXPECT_EQ(state.MapLeft, 350);
  EXPECT_EQ(state.MapTop, 250);
  EXPECT_EQ(state.MapX, 500);
  EXPECT_EQ(state.MapY, 300);
  EXPECT_NEAR(state.WindowTopLat, state.ViewTop - 250 * state.LatPerPixel, 1e-12);
  EXPECT_NEAR(state.WindowLeftLon, state.ViewLeft - 350 * state.LonPerPixel, 1e-6);
  ctx.window.ScaleWidth = 600;
  ctx.window.ScaleHeight = 400;
  FollowWindowSize(ctx);
  EXPECT_EQ(state.MapLeft, 500);
  EXPECT_EQ(state.MapTop, 300);
  EXPECT_NEAR(state.WindowLeftLon, state.ViewLeft - 500 * state.LonPerPixel, 1e-6);
}

TEST_F(MapGeoReferenceTest, ReferencePointsOnOneRowFallBackToThePictureEdges) {
  QStringList ini = ExampleIni();
  ini.replaceInStrings(QStringLiteral("mapBRlatYpos = 450"), QStringLiteral("mapBRlatYpos = 50"));
  LoadExample(ini);
  EXPECT_TRUE(state.MapOptions.Res.isEmpty());
  EXPECT_NEAR(state.ViewTop / Deg, 45, 1e-6);
  EXPECT_NEAR(state.ViewBottom / Deg, 40, 1e-6);
  EXPECT_NEAR(state.LonPerPixel, Deg / 60, 1e-12);
}

// A damaged setting is named with its file in one message; the map's other settings are used as
// read. Corners have nothing to fall back on and stay in the file for the pilot to mend; a size
// beyond the map options' bounds takes a new map's value and is saved. Whatever the values, the
// geo-reference stays finite.
TEST_F(MapGeoReferenceTest, DamagedSettingsAreNamedWithTheFileAndTheOthersKept) {
  struct Case {
    const char *from, *to;
    const char *said; // the line of the message naming the setting
    const char *saved; // the line the file holds afterwards; the damaged one when it is kept
  };
  const Case cases[] = {
      {"mapBRlatYpos = 450", "mapBRlatYpos = 50",
       "mapBRlatYpos = 50 is the same as mapTLlatYpos: the map has no height in its picture.", nullptr},
      {"mapBRlat = 40", "mapBRlat = 45", "mapBRlat = 45 is the same as mapTLlat: the map has no height.", nullptr},
      {"mapBRlon = -70", "mapBRlon = -80", "mapBRlon = -80 is the same as mapTLlon: the map has no width.", nullptr},
      {"mapTLlat = 45", "mapTLlat = nan", "mapTLlat = nan is not a latitude from -90 to 90.", nullptr},
      {"mapTLlat = 45", "mapTLlat = 1e300", "mapTLlat = 1e300 is not a latitude from -90 to 90.", nullptr},
      {"mapBRlon = -70", "mapBRlon = 1e999", "mapBRlon = 1e999 is not a longitude from -180 to 180.", nullptr},
      {"mapBRlon = -70", "mapBRlon = nan", "mapBRlon = nan is not a longitude from -180 to 180.", nullptr},
      {"mapTLlonXpos = 100", "mapTLlonXpos = x", "mapTLlonXpos = x is not a pixel position from -100000 to 100000.", nullptr},
      {"mapTLlon = -80", "mapTLlon = -3e38", "mapTLlon = -3e38 is not a longitude from -180 to 180.", nullptr},
      {"mapBRlonXpos = 700", "mapBRlonXpos = 1e30",
       "mapBRlonXpos = 1e30 is not a pixel position from -100000 to 100000.", nullptr},
      {"mapTLlatYpos = 50", "mapTLlatYpos = -1e30",
       "mapTLlatYpos = -1e30 is not a pixel position from -100000 to 100000.", nullptr},
      {"mapBRlonXpos = 700", "mapBRlonXpos = 1e40",
       "mapBRlonXpos = 1e40 is not a pixel position from -100000 to 100000.", nullptr},
      {"mapTLlatYpos = 50", "mapTLlatYpos = -1e39",
       "mapTLlatYpos = -1e39 is not a pixel position from -100000 to 100000.", nullptr},
      {"CircleRad = 7", "CircleRad = 1e30",
       "CircleRad = 1e30 is not a circle radius in km above 0, up to 500: 4 is used and saved.",
       "CircleRad = 4"},
      {"CircleRad = 7", "CircleRad = 0",
       "CircleRad = 0 is not a circle radius in km above 0, up to 500: 4 is used and saved.",
       "CircleRad = 4"},
      {"TPfsize = 6.5", "TPfsize = 5000",
       "TPfsize = 5000 is not a turnpoint font size from 0 to 200: 6.5 is used and saved.",
       "TPfsize = 6.5"},
      {"TPdiam = 1.5", "TPdiam = -2",
       "TPdiam = -2 is not a turnpoint size in miles from 0 to 100: 1.25 is used and saved.",
       "TPdiam = 1.25"},
      {"TPinc = 20", "TPinc = 1e20",
       "TPinc = 1e20 is not a ring spacing in miles from 0 to 1000: 20 is used and saved.",
       "TPinc = 20"},
      {"TPdw = 2", "TPdw = 1e9",
       "TPdw = 1e9 is not a ring width in pixels from 0 to 100: 1 is used and saved.", "TPdw = 1"},
      {"TPfsize = 6.5", "TPfsize = big",
       "TPfsize = big is not a turnpoint font size from 0 to 200: 6.5 is used and saved.",
       "TPfsize = 6.5"},
      // Labels that would take minutes and gigabytes to paint, and numbers the reader cannot
      // hold, which would otherwise be written back as 0.
      {"DataFontsize = 8", "DataFontsize = 5000",
       "DataFontsize = 5000 is not a data font size from 0 to 200: 7 is used and saved.",
       "DataFontsize = 7"},
      {"DataFontsize = 8", "DataFontsize = 1e999",
       "DataFontsize = 1e999 is not a data font size from 0 to 200: 7 is used and saved.",
       "DataFontsize = 7"},
      {"DataFontsize = 8", "DataFontsize = -3",
       "DataFontsize = -3 is not a data font size from 0 to 200: 7 is used and saved.",
       "DataFontsize = 7"},
      {"DataFontsize = 8", "DataFontsize = large",
       "DataFontsize = large is not a data font size from 0 to 200: 7 is used and saved.",
       "DataFontsize = 7"},
      {"MapZuluOffset = -4", "MapZuluOffset = 1e999",
       "MapZuluOffset = 1e999 is not a time zone's hours ahead of Zulu from -12 to 14: 0 is used "
       "and saved.",
       "MapZuluOffset = 0"},
      {"AddedParameter = 6", "AddedParameter = 22",
       "AddedParameter = 22 is not a second line's parameter from 0 to 15: 0 is used and saved.",
       "AddedParameter = 0"},
      {"SliderLeft = 1", "SliderLeft = -1e999",
       "SliderLeft = -1e999 is not a place in the window in pixels from -100000 to 100000: 1 is "
       "used and saved.",
       "SliderLeft = 1"},
      {"MapX = 0", "MapX = -9e9",
       "MapX = -9e9 is not a place in the window in pixels from -100000 to 100000: 0 is used and "
       "saved.",
       "MapX = 0"},
      {"MapY = 0", "MapY = nan",
       "MapY = nan is not a place in the window in pixels from -100000 to 100000: 0 is used and "
       "saved.",
       "MapY = 0"},
      {"TPstcol = 255", "TPstcol = 1e10",
       "TPstcol = 1e10 is not a colour number from 0 to 16777215: 65535 is used and saved.",
       "TPstcol = 65535"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.to);
    QStringList ini = ExampleIni();
    ini.replaceInStrings(QString::fromLatin1(c.from), QString::fromLatin1(c.to));
    dialogs.Clear();
    sel.UtcOffset = 0;
    LoadExample(ini);
    ASSERT_EQ(dialogs.Texts().size(), 1);
    const QString message = dialogs.Texts().first();
    EXPECT_TRUE(message.startsWith(QStringLiteral("Some settings of the map \"Example\" in ") +
                                   dir.File(QStringLiteral("Example.ini")) +
                                   QStringLiteral(" cannot be used:\n\n") + c.said + "\n\n"))
        << message.toStdString();
    EXPECT_TRUE(message.endsWith(QStringLiteral("The map's other settings are used.")));
    EXPECT_EQ(message.contains(QStringLiteral("no forecast is shown on it")), c.saved == nullptr);
    EXPECT_EQ(state.Unplaced(), c.saved == nullptr);

    // Saved again (a pan, the map options), a damaged corner stays as the file held it, for the
    // pilot to mend: a number that is none would otherwise come back as a good 0.
    ASSERT_TRUE(putmapini(ctx));
    QStringList expected = ini;
    if (c.saved)
      expected.replaceInStrings(QString::fromLatin1(c.to), QString::fromLatin1(c.saved));
    EXPECT_EQ(ReadLines(QStringLiteral("Example.ini")), expected);
    const QString key = QString::fromLatin1(c.to).section(QLatin1Char(' '), 0, 0);
    EXPECT_EQ(sel.UtcOffset, key == QLatin1String("MapZuluOffset") ? 0 : -4);
    EXPECT_EQ(state.RingDrawWidth, key == QLatin1String("TPdw") ? 1 : 2);
    EXPECT_EQ(state.DataFontsize, key == QLatin1String("DataFontsize") ? 7.0f : 8.0f);
    for (double value : {state.ViewTop, state.ViewBottom, state.ViewLeft, state.ViewRight,
                         state.LonPerPixel, state.LatPerPixel, state.WindowTopLat,
                         state.WindowLeftLon, state.CircleWidthLon})
      EXPECT_TRUE(std::isfinite(value));
  }
}

TEST_F(MapGeoReferenceTest, PlacesThePictureCentredOrWhereTheSettingsSay) {
  struct Case {
    int windowWidth, windowHeight, barBottom;
    const char *mapX, *mapY;
    int left, top;
  };
  // The picture is 800 x 600 plus its border. A saved place is shown as saved wherever a drag in
  // this window could have left the picture; beyond that (a place saved in a larger window, at
  // another scale) it moves just far enough to keep 50 pixels of the picture inside the window
  // and below the bar.
  const Case cases[] = {
      {1000, 700, 0, "0", "0", 99, 77}, // centred, 28 pixels low
      {1000, 700, 0, "0", "5", 0, 5},
      {1000, 700, 0, "150", "40", 150, 40},
      {1000, 700, 0, "-30", "12", -30, 12},
      {1000, 700, 0, "300", "150", 300, 150},
      {1000, 700, 0, "950", "-552", 950, -552}, // as far as a drag goes
      {1000, 700, 0, "951", "-553", 950, -552},
      {1000, 700, 0, "-753", "651", -752, 650},
      {1000, 700, 45, "-30", "-552", -30, -507},
      {1000, 700, 45, "-30", "-507", -30, -507},
      {600, 400, 0, "-97", "-93", -97, -93},
      {600, 400, 0, "1800", "1000", 550, 350},
      {600, 400, 0, "-99999", "99999", -752, 350}, // far beyond any reach, yet a place
  };
  for (const Case &c : cases) {
    ctx.window.ScaleWidth = c.windowWidth;
    ctx.window.ScaleHeight = c.windowHeight;
    ctx.window.BarBottom = c.barBottom;
    QStringList ini = ExampleIni();
    ini.replaceInStrings(QStringLiteral("MapX = 0"), QStringLiteral("MapX = ") + c.mapX);
    ini.replaceInStrings(QStringLiteral("MapY = 0"), QStringLiteral("MapY = ") + c.mapY);
    LoadExample(ini);
    const std::string where = std::to_string(c.windowWidth) + "x" +
                              std::to_string(c.windowHeight) + " at " + c.mapX + "," + c.mapY;
    EXPECT_EQ(state.MapLeft, c.left) << where;
    EXPECT_EQ(state.MapTop, c.top) << where;
    EXPECT_TRUE(state.MapVisible);
    EXPECT_EQ(state.MapX, QString::fromLatin1(c.mapX).toFloat())
        << "the saved place is kept, " << where;
    EXPECT_EQ(state.MapY, QString::fromLatin1(c.mapY).toFloat())
        << "the saved place is kept, " << where;
  }
  ctx.window.BarBottom = 0;

  // Without a saved place the picture stays centred as the window changes size.
  LoadExample();
  ctx.window.ScaleWidth = 1200;
  ctx.window.ScaleHeight = 500;
  FollowWindowSize(ctx);
  EXPECT_EQ(state.MapLeft, 199);
  EXPECT_EQ(state.MapTop, -23);
  EXPECT_EQ(state.MapX, 0);
  EXPECT_EQ(state.MapY, 0);
}

TEST_F(MapGeoReferenceTest, AMissingBitmapShowsAMessageAndABlankMapOfTheReferenceSize) {
  sel.CurrentMapName = QStringLiteral("Example");
  WriteLines(QStringLiteral("Example.ini"), ExampleIni());
  dialogs.AnswerMessage(MsgResult::Ok);
  readmapini(ctx);
  loadmap(ctx, false);
  setcoords(ctx);
  ASSERT_EQ(dialogs.History().size(), 1u);
  EXPECT_TRUE(dialogs.History()[0].text.contains(QStringLiteral("Example.bmp")));
  EXPECT_EQ(state.map.PixelWidth(), 700);
  EXPECT_EQ(state.map.PixelHeight(), 450);
  EXPECT_NEAR(state.LonPerPixel, Deg / 60, 1e-12);
}

} // namespace
} // namespace kelvara::test
