/*
 * Checks the shipped sample map, map template, default colour scales and turnpoint list against
 * what the loading code expects of them. The fixture copies the files into its directory, and each
 * test then either runs the real loading calls or reads the text lines directly. The bounds 78.5
 * to 76.7 W and 40.15 to 41.25 N tie the tests together: the first expects them as the view edges,
 * the last requires the turnpoints to lie inside them.
 */
#include "MapFixture.h"

#include "datastore/Constants.h"
#include "mapview/ColorScaleLetters.h"
#include "mapview/GeoReference.h"
#include "mapview/MapIniFormat.h"
#include "mapview/MapSettings.h"

#include <QRegularExpression>

namespace kelvara::test {
namespace {

constexpr double Deg = Pi / 180;

class ShippedMapFilesTest : public MapFixture {
protected:
  ShippedMapFilesTest() {
    for (const char *ext : {".bmp", ".ini", ".sca", ".bin", ".dat"})
      dir.CopyShipped(QStringLiteral("Sample Mifflin") + QLatin1String(ext));
    dir.CopyShipped(QStringLiteral("Default Map.ini"));
    dir.CopyShipped(QStringLiteral("Default scales.sca"));
  }
};

TEST_F(ShippedMapFilesTest, SampleMapLoadsWithItsCornersOnThePictureEdges) {
  sel.CurrentMapName = QStringLiteral("Sample Mifflin");
  // Taken before loading, so the comparison below shows that loading wrote nothing back to the
  // settings file.
  const QByteArray before = dir.Read(QStringLiteral("Sample Mifflin.ini"));
  readmapini(ctx);
  loadmap(ctx, false);
  setcoords(ctx);
  EXPECT_EQ(dir.Read(QStringLiteral("Sample Mifflin.ini")), before) << "needed a repair";
  EXPECT_EQ(Keys(QStringLiteral("Sample Mifflin.ini")), AllKeys);
  EXPECT_EQ(sel.CurRegion, 8); // NE
  EXPECT_EQ(state.map.PixelWidth(), 1200);
  EXPECT_EQ(state.map.PixelHeight(), 968);
  // The view edges are held in radians with west negative, hence the division by Deg. The
  // tolerance of 1e-5 degrees is far below one pixel, which spans 1.8 / 1200 = 0.0015 degrees of
  // longitude.
  EXPECT_NEAR(state.ViewLeft / Deg, -78.5, 1e-5);
  EXPECT_NEAR(state.ViewRight / Deg, -76.7, 1e-5);
  EXPECT_NEAR(state.ViewTop / Deg, 41.25, 1e-5);
  EXPECT_NEAR(state.ViewBottom / Deg, 40.15, 1e-5);
  // Lewistown (40.5992 N, 77.5714 W) is drawn as a black town dot at its position.
  const QPointF town = state.map.ToPixel(-77.5714 * Deg, 40.5992 * Deg);
  const QImage &picture = state.map.Image();
  // ToPixel takes longitude first and returns fractions, so the nearest pixel is sampled.
  EXPECT_EQ(qGray(picture.pixel(qRound(town.x()), qRound(town.y()))), 0);
  EXPECT_TRUE(dialogs.History().empty());
}

TEST_F(ShippedMapFilesTest, TemplateAndDefaultScalesAreWellFormed) {
  EXPECT_EQ(Keys(QStringLiteral("Default Map.ini")), AllKeys);
  for (const QString &line : ReadLines(QStringLiteral("Default Map.ini")))
    EXPECT_TRUE(ParseSettingLine(line).has_value()) << line.toStdString();

  const QStringList rows = ReadLines(QStringLiteral("Default scales.sca"));
  ASSERT_EQ(rows.size(), 15);
  const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
  for (const QString &row : rows) {
    const QStringList columns = row.split(QLatin1Char('\t'));
    // Stops the test on a short row, because the checks below index columns up to 10.
    ASSERT_EQ(columns.size(), ScaleColumns) << row.toStdString();
    EXPECT_EQ(columns[4], QStringLiteral("Du Zorad Default"));
    // These columns hold a number followed by one colour letter, so the last character and the
    // rest are checked separately.
    for (int c : {5, 7, 9}) {
      const QString spec = columns[c];
      EXPECT_TRUE(ColorOfLetter(spec.back()).has_value()) << spec.toStdString();
      EXPECT_TRUE(number.match(spec.chopped(1)).hasMatch()) << spec.toStdString();
    }
    // The three numbers in a row must rise strictly; equal neighbours fail.
    EXPECT_LT(columns[5].chopped(1).toDouble(), columns[7].chopped(1).toDouble());
    EXPECT_LT(columns[7].chopped(1).toDouble(), columns[9].chopped(1).toDouble());
    for (int c : {6, 8})
      EXPECT_TRUE(QStringList({"Linear", "CW", "CCW"}).contains(columns[c])) << columns[c].toStdString();
    EXPECT_TRUE(columns[10].isEmpty());
  }
}

TEST_F(ShippedMapFilesTest, TurnpointsLieOnTheMapWithOneHome) {
  // Groups 2 to 5 are degrees and minutes of latitude and longitude, and group 6 is the flag
  // letters.
  const QRegularExpression form(QStringLiteral(
      "^(\\d+),(\\d\\d):(\\d\\d\\.\\d{3})N,(\\d{3}):(\\d\\d\\.\\d{3})W,\\d+F,([A-Z]+),[A-Z -]+,$"));
  int homes = 0, turnpoints = 0;
  for (const QString &line : ReadLines(QStringLiteral("Sample Mifflin.dat"))) {
    if (line.startsWith(QLatin1Char('*')))
      continue;
    const auto m = form.match(line);
    ASSERT_TRUE(m.hasMatch()) << line.toStdString();
    ++turnpoints;
    const double lat = m.captured(2).toDouble() + m.captured(3).toDouble() / 60;
    // Minutes are sixtieths of a degree and W becomes negative: 077:34.284W gives -(77 + 0.5714) =
    // -77.5714.
    const double lon = -(m.captured(4).toDouble() + m.captured(5).toDouble() / 60);
    EXPECT_TRUE(lat > 40.15 && lat < 41.25 && lon > -78.5 && lon < -76.7) << line.toStdString();
    EXPECT_TRUE(m.captured(6).contains(QLatin1Char('T')));
    // The bool adds 0 or 1, so the total is the number of rows flagged H.
    homes += m.captured(6).contains(QLatin1Char('H'));
  }
  EXPECT_GE(turnpoints, 5);
  EXPECT_EQ(homes, 1);
}

} // namespace
} // namespace kelvara::test
