#include "datastore/Selection.h"
#include "mapview/ColorScaleEngine.h"
#include "mapview/ColorScaleWindowModel.h"
#include "mapview/PainterState.h"
#include "mapview/ScaleTable.h"
#include "mapview/ui/ColorScaleWidget.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPushButton>
#include <algorithm>

namespace kelvara {
namespace {

// Parameter 5 with the default scheme Min blue, Middle blue, Max red, laid out for a data range.
class ColorScaleWidgetTest : public ::testing::Test {
protected:
  void LayOut(double minValue, double maxValue) {
    table(5, 4) = SchemeDefault;
    table(5, 5) = "MinB", table(5, 6) = "Linear", table(5, 7) = "MiddleB";
    table(5, 8) = "Linear", table(5, 9) = "MaxR";
    sel.CurrentParameter = 5;
    painter.MinValue = minValue, painter.MaxValue = maxValue;
    engine.SetColorScheme();
    engine.LayoutColorScale();
    state.Window.Visible = true;
  }

  // A narrow data range far inside pointer values fixed wide apart: the data's extremes (748 and
  // 867) lie a few pixels apart near the bar's left end, where the Min pointer stands with its
  // long description and the Middle pointer close beside it.
  void LayOutNarrowRangeNearTheEdge() {
    table(5, 1) = "Shallow", table(5, 2) = "Usable", table(5, 3) = "Strong";
    LayOut(748, 867);
    table(5, 5) = "0B", table(5, 7) = "300B", table(5, 9) = "22000R";
    state.ColorScheme.clear();
    engine.SetColorScheme();
    engine.LayoutColorScale();
  }

  ColorScaleState state;
  ScaleTable table;
  Selection sel;
  PainterState painter;
  ColorScaleEngine engine{state, table, sel, painter};
};

TEST_F(ColorScaleWidgetTest, RendersTheLaidOutBarPointersAndButtons) {
  LayOut(0, 100);
  ColorScaleWidget widget(state.Window);
  widget.Refresh();
  const QImage shot = widget.grab().toImage();
  auto px = [](double twips) { return ColorScaleWidget::ToPixels(twips); };
  const int barY = px(1128 + 156);
  EXPECT_EQ(shot.pixelColor(px(216 + 100), barY), QColor(0, 0, 255));
  EXPECT_GT(shot.pixelColor(px(216 + 5052 - 100), barY).red(), 230);
  // The Max pointer's stem, in the Max colour, at the bar's right end.
  EXPECT_EQ(shot.pixelColor(px(216 + 5052), px(1000)), QColor(255, 0, 0));

  int shown = 0;
  for (const QPushButton *b : widget.findChildren<QPushButton *>())
    shown += b->isVisible() ? 1 : 0;
  EXPECT_EQ(shown, 2) << "CopyFrom and X; every revert button is hidden for a fresh default";
}

// The caption line touches nothing: every row of the window lies below it with a free pixel row
// between, the close box stays in it, and the lowest buttons are still inside the window.
TEST_F(ColorScaleWidgetTest, CaptionLineTouchesNothingBelowIt) {
  LayOut(0, 100);
  ColorScaleWindowModel &w = state.Window;
  w.Caption = QStringLiteral(" Unsaved User Defined Color Scheme ");
  ColorScaleWidget widget(w);
  widget.Refresh();
  auto px = [](double twips) { return ColorScaleWidget::ToPixels(twips); };

  std::vector<double> tops{w.sl.Top, w.minl.Top, w.maxl.Top};
  for (int i = 1; i <= 3; ++i)
    tops.insert(tops.end(), {w.bog[i].Top, w.pval[i].Top, w.p1[i].Y1, w.p2[i].Y1});
  for (int i = 1; i <= 2; ++i)
    tops.insert(tops.end(), {w.grad[i].Top, w.Datasc[i].Top});
  for (const double top : tops)
    EXPECT_GT(px(top), ScaleCaptionHeight) << top;
  for (const QPushButton *b : widget.findChildren<QPushButton *>()) {
    if (b->text() == QStringLiteral("X")) { // the close box
      EXPECT_LE(b->geometry().bottom(), ScaleCaptionHeight - 1);
      continue;
    }
    EXPECT_GT(b->y(), ScaleCaptionHeight) << b->text().toStdString();
    EXPECT_LT(b->geometry().bottom(), widget.height() - 1) << b->text().toStdString();
  }

  // As drawn: the row just under the caption line holds no ink but the frame's own edges.
  const QImage shot = widget.grab().toImage();
  const QColor background = shot.pixelColor(shot.width() / 2, ScaleCaptionHeight);
  for (int x = 1; x < shot.width() - 1; ++x)
    ASSERT_EQ(shot.pixelColor(x, ScaleCaptionHeight), background) << x;
}

// The commands under the bar are written in the window's own font whichever of them are shown:
// each is wide enough for its caption, and they stay apart and inside the window.
TEST_F(ColorScaleWidgetTest, CommandsKeepTheWindowsFontAndRoomForTheirCaptions) {
  LayOut(0, 100);
  ColorScaleWindowModel &w = state.Window;
  struct Case {
    bool revertDefault, revertUnsaved, revertSaved;
  } cases[] = {{true, false, false}, {true, true, false}, {false, true, true},
               {true, false, true},  {false, false, false}};
  for (const Case &c : cases) {
    w.reverttoDrZarns.Visible = c.revertDefault;
    w.Reverttounsaveduser.Visible = c.revertUnsaved;
    w.reverttosaveduser.Visible = c.revertSaved;
    ColorScaleWidget widget(w);
    widget.Refresh();
    std::vector<QRect> places;
    for (const QPushButton *b : widget.findChildren<QPushButton *>()) {
      if (!b->isVisibleTo(&widget) || b->text() == QStringLiteral("X"))
        continue;
      const std::string what = b->text().toStdString();
      EXPECT_EQ(b->font(), widget.font()) << what;
      EXPECT_GE(b->width(), QFontMetrics(widget.font()).horizontalAdvance(b->text()) + 8) << what;
      EXPECT_GE(b->x(), 0) << what;
      EXPECT_LE(b->geometry().right(), widget.width() - 1) << what;
      for (const QRect &other : places)
        EXPECT_FALSE(other.intersects(b->geometry())) << what;
      places.push_back(b->geometry());
    }
    EXPECT_EQ(places.size(), 1u + c.revertDefault + c.revertUnsaved + c.revertSaved);
  }
}

// The data's smallest and largest values stand centred under the bar's ends; a long number
// there (a negative minimum above all) must not lose its sign or digits at the window's edges.
TEST_F(ColorScaleWidgetTest, EndValuesStayWholeInsideTheWindow) {
  LayOut(-123456.5, 987654.5);

  ColorScaleWidget widget(state.Window);
  widget.Refresh();
  const QImage shot = widget.grab().toImage();
  const TwipsLabel &minl = state.Window.minl;
  const int top = ColorScaleWidget::ToPixels(minl.Top);
  const int bottom = top + ColorScaleWidget::ToPixels(minl.Height);
  const QFontMetrics metrics(widget.font());
  // Columns holding the ink of each end value (text is dark on the light window).
  auto inkExtent = [&](int from, int to) {
    int first = -1, last = -1;
    for (int x = from; x < to; ++x)
      for (int y = top; y < bottom && y < shot.height(); ++y)
        if (shot.pixelColor(x, y).lightness() < 100) {
          if (first < 0)
            first = x;
          last = x;
          break;
        }
    return first < 0 ? 0 : last - first + 1;
  };
  const int half = shot.width() / 2;
  EXPECT_GE(inkExtent(0, half), metrics.horizontalAdvance(minl.Caption) - 4) << minl.Caption.toStdString();
  EXPECT_GE(inkExtent(half, shot.width()), metrics.horizontalAdvance(state.Window.maxl.Caption) - 4);
}

// Where the ink (dark text on the light window) lies in the rows of `label`, between columns
// `from` and `to`: the first and last inked column and the widest blank run between them.
struct Ink {
  int first = -1, last = -1, widestGap = 0;
  int Extent() const { return first < 0 ? 0 : last - first + 1; }
};

Ink InkOf(const QImage &shot, const TwipsLabel &label, int from, int to) {
  const int top = ColorScaleWidget::ToPixels(label.Top);
  const int bottom = std::min(top + ColorScaleWidget::ToPixels(label.Height), shot.height());
  Ink ink;
  for (int x = from; x < to; ++x) {
    bool inked = false;
    for (int y = top; y < bottom && !inked; ++y)
      inked = shot.pixelColor(x, y).lightness() < 100;
    if (!inked)
      continue;
    if (ink.first < 0)
      ink.first = x;
    else
      ink.widestGap = std::max(ink.widestGap, x - ink.last - 1);
    ink.last = x;
  }
  return ink;
}

TEST_F(ColorScaleWidgetTest, LabelsStayWholeAndApartAtANarrowRangeNearTheEdge) {
  LayOutNarrowRangeNearTheEdge();
  const ColorScaleWindowModel &w = state.Window;
  ASSERT_EQ(w.minl.Caption, "748");
  ASSERT_EQ(w.maxl.Caption, "867");
  ASSERT_EQ(w.pval[2].Caption, "300");
  ASSERT_LT(std::abs(w.maxl.Left - w.minl.Left), 60) << "the two places lie within 4 pixels";
  ASSERT_LT(std::abs(w.bog[2].Left - w.bog[1].Left), 90) << "the pointers lie within 6 pixels";
  ASSERT_LT(w.bog[1].Left, 0) << "the description's box starts left of the window";

  ColorScaleWidget widget(state.Window);
  widget.Refresh();
  const QImage shot = widget.grab().toImage();
  const QFontMetrics metrics(widget.font());
  // Left of the Max pointer's labels, which stand apart at the bar's right end.
  const int leftPart = ColorScaleWidget::ToPixels(w.bog[3].Left);
  const struct {
    const TwipsLabel &row;
    const char *texts; // as they should read, two blanks apart
  } rows[] = {{w.bog[1], "Shallow  Usable"}, {w.pval[1], "0  300"}, {w.minl, "748  867"}};
  for (const auto &r : rows) {
    SCOPED_TRACE(r.texts);
    const Ink ink = InkOf(shot, r.row, 0, leftPart);
    EXPECT_GE(ink.first, 1) << "the first letter touches the window's edge";
    EXPECT_GE(ink.Extent(), metrics.horizontalAdvance(QString::fromLatin1(r.texts)) - 4)
        << "drawn " << ink.Extent() << " pixels wide: cut, or run into each other";
    EXPECT_GE(ink.widestGap, metrics.horizontalAdvance(QStringLiteral("  ")) - 2)
        << "the texts run into each other";
  }
}

// The name of a segment's gradient stands between its two pointers. With the Min and Middle
// pointers a few pixels apart there is no room for "Linear" between them: it must not be printed
// across their stems; between the Middle and Max pointers, far apart, it stands whole.
TEST_F(ColorScaleWidgetTest, GradientNamesStayClearOfThePointerStems) {
  LayOutNarrowRangeNearTheEdge();
  const ColorScaleWindowModel &w = state.Window;
  ASSERT_EQ(w.grad[1].Caption, "Linear");
  ASSERT_EQ(w.grad[2].Caption, "Linear");

  ColorScaleWidget widget(state.Window);
  widget.Refresh();
  const QImage shot = widget.grab().toImage();
  const Ink ink = InkOf(shot, w.grad[1], 0, shot.width());
  ASSERT_GT(ink.Extent(), 0) << "the second gradient's name is drawn";
  for (int i = 1; i <= 3; ++i) {
    const int stem = ColorScaleWidget::ToPixels(w.p4[i].X1);
    const Ink nearStem = InkOf(shot, w.grad[1], std::max(0, stem - 1), stem + 2);
    EXPECT_EQ(nearStem.Extent(), 0) << "the name touches the stem of pointer " << i << " at "
                                    << stem;
  }
  const int middle = ColorScaleWidget::ToPixels(w.p4[2].X1);
  const int max = ColorScaleWidget::ToPixels(w.p4[3].X1);
  const Ink between = InkOf(shot, w.grad[2], middle + 2, max - 1);
  EXPECT_GE(between.Extent(), QFontMetrics(widget.font()).horizontalAdvance("Linear") - 4)
      << "drawn whole between the Middle and Max pointers";
}

} // namespace
} // namespace kelvara
