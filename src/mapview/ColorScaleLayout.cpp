#include "mapview/ColorScaleColors.h"
#include "mapview/ColorScaleEngine.h"
#include "mapview/ColorScaleLetters.h"
#include "mapview/PainterState.h"
#include "mapview/ScaleTable.h"

#include "datastore/TextHelpers.h"

#include <algorithm>
#include <cmath>

namespace kelvara {

namespace {

void CentreOn(TwipsLabel &label, double x) {
  label.Left = x - label.Width * 0.5;
  label.Visible = true;
}

void Span(TwipsLabel &label, double barLeft, float a, float b) {
  label.Left = barLeft + std::min(a, b);
  label.Width = std::abs(b - a);
}

} // namespace

void ColorScaleEngine::LayoutColorScale() {
  ColorScaleState &s = state_;
  ColorScaleWindowModel &w = s.Window;
  const double minValue = painter_.MinValue;
  const double maxValue = painter_.MaxValue;

  s.BarMaxValue = s.HiValue > maxValue ? s.HiValue : maxValue;
  s.BarMinValue = s.LoValue < minValue ? s.LoValue : minValue;

  w.pval[1].Caption = s.MinSpec.startsWith(QLatin1String("Min")) ? QStringLiteral("Min")
                                                                   : NumberText(s.LoValue);
  w.pval[2].Caption = s.MidSpec.startsWith(QLatin1String("Mid")) ? QStringLiteral("Middle")
                                                                   : NumberText(s.MidValue);
  w.pval[3].Caption = s.MaxSpec.startsWith(QLatin1String("Max")) ? QStringLiteral("Max")
                                                                   : NumberText(s.HiValue);

  if (s.ColorScheme == SchemeDefault) {
    for (int i = 1; i <= 3; ++i)
      w.bog[i].Caption = Column(i);
  } else if (s.ColorScheme == SchemeUser) {
    for (int i = 1; i <= 3; ++i)
      w.bog[i].Caption = Column(14 + i);
  } else if (s.ColorScheme == SchemeUnsavedUser) {
    for (int i = 1; i <= 3; ++i)
      w.bog[i].Caption = s.UnsavedBogTexts[i];
  }

  s.BarLeft = static_cast<float>(w.sl.Left);
  s.BarRight = static_cast<float>(w.sl.Left + w.sl.Width);
  s.BarWidth = s.BarRight - s.BarLeft;

  PositionPointers();

  w.minl.Caption = NumberText(minValue);
  w.minl.Left = s.BarLeft + s.PointerX[0] - w.minl.Width / 2;
  w.maxl.Caption = NumberText(maxValue);
  w.maxl.Left = s.BarLeft + s.PointerX[4] - w.maxl.Width / 2;

  SpanGradientLabels();

  const std::array<QColor, 4> pointerColor{
      QColor(), QColor(s.MinR, s.MinG, s.MinB), QColor(s.MidR, s.MidG, s.MidB),
      QColor(s.MaxR, s.MaxG, s.MaxB)};
  const double offset = s.PointerOffset;
  for (int i = 1; i <= 3; ++i) {
    const double x = s.BarLeft + s.PointerX[i];
    w.p1[i].X1 = x - offset, w.p1[i].X2 = x + offset;
    w.p2[i].X1 = x - offset, w.p2[i].X2 = x;
    w.p3[i].X1 = x, w.p3[i].X2 = x + offset;
    w.p4[i].X1 = x, w.p4[i].X2 = x;
    for (TwipsLine *line : {&w.p1[i], &w.p2[i], &w.p3[i], &w.p4[i]}) {
      line->Color = pointerColor[i];
      line->Visible = true;
    }
    CentreOn(w.bog[i], x);
    CentreOn(w.pval[i], x);
  }

  if (s.LowGradient != w.grad[1].Caption || s.HighGradient != w.grad[2].Caption)
    MakeHuePaths();
  w.grad[1].Caption = s.LowGradient;
  w.grad[2].Caption = s.HighGradient;
  w.grad[1].Visible = w.grad[2].Visible = true;
  w.sl.Visible = w.minl.Visible = w.maxl.Visible = true;

  DrawColorBar();
}

void ColorScaleEngine::PositionPointers() {
  ColorScaleState &s = state_;
  const double minValue = painter_.MinValue;
  const double maxValue = painter_.MaxValue;
  if (s.BarMaxValue != s.BarMinValue) {
    const double span = s.BarMaxValue - s.BarMinValue;
    auto position = [&](double value) {
      return static_cast<float>(s.BarWidth * (value - s.BarMinValue) / span);
    };
    s.PointerX = {position(minValue), position(s.LoValue), position(s.MidValue),
                  position(s.HiValue), position(maxValue)};
  } else {
    // Every shown value and pointer is the same: no position can be computed from values.
    // The Min pointer and the data minimum sit at the left end, the Max pointer and the data
    // maximum at the right end and the Middle pointer in between, so the pointers stay apart
    // and the whole bar takes the one colour every circle has.
    s.PointerX = {0, 0, s.BarWidth / 2, s.BarWidth, s.BarWidth};
  }

}

void ColorScaleEngine::SpanGradientLabels() {
  ColorScaleState &s = state_;
  Span(s.Window.grad[1], s.BarLeft, s.PointerX[1], s.PointerX[2]);
  Span(s.Window.grad[2], s.BarLeft, s.PointerX[2], s.PointerX[3]);
}

void ColorScaleEngine::DrawColorBar() {
  const ColorScaleState &s = state_;
  Canvas &bar = state_.Window.sl.Picture;
  const double height = state_.Window.sl.Height;
  bar.Clear(Qt::white);
  const std::array<float, 5> &px = s.PointerX;

  const bool whiteLeft = px[0] > px[1]; // no data lies left of the data minimum
  bar.Box(px[0], 0, px[1], height,
          whiteLeft ? QColor(Qt::white) : QColor(s.MinR, s.MinG, s.MinB), true);
  double first = RoundHalfEven(whiteLeft ? px[0] : px[1]);

  const bool whiteRight = px[3] > px[4];
  bar.Box(px[3], 0, px[4], height,
          whiteRight ? QColor(Qt::white) : QColor(s.MaxR, s.MaxG, s.MaxB), true);
  double last = RoundHalfEven(whiteRight ? px[4] : px[3]);

  if (!(s.BarWidth > 0))
    return;
  // Columns beyond the bar are never seen; keeping to it also bounds the loop when the data
  // range is absurd (no point in the window leaves the range at its starting extremes).
  first = std::max(first, 0.0);
  last = std::min(last, static_cast<double>(s.BarWidth));
  const double span = s.BarMaxValue - s.BarMinValue;
  for (double x = first; x <= last; x += 1) {
    const int color = kelvara::ColorOfValue(s, s.BarMinValue + span * x / s.BarWidth);
    bar.Line(x, 0, x, height, ColorFromNumber(color));
  }
}

} // namespace kelvara
