#include "mapview/ui/ColorScaleWidget.h"

#include "mapview/ColorScaleWindowModel.h"
#include "platform/ui/FitText.h"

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

void DrawLabel(QPainter &p, const TwipsLabel &label) {
  if (label.Visible)
    p.drawText(PixelRect(label), Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, label.Caption);
}

// The end values are centred under the bar's ends, close to the window's edges: a long one is
// moved inwards rather than losing its sign or digits at the edge.
void DrawEndLabel(QPainter &p, const TwipsLabel &label, int windowWidth) {
  if (!label.Visible)
    return;
  const QRect place = PixelRect(label);
  const int textWidth = p.fontMetrics().horizontalAdvance(label.Caption);
  const int left = std::max(0, std::min(place.center().x() - textWidth / 2, windowWidth - textWidth));
  p.drawText(QRect(left, place.top(), textWidth, place.height()),
             Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, label.Caption);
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
  setVisible(model_.Visible);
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
    DrawLabel(p, model_.bog[i]);
    DrawLabel(p, model_.pval[i]);
  }
  for (int i = 1; i <= 2; ++i) {
    DrawLabel(p, model_.grad[i]);
    DrawLabel(p, model_.Datasc[i]);
  }
  DrawEndLabel(p, model_.minl, width());
  DrawEndLabel(p, model_.maxl, width());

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
