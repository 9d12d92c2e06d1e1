#include "mapview/ui/ColorScaleWidget.h"

#include "mapview/ColorScaleWindowModel.h"
#include "platform/ui/FitText.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kelvara {

namespace {

QRect PixelRect(const TwipsLabel &label) {
  return QRect(ColorScaleWidget::ToPixels(label.Left), ColorScaleWidget::ToPixels(label.Top),
               ColorScaleWidget::ToPixels(label.Width), ColorScaleWidget::ToPixels(label.Height));
}

// Pixels kept free between a label's text and the window's frame.
constexpr int EdgeMargin = 2;

// Where a label's text is drawn along its row: left edge and width, pixels.
struct DrawnText {
  int left = 0, width = 0;
  int Right() const { return left + width; }
  int Centre() const { return left + width / 2; }
};

DrawnText Centred(const QFontMetrics &metrics, const TwipsLabel &label) {
  const QRect place = PixelRect(label);
  const int width = metrics.horizontalAdvance(label.Caption);
  return {place.left() + (place.width() - width) / 2, width};
}

// Labels follow their pointers (or the bar's ends) close to the window's edges: a text that
// would reach past an edge moves inwards rather than losing its first or last letters.
DrawnText MovedInside(DrawnText text, int windowWidth) {
  text.left = std::max(EdgeMargin, std::min(text.left, windowWidth - EdgeMargin - text.width));
  return text;
}

void DrawAt(QPainter &p, const TwipsLabel &label, DrawnText text) {
  p.drawText(QRect(text.left, PixelRect(label).top(), text.width, PixelRect(label).height()),
             Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, label.Caption);
}

void DrawLabel(QPainter &p, const TwipsLabel &label, int windowWidth) {
  if (label.Visible)
    DrawAt(p, label, MovedInside(Centred(p.fontMetrics(), label), windowWidth));
}

// The data's smallest and largest values stand under their places on the bar. A narrow data
// range on a wide bar brings the places together: the two then stand side by side, two blanks
// apart, around the middle of their places, so that neither number runs into the other.
void DrawEndLabels(QPainter &p, const TwipsLabel &minl, const TwipsLabel &maxl, int windowWidth) {
  if (!minl.Visible || !maxl.Visible) {
    DrawLabel(p, minl, windowWidth);
    DrawLabel(p, maxl, windowWidth);
    return;
  }
  const DrawnText minCentred = Centred(p.fontMetrics(), minl);
  const DrawnText maxCentred = Centred(p.fontMetrics(), maxl);
  DrawnText lo = MovedInside(minCentred, windowWidth);
  DrawnText hi = MovedInside(maxCentred, windowWidth);
  const int gap = p.fontMetrics().horizontalAdvance(QStringLiteral("  "));
  if (lo.Right() + gap > hi.left) {
    const int middle = (minCentred.Centre() + maxCentred.Centre()) / 2;
    const int both = lo.width + gap + hi.width;
    lo.left = std::max(EdgeMargin, std::min(middle - both / 2, windowWidth - EdgeMargin - both));
    hi.left = lo.Right() + gap;
  }
  DrawAt(p, minl, lo);
  DrawAt(p, maxl, hi);
}

void DrawLine(QPainter &p, const TwipsLine &line) {
  if (!line.Visible)
    return;
  p.setPen(QPen(line.Color, 1));
  p.drawLine(QPointF(line.X1 / TwipsPerPixel, line.Y1 / TwipsPerPixel),
             QPointF(line.X2 / TwipsPerPixel, line.Y2 / TwipsPerPixel));
}

void FitCaption(QPushButton *button, const QString &caption) {
  button->setFont(FittedFont(button->parentWidget()->font(), caption, button->width() - 8));
}

void Place(QPushButton *button, const TwipsButton &model) {
  button->setText(model.Caption);
  button->setGeometry(PixelRect(model));
  FitCaption(button, model.Caption);
  button->setVisible(model.Visible);
}

} // namespace

int ColorScaleWidget::ToPixels(double twips) {
  return static_cast<int>(std::lround(twips / TwipsPerPixel));
}

ColorScaleWidget::ColorScaleWidget(ColorScaleWindowModel &model, QWidget *parent)
    : QWidget(parent), model_(model), reverttoDrZarns_(new QPushButton(this)),
      Reverttounsaveduser_(new QPushButton(this)), reverttosaveduser_(new QPushButton(this)),
      CopyFrom_(new QPushButton(this)), hideslider_(new QPushButton(this)) {
  setAutoFillBackground(true);
  CopyFrom_->setToolTip(QStringLiteral("Copy color scale data from another map"));
  connect(reverttoDrZarns_, &QPushButton::clicked, this, &ColorScaleWidget::RevertToDefaultClicked);
  connect(Reverttounsaveduser_, &QPushButton::clicked, this,
          &ColorScaleWidget::RevertToUnsavedUserClicked);
  connect(reverttosaveduser_, &QPushButton::clicked, this,
          &ColorScaleWidget::RevertToSavedUserClicked);
  connect(CopyFrom_, &QPushButton::clicked, this, &ColorScaleWidget::CopyFromClicked);
  connect(hideslider_, &QPushButton::clicked, this, &ColorScaleWidget::HideClicked);
  Refresh();
}

void ColorScaleWidget::Refresh() {
  setToolTip(model_.ToolTip);
  setGeometry(static_cast<int>(model_.Left), static_cast<int>(model_.Top), ToPixels(model_.Width),
              ToPixels(model_.Height));
  Place(reverttoDrZarns_, model_.reverttoDrZarns);
  Place(Reverttounsaveduser_, model_.Reverttounsaveduser);
  Place(reverttosaveduser_, model_.reverttosaveduser);
  Place(CopyFrom_, model_.CopyFrom);
  Place(hideslider_, model_.hideslider);
  const bool opening = model_.Visible && isHidden();
  setVisible(model_.Visible);
  // Just opened, it comes to the front: over the data grid it may lie on, its buttons take the
  // clicks.
  if (opening && !isWindow())
    raise();
  update();
}

void ColorScaleWidget::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setPen(palette().color(QPalette::Mid));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  p.setPen(palette().color(QPalette::WindowText));
  p.drawText(QRect(4, 0, width() - 8, ScaleCaptionHeight), Qt::AlignLeft | Qt::AlignVCenter,
             model_.Caption);

  for (int i = 1; i <= 3; ++i) {
    DrawLabel(p, model_.bog[i], width());
    DrawLabel(p, model_.pval[i], width());
  }
  for (int i = 1; i <= 2; ++i) {
    DrawLabel(p, model_.grad[i], width());
    DrawLabel(p, model_.Datasc[i], width());
  }
  DrawEndLabels(p, model_.minl, model_.maxl, width());

  ColorBarModel &bar = model_.sl;
  if (bar.Visible) {
    const QRect target(ToPixels(bar.Left), ToPixels(bar.Top), ToPixels(bar.Width),
                       ToPixels(bar.Height));
    p.drawImage(target, bar.Picture.Image());
  }
  for (int i = 1; i <= 3; ++i) {
    DrawLine(p, model_.p1[i]);
    DrawLine(p, model_.p2[i]);
    DrawLine(p, model_.p3[i]);
    DrawLine(p, model_.p4[i]);
  }
}

void ColorScaleWidget::mousePressEvent(QMouseEvent *event) {
  const QPointF at = event->position() * TwipsPerPixel;
  emit MousePressed(event->button(), at.x(), at.y());
}

void ColorScaleWidget::mouseMoveEvent(QMouseEvent *event) {
  const QPointF at = event->position() * TwipsPerPixel;
  emit MouseMoved(event->buttons(), at.x(), at.y());
}

void ColorScaleWidget::mouseReleaseEvent(QMouseEvent *event) {
  const QPointF at = event->position() * TwipsPerPixel;
  emit MouseReleased(event->button(), at.x(), at.y());
}

} // namespace kelvara
