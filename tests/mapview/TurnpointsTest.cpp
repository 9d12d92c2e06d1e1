/*
 * Checks the way of a turnpoint file from text to picture: splitting a line at its commas, turning
 * angles into radians, filling a table, finding a turnpoint near a position and painting it on the
 * map. The helpers are tested on plain strings and points first; the reading tests then write a
 * real file into a temporary folder and inspect the table it gives. The drawing tests build on the
 * reading ones, since painting takes both the table and the file's path, and they compare single
 * pixels of a plain green picture.
 */
#include "datastore/Constants.h"
#include "mapview/MapState.h"
#include "mapview/TurnpointPainter.h"
#include "mapview/TurnpointState.h"
#include "mapview/Turnpoints.h"
#include "platform/ScriptedDialogs.h"
#include "support/TempProgramDir.h"

#include <QDir>
#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

namespace kelvara::test {
namespace {

double Rad(double degrees) { return degrees * Pi / 180; }

// Fields count from 1, and 0 also gives the first. An empty field between commas is an empty
// string, while a field past the end is nullopt. A comma at the very end opens no further field,
// so "a,b,c," has a third field but no fourth.
TEST(TurnpointFields, FieldsFollowTheCommaRule) {
  struct Case {
    const char *text;
    int n;
    std::optional<QString> field;
  } cases[] = {
      {"a,b,c", 3, "c"},  {"a,b,c,", 3, "c"}, {"a,b,c,", 4, std::nullopt},
      {"a,,c", 2, ""},    {"", 1, ""},        {"", 2, std::nullopt},
      {"a,b", 0, "a"},    {"12-5,3", 1, "12-5"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(GetField(QString::fromLatin1(c.text), c.n), c.field) << c.text << " field " << c.n;
  // The result is nullopt both when the field has no dash and when there is no such field, so it
  // does not tell the two apart.
  EXPECT_EQ(GetFieldAfterDash("1-5,23-10", 2), QString("10"));
  EXPECT_EQ(GetFieldAfterDash("1-5,23", 2), std::nullopt);
  EXPECT_EQ(GetFieldAfterDash("1-5", 2), std::nullopt);
  EXPECT_EQ(FieldCount("1-5,2-5"), 2);
  EXPECT_EQ(FieldCount("1-5,2-5,"), 2);
  EXPECT_EQ(FieldCount(""), 1);
}

TEST(TurnpointFields, AnglesReadDegreesAndMinutesWithUpperCaseHemisphere) {
  EXPECT_DOUBLE_EQ(LatFromText("40:12.345N"), (40 + 12.345 / 60) * Pi / 180);
  EXPECT_DOUBLE_EQ(LatFromText("40:12.345S"), -(40 + 12.345 / 60) * Pi / 180);
  // A small s does not turn the sign: the text is 40 + 12.345 / 60 = 40.20575 degrees and stays
  // north.
  EXPECT_DOUBLE_EQ(LatFromText("40:12.345s"), (40 + 12.345 / 60) * Pi / 180);
  EXPECT_DOUBLE_EQ(LonFromText("077:30.000W"), -77.5 * Pi / 180);
  EXPECT_DOUBLE_EQ(LonFromText("077:30.000E"), 77.5 * Pi / 180);
  EXPECT_EQ(LatFromText(""), NoAngle);
  EXPECT_EQ(LonFromText(""), NoAngle);
}

TEST(TurnpointDistance, GreatCircleOnTheSphere) {
  EXPECT_EQ(DistanceKm(Rad(40), Rad(-77), Rad(40), Rad(-77)), 0);
  EXPECT_NEAR(DistanceKm(Rad(40), Rad(-77), Rad(41), Rad(-77)), 111.195, 1e-9);
  // Points 90 degrees or more apart, where the plain arctangent form turns negative.
  EXPECT_NEAR(DistanceKm(0, 0, 0, Rad(120)), 120 * 111.195, 1e-6);
  // These two points are opposite each other, so the cosine of the angle between them is -1. The
  // plain arctangent form would take atan(0 / -1) and give zero instead of 180 * 111.195 = 20015.1
  // km.
  EXPECT_NEAR(DistanceKm(Rad(10), 0, Rad(-10), Rad(180)), 180 * 111.195, 1e-6);
  EXPECT_NEAR(DistanceKm(0, 0, 0, Rad(90)), 90 * 111.195, 1e-6);
  // Elsewhere it is the law of cosines with the arctangent.
  const double lat1 = Rad(40.7), lon1 = Rad(-77.6), lat2 = Rad(41.1), lon2 = Rad(-76.9);
  // The cosine of the angle between the points. They lie less than a degree apart, so it is close
  // to 1 and the plain form is valid here.
  const double c = std::cos(lat1) * std::cos(lat2) * std::cos(lon2 - lon1) +
                   std::sin(lat1) * std::sin(lat2);
  EXPECT_NEAR(DistanceKm(lat1, lon1, lat2, lon2),
              std::atan(std::sqrt(1 - c * c) / c) * 111.195 * 180 / Pi, 1e-9);
}

class ReadTurnpointsTest : public ::testing::Test {
protected:
  // A second call in one test overwrites the file but fills the same table, which shows whether
  // the rows and the home of the first are cleared.
  void Read(const QByteArray &text) {
    dir.Write("Map.dat", text);
    ReadTurnpoints(dir.File("Map.dat"), table, dialogs);
  }
  TempProgramDir dir;
  ScriptedDialogs dialogs;
  TurnpointTable table;
};

TEST_F(ReadTurnpointsTest, ReadsTurnpointLinesAndSkipsTheRest) {
  Read("* header, with, commas, T, x\r\n"
       "0,40:00.000N,077:00.000W,100,T,Zero\r\n"
       "\r\n"
       "12,40:12.345N,077:30.000W,1200,TA,Alpha,ignored\r\n"
       "13,40:20.000s,077:40.000W,800F,s,lower start\r\n"
       "14,40:30.000N,077:50.000W,700,A,no turnpoint letter\r\n"
       "15,41:00.000N,078:00.000W,500,tf\n");
  ASSERT_EQ(table.TurnpointCount(), 3);
  const TurnpointRow &alpha = table.Rows[0];
  // The place in Rows is independent of the number in the file: number 12 sits at index 0.
  EXPECT_EQ(alpha.Number, 12);
  EXPECT_DOUBLE_EQ(alpha.Lat, (40 + 12.345 / 60) * Pi / 180);
  EXPECT_DOUBLE_EQ(alpha.Lon, -77.5 * Pi / 180);
  EXPECT_EQ(alpha.Elevation, 1200);
  EXPECT_EQ(alpha.Attributes, "TA");
  EXPECT_EQ(alpha.Name, "ALPHA");
  EXPECT_GT(table.Rows[1].Lat, 0) << "a lower-case s is not south";
  EXPECT_EQ(table.Rows[1].Attributes, "S");
  EXPECT_EQ(table.Rows[1].Elevation, 800);
  EXPECT_EQ(table.Rows[2].Number, 15);
  EXPECT_EQ(table.Rows[2].Name, "");
  EXPECT_EQ(table.HomeTurnpoint, 0);
}

TEST_F(ReadTurnpointsTest, OnlyALineNumberedZeroGivesNoTurnpoints) {
  Read("0,40:00.000N,077:00.000W,100,T,Zero\r\n");
  EXPECT_EQ(table.TurnpointCount(), 0);
}

// Home is marked by an H anywhere in the attributes, in either case, so "th" on the third line
// replaces the first line's "HT". The second read must bring the value back to 0, which means no
// home.
TEST_F(ReadTurnpointsTest, TheLaterHomeWinsAndAFileWithoutHomeHasNone) {
  Read("1,40:00.000N,077:00.000W,0,HT,A\r\n2,40:10.000N,077:00.000W,0,T,B\r\n"
       "3,40:20.000N,077:00.000W,0,th,C\r\n");
  EXPECT_EQ(table.HomeTurnpoint, 3);
  Read("1,40:00.000N,077:00.000W,0,T,A\r\n");
  EXPECT_EQ(table.HomeTurnpoint, 0);
}

TEST_F(ReadTurnpointsTest, LinesWithoutAUsablePlaceAreSkipped) {
  Read("1,,077:00.000W,0,T,NoLat\r\n"
       "2,40:00.000N,,0,T,NoLon\r\n"
       "3,95:00.000N,077:00.000W,0,T,TooFarNorth\r\n"
       "4,40:00.000N,190:00.000W,0,T,TooFarWest\r\n"
       "5,40:00.000N,077:00.000W,0,HT,Good\r\n");
  ASSERT_EQ(table.TurnpointCount(), 1);
  EXPECT_EQ(table.Rows[0].Name, "GOOD");
  // Home is a position in the table counted from 1, not the number in the file: the line numbered
  // 5 is the only row kept, so the value is 1.
  EXPECT_EQ(table.HomeTurnpoint, 1);
}

TEST_F(ReadTurnpointsTest, AMissingFileEmptiesTheTable) {
  Read("1,40:00.000N,077:00.000W,0,HT,A\r\n");
  ASSERT_EQ(table.TurnpointCount(), 1);
  ReadTurnpoints(dir.File("Other.dat"), table, dialogs);
  EXPECT_EQ(table.TurnpointCount(), 0);
  EXPECT_EQ(table.HomeTurnpoint, 0);
  EXPECT_TRUE(dialogs.History().empty());
}

TEST_F(ReadTurnpointsTest, AnUnreadableFileIsReportedAndLeavesNoTurnpoints) {
  Read("1,40:00.000N,077:00.000W,0,HT,A\r\n");
  // A folder exists under the name but cannot be read as a file. That is reported, unlike a
  // missing file, which empties the table silently.
  ASSERT_TRUE(QDir(dir.Path()).mkdir("Folder.dat"));
  ReadTurnpoints(dir.File("Folder.dat"), table, dialogs);
  EXPECT_EQ(dialogs.Texts(), QStringList{"No file by this name " + dir.File("Folder.dat")});
  EXPECT_EQ(table.TurnpointCount(), 0);
  EXPECT_EQ(table.HomeTurnpoint, 0);
}

// The result is a position counted from 1, with 0 for nothing in range. A and B share one place,
// so the order of the table decides between them.
TEST_F(ReadTurnpointsTest, HoverFindsTheFirstTurnpointStrictlyInsideTheRange) {
  Read("1,40:00.000N,077:00.000W,0,T,A\r\n2,40:00.000N,077:00.000W,0,T,B\r\n"
       "3,40:30.000N,077:00.000W,0,T,C\r\n");
  const double lat = Rad(40.1), lon = Rad(-77);
  const double d = DistanceKm(lat, lon, Rad(40), Rad(-77));
  EXPECT_EQ(TurnpointNear(table, lat, lon, d), 0) << "exactly at the range";
  EXPECT_EQ(TurnpointNear(table, lat, lon, d * (1 + 1e-12)), 1) << "the first in the table wins";
  // From 40.45 N, C is 0.05 degrees away and A and B 0.45, while the range is the length of 0.1
  // degrees.
  EXPECT_EQ(TurnpointNear(table, Rad(40.45), lon, d), 3);
  EXPECT_EQ(TurnpointNear(TurnpointTable{}, lat, lon, 1000), 0);
}

// A 400 x 400 picture of one degree square, 40-41 N by 78-77 W.
class DrawTurnpointsTest : public ReadTurnpointsTest {
protected:
  DrawTurnpointsTest() {
    QImage picture(400, 400, QImage::Format_RGB32);
    picture.fill(Qt::green);
    state.map.SetPicture(picture);
    // Left and top edge, then width and height, in radians; the negative height makes latitude
    // grow upwards. One degree is 400 pixels, so 40.2 N, 77.8 W falls on x = 80, y = 320.
    state.map.SetScale(Rad(-78), Rad(41), Rad(1), Rad(-1));
    state.TpDiameter = 1.25;
    state.TpFontSize = 6.5;
    state.HomeRingSpacing = 5;
    state.RingDrawWidth = 1;
    // The lowest byte is red, so this value is expected on the picture as QColor(255, 255, 0).
    state.TpStartColor = 0x00FFFF; // yellow
  }
  // Takes latitude first, whereas ToPixel takes longitude first.
  QColor At(double latDegrees, double lonDegrees) {
    const QPointF p = state.map.ToPixel(Rad(lonDegrees), Rad(latDegrees));
    return state.map.Image().pixelColor(static_cast<int>(std::round(p.x())),
                                        static_cast<int>(std::round(p.y())));
  }
  void Draw() { painter.DrawTurnpoints(state, table, dir.File("Map.dat")); }
  MapState state;
  TurnpointPainter painter;
};

// Both the second and the third name begin with Z and both have an S, but only the one that also
// has a T is grey; the other takes TpStartColor.
TEST_F(DrawTurnpointsTest, DiscsTakeTheirColourFromNameAndAttributes) {
  // Discs two pixels in radius off the label: the label sits on the centre.
  Read("1,40:12.000N,077:48.000W,0,T,Plain\r\n"
       "2,40:24.000N,077:48.000W,0,ST,Zulu\r\n"
       "3,40:36.000N,077:48.000W,0,S,Zebra start\r\n");
  Draw();
  const double east = 1.25 * MilesToKm / 111.195 * 0.6; // inside the disc, clear of the label
  EXPECT_EQ(At(40.2, -77.8 + east * 1.3), QColor(255, 255, 254));
  EXPECT_EQ(At(40.4, -77.8 + east * 1.3), QColor(180, 180, 180));
  EXPECT_EQ(At(40.6, -77.8 + east * 1.3), QColor(255, 255, 0));
  EXPECT_EQ(At(40.2, -77.8 + 3 * east), QColor(Qt::green)) << "outside the disc";
}

TEST_F(DrawTurnpointsTest, HomeGetsTenWhiteRingsAndANumberOnTop) {
  // Home is 200 pixels from each edge. At the fixture's spacing of 5 miles the tenth ring would
  // lie outside the picture and could not be checked.
  state.HomeRingSpacing = 1;
  state.TpDiameter = 0.5;
  Read("1,40:30.000N,077:30.000W,0,HT,Home\r\n");
  Draw();
  // Rings are true circles on the picture, their radius a horizontal length.
  const double spacingPixels = MilesToPictureLon(1, state.map) / Rad(1) * 400;
  const QPointF home = state.map.ToPixel(Rad(-77.5), Rad(40.5));
  const QImage image = state.map.Image();
  // Looks straight above home, one pixel either way for rounding. Finding a horizontal length
  // there shows that the rings are circles and not stretched with the scale.
  const auto whiteNear = [&](double radius) {
    for (int dy = -1; dy <= 1; ++dy)
      if (image.pixelColor(qRound(home.x()), qRound(home.y() - radius) + dy) == QColor(Qt::white))
        return true;
    return false;
  };
  for (int k : {2, 5, 10})
    EXPECT_TRUE(whiteNear(k * spacingPixels)) << "ring " << k;
  EXPECT_FALSE(whiteNear(11 * spacingPixels)) << "only ten rings";
  EXPECT_FALSE(whiteNear(2.5 * spacingPixels)) << "rings are not filled";
  // The number is printed in black over the disc.
  const QPointF c = home;
  int dark = 0;
  for (int y = qRound(c.y()) - 4; y <= qRound(c.y()) + 4; ++y)
    for (int x = qRound(c.x()) - 4; x <= qRound(c.x()) + 4; ++x)
      dark += qGray(image.pixel(x, y)) < 128;
  EXPECT_GT(dark, 0);
}

TEST_F(DrawTurnpointsTest, ARepaintDrawsTheTableWithoutReadingTheFileAgain) {
  Read("1,40:12.000N,077:48.000W,0,T,Read\r\n");
  // Changes the file behind the table's back: the old row must still be painted, and the new one
  // must not appear.
  dir.Write("Map.dat", "2,40:48.000N,077:12.000W,0,T,Written later\r\n");
  Draw();
  const double east = 1.25 * MilesToKm / 111.195 * 0.8;
  EXPECT_EQ(At(40.2, -77.8 + east), QColor(255, 255, 254));
  EXPECT_EQ(At(40.8, -77.2 + east), QColor(Qt::green));
}

// The table still holds a row with a home, so it is the missing file alone that stops the
// painting.
TEST_F(DrawTurnpointsTest, NothingIsDrawnWithoutTheTurnpointFile) {
  Read("1,40:30.000N,077:30.000W,0,HT,Home\r\n");
  QFile::remove(dir.File("Map.dat"));
  Draw();
  const QImage image = state.map.Image();
  for (int y = 0; y < image.height(); y += 7)
    for (int x = 0; x < image.width(); x += 7)
      ASSERT_EQ(image.pixelColor(x, y), QColor(Qt::green));
}

} // namespace
} // namespace kelvara::test
