#include "MapFixture.h"

#include "mapview/ColorScaleEngine.h"
#include "mapview/ColorScaleWindow.h"
#include "mapview/MapSettings.h"
#include "mapview/PainterState.h"
#include "mapview/ScaleFiles.h"
#include "mapview/ui/ColorScaleWidget.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QTimer>
#include <cmath>

namespace kelvara::test {
namespace {

// The colour-scale window of map "Ridge" showing parameter 5 over data from 0 to 100, its bar
// 5000 twips wide so that twips read as values easily.
class ColorScaleWindowTest : public MapFixture {
protected:
  ColorScaleWindowTest() {
    sel.CurrentMapName = QStringLiteral("Ridge");
    sel.SeeParameter = QStringLiteral("B/S Ratio");
    WriteLines("Default scales.sca", TemplateLines());
    ReadScaleFile(dir.File("Default scales.sca"), scales);
    WriteScaleFile(dir.File("Ridge.sca"), scales);
    window.Hooks() = {[this] { calls << "DrawCircles"; }, [this] { calls << "RedrawZizadez"; },
                      {}};
    colors.Window.sl.Width = 5000;
    colors.Window.Visible = true;
    Show(5, 0, 100);
  }

  // 15 template lines: name, descriptions, scheme in use, the default and the user scheme.
  static QStringList TemplateLines() {
    QStringList lines;
    for (int p = 1; p <= 15; ++p)
      lines << QStringLiteral("P%1\tBad\tOK\tGood\tDu Zorad Default\tMinB\tLinear\tMiddleG\t"
                              "Linear\tMaxR\t\t\t\t\t\t\t\t").arg(p);
    return lines;
  }

  void Show(int parameter, int minValue, int maxValue) {
    sel.CurrentParameter = parameter;
    painter.MinValue = minValue;
    painter.MaxValue = maxValue;
    painter.ValueRange = maxValue - minValue;
    colors.ColorScheme.clear();
    engine.SetColorScheme();
    engine.LayoutColorScale();
  }

  double Stem(int i) const { return colors.Window.p4[i].X1; }
  void Drag(int i, std::initializer_list<double> stems) {
    const double start = Stem(i);
    window.MousePress(Qt::LeftButton, start, 700);
    for (double stem : stems)
      window.MouseMove(Qt::LeftButton, stem, 700);
  }
  void Release() { window.MouseRelease(Qt::LeftButton, 0, 0); }
  double Bar(double twips) const { return colors.Window.sl.Left + twips; }

  // Picks colour box `box` for pointer i once the picker waits; `meanwhile` runs first.
  void Pick(int i, int box, const std::function<void()> &meanwhile = {}) {
    QTimer::singleShot(0, [&, box, meanwhile] {
      EXPECT_TRUE(window.PickWaiting());
      EXPECT_TRUE(colors.Colors.Visible);
      if (meanwhile)
        meanwhile();
      window.ColorBoxClick(box);
    });
    window.PickPointerColor(i);
  }

  ColorScaleState colors;
  PainterState painter;
  float formScale = 15;
  ColorScaleEngine engine{colors, scales, sel, painter};
  ColorScaleWindow window{engine, ctx, painter, formScale};
};

TEST_F(ColorScaleWindowTest, DraggingAPointerShowsWholeValuesAndStaysOnTheBarAndApart) {
  Drag(2, {Bar(1000)});
  EXPECT_EQ(colors.Window.pval[2].Caption, "20");
  EXPECT_EQ(colors.MidValue, 20);
  window.MouseMove(Qt::LeftButton, Bar(1010) + 0, 700);
  EXPECT_EQ(colors.Window.pval[2].Caption, "20") << "20.2 is cut down";
  EXPECT_DOUBLE_EQ(Stem(2), Bar(1010));
  EXPECT_NEAR(colors.Window.pval[2].Left + colors.Window.pval[2].Width / 2, Bar(1010), 1e-9);
  EXPECT_TRUE(calls.isEmpty()) << "nothing is repainted during the drag";

  // Pointer 1's stem is at the bar's left end: 360 twips is as close as the Middle may come.
  window.MouseMove(Qt::LeftButton, Bar(359), 700);
  EXPECT_DOUBLE_EQ(Stem(2), Bar(1010));
  window.MouseMove(Qt::LeftButton, Bar(360), 700);
  EXPECT_DOUBLE_EQ(Stem(2), Bar(360));
  EXPECT_EQ(colors.MidValue, 7);
  Release();
  EXPECT_EQ(calls, QStringList{"DrawCircles"});
  EXPECT_EQ(colors.UnsavedMidSpec, "7G");
  EXPECT_EQ(colors.UnsavedMinSpec, "MinB");

  // Off either end of the bar.
  Drag(3, {Bar(5001)});
  EXPECT_DOUBLE_EQ(Stem(3), Bar(5000));
  Release();
  Drag(1, {Bar(-1)});
  EXPECT_DOUBLE_EQ(Stem(1), Bar(0));
  Release();
}

TEST_F(ColorScaleWindowTest, APressWithoutMoveShowsTheUnsavedSchemeButAsksNothing) {
  Drag(1, {});
  Release();
  EXPECT_EQ(colors.Window.Caption, " Unsaved User Defined Color Scheme ");
  EXPECT_EQ(colors.ColorScheme, SchemeUnsavedUser);
  EXPECT_EQ(colors.UnsavedMaxSpec, "MaxR");
  EXPECT_FALSE(colors.ScalesEdited);
  EXPECT_TRUE(colors.ScalesSaved);
  EXPECT_TRUE(window.oktoclear());
  EXPECT_TRUE(dialogs.History().empty());

  // A move that is refused still counts as an edit.
  Drag(1, {Bar(-50)});
  EXPECT_TRUE(colors.ScalesEdited);
  EXPECT_FALSE(colors.ScalesSaved);
}

TEST_F(ColorScaleWindowTest, DragOverABarWithEqualEndsStaysFinite) {
  Show(5, 0, 0);
  Drag(2, {Bar(3000)});
  Release();
  EXPECT_EQ(colors.MidValue, 0);
  EXPECT_EQ(colors.Window.pval[2].Caption, "0");
  for (float x : colors.PointerX)
    EXPECT_TRUE(std::isfinite(x));
  EXPECT_FLOAT_EQ(colors.PointerX[2], 3000);
  EXPECT_TRUE(std::isfinite(colors.Window.grad[1].Width) && std::isfinite(colors.Window.grad[2].Left));
}

TEST_F(ColorScaleWindowTest, TypedValues) {
  struct Case {
    int pointer;
    const char *typed;
    const char *shown;
    double value;
    const char *spec;
  };
  const Case cases[] = {
      {1, "  mIn ", "Min", 0, "MinB"},   {1, "12abc", "12", 12, "12B"},
      {1, "abc", "0", 0, "0B"},          {3, "1e400", "0", 0, "0R"},
      {3, "nan", "0", 0, "0R"},          {3, "MAX", "Max", 100, "MaxR"},
      {2, "middle ", "Middle", 50, "MiddleG"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typed);
    Show(5, 0, 100);
    colors.Window.pval[c.pointer].Caption = "33"; // so that every answer changes the caption
    dialogs.AnswerInput(c.typed);
    window.pvalClick(c.pointer);
    EXPECT_EQ(colors.Window.pval[c.pointer].Caption, c.shown);
    EXPECT_EQ(c.pointer == 1 ? colors.LoValue : c.pointer == 2 ? colors.MidValue : colors.HiValue,
              c.value);
    EXPECT_EQ(c.pointer == 1 ? colors.MinSpec : c.pointer == 2 ? colors.MidSpec : colors.MaxSpec,
              c.spec);
    EXPECT_TRUE(colors.ScalesEdited);
  }
  const ScriptedDialogs::Shown &box = dialogs.History().front();
  EXPECT_EQ(box.text, "New value for Bad (use Min to force this to the minimum value always)");
  EXPECT_EQ(box.title, "Bad");
}

TEST_F(ColorScaleWindowTest, TypedMiddleKeepsItsMarginAndAnUnchangedValueSetsNothing) {
  scales(5, 5) = "20B", scales(5, 7) = "50G", scales(5, 9) = "80R";
  Show(5, 0, 100);
  calls.clear();
  dialogs.AnswerInput("10");
  window.pvalClick(2);
  EXPECT_EQ(colors.MidValue, 25);
  EXPECT_EQ(colors.Window.pval[2].Caption, "25");
  EXPECT_EQ(colors.MidSpec, "10G");
  EXPECT_EQ(calls, QStringList{"DrawCircles"});

  Show(5, 0, 100);
  calls.clear();
  dialogs.AnswerInput("80");
  window.pvalClick(3);
  dialogs.CancelInput();
  window.pvalClick(3);
  EXPECT_FALSE(colors.ScalesEdited);
  EXPECT_TRUE(colors.ScalesSaved);
  EXPECT_EQ(colors.ColorScheme, SchemeDefault);
  EXPECT_TRUE(calls.isEmpty());
}

TEST_F(ColorScaleWindowTest, GradientAnswers) {
  dialogs.AnswerInput(" cw");  // not one of the names: asked again
  dialogs.AnswerInput("cw");
  window.gradClick(1);
  EXPECT_EQ(dialogs.History().size(), 2u);
  EXPECT_EQ(dialogs.History()[1].text, "New gradient type? (Linear,CW,CCW)");
  EXPECT_EQ(colors.LowGradient, "CW");
  EXPECT_EQ(colors.Window.grad[1].Caption, "CW");
  EXPECT_EQ(colors.Segment[1], SegmentMode::HueWalk);
  EXPECT_EQ(colors.UnsavedLowGradient, "CW");
  EXPECT_TRUE(colors.ScalesEdited);
  EXPECT_EQ(calls, QStringList{"RedrawZizadez"});

  Show(5, 0, 100);
  calls.clear();
  dialogs.AnswerInput("LINEAR");
  window.gradClick(2);
  dialogs.CancelInput();
  window.gradClick(2);
  EXPECT_FALSE(colors.ScalesEdited);
  EXPECT_TRUE(calls.isEmpty());
}

TEST_F(ColorScaleWindowTest, PickedColours) {
  // A right press on pointer 3 opens the picker beside it instead of dragging.
  QTimer::singleShot(0, [this] {
    EXPECT_FALSE(colors.PointerDragging);
    EXPECT_NEAR(colors.Colors.Left, colors.Window.Left + Stem(3) / 15 - colors.Colors.Width / 2,
                1e-9);
    window.ColorBoxClick(1); // yellow
  });
  window.MousePress(Qt::RightButton, Stem(3), 700);
  EXPECT_EQ((std::array{colors.MaxR, colors.MaxG, colors.MaxB}), (std::array{255, 255, 0}));
  EXPECT_EQ(colors.Window.p1[3].Color, QColor(255, 255, 0));
  EXPECT_FALSE(colors.Colors.Visible);
  EXPECT_EQ(colors.UnsavedMaxSpec, "MaxY");
  EXPECT_TRUE(colors.ScalesEdited);
  EXPECT_EQ(calls, QStringList{"RedrawZizadez"});

  // The colour the pointer has already: no flag, no repaint.
  Show(5, 0, 100);
  calls.clear();
  Pick(1, 4); // blue
  EXPECT_FALSE(colors.ScalesEdited);
  EXPECT_TRUE(calls.isEmpty());

  // A press on the bar picks for the nearest stem.
  QTimer::singleShot(0, [this] { window.ColorBoxClick(3); }); // cyan
  window.MousePress(Qt::LeftButton, Bar(2000), 1200);
  EXPECT_EQ((std::array{colors.MidR, colors.MidG, colors.MidB}), (std::array{0, 255, 255}))
      << "the Middle stem at 2500 is the nearest";
  EXPECT_EQ((std::array{colors.MinR, colors.MinG, colors.MinB}), (std::array{0, 0, 255}));
  EXPECT_EQ(colors.Window.p4[2].Color, QColor(0, 255, 255));

  // A second pick started while the first waits: one click ends both, and both take the colour.
  QTimer::singleShot(0, [this] {
    QTimer::singleShot(0, [this] { window.ColorBoxClick(5); }); // magenta
    window.PickPointerColor(3);
  });
  window.PickPointerColor(1);
  EXPECT_EQ((std::array{colors.MinR, colors.MinG, colors.MinB}), (std::array{255, 0, 255}));
  EXPECT_EQ((std::array{colors.MaxR, colors.MaxG, colors.MaxB}), (std::array{255, 0, 255}));
  EXPECT_FALSE(window.PickWaiting());
}

TEST_F(ColorScaleWindowTest, AColourPickThatEndsOtherwiseChangesNothing) {
  const std::vector<std::pair<const char *, std::function<void()>>> endings = {
      {"parameter change", [this] { window.oktoclear(); sel.CurrentParameter = 6; }},
      {"parameter changed by a date change", [this] { sel.CurrentParameter = 6; }},
      {"map change", [this] { window.oktoclear(); sel.CurrentMapName = "Other"; }},
      {"picker closed", [this] { window.CancelColorPick(); }},
      {"window closed", [this] { window.hidesliderClick(); }},
  };
  for (const auto &[name, ending] : endings) {
    SCOPED_TRACE(name);
    sel.CurrentMapName = "Ridge";
    colors.Window.Visible = true;
    Show(5, 0, 100);
    calls.clear();
    Pick(1, 0, ending);
    EXPECT_EQ((std::array{colors.MinR, colors.MinG, colors.MinB}), (std::array{0, 0, 255}));
    EXPECT_EQ(colors.Window.p1[1].Color, QColor(0, 0, 255));
    EXPECT_FALSE(colors.ScalesEdited);
    EXPECT_FALSE(colors.Colors.Visible);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_FALSE(window.PickWaiting());
  }
}

TEST_F(ColorScaleWindowTest, DescriptionWithAPastedTabKeepsTheScaleFileIntact) {
  dialogs.AnswerInput("Weak\tlift\r\n");
  window.bogClick(1);
  EXPECT_EQ(colors.Window.bog[1].Caption, "Weaklift");
  EXPECT_EQ(colors.UnsavedBogTexts[1], "Weaklift");
  EXPECT_TRUE(calls.isEmpty()) << "a description repaints nothing";
  dialogs.AnswerMessage(MsgResult::Yes);
  window.oktoclear();

  const QStringList lines = ReadLines("Ridge.sca");
  ASSERT_EQ(lines.size(), 15);
  for (const QString &line : lines)
    EXPECT_EQ(line.split('\t').size(), 18) << line.toStdString();
  EXPECT_EQ(lines[4].split('\t')[4], "User Defined");
  EXPECT_EQ(lines[4].split('\t')[15], "Weaklift");

  // The same description again changes nothing.
  dialogs.AnswerInput("Weaklift");
  window.bogClick(1);
  EXPECT_FALSE(colors.ScalesEdited);
}

TEST_F(ColorScaleWindowTest, SchemeQuestions) {
  const QString question =
      "The Color Scheme on the map used for B/S Ratio ( Unsaved User Defined ) is now different "
      "from the Du Zorad Default Color Scheme that was being used for this Zizadez parameter "
      "when the current data was originally depicted on this map.\r\rWould you like to save this "
      "Unsaved User Defined Color Scheme as the Color Scheme to use in representing this "
      "parameter at this location?\rDu Zorad Default Color Scheme will still be available.";
  dialogs.AnswerInput("Poor");
  window.bogClick(1);
  EXPECT_EQ(window.ColorMsg(), question);

  // Closing the window asks; a No keeps the question for the next change.
  dialogs.AnswerMessage(MsgResult::No);
  window.slideronClick();
  EXPECT_FALSE(colors.Window.Visible);
  EXPECT_EQ(colors.Window.slideronCaption, "Show Colors");
  EXPECT_EQ(dialogs.History().back().defaultButton, MsgDefault::Second);
  EXPECT_TRUE(colors.ScalesEdited);
  dialogs.AnswerMessage(MsgResult::No);
  window.oktoclear();
  EXPECT_FALSE(colors.ScalesEdited);
  EXPECT_EQ(dialogs.History().size(), 3u);
  window.oktoclear();
  EXPECT_EQ(dialogs.History().size(), 3u) << "asked once";
  EXPECT_EQ(ReadLines("Ridge.sca")[4].split('\t')[4], "Du Zorad Default") << "nothing saved";

  // Opening needs a parameter on the map.
  window.slideronClick();
  EXPECT_TRUE(colors.Window.Visible);
  EXPECT_EQ(colors.Window.slideronCaption, "Hide Colors");
  colors.Window.Visible = false;
  sel.SeeParameter.clear();
  window.slideronClick();
  EXPECT_FALSE(colors.Window.Visible);
  EXPECT_EQ(dialogs.Texts().back(),
            "This feature is parameter related and you must have ZizaDez data showing on the "
            "screen before you can see the color scale");
}

TEST_F(ColorScaleWindowTest, Reverts) {
  // Stored: the default. Reverting to it after an edit leaves no question.
  dialogs.AnswerInput("Poor");
  window.bogClick(1);
  window.reverttoDrZarnsClick();
  EXPECT_EQ(colors.Window.Caption, " Dr. Zarns Default Color Scheme ") << "no suffix for 5";
  EXPECT_EQ(colors.Window.bog[1].Caption, "Bad");
  EXPECT_FALSE(colors.ScalesEdited);
  EXPECT_EQ(calls, QStringList{"DrawCircles"});
  window.oktoclear();
  EXPECT_EQ(dialogs.History().size(), 1u);

  // The unsaved scheme comes back as it was left.
  window.ReverttounsaveduserClick();
  EXPECT_EQ(colors.Window.bog[1].Caption, "Poor");
  EXPECT_EQ(colors.ColorScheme, SchemeUnsavedUser);

  // Saved as the user scheme; then the default is a change that asks, with the site message
  // for parameter 1.
  dialogs.AnswerMessage(MsgResult::Yes);
  colors.ScalesEdited = true, colors.ScalesSaved = false;
  window.oktoclear();
  ASSERT_EQ(colors.SavedSchemeName, SchemeUser);
  sel.CurrentParameter = 1;
  scales(1, 10) = "MinB", scales(1, 4) = SchemeUser;
  colors.SavedSchemeName = SchemeUser;
  window.reverttoDrZarnsClick();
  EXPECT_EQ(colors.Window.Caption,
            " Dr. Zarns Default Color Scheme (Please adjust pointer to suit)");
  EXPECT_TRUE(dialogs.Texts().back().startsWith("Dr Zarn recommends that you, the user, modify"));
  EXPECT_TRUE(colors.ScalesEdited);
  EXPECT_FALSE(colors.ScalesSaved);

  // "Revert > Unsaved User" right after "Revert > Saved User" asks nothing later.
  window.reverttosaveduserClick();
  EXPECT_EQ(colors.Window.Caption, " User Defined Color Scheme ");
  EXPECT_FALSE(colors.ScalesEdited);
  window.ReverttounsaveduserClick();
  EXPECT_EQ(colors.ColorScheme, SchemeUnsavedUser);
  const auto asked = dialogs.History().size();
  window.oktoclear();
  EXPECT_EQ(dialogs.History().size(), asked);
}

TEST_F(ColorScaleWindowTest, MovingTheWindowKeepsAStripInsideAndSavesItsPlace) {
  colors.Window.Left = 100, colors.Window.Top = 100;
  window.MousePress(Qt::LeftButton, 3000, 100); // on the frame, no pointer
  window.MouseMove(Qt::LeftButton, 3000 + 15 * 40, 100 + 15 * 10);
  EXPECT_DOUBLE_EQ(colors.Window.Left, 140);
  EXPECT_DOUBLE_EQ(colors.Window.Top, 110);
  window.MouseMove(Qt::LeftButton, 3000 + 15 * 5000, 100 - 15 * 5000);
  EXPECT_DOUBLE_EQ(colors.Window.Left, ctx.window.ScaleWidth - 20);
  EXPECT_DOUBLE_EQ(colors.Window.Top, 0);
  window.MouseRelease(Qt::LeftButton, 0, 0);
  EXPECT_EQ(state.SliderLeft, 980);
  EXPECT_TRUE(Keys("Ridge.ini").contains("SliderLeft"));
  EXPECT_TRUE(ReadLines("Ridge.ini").contains("SliderLeft = 980"));

  double left = -5000, top = 5000;
  window.KeepInside(left, top);
  EXPECT_DOUBLE_EQ(left, 20 - ctx.window.SliderWidth);
  EXPECT_DOUBLE_EQ(top, ctx.window.ScaleHeight - 20);
}

// The selector bar lies over the top of the main window, one row of controls or two: the
// window's caption is kept below it, by a drag or by a place read from the map's settings, and
// the place the map stores stays the pilot's.
TEST_F(ColorScaleWindowTest, TheCaptionIsKeptBelowTheSelectorBar) {
  struct Case {
    const char *what;
    double barBottom, scaleHeight, top, keptTop;
  };
  const Case cases[] = {
      {"no bar", 0, 700, -50, 0},
      {"one row, the stored place clear of it", 23, 700, 30, 30},
      {"two rows over the stored place", 45, 700, 30, 45},
      {"two rows, the place below them", 45, 700, 60, 60},
      {"a place that is no number", 45, 700, std::nan(""), 45},
      {"a window too low for the bottom strip and the caption", 45, 50, 40, 45},
      {"far below", 45, 700, 5000, 680},
  };
  for (const Case &c : cases) {
    ctx.window.BarBottom = c.barBottom;
    ctx.window.ScaleHeight = c.scaleHeight;
    state.SliderLeft = 1;
    state.SliderTop = static_cast<float>(c.top);
    window.Place(state.SliderLeft, state.SliderTop);
    EXPECT_DOUBLE_EQ(colors.Window.Top, c.keptTop) << c.what;
    EXPECT_DOUBLE_EQ(colors.Window.Left, 1) << c.what;
    if (!std::isnan(c.top)) {
      EXPECT_EQ(state.SliderTop, static_cast<float>(c.top)) << c.what << ": the stored place";
    }
  }

  // Dragged up against the bar, the window stops below it, and that place is stored.
  ctx.window.BarBottom = 45;
  ctx.window.ScaleHeight = 700;
  colors.Window.Left = 100, colors.Window.Top = 100;
  window.MousePress(Qt::LeftButton, 3000, 100);
  window.MouseMove(Qt::LeftButton, 3000, 100 - 15 * 80);
  EXPECT_DOUBLE_EQ(colors.Window.Top, 45);
  window.MouseRelease(Qt::LeftButton, 3000, 100 - 15 * 80);
  EXPECT_TRUE(ReadLines("Ridge.ini").contains("SliderTop = 45"));
}

// The texts drawn along the rows of `label` (dark ink on the light window), as their first and
// last columns: ink closer than `blank` pixels to the previous belongs to the same text.
std::vector<std::pair<int, int>> TextsInRow(const QImage &shot, const TwipsLabel &label,
                                            int blank) {
  const int top = ColorScaleWidget::ToPixels(label.Top);
  const int bottom = std::min(top + ColorScaleWidget::ToPixels(label.Height), shot.height());
  std::vector<std::pair<int, int>> texts;
  for (int x = 1; x < shot.width() - 1; ++x) {
    bool inked = false;
    for (int y = top; y < bottom && !inked; ++y)
      inked = shot.pixelColor(x, y).lightness() < 100;
    if (!inked)
      continue;
    if (texts.empty() || x - texts.back().second > blank)
      texts.push_back({x, x});
    else
      texts.back().second = x;
  }
  return texts;
}

// The Min and Middle pointers a few pixels apart at the bar's left end (a narrow data range far
// inside pointer values fixed wide apart): their descriptions and values stand side by side,
// moved in from the window's edge, over each other's places. A click on a text the pilot sees
// asks about the pointer whose text it is; where a text stands on its own place, the whole place
// still takes the click.
TEST_F(ColorScaleWindowTest, AClickOnADrawnLabelAsksAboutItsOwnPointer) {
  scales(5, 1) = "Shallow", scales(5, 2) = "Usable", scales(5, 3) = "Strong";
  scales(5, 5) = "0B", scales(5, 7) = "300B", scales(5, 9) = "22000R";
  colors.Window.sl.Width = 5052;
  Show(5, 748, 867);
  const ColorScaleWindowModel &w = colors.Window;
  ASSERT_LT(std::abs(Stem(2) - Stem(1)), 90) << "the pointers lie within 6 pixels";

  ColorScaleWidget widget(colors.Window);
  QObject::connect(&widget, &ColorScaleWidget::MousePressed,
                   [this](Qt::MouseButton b, double x, double y) { window.MousePress(b, x, y); });
  QObject::connect(&widget, &ColorScaleWidget::MouseReleased,
                   [this](Qt::MouseButton b, double x, double y) { window.MouseRelease(b, x, y); });
  widget.Refresh();
  const QImage shot = widget.grab().toImage();
  const int blank = QFontMetrics(widget.font()).horizontalAdvance(QStringLiteral("  ")) - 2;

  // Clicks at `x` on the row of `label`; returns the question asked (cancelled).
  auto clickAt = [&](const TwipsLabel &label, int x) {
    const QPointF at(x, ColorScaleWidget::ToPixels(label.Top) +
                            ColorScaleWidget::ToPixels(label.Height) / 2);
    dialogs.CancelInput();
    const size_t before = dialogs.History().size();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                        Qt::NoModifier);
      QApplication::sendEvent(&widget, &event);
    }
    EXPECT_EQ(dialogs.History().size(), before + 1) << "one question for one click";
    return dialogs.History().empty() ? ScriptedDialogs::Shown{} : dialogs.History().back();
  };

  const struct {
    const TwipsLabel &row;
    const char *question;
  } rows[] = {{w.bog[1], "New description for this transition color value."},
              {w.pval[1], "New value for "}};
  for (const auto &r : rows) {
    SCOPED_TRACE(r.question);
    const auto texts = TextsInRow(shot, r.row, blank);
    ASSERT_EQ(texts.size(), 3u) << "the three pointers' texts, apart";
    for (int i = 1; i <= 3; ++i) {
      const auto [first, last] = texts[static_cast<size_t>(i - 1)];
      const ScriptedDialogs::Shown asked = clickAt(r.row, (first + last) / 2);
      EXPECT_TRUE(asked.text.startsWith(QLatin1String(r.question))) << asked.text.toStdString();
      EXPECT_EQ(asked.title, w.bog[i].Caption) << "clicked the text of pointer " << i;
    }
  }
  // Beside the Max pointer's value, on its place where no text is drawn.
  const auto maxValue = TextsInRow(shot, w.pval[3], blank).back();
  const int besideIt = ColorScaleWidget::ToPixels(w.pval[3].Left) + 2;
  ASSERT_LT(besideIt, maxValue.first - 2);
  const ScriptedDialogs::Shown asked = clickAt(w.pval[3], besideIt);
  EXPECT_TRUE(asked.text.startsWith(QLatin1String("New value for Strong")))
      << asked.text.toStdString();
  // Between the two close pointers, where the gradient's name has no room, its place still
  // changes it.
  const int between = ColorScaleWidget::ToPixels((Stem(1) + Stem(2)) / 2);
  EXPECT_EQ(clickAt(w.grad[1], between).text, "New gradient type? (Linear,CW,CCW)");
}

} // namespace
} // namespace kelvara::test
