#include "platform/Canvas.h"

#include <QPainter>
#include <cmath>

namespace kelvara {

Canvas::Canvas() : font_(QStringLiteral("Arial")) {
  font_.setPointSizeF(8);
  metrics_ = std::make_unique<QFontMetricsF>(font_);
}

Canvas::~Canvas() { EndPainting(); }

void Canvas::SetPicture(QImage picture) {
  EndPainting();
  image_ = std::move(picture);
  if (!image_.isNull() && image_.format() != QImage::Format_RGB32 &&
      image_.format() != QImage::Format_ARGB32_Premultiplied)
    image_ = image_.convertToFormat(QImage::Format_RGB32);
  image_.setDotsPerMeterX(3780); // 96 dpi: font points convert to the pixels a screen shows
  image_.setDotsPerMeterY(3780);
  SetScale(0, 0, image_.width(), image_.height());
}

const QImage &Canvas::Image() {
  EndPainting();
  return image_;
}

void Canvas::SetScale(double scaleLeft, double scaleTop, double scaleWidth, double scaleHeight) {
  scaleLeft_ = scaleLeft;
  scaleTop_ = scaleTop;
  scaleWidth_ = scaleWidth == 0 ? 1 : scaleWidth;
  scaleHeight_ = scaleHeight == 0 ? 1 : scaleHeight;
}

QPointF Canvas::ToPixel(double x, double y) const {
  return {(x - scaleLeft_) * image_.width() / scaleWidth_,
          (y - scaleTop_) * image_.height() / scaleHeight_};
}

QPointF Canvas::FromPixel(double px, double py) const {
  return {scaleLeft_ + px * scaleWidth_ / image_.width(),
          scaleTop_ + py * scaleHeight_ / image_.height()};
}

void Canvas::SetFontName(const QString &family) {
  if (font_.family().compare(family, Qt::CaseInsensitive) == 0)
    return;
  font_.setFamily(family);
  metrics_ = std::make_unique<QFontMetricsF>(font_);
  otherMetrics_.reset();
  if (painter_)
    painter_->setFont(font_);
}

void Canvas::SetFontSize(double points) {
  if (points <= 0 || font_.pointSizeF() == points)
    return;
  font_.setPointSizeF(points);
  metrics_ = std::make_unique<QFontMetricsF>(font_);
  otherMetrics_.reset();
  if (painter_)
    painter_->setFont(font_);
}

void Canvas::SetFontBold(bool bold) {
  if (font_.bold() == bold)
    return;
  if (otherMetrics_ && otherFont_.bold() == bold) {
    std::swap(font_, otherFont_);
    std::swap(metrics_, otherMetrics_);
  } else {
    otherFont_ = font_;
    otherMetrics_ = std::move(metrics_);
    font_.setBold(bold);
    metrics_ = std::make_unique<QFontMetricsF>(font_);
  }
  if (painter_)
    painter_->setFont(font_);
}

QPainter &Canvas::Painter() {
  if (!painter_) {
    painter_ = std::make_unique<QPainter>(&image_);
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setFont(font_);
  }
  return *painter_;
}

void Canvas::EndPainting() {
  if (painter_) {
    painter_->end();
    painter_.reset();
  }
}

void Canvas::Circle(double x, double y, double radius, QColor outline) {
  if (image_.isNull())
    return;
  QPainter &p = Painter();
  const QPointF c = ToPixel(x, y);
  const double r = std::abs(radius * image_.width() / scaleWidth_);
  p.setPen(QPen(outline, drawWidth_));
  if (filled_)
    p.setBrush(fillColor_);
  else
    p.setBrush(Qt::NoBrush);
  // On whole pixels (as a picture box draws) the raster engine fills the circle directly
  // instead of going through a curve outline, several times faster for a grid of circles.
  const double cx = std::round(c.x()), cy = std::round(c.y()), rr = std::round(r);
  p.drawEllipse(QRectF(cx - rr, cy - rr, 2 * rr, 2 * rr));
}

void Canvas::Line(double x1, double y1, double x2, double y2, QColor color) {
  if (image_.isNull())
    return;
  QPainter &p = Painter();
  p.setPen(QPen(color, drawWidth_));
  p.drawLine(ToPixel(x1, y1), ToPixel(x2, y2));
}

bool Canvas::Box(double x1, double y1, double x2, double y2, QColor color, bool filled) {
  if (image_.isNull())
    return false;
  QPainter &p = Painter();
  const QRectF r = QRectF(ToPixel(x1, y1), ToPixel(x2, y2)).normalized();
  if (filled) {
    p.fillRect(r, color);
  } else {
    p.setPen(QPen(color, drawWidth_));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
  }
  return true;
}

void Canvas::Print(double x, double y, const QString &text) {
  if (image_.isNull() || text.isEmpty())
    return;
  QPainter &p = Painter();
  p.setPen(foreColor_);
  const QPointF topLeft = ToPixel(x, y);
  p.drawText(QPointF(topLeft.x(), topLeft.y() + metrics_->ascent()), text);
}

void Canvas::PrintStatic(double x, double y, const QStaticText &text) {
  if (image_.isNull())
    return;
  QPainter &p = Painter();
  p.setPen(foreColor_);
  p.drawStaticText(ToPixel(x, y), text);
}

double Canvas::TextWidth(const QString &text) const {
  return std::abs(metrics_->horizontalAdvance(text) * scaleWidth_ / image_.width());
}

double Canvas::TextHeight(const QString &) const {
  return std::abs(metrics_->height() * scaleHeight_ / image_.height());
}

void Canvas::Clear(QColor color) {
  EndPainting();
  image_.fill(color);
}

} // namespace kelvara
