/*
 * Checks how a parameter's colour-scale row becomes pointer values, colours, window state and a
 * painted bar. The fixture holds the state, table, selection and data range that the engine shares
 * with the tests: a test fills a row, sets the data range with Show, and calls SetColorScheme,
 * which resolves the pointers and prepares the gradients. Only then can ColorAt give a colour for
 * a value, or LayoutColorScale place the pointers and paint the bar. An empty row sends the engine
 * through two file hooks, which the fixture answers from memory and one later test answers with
 * real files.
 */
#include "datastore/Selection.h"
#include "mapview/ColorScaleColors.h"
#include "mapview/ColorScaleEngine.h"
#include "mapview/ColorScaleLetters.h"
#include "mapview/PainterState.h"
#include "mapview/ScaleFiles.h"
#include "mapview/ScaleTable.h"
#include "support/TempProgramDir.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <cstdlib>

namespace kelvara {
namespace {

// Gives colours a value comparison and a readable form, so that a failed expectation shows three
// channels instead of one packed number.
struct Rgb {
  int r, g, b;
  bool operator==(const Rgb &) const = default;
};
// The engine packs red in the lowest byte, then green, then blue: 0xFF0000 splits to (0, 0, 255),
// which is blue.
Rgb Split(int number) { return {number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF}; }
// Has to stay in the namespace of Rgb, where argument-dependent lookup lets GoogleTest find it.
std::ostream &operator<<(std::ostream &os, const Rgb &c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class ColorScaleEngineTest : public ::testing::Test {
protected:
  ColorScaleState state;
  ScaleTable table;
  // Source for the ReadDefault hook only. A test that leaves it empty gets a template that has
  // nothing to offer.
  ScaleTable templateTable;
  Selection sel;
  PainterState painter;
  // The two counters tell whether an empty row was set up, and how often. Tests of rows that must
  // stay as stored expect 0.
  int readDefaultCalls = 0;
  int writeCalls = 0;
  // Declared after the objects it is given, because members are constructed in the order of their
  // declaration. The tests change those objects directly and the engine sees the change at its
  // next call.
  ColorScaleEngine engine{state, table, sel, painter,
                          ColorScaleFileHooks{[this] { ReadDefault(); }, [this] { Write(); }}};

  // Stand-ins for the map's colour-scale files: the template row replaces columns 0..3 and 5..9.
  void ReadDefault() {
    ++readDefaultCalls;
    const int p = sel.CurrentParameter;
    // Column 4, the scheme in use, is left out: the template replaces the texts and pointers but
    // does not decide the scheme. Write fills that column from the state.
    for (int c : {0, 1, 2, 3, 5, 6, 7, 8, 9})
      table(p, c) = templateTable(p, c);
  }
  void Write() {
    ++writeCalls;
    // Takes the scheme name from the state, so the engine must have chosen the scheme before it
    // calls this hook.
    table(sel.CurrentParameter, 4) = state.ColorScheme;
    state.ScalesEdited = false;
    state.ScalesSaved = true;
  }

  // Default scheme columns 4..9 (and the pointer texts) of parameter p.
  static void SetDefault(ScaleTable &t, int p, const QString &minSpec, const QString &low,
                         const QString &midSpec, const QString &high, const QString &maxSpec) {
    // Columns 1 to 3 are the texts shown at the pointers. The user scheme's columns 10 to 14 are
    // not touched, so a test can set them before or after this call.
    t(p, 1) = QStringLiteral("Bad"), t(p, 2) = QStringLiteral("OK"), t(p, 3) = QStringLiteral("Good");
    t(p, 4) = SchemeDefault;
    t(p, 5) = minSpec, t(p, 6) = low, t(p, 7) = midSpec, t(p, 8) = high, t(p, 9) = maxSpec;
  }

  // Sets only the inputs. The active scheme in the state stays, so the next SetColorScheme reloads
  // it unless the test clears ColorScheme first.
  void Show(int parameter, int minValue, int maxValue) {
    sel.CurrentParameter = parameter;
    painter.MinValue = minValue;
    painter.MaxValue = maxValue;
    painter.ValueRange = maxValue - minValue;
  }

  Rgb ColorAt(double v) const { return Split(engine.ColorOfValue(v)); }
};

TEST_F(ColorScaleEngineTest, AutomaticPointersFollowTheDataAndColourLinearly) {
  SetDefault(table, 5, "MinB", "Linear", "MiddleG", "Linear", "MaxR");
  Show(5, 0, 100);
  engine.SetColorScheme();

  EXPECT_EQ(state.LoValue, 0);
  // Middle is the mean of the data limits: (0 + 100) / 2.
  EXPECT_EQ(state.MidValue, 50);
  EXPECT_EQ(state.HiValue, 100);
  // 127.5 in both blended channels goes to the even neighbour.
  EXPECT_EQ(ColorAt(25), (Rgb{0, 128, 128}));
  // Values at the pointers: Min colour, end of segment 1, Max colour; beyond them the outer colours.
  EXPECT_EQ(ColorAt(0), (Rgb{0, 0, 255}));
  EXPECT_EQ(ColorAt(50), (Rgb{0, 255, 0}));
  EXPECT_EQ(ColorAt(100), (Rgb{255, 0, 0}));
  EXPECT_EQ(ColorAt(-40), (Rgb{0, 0, 255}));
  EXPECT_EQ(ColorAt(1e6), (Rgb{255, 0, 0}));
  EXPECT_EQ(ColorAt(75), (Rgb{128, 128, 0}));
}

TEST_F(ColorScaleEngineTest, FixedMiddleKeepsAutomaticOuterPointersABandAway) {
  struct Case {
    int dataMin, dataMax;
    double lo, hi;
  } cases[] = {
      {1000, 3000, 1000, 5600}, // all data below: Max at 5000 + 0.15 x 4000
      {6000, 8000, 5150, 8000}, // all data above: Min at 5000 - 0.15 x (5000 - 6000)
      {0, 10000, 0, 10000},     // data around it: the pointers sit on the data
  };
  SetDefault(table, 8, "MinB", "Linear", "5000Y", "Linear", "MaxR");
  for (const Case &c : cases) {
    Show(8, c.dataMin, c.dataMax);
    // An empty scheme name makes the next load a fresh choice, so no case builds on the scheme the
    // case before it left active.
    state.ColorScheme.clear();
    engine.SetColorScheme();
    EXPECT_EQ(state.MidValue, 5000);
    EXPECT_DOUBLE_EQ(state.LoValue, c.lo) << c.dataMin << ".." << c.dataMax;
    EXPECT_DOUBLE_EQ(state.HiValue, c.hi) << c.dataMin << ".." << c.dataMax;
  }
}

TEST_F(ColorScaleEngineTest, SpecWithoutColourLetterTakesThePreviousPointersColour) {
  // X is no colour letter, so Middle keeps its number 3000 but takes red from Min. The empty Max
  // text gives the value 0 and passes the red on once more.
  SetDefault(table, 9, "12.5R", "Linear", "3000X", "Linear", "");
  Show(9, 0, 100);
  engine.SetColorScheme();
  EXPECT_EQ(state.LoValue, 12.5);
  EXPECT_EQ(state.MidValue, 3000);
  EXPECT_EQ(state.HiValue, 0);
  EXPECT_EQ((Rgb{state.MidR, state.MidG, state.MidB}), (Rgb{255, 0, 0}));
  EXPECT_EQ((Rgb{state.MaxR, state.MaxG, state.MaxB}), (Rgb{255, 0, 0}));

  // With no letter in the row there is nothing to pass on, and Min has no pointer before it.
  SetDefault(table, 9, "7", "Linear", "8", "Linear", "9");
  state.ColorScheme.clear();
  engine.SetColorScheme();
  EXPECT_EQ((Rgb{state.MinR, state.MinG, state.MinB}), (Rgb{0, 0, 0})) << "Min falls back to black";
}

TEST_F(ColorScaleEngineTest, NumberOutOfRangeInARowCountsAsNoNumber) {
  // As with any pointer text without a number, the pointer stands at 0.
  SetDefault(table, 10, "-1e400B", "Linear", "1e999G", "Linear", "100R");
  Show(10, -100, 100);
  engine.SetColorScheme();
  EXPECT_EQ(state.LoValue, 0);
  EXPECT_EQ(state.MidValue, 0);
  // Middle counts as 0 and Max is 100, so 50 lies halfway from green to red: 127.5 in both
  // channels, rounded to 128.
  EXPECT_EQ(ColorAt(50), (Rgb{128, 128, 0}));

  SetDefault(table, 9, "-1e400B", "Linear", "MiddleG", "Linear", "1e400R");
  Show(9, -100, 100);
  state.ColorScheme.clear();
  engine.SetColorScheme();
  EXPECT_EQ(state.LoValue, 0);
  EXPECT_EQ(state.MidValue, 0);
  EXPECT_EQ(state.HiValue, 0);
  // All three pointers stand at 0 and both segments have no width. Values below still get the Min
  // colour and values above the Max colour, with no division by the zero width.
  EXPECT_EQ(ColorAt(-50), (Rgb{0, 0, 255}));
  EXPECT_EQ(ColorAt(50), (Rgb{255, 0, 0}));
}

// One gradient between two colour letters, with the mode the engine must settle on and the number
// of steps it must count.
struct WalkCase {
  const char *gradient;
  char from, to;
  SegmentMode mode;
  int steps;
};

// Clockwise the pure hues follow each other as R, M, B, C, G, Y. Each leg moves one channel by
// 255, so R to Y takes five legs clockwise, 5 x 255 = 1275, and one leg, 255, the other way. Equal
// ends go once round the circle, 6 x 255 = 1530. An end in black has no hue to walk to and gives a
// walk of 0 steps.
TEST_F(ColorScaleEngineTest, HueWalksCountTheirStepsAndMoveOneUnitAtATime) {
  const WalkCase cases[] = {
      {"CW", 'R', 'Y', SegmentMode::HueWalk, 1275},
      {"CCW", 'R', 'Y', SegmentMode::HueWalk, 255},
      {"CW", 'R', 'R', SegmentMode::HueWalk, 1530},
      {"CCW", 'C', 'B', SegmentMode::HueWalk, 255},
      {"CW", 'R', 'K', SegmentMode::HueWalk, 0},
      {"CW", 'K', 'K', SegmentMode::HueWalk, 0},
      // Walks that cannot be made are blended linearly instead.
      {"CW", 'G', 'W', SegmentMode::Linear, 0},
      {"CCW", 'K', 'R', SegmentMode::Linear, 0},
      {"CW", 'W', 'B', SegmentMode::Linear, 0},
      {"Spiral", 'R', 'G', SegmentMode::Linear, 0},
      {" cw", 'R', 'Y', SegmentMode::HueWalk, 1275},
  };
  for (const WalkCase &c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 %2 to %3").arg(c.gradient).arg(c.from).arg(c.to).toStdString());
    state.LowGradient = QString::fromLatin1(c.gradient);
    state.HighGradient = QStringLiteral("Linear");
    const PureColor s = *ColorOfLetter(QLatin1Char(c.from));
    const PureColor e = *ColorOfLetter(QLatin1Char(c.to));
    state.MinR = s.r, state.MinG = s.g, state.MinB = s.b;
    state.MidR = e.r, state.MidG = e.g, state.MidB = e.b;
    // Needs only the gradients and the pointer colours in the state, so no row is loaded here.
    // Segment 1 runs from Min to Middle and segment 2 from Middle to Max.
    engine.MakeHuePaths();
    EXPECT_EQ(state.Segment[1], c.mode);
    EXPECT_EQ(state.HuePathSteps[1], c.steps);
    // The linear second segment must report 0 steps whatever the first one does.
    EXPECT_EQ(state.HuePathSteps[2], 0);
    if (c.mode != SegmentMode::HueWalk)
      continue;
    // HuePath takes channel, segment and step. Step 0 is the start colour and is filled even when
    // the walk has no steps.
    EXPECT_EQ(Rgb(state.HuePath(0, 1, 0), state.HuePath(1, 1, 0), state.HuePath(2, 1, 0)),
              (Rgb{s.r, s.g, s.b}));
    if (c.steps == 0)
      continue;
    const int n = c.steps;
    // A walk of n steps has n + 1 entries, the last being the end colour itself.
    EXPECT_EQ(Rgb(state.HuePath(0, 1, n), state.HuePath(1, 1, n), state.HuePath(2, 1, n)),
              (Rgb{e.r, e.g, e.b}));
    for (int k = 1; k <= n; ++k) {
      int moved = 0;
      for (int ch = 0; ch < 3; ++ch)
        moved += std::abs(state.HuePath(ch, 1, k) - state.HuePath(ch, 1, k - 1));
      // The changes of the three channels are added up, so a step that stands still or moves two
      // channels fails as well.
      ASSERT_EQ(moved, 1) << "step " << k;
    }
  }
}

TEST_F(ColorScaleEngineTest, ClockwiseWalkFromRedPassesMagentaAndBlue) {
  SetDefault(table, 5, "MinR", "CW", "MiddleY", "CCW", "MaxB");
  Show(5, 0, 100);
  engine.SetColorScheme();
  ASSERT_EQ(state.HuePathSteps[1], 1275);
  // A value's share of the segment picks the step. Here the value is 10, a fifth of the way to
  // Middle at 50, so step 255 of 1275: the end of the first leg.
  EXPECT_EQ(ColorAt(50.0 * 255 / 1275), (Rgb{255, 0, 255}));
  EXPECT_EQ(ColorAt(50.0 * 510 / 1275), (Rgb{0, 0, 255}));
  EXPECT_EQ(ColorAt(50), (Rgb{255, 255, 0})); // the Middle value ends segment 1
  // Y to B counter-clockwise: Y, G, C, B.
  EXPECT_EQ(state.HuePathSteps[2], 765);
  EXPECT_EQ(ColorAt(50 + 50.0 * 255 / 765), (Rgb{0, 255, 0}));
}

// The walk to black has 0 steps, so its one entry, the start colour, serves the whole segment. The
// Middle value 50 still belongs to segment 1 and is green too.
TEST_F(ColorScaleEngineTest, SegmentEndingInBlackShowsItsStartColourThroughout) {
  SetDefault(table, 5, "MinG", "CW", "MiddleK", "Linear", "MaxK");
  Show(5, 0, 100);
  engine.SetColorScheme();
  EXPECT_EQ(state.HuePathSteps[1], 0);
  for (double v : {0.5, 10.0, 49.9, 50.0})
    EXPECT_EQ(ColorAt(v), (Rgb{0, 255, 0})) << v;
}

TEST_F(ColorScaleEngineTest, LinearGradientsLeaveTheHuePathsUntouched) {
  // Marks an old path entry and old counts. The load must reset the counts but may leave the
  // entries, so an entry means something only within its segment's count.
  state.HuePaths[1][7] = {1, 2, 3};
  state.HuePathSteps = {0, 99, 99};
  SetDefault(table, 5, "MinR", "Linear", "MiddleG", "Linear", "MaxB");
  Show(5, 0, 100);
  engine.SetColorScheme();
  EXPECT_EQ(state.HuePathSteps[1], 0);
  EXPECT_EQ(state.HuePathSteps[2], 0);
  EXPECT_EQ(state.HuePath(2, 1, 7), 3);
}

TEST_F(ColorScaleEngineTest, FreshChoiceCaptionsTheDefaultWithSuffixForSiteDependentParameters) {
  for (int p = 1; p <= 15; ++p) {
    SetDefault(table, p, "MinB", "Linear", "MiddleG", "Linear", "MaxR");
    Show(p, 0, 100);
    // Without this the scheme of the previous parameter would count as active, and a reload leaves
    // the caption alone.
    state.ColorScheme.clear();
    engine.SetColorScheme();
    const bool suffix = QList<int>{1, 2, 3, 4, 6, 7, 11, 13}.contains(p);
    EXPECT_EQ(state.Window.Caption,
              suffix ? QStringLiteral(" Dr. Zarns Default Color Scheme (Please adjust pointers to suit)")
                     : QStringLiteral(" Dr. Zarns Default Color Scheme "))
        << "parameter " << p;
    EXPECT_EQ(state.ColorScheme, SchemeDefault);
    EXPECT_EQ(state.SavedSchemeName, SchemeDefault);
  }
}

TEST_F(ColorScaleEngineTest, FreshChoiceTakesTheUserSchemeOnlyWhenItIsInUse) {
  SetDefault(table, 5, "MinB", "Linear", "MiddleG", "Linear", "MaxR");
  // Columns 10 to 14 hold the user scheme in the same order as 5 to 9 hold the default: Min,
  // gradient, Middle, gradient, Max.
  table(5, 10) = "10C", table(5, 11) = "Linear", table(5, 12) = "20M";
  table(5, 13) = "Linear", table(5, 14) = "30Y";
  state.ScalesEdited = true;
  state.UnsavedUserKept = true;
  Show(5, 0, 100);

  // Column 4 decides which of the two sets is read.
  table(5, 4) = SchemeUser;
  engine.SetColorScheme();
  EXPECT_EQ(state.ColorScheme, SchemeUser);
  EXPECT_EQ(state.Window.Caption, QStringLiteral(" User Defined Color Scheme "));
  EXPECT_EQ(state.LoValue, 10);
  EXPECT_TRUE(state.ScalesSaved);
  EXPECT_FALSE(state.ScalesEdited);
  // A fresh choice drops an unsaved user scheme that was kept, along with the edited mark.
  EXPECT_FALSE(state.UnsavedUserKept);
  EXPECT_TRUE(state.Window.reverttoDrZarns.Visible);
  EXPECT_FALSE(state.Window.reverttosaveduser.Visible);

  // The user columns exist, but the file says the default is in use.
  table(5, 4) = SchemeDefault;
  state.ColorScheme.clear();
  engine.SetColorScheme();
  EXPECT_EQ(state.ColorScheme, SchemeDefault);
  // The pointer is back on the data minimum, 0, instead of the user's 10.
  EXPECT_EQ(state.LoValue, 0);
  EXPECT_TRUE(state.Window.reverttosaveduser.Visible);
  EXPECT_FALSE(state.Window.reverttoDrZarns.Visible);
}

TEST_F(ColorScaleEngineTest, ActiveSchemeIsReloadedWithoutTouchingCaptionOrFlags) {
  SetDefault(table, 5, "MinB", "Linear", "MiddleG", "Linear", "MaxR");
  Show(5, 0, 100);
  engine.SetColorScheme();
  state.Window.Caption = QStringLiteral("kept");
  state.ScalesEdited = true;
  state.ScalesSaved = false;
  // Only the data range changes. Middle must follow it to (20 + 40) / 2 = 30, while the caption
  // and the flags keep what was put there.
  Show(5, 20, 40);
  engine.SetColorScheme();
  EXPECT_EQ(state.MidValue, 30);
  EXPECT_EQ(state.Window.Caption, QStringLiteral("kept"));
  EXPECT_TRUE(state.ScalesEdited);
  EXPECT_FALSE(state.ScalesSaved);
}

// A button is offered for a scheme that exists and is not the active one. Thus the default can be
// returned to from both user schemes, the unsaved one while it is kept, and the saved one while
// column 10 has text.
TEST_F(ColorScaleEngineTest, RevertButtonsFollowTheSchemeTable) {
  struct Case {
    QString scheme;
    bool kept, savedUser;
    bool drZarns, unsaved, saved;
  } cases[] = {
      {SchemeUser, false, true, true, false, false},
      {SchemeUser, true, true, true, true, false},
      {SchemeDefault, true, false, false, true, false},
      {SchemeDefault, false, true, false, false, true},
      {SchemeUnsavedUser, true, false, true, false, false},
      {SchemeUnsavedUser, true, true, true, false, true},
  };
  SetDefault(table, 5, "MinB", "Linear", "MiddleG", "Linear", "MaxR");
  Show(5, 0, 100);
  for (const Case &c : cases) {
    // Text in column 10 is what counts as a saved user scheme.
    table(5, 10) = c.savedUser ? QStringLiteral("MinB") : QString();
    state.ColorScheme = c.scheme;
    state.UnsavedUserKept = c.kept;
    engine.SetRevertButtons();
    SCOPED_TRACE(c.scheme.toStdString());
    EXPECT_EQ(state.Window.reverttoDrZarns.Visible, c.drZarns);
    EXPECT_EQ(state.Window.Reverttounsaveduser.Visible, c.unsaved);
    EXPECT_EQ(state.Window.reverttosaveduser.Visible, c.saved);
  }
  // An unknown scheme leaves the buttons as they are.
  state.ColorScheme.clear();
  state.Window.reverttoDrZarns.Visible = true;
  state.Window.reverttosaveduser.Visible = false;
  engine.SetRevertButtons();
  EXPECT_TRUE(state.Window.reverttoDrZarns.Visible);
  EXPECT_FALSE(state.Window.reverttosaveduser.Visible);
}

TEST_F(ColorScaleEngineTest, EmptyRowIsSetUpFromTheTemplateOnceAndStored) {
  SetDefault(templateTable, 3, "MinB", "CW", "MiddleG", "Linear", "MaxR");
  Show(3, 100, 500);
  engine.SetColorScheme();

  EXPECT_EQ(readDefaultCalls, 1);
  EXPECT_EQ(writeCalls, 1);
  EXPECT_EQ(table(3, 5), QStringLiteral("MinB"));
  // The template hook skips this column, so the name can only come from the write hook, which runs
  // after the scheme is set.
  EXPECT_EQ(table(3, 4), SchemeDefault);
  EXPECT_EQ(state.LoValue, 100);
  EXPECT_EQ(state.MidValue, 300);
  EXPECT_EQ(state.HiValue, 500);
  EXPECT_EQ(state.HuePathSteps[1], 510); // B clockwise to G: B, C, G
  EXPECT_EQ(state.Window.pval[2].Caption, QStringLiteral("Middle"));
  EXPECT_FALSE(state.SettingRevertButtons);
}

// The template row is empty too, so reading it leaves the row as empty as before. Set-up must be
// tried once per load, not repeated until the row has content.
TEST_F(ColorScaleEngineTest, EmptyRowWithoutTemplateStaysEmptyWithoutLooping) {
  Show(3, 100, 500);
  engine.SetColorScheme();
  EXPECT_EQ(readDefaultCalls, 1);
  EXPECT_EQ(state.HiValue, 0);
  // A later load tries again, once.
  engine.SetColorScheme();
  EXPECT_EQ(readDefaultCalls, 2);
}

TEST_F(ColorScaleEngineTest, FixedRowShownAfterACalmAutomaticRowIsLeftAsStored) {
  // Automatic pointers on data that are 0 everywhere leave three zero pointer values behind; the
  // next parameter's fixed pointers must not be taken for an empty row and overwritten.
  SetDefault(table, 5, "MinB", "Linear", "MiddleG", "Linear", "MaxR");
  SetDefault(table, 6, "2B", "Linear", "5G", "Linear", "8R");
  // Differs from the stored row, so a wrong set-up would show in column 5 as MinR instead of 2B.
  SetDefault(templateTable, 6, "MinR", "CW", "MiddleG", "Linear", "MaxB");
  Show(5, 0, 0);
  engine.SetColorScheme();
  // The three zeros from parameter 5 are still in the state when this load begins.
  Show(6, 0, 0);
  engine.SetColorScheme();

  EXPECT_EQ(readDefaultCalls, 0);
  EXPECT_EQ(writeCalls, 0);
  EXPECT_EQ(table(6, 5), QStringLiteral("2B"));
  EXPECT_EQ(state.LoValue, 2);
  EXPECT_EQ(state.MidValue, 5);
  EXPECT_EQ(state.HiValue, 8);
}

TEST_F(ColorScaleEngineTest, LayoutPlacesPointersCaptionsAndGradientLabels) {
  SetDefault(table, 5, "0B", "Linear", "MiddleG", "CW", "150R");
  Show(5, 50, 100);
  engine.SetColorScheme();
  engine.LayoutColorScale();
  const ColorScaleWindowModel &w = state.Window;

  // The bar spans both pointers and data: the pointers reach from 0 to 150, the data only from 50
  // to 100.
  EXPECT_EQ(state.BarMinValue, 0);
  EXPECT_EQ(state.BarMaxValue, 150);
  EXPECT_EQ(state.BarLeft, 216);
  EXPECT_EQ(state.BarWidth, 5052);
  // Positions count from the bar's left edge. Entry 0 is the data minimum: 50 of 150 is a third of
  // the width. Entry 2 is Middle at 75, half of it.
  EXPECT_FLOAT_EQ(state.PointerX[0], 5052.0f / 3);
  EXPECT_FLOAT_EQ(state.PointerX[2], 2526);
  EXPECT_FLOAT_EQ(state.PointerX[3], 5052);
  EXPECT_EQ(w.pval[1].Caption, QStringLiteral("0"));
  // An automatic pointer shows its word, a fixed one its number.
  EXPECT_EQ(w.pval[2].Caption, QStringLiteral("Middle"));
  EXPECT_EQ(w.pval[3].Caption, QStringLiteral("150"));
  EXPECT_EQ(w.minl.Caption, QStringLiteral("50"));
  EXPECT_EQ(w.maxl.Caption, QStringLiteral("100"));
  EXPECT_EQ(w.bog[2].Caption, QStringLiteral("OK"));

  // Pointer 2 at x = 216 + 2526: 360 twips wide, top edge drawn right to left, stem to the bar.
  const double x = 2742;
  EXPECT_DOUBLE_EQ(w.p1[2].X1, x + 180);
  EXPECT_DOUBLE_EQ(w.p1[2].X2, x - 180);
  EXPECT_DOUBLE_EQ(w.p2[2].X2, x);
  EXPECT_DOUBLE_EQ(w.p3[2].X2, x - 180);
  EXPECT_DOUBLE_EQ(w.p4[2].X1, x);
  EXPECT_DOUBLE_EQ(w.p4[2].Y2, w.sl.Top);
  EXPECT_EQ(w.p4[2].Color, QColor(0, 255, 0));
  EXPECT_DOUBLE_EQ(w.pval[2].Left, x - w.pval[2].Width / 2);
  EXPECT_DOUBLE_EQ(w.grad[1].Left, 216);
  // The gradient label fills the space between its two pointers, here from 0 to 2526.
  EXPECT_DOUBLE_EQ(w.grad[1].Width, 2526);
  EXPECT_EQ(w.grad[2].Caption, QStringLiteral("CW"));
}

TEST_F(ColorScaleEngineTest, BarShowsWhiteBetweenAFixedMinAndTheDataMinimum) {
  SetDefault(table, 5, "0B", "Linear", "MiddleG", "Linear", "MaxR");
  Show(5, 50, 100);
  engine.SetColorScheme();
  engine.LayoutColorScale();
  const QImage bar = state.Window.sl.Picture.Image();
  const int mid = bar.height() / 2;
  // Scales by width - 1, so the fraction 1.0 is the last pixel and not one past it.
  auto at = [&](double fraction) { return bar.pixelColor(int(fraction * (bar.width() - 1)), mid); };
  EXPECT_EQ(at(0.1), QColor(Qt::white));
  // The bar runs from 0 to 100, so this is the value 45, still below the data minimum of 50.
  EXPECT_EQ(at(0.45), QColor(Qt::white));
  // After the data minimum: the blend from blue at the Min pointer (0) to green at 75.
  const QColor blend = at(0.55);
  EXPECT_EQ(blend.red(), 0);
  EXPECT_EQ(blend.green() + blend.blue(), 255);
  // The value 55 is 55/75 of the way to green, which leaves 255 x 20/75 = 68 of blue. The
  // tolerance allows for the pixel not falling exactly on 55.
  EXPECT_NEAR(blend.blue(), 68, 3);
  EXPECT_EQ(at(1.0), QColor(255, 0, 0));

  // Data reaching below the fixed Min: the block left of the Min pointer takes the Min colour.
  Show(5, -100, 100);
  engine.SetColorScheme();
  engine.LayoutColorScale();
  const QImage bar2 = state.Window.sl.Picture.Image();
  // The bar now runs from -100 to 100, so a quarter of it is the value -50, left of the Min
  // pointer at 0.
  EXPECT_EQ(bar2.pixelColor(int(0.25 * bar2.width()), mid), QColor(0, 0, 255));
}

TEST_F(ColorScaleEngineTest, BarWithEqualEndsSpreadsThePointersAndPaintsOneColour) {
  SetDefault(table, 5, "MinB", "Linear", "MiddleG", "Linear", "MaxR");
  Show(5, 0, 0);
  engine.SetColorScheme();
  engine.LayoutColorScale();
  EXPECT_EQ(readDefaultCalls, 0) << "data that are 0 everywhere are no empty scale row";
  EXPECT_EQ(state.BarMinValue, state.BarMaxValue);
  EXPECT_EQ(state.PointerX[1], 0);
  // A range of zero cannot place anything in proportion, so the pointers go to the start, the
  // centre and the end of the bar.
  EXPECT_EQ(state.PointerX[2], 2526);
  EXPECT_EQ(state.PointerX[3], 5052);
  const QImage bar = state.Window.sl.Picture.Image();
  for (int x = 0; x < bar.width(); x += 7)
    ASSERT_EQ(bar.pixelColor(x, 5), QColor(0, 0, 255)) << x;
}

TEST_F(ColorScaleEngineTest, BarStaysBoundedWhenNoPointLiesInTheWindow) {
  SetDefault(table, 5, "MinB", "Linear", "MiddleG", "Linear", "MaxR");
  // The minimum is above the maximum, so a loop that runs from one to the other, or a share of the
  // range, meets a negative width.
  Show(5, 1000000, -100000);
  engine.SetColorScheme();
  engine.LayoutColorScale(); // must neither hang nor crash on the reversed range
  EXPECT_TRUE(std::isfinite(state.PointerX[0]));
}

// The set-up wired to the real colour-scale files: the shipped template fills the row and the
// map's file is written with it.
TEST(ColorScaleTemplateTest, EmptyRowIsFilledFromTheShippedTemplateAndWritten) {
  test::TempProgramDir dir;
  dir.CopyShipped(QStringLiteral("Default scales.sca"));
  ColorScaleState state;
  ScaleTable table;
  Selection sel;
  PainterState painter;
  sel.CurrentMapName = QStringLiteral("Ridge");
  sel.CurrentParameter = 2;
  painter.MinValue = 0;
  painter.MaxValue = 20000;
  // The hooks read the selection when they are called, so the map name and parameter in force at
  // the load decide which row and file are used.
  ColorScaleEngine engine(
      state, table, sel, painter,
      {[&] { ReadDefaultScale(dir.Path(), sel.CurrentParameter, table); },
       [&] { WriteMapScales(dir.Path(), sel.CurrentMapName, sel.CurrentParameter, table, state); }});
  engine.SetColorScheme();

  EXPECT_FALSE(table(2, 5).isEmpty());
  EXPECT_NE(state.HiValue, 0);
  // The folder held only the template before, so this file can only come from the write hook.
  ASSERT_TRUE(dir.Exists(QStringLiteral("Ridge.sca")));
  const QList<QByteArray> lines = dir.Read(QStringLiteral("Ridge.sca")).split('\n');
  ASSERT_GE(lines.size(), 2);
  // Rows are written in parameter order from 1, so parameter 2 is on the second line.
  EXPECT_TRUE(lines[1].contains(table(2, 5).toUtf8())) << lines[1].toStdString();
  EXPECT_TRUE(state.ScalesSaved);
  EXPECT_FALSE(state.ScalesEdited);
}

TEST(ColorLetterTest, NamesOnlyThePureColours) {
  EXPECT_EQ(ColorLetter(255, 0, 255), QStringLiteral("M"));
  EXPECT_EQ(ColorLetter(0, 0, 0), QStringLiteral("K"));
  EXPECT_EQ(ColorLetter(255, 255, 255), QStringLiteral("W"));
  EXPECT_EQ(ColorLetter(255, 128, 0), QString());
  // A channel beyond 255 is not cut down to a byte: 256 would become 0 and the colour would pass
  // for black.
  EXPECT_EQ(ColorLetter(256, 0, 0), QString());
}

} // namespace
} // namespace kelvara
