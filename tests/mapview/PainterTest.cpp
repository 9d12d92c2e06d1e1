/*
 * Checks the painting of the forecast on the map by reading pixels back from the canvas and
 * comparing the range, caption and messages left in the shared state. A redraw takes the shown
 * cell's header and values from `data`, the places of its points from `grid` and the colours from
 * the scale engine, then paints circles, labels and wind marks, blanks the margins and lets the
 * turnpoints hook draw last. The elevation, dots and thermals modes and drawing at a finer pixel
 * ratio are checked on the same map. The sampled places are chosen off the labels, so that a
 * colour tells circle from map.
 */
#include "datastore/DataSet.h"
#include "datastore/ModelGrid.h"
#include "datastore/Selection.h"
#include "mapview/ColorScaleEngine.h"
#include "mapview/MapState.h"
#include "mapview/MapSettings.h"
#include "mapview/Painter.h"
#include "mapview/PainterLabels.h"
#include "mapview/PainterState.h"
#include "mapview/ScaleTable.h"
#include "platform/ScriptedDialogs.h"
#include "support/TempProgramDir.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>
#include <vector>

namespace kelvara {
namespace {

// A 400 x 400 pixel map, 0.0001 radians per pixel both ways, with a data window of 3 x 3 points
// 100 pixels apart (model-grid columns 10..12, rows 20..22). Every value is painted yellow.
class PainterTest : public ::testing::Test {
protected:
  static constexpr double Left = 0.0, Right = 0.04, Top = 0.74, Bottom = 0.70;
  static constexpr double Radius = 0.002; // 20 pixels
  static constexpr int P = 5;             // shown parameter: no rounding, no wind marks
  static constexpr int T = 4;

  Selection sel;
  DataSet data;
  ModelGrid grid;
  MapState map;
  ScaleTable table;
  ColorScaleState colorState;
  PainterState state;
  ScriptedDialogs dialogs;
  // Members are built in the order they are declared, so the engine comes after the objects it is
  // given, and the painter after the engine.
  ColorScaleEngine engine{colorState, table, sel, state};
  ForecastPainter painter{sel, data, grid, map, engine, state, dialogs};

  // Some tests call this again for a fresh picture. It does not reset `state`, the added parameter
  // or the pixel ratio, so those tests set what they need afterwards.
  void SetUp() override {
    QImage picture(400, 400, QImage::Format_RGB32);
    picture.fill(QColor(128, 128, 128));
    map.map.SetPicture(picture);
    // The height is negative because latitude grows upwards while pixel rows grow downwards.
    map.map.SetScale(Left, Top, Right - Left, Bottom - Top);
    // View, main window and reference points all coincide with the picture's edges, so nothing is
    // cut or left out until a test moves one of them.
    map.ViewLeft = map.WindowLeftLon = map.ImageLeft = Left;
    map.ViewRight = map.WindowRightLon = map.ImageRight = Right;
    map.ViewTop = map.WindowTopLat = map.ImageTop = Top;
    map.ViewBottom = map.WindowBottomLat = map.ImageBottom = Bottom;
    map.CircleRadius = static_cast<float>(Radius);
    map.DataFontsize = 7;

    // All three pointers are yellow with linear steps between them, so any value gives yellow. A
    // pixel then tells whether something was painted, not which value it had.
    for (int p = 1; p <= 15; ++p) {
      table(p, 4) = SchemeDefault;
      table(p, 5) = "MinY", table(p, 6) = "Linear", table(p, 7) = "MiddleY";
      table(p, 8) = "Linear", table(p, 9) = "MaxY";
    }
    data.Allocate(3, 3);
    data.NCols = data.NRows = 3;
    // Besides the shown parameter these are wind speed (6), wind direction (7) and the parameter
    // used for the second label (2).
    for (int p : {P, 6, 7, 2})
      MarkStored(p);
    PlacePoints(0.01, 0.01);
    sel.CurrentParameter = P;
    sel.CurTimeIndex = T;
    sel.SeeParameter = QStringLiteral("B/S Ratio");
    sel.CurrentMapName = QStringLiteral("Mifflin");
  }

  // Makes a cell count as present. Item 0 is nonzero for stored data, item 8 is the forecast
  // length shown as "12hr", and items 12 to 15 are the first and last model column and row of the
  // window.
  void MarkStored(int p) {
    data.CellHeader(p, T, 0) = -1;
    data.CellHeader(p, T, 8) = 12;
    data.CellHeader(p, T, 12) = 10, data.CellHeader(p, T, 13) = 12;
    data.CellHeader(p, T, 14) = 20, data.CellHeader(p, T, 15) = 22;
  }

  // Point (c, r) of the window at Left + c x 0.01, Bottom + r x 0.01, shifted as given.
  void PlacePoints(double lonStep, double latStep) {
    for (int r = 1; r <= 3; ++r)
      for (int c = 1; c <= 3; ++c) {
        // The window counts from 1, so point (1, 1) is model column 10 and row 20. Item 1 is the
        // latitude and item 2 the longitude.
        grid.GridPoints(9 + c, 19 + r, 1) = static_cast<float>(Bottom + r * latStep);
        grid.GridPoints(9 + c, 19 + r, 2) = static_cast<float>(Left + c * lonStep);
      }
  }
  // Moves a single point; its value stays in the data window where it was.
  void Place(int c, int r, double lon, double lat) {
    grid.GridPoints(9 + c, 19 + r, 1) = static_cast<float>(lat);
    grid.GridPoints(9 + c, 19 + r, 2) = static_cast<float>(lon);
  }
  // Sets the values only. The cell must also be marked as stored before the painter uses them.
  void Fill(int p, int value) {
    for (int r = 1; r <= 3; ++r)
      for (int c = 1; c <= 3; ++c)
        data.CellGrid(p, T, c, r) = static_cast<int16_t>(value);
  }

  // Takes the map pixel straight as an image pixel, which holds at a pixel ratio of 1.
  QColor At(double lon, double lat) {
    const QPointF px = map.map.ToPixel(lon, lat);
    return map.map.Image().pixelColor(int(px.x()), int(px.y()));
  }
  // Topmost and bottommost pixel rows of dark (text or mark) pixels within `halfWidth` pixels of
  // a point, or {-1, -1}.
  std::pair<int, int> DarkRows(double lon, double lat, int halfWidth, int halfHeight) {
    const QImage &img = map.map.Image();
    const QPointF px = map.map.ToPixel(lon, lat);
    int first = -1, last = -1;
    // Rows are scanned from the top, so the first hit is the topmost row and the last hit the
    // bottommost. The grey map (128) and the yellow circles (215 as grey) both lie well above the
    // limit of 80. The searched box must lie inside the picture, since nothing clips it.
    for (int y = int(px.y()) - halfHeight; y <= int(px.y()) + halfHeight; ++y)
      for (int x = int(px.x()) - halfWidth; x <= int(px.x()) + halfWidth; ++x)
        if (qGray(img.pixel(x, y)) < 80) {
          if (first < 0)
            first = y;
          last = y;
        }
    return {first, last};
  }
};

const QColor Yellow(255, 255, 0);
const QColor Grey(128, 128, 128);

// Every point gets its own value, from 11 at (1, 1) to 33 at (3, 3), which gives the range of 22
// checked below.
TEST_F(PainterTest, RedrawPaintsEveryPointAndWritesCaptionAndRange) {
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c)
      data.CellGrid(P, T, c, r) = static_cast<int16_t>(10 * r + c);
  painter.RedrawZizadez();

  EXPECT_EQ(sel.Fcst, QStringLiteral("12hr"));
  EXPECT_EQ(data.CellColOffset, 10);
  EXPECT_EQ(state.IndexsValue2, 12);
  EXPECT_EQ(data.CellRowOffset, 20);
  EXPECT_EQ(state.IndexsValue4, 22);
  EXPECT_EQ(state.MinValue, 11);
  EXPECT_EQ(state.MaxValue, 33);
  EXPECT_EQ(state.ValueRange, 22);
  EXPECT_EQ(state.PreviousMapName, QStringLiteral("Mifflin"));
  EXPECT_EQ(colorState.ColorScheme, SchemeDefault);
  // 0.7 of the radius to the side is still inside the circle but clear of the label in its middle.
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c)
      EXPECT_EQ(At(Left + c * 0.01 + 0.7 * Radius, Bottom + r * 0.01), Yellow) << c << "," << r;
  // This place is about 71 pixels from the nearest centres, far beyond the radius of 20.
  EXPECT_EQ(At(Left + 0.015, Bottom + 0.015), Grey) << "between circles the map shows";
}

TEST_F(PainterTest, ValueRangeCountsOnlyPointsInsideTheMainWindowMargins) {
  // The main window covers the middle of the picture; one point at a time holds a low value.
  const double wl = 0.01, wr = 0.03, wb = 0.71, wt = 0.73;
  map.WindowLeftLon = wl, map.WindowRightLon = wr;
  map.WindowBottomLat = wb, map.WindowTopLat = wt;
  // The four edges differ. At the bottom a point counts only from half a radius inside the window,
  // while at the other three it counts up to a full radius outside. With a radius of 0.002, a
  // latitude of 0.7108 is left out and 0.7112 counts; at the top 0.7318 counts and 0.7322 does
  // not.
  struct Case {
    const char *what;
    double lon, lat;
    bool counted;
  } cases[] = {
      {"less than half a radius above the bottom", 0.02, wb + 0.4 * Radius, false},
      {"more than half a radius above the bottom", 0.02, wb + 0.6 * Radius, true},
      {"within a radius above the top", 0.02, wt + 0.9 * Radius, true},
      {"beyond a radius above the top", 0.02, wt + 1.1 * Radius, false},
      {"within a radius right of the window", wr + 0.9 * Radius, 0.7255, true},
      {"beyond a radius right of the window", wr + 1.1 * Radius, 0.7255, false},
      {"within a radius left of the window", wl - 0.9 * Radius, 0.7255, true},
      {"beyond a radius left of the window", wl - 1.1 * Radius, 0.7255, false},
  };
  Fill(P, 50);
  // The moved point alone holds 7 among values of 50, so the minimum tells whether it was counted.
  data.CellGrid(P, T, 1, 1) = 7;
  for (const Case &c : cases) {
    // Puts back the point that the previous case moved.
    PlacePoints(0.01, 0.01);
    Place(1, 1, c.lon, c.lat);
    painter.RedrawZizadez();
    EXPECT_EQ(state.MinValue, c.counted ? 7 : 50) << c.what;
    EXPECT_EQ(At(c.lon + 0.7 * Radius, c.lat), Yellow) << c.what << ": painted all the same";
  }
}

TEST_F(PainterTest, NoPointInTheWindowLeavesTheStartingRangeButStillPaints) {
  // Moves the main window far east of all points while the picture stays where it is.
  map.WindowLeftLon = 1.0, map.WindowRightLon = 1.1;
  Fill(P, 5);
  painter.RedrawZizadez();
  // These are the values the search starts from. With no point counted they remain, and the range
  // becomes -100000 - 1000000 = -1100000, a negative number that the colouring has to cope with.
  EXPECT_EQ(state.MinValue, 1000000);
  EXPECT_EQ(state.MaxValue, -100000);
  EXPECT_EQ(state.ValueRange, -1100000);
  EXPECT_EQ(At(Left + 0.02 + 0.7 * Radius, Bottom + 0.02), Yellow);
}

TEST_F(PainterTest, NothingShownWritesAndDrawsNothing) {
  sel.SeeParameter.clear();
  sel.Fcst = QStringLiteral("9hr");
  // A value no redraw here would produce, so an overwritten range would show.
  state.MinValue = 123;
  map.ImageLeft = Left + 0.01; // a margin that would be blanked
  int turnpoints = 0;
  painter.SetHooks({[&] { ++turnpoints; }});
  // An independent copy of the pixels to compare with after both calls.
  const QImage before = map.map.Image().copy();

  painter.RedrawZizadez();
  painter.DrawCircles();

  EXPECT_EQ(sel.Fcst, QStringLiteral("9hr"));
  EXPECT_EQ(state.MinValue, 123);
  EXPECT_TRUE(colorState.ColorScheme.isEmpty());
  EXPECT_EQ(turnpoints, 0);
  EXPECT_EQ(map.map.Image(), before);
}

TEST_F(PainterTest, CellWithoutDataPaintsNoCircles) {
  // A zero in item 0 means that nothing is stored for this parameter and time.
  data.CellHeader(P, T, 0) = 0;
  for (int item = 8; item <= 15; ++item)
    data.CellHeader(P, T, item) = 0;
  painter.RedrawZizadez();
  // The caption is emptied as well, so the length of an earlier forecast does not stay on show.
  EXPECT_EQ(sel.Fcst, QString());
  EXPECT_EQ(state.MinValue, 1000000);
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c)
      EXPECT_EQ(At(Left + c * 0.01, Bottom + r * 0.01), Grey);
}

TEST_F(PainterTest, DataWindowReachingPastTheModelGridIsClipped) {
  // Columns 300..302 and rows 225..227 of the model grid: only (300, 225) and (301, 225) exist.
  data.CellHeader(P, T, 12) = GridCols - 1;
  data.CellHeader(P, T, 14) = GridRows;
  grid.GridPoints(GridCols - 1, GridRows, 1) = 0.72f, grid.GridPoints(GridCols - 1, GridRows, 2) = 0.01f;
  grid.GridPoints(GridCols, GridRows, 1) = 0.72f, grid.GridPoints(GridCols, GridRows, 2) = 0.02f;
  // The points that reach past the grid hold 1. Had one of them been counted, the minimum would be
  // 1 and not 7.
  Fill(P, 1);
  data.CellGrid(P, T, 1, 1) = 7;
  data.CellGrid(P, T, 2, 1) = 9;
  painter.RedrawZizadez();
  EXPECT_EQ(state.MinValue, 7);
  EXPECT_EQ(state.MaxValue, 9);
  EXPECT_EQ(At(0.01 + 0.7 * Radius, 0.72), Yellow);
}

TEST(RoundForParmTest, RoundsToTheParametersStepWithHalvesToEven) {
  // Parameters 1 and 7 are rounded to tens, 2, 3, 4, 11 and 13 to hundreds, and 0, 5 and 15 are
  // left alone. A half goes to the even step: 25 is 2.5 tens and gives 20, 35 is 3.5 tens and
  // gives 40, and 1250 is 12.5 hundreds and gives 1200.
  struct Case {
    double value;
    int parameter;
    double expected;
  } cases[] = {
      {25, 1, 20},   {35, 1, 40},   {15, 7, 20},     {24, 7, 20},     {250, 2, 200},
      {350, 2, 400}, {-150, 3, -200}, {1249, 13, 1200}, {1250, 11, 1200}, {123, 5, 123},
      {123, 0, 123}, {-7, 15, -7},  {150, 4, 200},
  };
  for (const Case &c : cases)
    EXPECT_EQ(RoundForParm(c.value, c.parameter), c.expected)
        << c.value << " for parameter " << c.parameter;
}

TEST_F(PainterTest, LabelsSitHigherWhenASecondLabelFollows) {
  Fill(P, 5);
  Fill(2, 300);
  const double lon = Left + 0.02, lat = Bottom + 0.02;
  struct Case {
    const char *what;
    int added;
    bool addedHasData;
    bool second;
  } cases[] = {
      {"no added parameter", 0, true, false},
      {"added parameter is the shown one", P, true, false},
      {"added parameter without data", 2, false, false},
      {"added parameter with data", 2, true, true},
  };
  // Filled by the cases with a single label and used by the last one, so the case with two labels
  // has to stay at the end.
  int centredTop = -1;
  for (const Case &c : cases) {
    // Gives every case a clean picture, and marks parameter 2 as stored again after the case that
    // took its data away.
    SetUp();
    Fill(P, 5);
    Fill(2, 300);
    if (!c.addedHasData)
      data.CellHeader(2, T, 0) = 0;
    map.AddedParameter = c.added;
    painter.RedrawZizadez();
    // The box of 15 by 19 pixels either side keeps the search around this one point, so the labels
    // of its neighbours, 100 pixels away, do not count.
    const auto [top, bottom] = DarkRows(lon, lat, 15, 19);
    ASSERT_GE(top, 0) << c.what;
    const int centre = int(map.map.ToPixel(lon, lat).y());
    if (!c.second) {
      // One label, centred on the point.
      EXPECT_LT(top, centre) << c.what;
      EXPECT_GT(bottom, centre) << c.what;
      // Text is rarely symmetrical to the pixel, so the space above and below the centre may
      // differ by up to 3.
      EXPECT_LE(std::abs((centre - top) - (bottom - centre)), 3) << c.what;
      centredTop = top;
    } else {
      // The value label rises by 0.4 of its height and "300" follows below the point.
      EXPECT_LT(top, centredTop - 2) << c.what;
      EXPECT_GT(bottom, centre + 3) << c.what;
    }
  }
}

// The largest font the map options take: the label is painted whole at that size, far beyond its
// circle, and however many values a grid holds, their stamps stay within the labels' bound.
TEST_F(PainterTest, TheLargestFontPaintsWholeLabelsWithinTheLabelsBound) {
  map.DataFontsize = static_cast<float>(LargestDataFontSize);
  Fill(P, 8);
  const double lon = Left + 0.02, lat = Bottom + 0.02;
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c)
      if (r != 2 || c != 2)
        Place(c, r, Right + 1, Top + 1); // only the centre point lies on the map
  painter.RedrawZizadez();
  // The centre is at pixel (200, 200), so 190 rows either way stay inside the 400-pixel picture.
  const auto [top, bottom] = DarkRows(lon, lat, 150, 190);
  ASSERT_GE(top, 0);
  // A digit of 200 points stands about 190 pixels tall at 96 dots per inch.
  EXPECT_GT(bottom - top, 170);
  // The full font height is 200 x 96 / 72, about 267 pixels, and a digit has to be smaller than
  // that.
  EXPECT_LT(bottom - top, 267);

  // The second half looks at the label store alone, on a canvas of its own, because 200 different
  // labels would not come up on a window of nine points.
  Canvas canvas;
  canvas.SetPicture(QImage(10, 10, QImage::Format_RGB32));
  canvas.SetFontSize(LargestDataFontSize);
  PainterLabels labels;
  labels.NewRedraw();
  std::size_t all = 0, most = 0;
  // Each value is new, so every call has to make a stamp, and the long numbers make the stamps
  // large.
  for (int value = -100000; value > -100200; --value) {
    const PainterLabels::Label &label = labels.Get(value, canvas, true);
    ASSERT_FALSE(label.stamp.runs.empty()) << value;
    all += label.stamp.Bytes();
    // The newest stamp is taken off first: it has to be there for the caller even when it is
    // large, so the bound holds for what is kept besides it.
    most = std::max(most, labels.Bytes() - label.stamp.Bytes());
  }
  // Without this the bound would hold trivially, with no stamp ever having to be dropped.
  ASSERT_GT(all, PainterLabels::MaxBytes) << "the values' stamps together exceed the bound";
  EXPECT_LE(most, PainterLabels::MaxBytes);
}

TEST_F(PainterTest, WindMarksStartWithTheFirstNonZeroDirection) {
  sel.CurrentParameter = 6;
  sel.SeeParameter = QStringLiteral("Wind Speed");
  // Its values are filled below, so a second label would have something to print if the rule
  // failed.
  map.AddedParameter = 2; // wind speed never prints a second label
  Fill(6, 10);
  Fill(7, 0);
  Fill(2, 300);
  // Until a nonzero direction turns up, 0 is taken as no direction. From this point on it means
  // north, so the painting order decides which points get marks.
  data.CellGrid(7, T, 3, 1) = 90; // the third point painted (row 1 is painted first)
  painter.RedrawZizadez();

  // The small dot sits 0.6 of a radius from the centre on the side the wind comes from, here the
  // north.
  auto smallDotNorth = [&](int c, int r) {
    return At(Left + c * 0.01, Bottom + r * 0.01 + 0.6 * Radius);
  };
  EXPECT_EQ(smallDotNorth(1, 1), Yellow) << "0 before any real direction: no mark";
  EXPECT_EQ(smallDotNorth(2, 1), Yellow);
  EXPECT_EQ(At(Left + 0.03 + 0.6 * Radius, Bottom + 0.01), QColor(Qt::black)) << "east wind";
  // Sampled 0.1 of a radius inside the middle of the larger dot, which a dot as small as the other
  // need not cover.
  EXPECT_EQ(At(Left + 0.03 - 0.6 * Radius + 0.1 * Radius, Bottom + 0.01), QColor(Qt::black))
      << "the larger dot opposite";
  EXPECT_EQ(smallDotNorth(1, 2), QColor(Qt::black)) << "0 after a real direction is north";
  EXPECT_EQ(smallDotNorth(3, 3), QColor(Qt::black));
  // No second label under the value: the label stays centred.
  const int centre = int(map.map.ToPixel(Left + 0.01, Bottom + 0.01).y());
  const auto [top, bottom] = DarkRows(Left + 0.01, Bottom + 0.01, 6, 8);
  EXPECT_LE(std::abs((centre - top) - (bottom - centre)), 3);
}

TEST_F(PainterTest, WindWithoutDirectionsShowsNoMarks) {
  sel.CurrentParameter = 6;
  Fill(6, 10);
  // All directions are 0, so there is no first real one, and neither the small dot to the north
  // nor the large one to the south may appear.
  Fill(7, 0);
  painter.RedrawZizadez();
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) {
      EXPECT_EQ(At(Left + c * 0.01, Bottom + r * 0.01 + 0.6 * Radius), Yellow);
      EXPECT_EQ(At(Left + c * 0.01, Bottom + r * 0.01 - 0.6 * Radius), Yellow);
    }
}

TEST_F(PainterTest, MarginsCutCirclesButNotTheTurnpointsDrawnAfterThem) {
  // The margins are what lies outside the reference points. This one covers the left half of the
  // first circles, and the next line adds a strip of 50 pixels at the top.
  map.ImageLeft = Left + 0.01; // through the centre of the first column of circles
  map.ImageTop = Top - 0.005;
  const double lon = Left + 0.01, lat = Bottom + 0.01;
  // Draws a red box on the left side of a circle, inside the margin. It can only survive if the
  // hook runs after the margins have been blanked.
  painter.SetHooks({[&] {
    map.map.Box(lon - 0.8 * Radius, lat - 0.1 * Radius, lon - 0.6 * Radius, lat + 0.1 * Radius,
                Qt::red, true);
  }});
  Fill(P, 5);
  painter.RedrawZizadez();
  // Off to the upper left, so neither the label nor the red box can be mistaken for the blanked
  // margin.
  EXPECT_EQ(At(lon - 0.4 * Radius, lat + 0.5 * Radius), QColor(Qt::white)) << "circle cut";
  EXPECT_EQ(At(lon + 0.7 * Radius, lat), Yellow) << "circle inside the rectangle";
  EXPECT_EQ(At(lon - 0.7 * Radius, lat), QColor(Qt::red)) << "turnpoint kept in the margin";
  // 10 pixels below the top edge lies in the strip; the next place, 80 pixels down, is past it.
  EXPECT_EQ(At(Left + 0.02, Top - 0.001), QColor(Qt::white)) << "top strip";
  EXPECT_EQ(At(Left + 0.015, Top - 0.008), Grey);
}

// Reference points that place no map tell nothing of where the forecast or the margins lie: the
// picture is shown as it is.
TEST_F(PainterTest, AMapItsSettingsCannotPlaceShowsItsPictureAlone) {
  // One entry here is enough for the map to count as not placed, even though its corners still
  // hold usable numbers.
  map.UnplacingSettings.insert(QStringLiteral("mapTLlat"), QStringLiteral("nan"));
  // Would blank a strip on the left if the margins were drawn, so the check covers them along with
  // the circles.
  map.ImageLeft = Left + 0.01;
  Fill(P, 5);
  painter.RedrawZizadez();
  const QImage &img = map.map.Image();
  for (int y = 0; y < img.height(); y += 3)
    for (int x = 0; x < img.width(); x += 3)
      ASSERT_EQ(img.pixelColor(x, y), Grey) << x << "," << y;
}

TEST_F(PainterTest, ReferencePointsAtThePictureCornersLeaveThePictureAlone) {
  // Called by itself, without circles, so that any changed pixel comes from the margins. The
  // reference points lie on the picture's edges, which leaves no width to blank.
  painter.BlankMapMargins();
  const QImage &img = map.map.Image();
  for (int y = 0; y < img.height(); y += 3)
    for (int x = 0; x < img.width(); x += 3)
      ASSERT_EQ(img.pixelColor(x, y), Grey) << x << "," << y;
}

TEST_F(PainterTest, PictureThatCannotBeKeptIsReportedOnceAndDrawingGoesOn) {
  // An empty picture stands for one that cannot be kept. The scale is set again after it, so that
  // the geo-reference is in place for the drawing.
  map.map.SetPicture(QImage());
  map.map.SetScale(Left, Top, Right - Left, Bottom - Top);
  map.ImageLeft = Left + 0.01;
  int turnpoints = 0;
  painter.SetHooks({[&] { ++turnpoints; }});
  Fill(P, 5);
  painter.RedrawZizadez();
  ASSERT_EQ(dialogs.Texts().size(), 1);
  EXPECT_EQ(dialogs.Texts().front(),
            QStringLiteral("This map is too large to create an autoredraw image and you will "
                           "have to click on the map to refresh circles that disappear"));
  // Drawing goes on without a kept picture: the turnpoints hook still runs, and the second redraw
  // does not repeat the message.
  EXPECT_FALSE(map.map.AutoRedraw());
  EXPECT_EQ(turnpoints, 1);
  painter.RedrawZizadez();
  EXPECT_EQ(dialogs.Texts().size(), 1);
}

TEST_F(PainterTest, ElevationModeColoursTheModelsDifferenceFromTheTerrain) {
  // The colour follows the size of the difference, whichever of the two is higher, after rounding
  // to hundreds. Here 0 and 500 give blue, 600 and 1000 cyan, 1500 green, 1600 yellow and 2100
  // red. The cases with halves are picked so that rounding them the other way would land in the
  // next colour.
  struct Case {
    int c, r;
    float model, terrain;
    QColor colour;
  };
  const QColor blue(0, 0, 255), cyan(0, 255, 255), red(255, 0, 0);
  const Case cases[] = {
      {1, 2, 1650, 1000, cyan}, // 650 rounds to 600 (halves to even)
      {2, 2, 1550, 1000, cyan}, // 550 rounds to 600
      {3, 2, 1549, 1000, blue}, // 549 rounds to 500
      {1, 1, 2050, 1000, cyan}, // 1050 rounds to 1000, not 1100 (green)
      {2, 1, 900, 3000, red},   // 2100 below
      {3, 1, 0, 1600, QColor(255, 255, 0)},
      {1, 3, 1000, 1000, blue},
      {2, 3, 2500, 1000, QColor(0, 255, 0)},
      {3, 3, 3100, 1000, red},
  };
  for (const Case &c : cases) {
    // Items 3 and 4 of a grid point are the model's height and the terrain's.
    grid.GridPoints(9 + c.c, 19 + c.r, 3) = c.model;
    grid.GridPoints(9 + c.c, 19 + c.r, 4) = c.terrain;
  }
  // Entering the mode has to clear the old drawings once, or forecast circles would stay under the
  // new ones.
  int clears = 0;
  painter.Maintenance().ClearDrawings = [&] { ++clears; };
  painter.TopoHgts_Click(true);
  EXPECT_EQ(clears, 1);
  for (const Case &c : cases)
    EXPECT_EQ(At(Left + c.c * 0.01 - 0.9 * Radius, Bottom + c.r * 0.01), c.colour)
        << c.model << " over " << c.terrain;

  // Every later redraw stays in the mode until it is unticked.
  painter.RedrawZizadez();
  EXPECT_EQ(At(Left + 0.03 - 0.9 * Radius, Bottom + 0.02), blue);
  painter.TopoHgts_Click(false);
  // Leaving the mode redraws at once, and the point that was blue shows the forecast's yellow
  // again.
  EXPECT_EQ(At(Left + 0.03 - 0.9 * Radius, Bottom + 0.02), Yellow);
}

TEST_F(PainterTest, DotsModePaintsDotsOnceAndWritesValuesAsStored) {
  // The six numbers are two grid indexes, longitude and latitude in radians, the value and one
  // more number. The angles are turned into degrees and shortened, the parameter's name is cut to
  // ten characters, and hour 18 with an offset of -4 gives 14 local.
  const auto labels = DotLabels({10, 20, -77.123456 * 3.14159265358979 / 180,
                                 40.00005 * 3.14159265358979 / 180, -37, 1234.5f},
                                "Thermal Strength", 18, -4);
  EXPECT_EQ(labels[0], "10=-77.1235");
  EXPECT_EQ(labels[1], "20=40");
  EXPECT_EQ(labels[2], "Thermal St=-37") << "the value as stored, not rounded to tens";
  EXPECT_EQ(labels[3], "18z or 14 local");
  EXPECT_EQ(labels[4], "1234.5");

  // Counts the pure white pixels in a square of 33 by 33 around a point.
  const auto whiteNear = [&](double lon, double lat) {
    const QImage &img = map.map.Image();
    const QPointF px = map.map.ToPixel(lon, lat);
    int white = 0;
    for (int y = int(px.y()) - 16; y <= int(px.y()) + 16; ++y)
      for (int x = int(px.x()) - 16; x <= int(px.x()) + 16; ++x)
        white += img.pixelColor(x, y) == QColor(Qt::white);
    return white;
  };
  // Puts yellow circles on the map first, so that the check for no forecast circles has something
  // to miss.
  painter.RedrawZizadez();
  sel.SeeParameter.clear();
  painter.Dotsonly_Click();
  EXPECT_EQ(whiteNear(Left + 0.02, Bottom + 0.02), 0) << "nothing is shown, nothing is dotted";

  sel.SeeParameter = QStringLiteral("B/S Ratio");
  int clears = 0;
  // This hook really clears the picture, since otherwise the circles of the redraw above would
  // still be there.
  painter.Maintenance().ClearDrawings = [&] {
    ++clears;
    map.map.Clear(Grey);
  };
  painter.Dotsonly_Click();
  EXPECT_EQ(clears, 1);
  EXPECT_GT(whiteNear(Left + 0.02, Bottom + 0.02), 200);
  EXPECT_NE(At(Left + 0.02 - 0.9 * Radius, Bottom + 0.02), Yellow) << "no forecast circles";
  // The mode lasts for one painting, so the next redraw brings the forecast back without anything
  // being unticked.
  EXPECT_FALSE(state.Maintenance.DotsMode);
  painter.RedrawZizadez();
  EXPECT_EQ(At(Left + 0.02 - 0.9 * Radius, Bottom + 0.02), Yellow);
}

TEST_F(PainterTest, ThermalsOverlayDrawsWeakAndStrongRecordsOnly) {
  test::TempProgramDir dir;
  // The file gives degrees, while the test places its records in radians.
  const double deg = 180 / 3.14159265358979;
  // The fields are the value, two placeholders, latitude and longitude, separated by Tabs. Nine
  // decimals keep the place well within a pixel.
  const auto record = [&](double value, double lon, double lat) {
    return QByteArray::number(value) + "\t1\t2\t" + QByteArray::number(lat * deg, 'f', 9) +
           "\t" + QByteArray::number(lon * deg, 'f', 9) + "\n";
  };
  const double y = Bottom + 0.02;
  // The first line is a heading. Below 20 a record is drawn yellow and from 80 on red, with the
  // limits tried from both sides. The last record lies off the map and the text ends with a blank
  // line.
  dir.Write("thermals.txt", "class\tx\ty\tlat\tlon\n" + record(19.9, 0.005, y) +
                                record(20, 0.010, y) + record(79.9, 0.015, y) +
                                record(80, 0.020, y) + record(5, 0.030, y) + record(95, 0.030, y) +
                                record(10, -3.0, 1.5) + "\n");
  int clears = 0;
  painter.Maintenance().ClearDrawings = [&] { ++clears; };
  sel.SeeParameter.clear(); // the overlay needs no parameter
  painter.LesznoThermals_Click(dir.Path());
  EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join(" | ").toStdString();
  EXPECT_EQ(clears, 1);
  // All seven records count, also those not drawn and the one off the map; the heading and the
  // blank line do not.
  EXPECT_EQ(state.Maintenance.LesznoCount, 7);
  EXPECT_FALSE(state.Maintenance.LesznoMode);
  EXPECT_EQ(At(0.005, y), Yellow);
  EXPECT_EQ(At(0.010, y), Grey) << "20 is not drawn";
  EXPECT_EQ(At(0.015, y), Grey) << "79.9 is not drawn";
  EXPECT_EQ(At(0.020, y), QColor(255, 0, 0));
  EXPECT_EQ(At(0.030, y), QColor(Qt::black)) << "yellow over red turns black";

  // A file that cannot be used draws nothing.
  QByteArray tooMany = "class\n";
  // Running up to and including the maximum makes one record more than is accepted.
  for (int i = 0; i <= MaxThermalRecords; ++i)
    tooMany += record(5, 0.035, y);
  struct Case {
    const char *name;
    QByteArray text; // empty: no file
  };
  for (const Case &c : {Case{"missing", {}}, Case{"not a number", "h\n5\t1\t2\tforty\t1\n"},
                        Case{"short record", "h\n5\t1\t2\n"}, Case{"4001 records", tooMany}}) {
    // Removes the file of the previous case, so that the case without text really finds none.
    QFile::remove(dir.File("thermals.txt"));
    if (!c.text.isEmpty())
      dir.Write("thermals.txt", c.text);
    dialogs.Clear();
    clears = 0;
    const QImage before = map.map.Image().copy();
    painter.LesznoThermals_Click(dir.Path());
    ASSERT_EQ(dialogs.Texts().size(), 1) << c.name;
    EXPECT_TRUE(dialogs.Texts().first().contains("thermals.txt")) << c.name;
    // The file has to be judged before the drawings are cleared, so a refused one leaves the map
    // as it was.
    EXPECT_EQ(clears, 0) << c.name;
    EXPECT_EQ(map.map.Image(), before) << c.name;
    // The seven records read earlier are dropped as well, so no old overlay is left to draw.
    EXPECT_EQ(state.Maintenance.LesznoCount, 0) << c.name;
  }
}

// Grey levels of a square of the picture around a centre, row by row.
std::vector<int> GreyPatch(const QImage &image, QPoint centre, int half) {
  // Collects (2 x half + 1) squared values. The patch must lie wholly inside the image.
  std::vector<int> grey;
  for (int y = centre.y() - half; y <= centre.y() + half; ++y)
    for (int x = centre.x() - half; x <= centre.x() + half; ++x)
      grey.push_back(qGray(image.pixel(x, y)));
  return grey;
}

// How sharp the edges of a patch are: the summed square of the steps between neighbours over
// the summed steps. A text edge drawn in one step of grey scores high; the same edge enlarged
// from a coarser picture is spread over several smaller steps and scores lower.
double EdgeSharpness(const std::vector<int> &grey, int side) {
  // One step of 200 scores 40000 / 200 = 200, while the same rise in four steps of 50 scores 10000
  // / 200 = 50.
  double squares = 0, steps = 0;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const int here = grey[static_cast<size_t>(y * side + x)];
      // Looking only right and down counts every pair of neighbours once.
      if (x + 1 < side) {
        const double d = std::abs(here - grey[static_cast<size_t>(y * side + x + 1)]);
        squares += d * d, steps += d;
      }
      if (y + 1 < side) {
        const double d = std::abs(here - grey[static_cast<size_t>((y + 1) * side + x)]);
        squares += d * d, steps += d;
      }
    }
  // A patch of one even grey has no steps and scores 0, which avoids dividing by zero.
  return steps > 0 ? squares / steps : 0;
}

// On a screen scaled to 150 % the picture is kept at 1.5 backing pixels per map pixel: circles
// and labels are drawn at that density, not drawn at the map's size and enlarged, while the
// geo-reference and the saved picture keep the map's own pixels.
TEST_F(PainterTest, AtPixelRatioOneAndAHalfLabelsAreDrawnAtTheScreensDensity) {
  const double lon = Left + 0.02, lat = Bottom + 0.02;
  const auto draw = [&](double ratio) {
    // The ratio is set after the fresh picture is in place, and both runs start from the same grey
    // map.
    SetUp();
    map.map.SetPixelRatio(ratio);
    map.DataFontsize = 12;
    Fill(P, 48);
    painter.RedrawZizadez();
    return map.map.Image().copy();
  };
  const QImage single = draw(1);
  // Drawn last, so the checks on map.map below see the canvas at ratio 1.5.
  const QImage fine = draw(1.5);

  // 400 map pixels times 1.5 are 600 backing pixels, while sizes and places asked of the canvas
  // stay in map pixels.
  ASSERT_EQ(fine.size(), QSize(600, 600));
  EXPECT_EQ(map.map.PixelWidth(), 400);
  EXPECT_EQ(map.map.PixelHeight(), 400);
  EXPECT_EQ(map.map.ToPixel(lon, lat), QPointF(200, 200)) << "the geo-reference keeps map pixels";
  EXPECT_EQ(map.map.FromPixel(QPointF(200, 200)), QPointF(lon, lat));
  EXPECT_EQ(map.map.MapSizeImage().size(), QSize(400, 400)) << "saved at the map's size";
  // The circle of radius 20 map pixels is 30 backing pixels around the point's backing place.
  EXPECT_EQ(fine.pixelColor(300 - 28, 300), Yellow);
  EXPECT_EQ(fine.pixelColor(300 - 32, 300), Grey);
  EXPECT_EQ(fine.pixelColor(300, 300 + 28), Yellow);
  EXPECT_EQ(fine.pixelColor(300, 300 + 32), Grey);

  // The label "48" around the point: as sharp as text drawn at this density, and sharper than
  // the single-density picture enlarged.
  constexpr int Half = 14;
  constexpr int Side = 2 * Half + 1;
  // Smooth scaling is what an enlarged picture would look like on the screen, with its text edges
  // spread over several pixels.
  const QImage enlarged = single.scaled(600, 600, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const std::vector<int> finePatch = GreyPatch(fine, {300, 300}, Half);
  const std::vector<int> enlargedPatch = GreyPatch(enlarged, {300, 300}, Half);
  int dark = 0;
  for (int g : finePatch)
    dark += g < 80 ? 1 : 0;
  // Makes sure that there is text in the patch, since an empty one would say nothing about
  // sharpness.
  ASSERT_GT(dark, 20) << "the label is there";
  EXPECT_NE(finePatch, enlargedPatch);
  EXPECT_NE(finePatch, GreyPatch(single.scaled(600, 600), {300, 300}, Half))
      << "not the single-density label enlarged pixel by pixel either";
  const double sharp = EdgeSharpness(finePatch, Side);
  const double soft = EdgeSharpness(enlargedPatch, Side);
  // A clear lead of a quarter is asked for, so small differences between fonts or smoothing do not
  // decide the result.
  EXPECT_GT(sharp, 1.25 * soft) << "sharpness " << sharp << " against " << soft
                                << " for the enlarged single-density label";
}

} // namespace
} // namespace kelvara
