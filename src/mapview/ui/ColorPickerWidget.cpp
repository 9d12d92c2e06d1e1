/*
 * Draws the colour picker from a model it only reads, and turns mouse releases and Escape into
 * signals. Refresh copies the model's place and visibility into the widget, so it must run again
 * after the model changes. Painting and hit testing share BoxRect and CloseRect, which keeps
 * clicks matched to what is drawn.
 */
#include "mapview/ui/ColorPickerWidget.h"

#include "mapview/ColorScaleWindowModel.h"
#include "platform/ui/WindowPlacement.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace kelvara {

namespace {
constexpr int CaptionHeight = 16;
constexpr int Margin = 4;
} // namespace

ColorPickerWidget::ColorPickerWidget(const ColorPickerModel &model, QWidget *parent)
    : QWidget(parent), model_(model) {
  setAutoFillBackground(true);
  setFocusPolicy(Qt::ClickFocus);
  Refresh();
}

void ColorPickerWidget::Refresh() {
  QRect place(static_cast<int>(std::lround(model_.Left)), static_cast<int>(std::lround(model_.Top)),
              static_cast<int>(model_.Width), static_cast<int>(model_.Height));
  // Beside a pointer near the window's edge it would reach past it: it moves in, whole.
  if (parentWidget())
    place = KeptInside(place, parentWidget()->rect());
  setGeometry(place);
  // Read before setVisible, which would clear isHidden; refreshing an open picker thus leaves the
  // focus alone.
  const bool opening = model_.Visible && isHidden();
  setVisible(model_.Visible);
  if (model_.Visible)
    raise();
  if (opening)
    setFocus(Qt::OtherFocusReason);
  update();
}

QRect ColorPickerWidget::BoxRect(int i) const {
  const int count = static_cast<int>(ColorBoxes.size());
  // Whole pixels only: with six boxes, a height of 140 gives 20 each, so box 1 starts at 36 and is
  // 18 high. The two rows left between boxes hit nothing.
  const int boxHeight = (height() - CaptionHeight - Margin) / count;
  return QRect(Margin, CaptionHeight + i * boxHeight, width() - 2 * Margin, boxHeight - 2);
}

QRect ColorPickerWidget::CloseRect() const { return QRect(width() - 13, 2, 11, 11); }

void ColorPickerWidget::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setPen(palette().color(QPalette::Mid));
  // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  p.setPen(palette().color(QPalette::WindowText));
  p.drawText(QRect(2, 0, width() - 16, CaptionHeight), Qt::AlignLeft | Qt::AlignVCenter,
             model_.Caption);
  const QRect close = CloseRect();
  p.drawLine(close.topLeft(), close.bottomRight());
  p.drawLine(close.topRight(), close.bottomLeft());
  for (int i = 0; i < static_cast<int>(ColorBoxes.size()); ++i) {
    const ColorBox &c = ColorBoxes[static_cast<std::size_t>(i)];
    p.fillRect(BoxRect(i), QColor(c.Red, c.Green, c.Blue));
  }
}

void ColorPickerWidget::mouseReleaseEvent(QMouseEvent *event) {
  const QPoint at = event->position().toPoint();
  // The widened target covers rows 0 to 14, still above the first box at 16.
  if (CloseRect().adjusted(-2, -2, 2, 2).contains(at)) {
    emit CloseClicked();
    return;
  }
  for (int i = 0; i < static_cast<int>(ColorBoxes.size()); ++i)
    if (BoxRect(i).contains(at)) {
      emit BoxClicked(i);
      return;
    }
}

void ColorPickerWidget::keyPressEvent(QKeyEvent *event) {
  // Escape with a modifier goes to the base class like other keys.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    emit CloseClicked();
    return;
  }
  QWidget::keyPressEvent(event);
}

} // namespace kelvara
