/*
 * Turns mouse events on the colour-scale window into its commands. MousePress hit-tests the point
 * and keeps the result, which decides what later moves and the release mean: a press on the frame
 * drags a pointer or the window, one on the bar picks a colour for the nearest pointer, and one on
 * a label waits for a release over the same label. A pointer drag is worked out from positions
 * saved at the press, so rounding does not build up from move to move. The release stores the
 * window's place and, after a pointer drag, redraws.
 */
#include "mapview/ColorScaleWindow.h"

#include "datastore/TextHelpers.h"
#include "mapview/ColorScaleEngine.h"
#include "mapview/MapContext.h"
#include "mapview/MapSettings.h"
#include "mapview/MapState.h"
#include "mapview/PainterState.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kelvara {

namespace {

// Pixels of the window that always stay inside the main window, so it can be taken back.
constexpr double KeptStrip = 20;

// Visibility is tested here for both hit tests below, so a hidden label takes no clicks even if
// its last drawn text place is still set.
bool InRow(const TwipsLabel &label, double y) {
  return label.Visible && y >= label.Top && y <= label.Top + label.Height;
}

// On the label's text, wherever it was drawn.
bool OnText(const TwipsLabel &label, double x, double y) {
  return label.TextWidth > 0 && InRow(label, y) && x >= label.TextLeft &&
         x <= label.TextLeft + label.TextWidth;
}

// On the label's own place. A text drawn away from it (moved in from the window's edge, or aside
// from a neighbour's) leaves the place to the texts drawn over it, so the place counts only for
// a text drawn inside it, or not drawn at all. A pixel's rounding is allowed for.
bool OnPlace(const TwipsLabel &label, double x, double y) {
  if (!InRow(label, y) || x < label.Left || x > label.Left + label.Width)
    return false;
  return label.TextWidth <= 0 || (label.TextLeft >= label.Left - TwipsPerPixel &&
                                  label.TextLeft + label.TextWidth <=
                                      label.Left + label.Width + TwipsPerPixel);
}

} // namespace

// The state belongs to the engine, and this class edits it in place. The engine, map, painter
// state and form scale are held by reference and must outlive the window; a later change of scale
// is seen without being passed on.
ColorScaleWindow::ColorScaleWindow(ColorScaleEngine &engine, MapContext &map,
                                   const PainterState &painter, const float &formScale,
                                   ColorScaleWindowHooks hooks)
    : engine_(engine), s_(engine.State()), map_(map), painter_(painter), formScale_(formScale),
      hooks_(std::move(hooks)) {}

ColorScaleWindow::~ColorScaleWindow() { CancelColorPick(); }

ColorScaleWindow::Hit ColorScaleWindow::HitTest(double x, double y) const {
  const ColorScaleWindowModel &w = s_.Window;
  const ColorBarModel &bar = w.sl;
  // The bar is tested first, so it wins over a label that reaches into it.
  if (bar.Visible && x >= bar.Left && x <= bar.Left + bar.Width && y >= bar.Top &&
      y <= bar.Top + bar.Height)
    return {Target::Bar, 0};
  struct Clickable {
    const TwipsLabel &label;
    Hit hit;
  };
  const std::array<Clickable, 8> labels{{{w.pval[1], {Target::Value, 1}},
                                         {w.bog[1], {Target::Description, 1}},
                                         {w.pval[2], {Target::Value, 2}},
                                         {w.bog[2], {Target::Description, 2}},
                                         {w.pval[3], {Target::Value, 3}},
                                         {w.bog[3], {Target::Description, 3}},
                                         {w.grad[1], {Target::Gradient, 1}},
                                         {w.grad[2], {Target::Gradient, 2}}}};
  // A text the pilot sees comes before every label's place: places of neighbours overlap the
  // texts moved aside.
  for (const Clickable &c : labels)
    if (OnText(c.label, x, y))
      return c.hit;
  // Where places overlap, the earlier entry in the table gets the click.
  for (const Clickable &c : labels)
    if (OnPlace(c.label, x, y))
      return c.hit;
  return {Target::Frame, 0};
}

void ColorScaleWindow::MousePress(Qt::MouseButton button, double x, double y) {
  pressed_ = HitTest(x, y);
  switch (pressed_.target) {
  // HitTest has no target for pointers, so a press on one arrives as a frame press and
  // sliderMouseDown tells the two apart.
  case Target::Frame: sliderMouseDown(button, x, y); break;
  // This can stay in the pick's event loop until a colour is chosen, so the matching release may
  // be handled before the call returns.
  case Target::Bar: slMouseDown(x - s_.Window.sl.Left); break;
  default: break;
  }
}

void ColorScaleWindow::MouseMove(Qt::MouseButtons buttons, double x, double y) {
  if (pressed_.target == Target::Frame)
    sliderMouseMove(buttons, x, y);
}

void ColorScaleWindow::MouseRelease(Qt::MouseButton, double x, double y) {
  // The press is forgotten before its command runs, so a move that reaches the window meanwhile
  // finds no target.
  const Hit pressed = pressed_;
  pressed_ = {};
  if (pressed.target == Target::Frame) {
    sliderMouseUp();
    return;
  }
  const Hit released = HitTest(x, y);
  // Pressing value 1 and releasing over value 2 does nothing, which lets the user back out of a
  // click.
  if (released.target != pressed.target || released.index != pressed.index)
    return;
  switch (pressed.target) {
  case Target::Value: pvalClick(pressed.index); break;
  case Target::Description: bogClick(pressed.index); break;
  case Target::Gradient: gradClick(pressed.index); break;
  default: break;
  }
}

void ColorScaleWindow::sliderMouseDown(Qt::MouseButton button, double x, double y) {
  ColorScaleWindowModel &w = s_.Window;
  s_.WinDragStartX = x;
  s_.WinDragStartY = y;
  int on = 0;
  // The sensitive area is the box around the triangle, from the top edge to the tip. Pointer 1 as
  // designed covers x 396 to 756 and y 693 to 873. The top edge runs right to left, hence min and
  // max; where boxes overlap, the lower number wins.
  for (int i = 1; i <= 3 && on == 0; ++i) {
    const TwipsLine &top = w.p1[i];
    const double tip = w.p2[i].Y2;
    if (y >= std::min(top.Y1, tip) && y <= std::max(top.Y1, tip) &&
        x >= std::min(top.X1, top.X2) && x <= std::max(top.X1, top.X2))
      on = i;
  }
  if (on == 0)
    return;
  s_.SelectedPointer = on;
  // A press with any other button picks a colour and starts no drag.
  if (button != Qt::LeftButton) {
    PickPointerColor(on);
    return;
  }
  s_.PointerDragging = true;
  MarkUnsavedUser();
  s_.PtrDragStartX = x;
  for (int i = 1; i <= 3; ++i) {
    s_.PtrStartBogLeft[i] = w.bog[i].Left;
    s_.PtrStartP1X1[i] = w.p1[i].X1, s_.PtrStartP1X2[i] = w.p1[i].X2;
    s_.PtrStartP2X1[i] = w.p2[i].X1, s_.PtrStartP2X2[i] = w.p2[i].X2;
    s_.PtrStartP3X1[i] = w.p3[i].X1, s_.PtrStartP3X2[i] = w.p3[i].X2;
    s_.PtrStartP4X1[i] = w.p4[i].X1, s_.PtrStartP4X2[i] = w.p4[i].X2;
  }
}

void ColorScaleWindow::sliderMouseMove(Qt::MouseButtons buttons, double x, double y) {
  ColorScaleWindowModel &w = s_.Window;
  if (!s_.PointerDragging) {
    if (buttons != Qt::LeftButton)
      return;
    const double scale = formScale_ > 0 ? formScale_ : 15;
    // The mouse position is relative to the window, which moves with it, so the distance from the
    // press point is added to the present place, not to the starting one. At a scale of 15, 150
    // twips move the window by 10 pixels.
    double left = w.Left + (x - s_.WinDragStartX) / scale;
    double top = w.Top + (y - s_.WinDragStartY) / scale;
    KeepInside(left, top);
    w.Left = left;
    w.Top = top;
    return;
  }

  if (!s_.ScalesEdited) {
    s_.ScalesEdited = true;
    s_.ScalesSaved = false;
    s_.UnsavedUserKept = true;
  }
  const int i = s_.SelectedPointer;
  const double d = x - s_.PtrDragStartX;
  const double stem = s_.PtrStartP2X2[i] + d;
  // The tip must stay over the bar. A move beyond its ends is ignored rather than clamped, leaving
  // the pointer where the last accepted move put it; the negated test also rejects a NaN.
  if (!(stem >= w.sl.Left && stem <= w.sl.Left + w.sl.Width))
    return;
  const double startLeftEnd = std::min(s_.PtrStartP1X1[i], s_.PtrStartP1X2[i]);
  const double startRightEnd = std::max(s_.PtrStartP1X1[i], s_.PtrStartP1X2[i]);
  // The top corners of neighbours may touch but not cross. As designed, pointer 2's left corner is
  // at 2562 and pointer 1's right corner at 756, so pointer 2 can go 1806 twips to the left.
  if (i > 1 && d < 0 && startLeftEnd + d < std::max(w.p1[i - 1].X1, w.p1[i - 1].X2))
    return;
  if (i < 3 && d > 0 && startRightEnd + d > std::min(w.p1[i + 1].X1, w.p1[i + 1].X2))
    return;

  w.bog[i].Left = s_.PtrStartBogLeft[i] + d;
  w.p1[i].X1 = s_.PtrStartP1X1[i] + d, w.p1[i].X2 = s_.PtrStartP1X2[i] + d;
  w.p2[i].X1 = s_.PtrStartP2X1[i] + d, w.p2[i].X2 = s_.PtrStartP2X2[i] + d;
  w.p3[i].X1 = s_.PtrStartP3X1[i] + d, w.p3[i].X2 = s_.PtrStartP3X2[i] + d;
  w.p4[i].X1 = s_.PtrStartP4X1[i] + d, w.p4[i].X2 = s_.PtrStartP4X2[i] + d;

  // Before the first layout the bar's width is not known yet; the bar picture's is the same.
  const double width = s_.BarWidth > 0 ? s_.BarWidth : w.sl.Width;
  // The tip's share of the bar gives the value, rounded down. On a bar from 0 to 10000, a tip at
  // 2742 is 2526 of 5052 twips along, which gives 5000.
  const double value =
      std::floor(s_.BarMinValue + (s_.BarMaxValue - s_.BarMinValue) * ((stem - w.sl.Left) / width));
  w.pval[i].Caption = NumberText(value);
  w.pval[i].Left = stem - w.pval[i].Width / 2;
  (i == 1 ? s_.LoValue : i == 2 ? s_.MidValue : s_.HiValue) = value;

  // With equal bar ends every position has the same value, so a place cannot be found from the
  // value and the offset is stored directly.
  if (s_.BarMaxValue != s_.BarMinValue)
    engine_.PositionPointers();
  else
    s_.PointerX[static_cast<std::size_t>(i)] = static_cast<float>(stem - w.sl.Left);
  engine_.SpanGradientLabels();
}

void ColorScaleWindow::sliderMouseUp() {
  if (s_.PointerDragging) {
    // The bar and the circles are redrawn only now; during the drag just the pointers and labels
    // follow the mouse.
    s_.PointerDragging = false;
    KeepUnsavedUser();
    engine_.SetRevertButtons();
    engine_.DrawColorBar();
    Call(hooks_.DrawCircles);
  }
  // This runs after every frame press, even one that moved nothing.
  map_.state.SliderLeft = static_cast<float>(s_.Window.Left);
  map_.state.SliderTop = static_cast<float>(s_.Window.Top);
  putmapini(map_);
}

void ColorScaleWindow::slMouseDown(double xOnBar) {
  const ColorScaleWindowModel &w = s_.Window;
  int nearest = 1;
  double best = std::abs(w.p4[1].X1 - w.sl.Left - xOnBar);
  for (int i = 2; i <= 3; ++i) {
    const double distance = std::abs(w.p4[i].X1 - w.sl.Left - xOnBar);
    // The strict comparison gives ties to the lower pointer: with the designed stems at 360 and
    // 2526 on the bar, a press at 1443 is 1083 from both and picks for pointer 1.
    if (distance < best)
      best = distance, nearest = i;
  }
  PickPointerColor(nearest);
}

void ColorScaleWindow::KeepInside(double &left, double &top) const {
  const WindowMetrics &m = map_.window;
  const double width = m.SliderWidth > 0 ? m.SliderWidth : s_.Window.Width / TwipsPerPixel;
  // The left limit is negative, since the window may hang out as far as the kept strip: a width of
  // 489 pixels gives -469. Taking the larger value for each upper limit keeps the ranges valid for
  // clamp in a very small main window.
  const double minLeft = KeptStrip - width;
  const double maxLeft = std::max(minLeft, m.ScaleWidth - KeptStrip);
  // The bar stays over the window: a caption under it could not be taken. In a window too low
  // for both, the caption wins over the strip at the bottom.
  const double minTop = std::max(0.0, m.BarBottom);
  const double maxTop = std::max(minTop, m.ScaleHeight - KeptStrip);
  // A NaN would pass through clamp unchanged, so a non-finite place is replaced first, and the
  // replacement is clamped too.
  left = std::clamp(std::isfinite(left) ? left : 1, minLeft, maxLeft);
  top = std::clamp(std::isfinite(top) ? top : 30, minTop, maxTop);
}

void ColorScaleWindow::Place(double left, double top) {
  // Both arguments are copies, so the caller's values stay as they were.
  KeepInside(left, top);
  s_.Window.Left = left;
  s_.Window.Top = top;
}

} // namespace kelvara
