/*
 * Drives the map's mouse handling and menu commands against a small map whose files are written
 * before each test. Events go into one MapInteraction, and the results are read from three places:
 * the shared map state, the settings file on disk and the list of hook calls. A drag changes
 * MapLeft and MapTop as it goes; the release copies them to MapX and MapY, writes them to
 * Example.ini and repaints if circles are shown. Positions are passed in the picture's own units,
 * longitude and latitude in radians, so tests convert from pixels or degrees first.
 */
#include "MapFixture.h"

#include "datastore/Constants.h"
#include "mapview/GeoReference.h"
#include "mapview/MapInteraction.h"
#include "mapview/MapMouseState.h"
#include "mapview/MapSettings.h"
#include "mapview/TurnpointState.h"
#include "mapview/Turnpoints.h"

#include <QFile>
#include <cmath>

namespace kelvara::test {
namespace {

constexpr double Deg = Pi / 180;

// The example map (800 x 600 pixels, 60 pixels per degree of longitude and 80 per degree of
// latitude) with two turnpoints, and the interaction with hooks that record their calls.
class MapInteractionTest : public MapFixture {
protected:
  // The hooks and files must be in place before the map is read, because the loading steps below
  // call ReadTurnpoints, which fills the table from Example.dat. Home and Twin share one position
  // on purpose, to show which of two equally near turnpoints is named.
  MapInteractionTest() {
    ctx.hooks.ReadTurnpoints = [this] {
      ReadTurnpoints(dir.File("Example.dat"), turnpoints, dialogs);
    };
    ctx.hooks.DrawTurnpoints = [this] { calls << "DrawTurnpoints"; };
    ctx.hooks.RedrawZizadez = [this] { calls << "RedrawZizadez"; };
    ctx.window.OuterWidth = 1010;
    ctx.window.OuterHeight = 740;
    sel.CurrentMapName = QStringLiteral("Example");
    WriteBitmap(QStringLiteral("Example.bmp"), 800, 600);
    WriteLines(QStringLiteral("Example.ini"), ExampleIni());
    WriteLines(QStringLiteral("Example.dat"), {"1,42:00.000N,075:00.000W,0,HT,Home",
                                               "2,42:00.000N,075:00.000W,0,T,Twin",
                                               "3,41:00.000N,073:00.000W,0,T,East"});
    readmapini(ctx);
    loadmap(ctx, false);
    setcoords(ctx);
    // Tests compare the whole list of calls, so calls recorded while loading must not remain in
    // it.
    calls.clear();
  }

  // Picture units of a pixel of the picture.
  QPointF At(double px, double py) const { return state.map.FromPixel(QPointF(px, py)); }
  void Press(int button, QPointF p) { mouse.MouseDown(button, p.x(), p.y()); }
  void Move(int button, QPointF p) { mouse.MouseMove(button, p.x(), p.y()); }
  void Release(int button, QPointF p) { mouse.MouseUp(button, p.x(), p.y()); }
  // Reads the file anew on each call, so it sees what was really written. The separator is part of
  // the match, so a longer key that begins the same is not taken; a missing key gives a null
  // string.
  QString IniValue(const QString &key) const {
    for (const QString &line : ReadLines(QStringLiteral("Example.ini")))
      if (line.startsWith(key + QStringLiteral(" = ")))
        return line.section(QStringLiteral(" = "), 1);
    return QString();
  }

  TurnpointTable turnpoints;
  TaskState task;
  MapMouseState mouseState;
  // The text names what the next click would do: "Hide Circles" means that circles are shown now.
  QString circlesState = QStringLiteral("Hide Circles");
  // Declared after the objects it is given, so they exist before it and outlive it. It works on
  // these same objects, so a test can change the table or the circles text afterwards and the next
  // event uses the change.
  MapInteraction mouse{ctx, turnpoints, task, mouseState, circlesState};
};

TEST_F(MapInteractionTest, LeftDragMovesThePictureAndTheReleaseStoresItsPlace) {
  const int left = state.MapLeft, top = state.MapTop;
  Press(1, At(300, 200));
  Move(1, At(330, 180)); // 30 pixels right, 20 up
  EXPECT_EQ(state.MapLeft, left + 30);
  EXPECT_EQ(state.MapTop, top - 20);
  EXPECT_TRUE(calls.isEmpty()) << "nothing stored or repainted before the release";
  EXPECT_EQ(IniValue("MapX"), "0");

  // The release is given the point of the press, not that of the last move, and the picture still
  // stays 30 pixels to the right: the place comes from the moves, and the release position does
  // not count.
  Release(1, At(300, 200));
  EXPECT_EQ(state.MapX, left + 30);
  EXPECT_EQ(IniValue("MapX"), QString::number(left + 30));
  EXPECT_EQ(IniValue("MapY"), QString::number(top - 20));
  EXPECT_NEAR(state.WindowTopLat, state.ViewTop - state.LatPerPixel * (top - 20), 1e-12);
  // With the picture 30 pixels further right, the window's left edge shows a longitude 30 pixels
  // further west, half a degree at 60 pixels per degree.
  EXPECT_NEAR(state.WindowLeftLon, state.ViewLeft - state.LonPerPixel * (left + 30), 1e-6);
  EXPECT_EQ(calls, QStringList{"RedrawZizadez"});
  EXPECT_FALSE(mouseState.MouseUpBusy);
}

TEST_F(MapInteractionTest, AClickWithoutMovingSavesThePlaceAndRepaints) {
  state.MapLeft = 12;
  state.MapTop = 34;
  Press(1, At(300, 200));
  Release(1, At(300, 200));
  EXPECT_EQ(IniValue("MapX"), "12");
  EXPECT_EQ(IniValue("MapY"), "34");
  EXPECT_EQ(calls, QStringList{"RedrawZizadez"});
}

TEST_F(MapInteractionTest, WithCirclesHiddenAPanDoesNotRepaint) {
  circlesState = QStringLiteral("Show Circles");
  Press(1, At(300, 200));
  Move(1, At(310, 200));
  Release(1, At(310, 200));
  EXPECT_TRUE(calls.isEmpty());
  EXPECT_EQ(IniValue("MapX"), QString::number(state.MapLeft));
}

// The limits follow from the outer window size less 10 and 40 pixels, 1000 by 700, and from a
// picture counted as 802 by 602. At least 50 pixels must stay inside, so MapLeft runs from 50 -
// 802 = -752 to 1000 - 50 = 950, and MapTop from -552 to 650.
TEST_F(MapInteractionTest, APanKeepsPartOfThePictureInsideTheWindow) {
  Press(1, At(0, 0));
  Move(1, At(5000, 5000));
  EXPECT_EQ(state.MapLeft, 1000 - 50);
  EXPECT_EQ(state.MapTop, 700 - 50);
  Press(1, At(400, 300));
  Move(1, At(-8000, -8000));
  EXPECT_EQ(state.MapLeft, 50 - 802);
  EXPECT_EQ(state.MapTop, 50 - 602);
  Release(1, At(0, 0));
  EXPECT_EQ(IniValue("MapX"), "-752");
  EXPECT_EQ(IniValue("MapY"), "-552");

  // The bar lies over the window's top: the part kept to grab lies below it.
  ctx.window.BarBottom = 45;
  // With the bar's lower edge at 45 the upper limit becomes 45 + 50 - 602 = -507, so the 50 pixels
  // are counted from below the bar.
  Press(1, At(400, 300));
  Move(1, At(400, -8000));
  EXPECT_EQ(state.MapTop, 45 + 50 - 602);

  // A place saved in a larger window is shown where a drag here could have left the picture,
  // nearest to the saved place, which stays as saved.
  state.MapX = 3000;
  state.MapY = -4000;
  loadmap(ctx, false);
  EXPECT_EQ(state.MapLeft, 1000 - 50);
  EXPECT_EQ(state.MapTop, 45 + 50 - 602);
  EXPECT_EQ(state.MapX, 3000);
  EXPECT_EQ(state.MapY, -4000);
}

TEST_F(MapInteractionTest, MovesDuringTheReleaseAreIgnored) {
  const int left = state.MapLeft;
  // The redraw runs inside the release and sends two moves of its own. Unless they are ignored,
  // the first would drag the picture away from the place just saved and the second, far from any
  // turnpoint, would hide the label that is made visible below.
  ctx.hooks.RedrawZizadez = [this] {
    Move(1, At(700, 500)); // as from inside a message box of the redraw
    Move(0, At(100, 100));
    calls << "RedrawZizadez";
  };
  mouseState.Curs.Visible = true;
  Press(1, At(300, 200));
  Release(1, At(300, 200));
  EXPECT_EQ(state.MapLeft, left);
  EXPECT_TRUE(mouseState.Curs.Visible);
  EXPECT_EQ(calls, QStringList{"RedrawZizadez"});
}

TEST_F(MapInteractionTest, HoverNamesTheFirstTurnpointStrictlyInsideOneAndAHalfDiameters) {
  ASSERT_EQ(turnpoints.TurnpointCount(), 3);
  const double rangeKm = 1.5 * state.TpDiameter * MilesToKm; // TPdiam 1.5 miles
  // Turns kilometres into radians of latitude: half a meridian is Pi radians long. The range is
  // 1.5 x 1.5 = 2.25 miles, about 3.6 km, and going due north from Home makes the distance depend
  // on latitude alone.
  const double rangeLat = rangeKm / (PoleToPoleKm / Pi);
  const double lon = -75 * Deg;
  mouse.MouseMove(0, lon, 42 * Deg + rangeLat);
  EXPECT_FALSE(mouseState.Curs.Visible) << "exactly at the range";
  mouse.MouseMove(0, lon, 42 * Deg + rangeLat * 0.999);
  ASSERT_TRUE(mouseState.Curs.Visible);
  EXPECT_EQ(mouseState.Curs.Caption, " HOME ") << "the first in the table wins";
  const QPointF pixel = state.map.ToPixel(lon, 42 * Deg + rangeLat * 0.999);
  EXPECT_NEAR(mouseState.Curs.AnchorX, pixel.x(), 1e-6);

  // Moving with a button held leaves the label; moving away with none hides it.
  mouse.MouseMove(2, -60 * Deg, 30 * Deg);
  EXPECT_TRUE(mouseState.Curs.Visible);
  mouse.MouseMove(0, -73 * Deg, 41.001 * Deg);
  EXPECT_EQ(mouseState.Curs.Caption, " EAST ");
  mouse.MouseMove(0, -74 * Deg, 41.5 * Deg);
  EXPECT_FALSE(mouseState.Curs.Visible);

  turnpoints = TurnpointTable{};
  mouse.MouseMove(0, lon, 42 * Deg);
  EXPECT_FALSE(mouseState.Curs.Visible);
}

TEST_F(MapInteractionTest, RightClickKeepsThePlaceAndOffersTheMenu) {
  QStringList shown;
  int soundings = 0;
  // The return value is the index of the chosen entry: 0 runs the first one, the sounding, and -1
  // means that nothing was chosen.
  mouse.hooks.ShowPopupMenu = [&](const QStringList &captions) {
    shown = captions;
    return 0;
  };
  mouse.hooks.mnuSounding = [&] {
    ++soundings;
    EXPECT_NEAR(mouseState.ClickLat, 41.5, 1e-4) << "set before the menu opens";
  };
  sel.SeeTime = QStringLiteral("2:00p");
  // The click arrives in radians and is kept in degrees.
  mouse.MouseDown(2, -76.25 * Deg, 41.5 * Deg);
  EXPECT_NEAR(mouseState.ClickLon, -76.25, 1e-4);
  EXPECT_EQ(shown, QStringList({"Sounding here for 2:00p", "Soundings here for whole day",
                                "Sounding Options", "Save Current display to a BMP file",
                                "Edit Task", "Hide/Show Circles", "Help"}));
  EXPECT_EQ(soundings, 1);

  sel.SeeTime.clear();
  mouse.hooks.ShowPopupMenu = [&](const QStringList &captions) {
    shown = captions;
    return -1;
  };
  mouse.MouseDown(2, 0, 0);
  // With no time selected the caption falls back to 12z.
  EXPECT_EQ(shown.first(), "Sounding here for 12z");
  EXPECT_EQ(soundings, 1);
}

TEST_F(MapInteractionTest, HideShowCirclesReloadsThePictureAndFlips) {
  // The red box covers the point checked below, so green there proves that the bitmap was loaded
  // again and not merely painted over.
  state.map.Box(-80 * Deg, 44 * Deg, -78 * Deg, 42 * Deg, Qt::red, true);
  mouse.HideCircles();
  EXPECT_EQ(circlesState, "Show Circles");
  EXPECT_EQ(calls, QStringList{"DrawTurnpoints"});
  EXPECT_EQ(state.map.Image().pixelColor(state.map.ToPixel(-79 * Deg, 43 * Deg).toPoint()),
            QColor(Qt::green))
      << "what was drawn is wiped";
  EXPECT_NEAR(state.map.ScaleLeft(), state.ViewLeft, 1e-6) << "the picture keeps its scale";

  calls.clear();
  mouse.HideCircles();
  EXPECT_EQ(circlesState, "Hide Circles");
  // Showing the circles again needs the data redrawn as well, after the turnpoints; hiding them
  // needs the turnpoints alone.
  EXPECT_EQ(calls, QStringList({"DrawTurnpoints", "RedrawZizadez"}));
}

TEST_F(MapInteractionTest, PrintBmpHoldsThePictureAndAFailureIsReported) {
  state.map.Box(-80 * Deg, 44 * Deg, -78 * Deg, 42 * Deg, Qt::red, true);
  ASSERT_TRUE(mouse.SaveBMP(dir.Path()));
  // QImage equality also compares the pixel format, so the file read back is converted first.
  EXPECT_EQ(QImage(dir.File("Print.bmp")).convertToFormat(QImage::Format_RGB32),
            state.map.Image());

  // A plain file in the folder's place makes the save fail whatever rights the user has.
  dir.Write("blocker", "a file, not a folder");
  EXPECT_FALSE(mouse.SaveBMP(dir.File("blocker")));
  ASSERT_EQ(dialogs.Texts().size(), 1);
  EXPECT_TRUE(dialogs.Texts().first().contains(dir.File("blocker") + "/Print.bmp"));
}

TEST_F(MapInteractionTest, ClosingTheOptionsSavesTicksAndSettings) {
  QString caption;
  mouse.hooks.SetOptionsonCaption = [&](const QString &text) { caption = text; };
  ctx.hooks.PtimeValue = [](int) { return 1; };
  state.MapOptions.Visible = true;
  state.MapX = 77;
  mouse.hideoptions();
  EXPECT_FALSE(state.MapOptions.Visible);
  EXPECT_EQ(caption, "Show Data Grid");
  EXPECT_EQ(IniValue("MapX"), "77");
  // PtimeValue answers 1 for every tick, so the file must hold 15 x 16 = 240 bytes of value 1.
  EXPECT_EQ(dir.Read("Example.bin").count('\1'), 15 * 16);
}

TEST_F(MapInteractionTest, OnlyALeftDragMovesTheOptionsFrame) {
  mouse.OptionsMouseDown(10, 10);
  EXPECT_EQ(mouse.OptionsMouseMove(1, 25, 4), QPointF(15, -6));
  EXPECT_EQ(mouse.OptionsMouseMove(2, 25, 4), QPointF());
  // Button value 3 gives no movement either: the value must equal 1, not just contain it.
  EXPECT_EQ(mouse.OptionsMouseMove(3, 25, 4), QPointF());
}

} // namespace
} // namespace kelvara::test
