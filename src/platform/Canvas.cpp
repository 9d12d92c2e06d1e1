/*
 * Keeps a picture at the screen's density and draws into it in user units. Drawing calls convert
 * their points with ToBacking and share one painter, which Painter opens on demand and EndPainting
 * closes before the image is replaced or read. Discs and text stamps bypass the painter and write
 * 32-bit pixels directly into the same memory, which relies on the formats UseAsBacking lets
 * through. The font, its metrics and the open painter's font must change together.
 */
#include "platform/Canvas.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace kelvara {

Canvas::Canvas() : font_(QStringLiteral("Arial")) {
  font_.setPointSizeF(8);
  metrics_ = std::make_unique<QFontMetricsF>(font_);
}

Canvas::~Canvas() { EndPainting(); }

namespace {

constexpr int DotsPerMeterAt96Dpi = 3780; // font points convert to the pixels a screen shows

} // namespace

void Canvas::SetPicture(QImage picture) {
  // The painter points at image_, so it must be closed before the image is replaced. The map size
  // is set next because UseAsBacking derives the backing size from it.
  EndPainting();
  width_ = picture.width();
  height_ = picture.height();
  UseAsBacking(std::move(picture));
  SetScale(0, 0, width_, height_);
}

void Canvas::SetPixelRatio(double ratio) {
  // Written as a negated comparison so that NaN is refused along with zero and negative ratios.
  if (!(ratio > 0) || !std::isfinite(ratio) || ratio == ratio_)
    return;
  EndPainting();
  ratio_ = ratio;
  UseAsBacking(std::move(image_));
}

// Both accepted formats hold one QRgb per pixel, as FillDisc and Stamp need for their direct
// writes. Other formats become RGB32, which drops transparency.
void Canvas::UseAsBacking(QImage picture) {
  if (!picture.isNull() && picture.size() != BackingSize())
    picture = picture.scaled(BackingSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  if (!picture.isNull() && picture.format() != QImage::Format_RGB32 &&
      picture.format() != QImage::Format_ARGB32_Premultiplied)
    picture = picture.convertToFormat(QImage::Format_RGB32);
  image_ = std::move(picture);
  if (image_.isNull())
    return;
  image_.setDotsPerMeterX(BackingDotsPerMeter());
  image_.setDotsPerMeterY(BackingDotsPerMeter());
  image_.setDevicePixelRatio(1); // drawn in backing pixels: the canvas does the scaling
}

// Rounded to whole pixels and at least one each way: a width of 801 at ratio 1.5 is 1201.5 and
// becomes 1202.
QSize Canvas::BackingSize() const {
  return {std::max(1, static_cast<int>(std::lround(width_ * ratio_))),
          std::max(1, static_cast<int>(std::lround(height_ * ratio_)))};
}

// Text drawn into the backing picture is laid out for its density: a point is ratio times as
// many backing pixels as map pixels.
int Canvas::BackingDotsPerMeter() const {
  return static_cast<int>(std::lround(DotsPerMeterAt96Dpi * ratio_));
}

// The reference is to the canvas's own image, so later drawing changes what the caller sees
// through it.
const QImage &Canvas::Image() {
  EndPainting();
  return image_;
}

QImage Canvas::MapSizeImage() {
  EndPainting();
  if (image_.isNull() || image_.size() == QSize(width_, height_))
    return image_;
  QImage picture = image_.scaled(width_, height_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  picture.setDotsPerMeterX(DotsPerMeterAt96Dpi);
  picture.setDotsPerMeterY(DotsPerMeterAt96Dpi);
  return picture;
}

QRgb Canvas::PixelAt(double x, double y) {
  EndPainting();
  const QPointF at = ToBacking(x, y);
  // Tested before the cast, which would turn -0.4 into column 0 and count it as inside. NaN fails
  // the comparisons and gives black, as does a canvas without a picture.
  if (!(at.x() >= 0 && at.y() >= 0 && at.x() < image_.width() && at.y() < image_.height()))
    return qRgb(0, 0, 0);
  return image_.pixel(static_cast<int>(at.x()), static_cast<int>(at.y()));
}

void Canvas::SetScale(double scaleLeft, double scaleTop, double scaleWidth, double scaleHeight) {
  scaleLeft_ = scaleLeft;
  scaleTop_ = scaleTop;
  // A zero extent would make the conversions below divide by zero.
  scaleWidth_ = scaleWidth == 0 ? 1 : scaleWidth;
  scaleHeight_ = scaleHeight == 0 ? 1 : scaleHeight;
}

QPointF Canvas::ToPixel(double x, double y) const {
  // With left 10, width 4 and 800 pixels, x = 11 gives column 200. With top 50, height -2 and 600
  // pixels, y = 49.5 gives row 150.
  return {(x - scaleLeft_) * width_ / scaleWidth_, (y - scaleTop_) * height_ / scaleHeight_};
}

QPointF Canvas::FromPixel(QPointF pixel) const {
  return {scaleLeft_ + pixel.x() * scaleWidth_ / width_,
          scaleTop_ + pixel.y() * scaleHeight_ / height_};
}

QPointF Canvas::ToBacking(double x, double y) const {
  // Uses the image's real size instead of width_ times ratio_, so the scale spans the backing
  // picture exactly even where its size was rounded.
  return {(x - scaleLeft_) * image_.width() / scaleWidth_,
          (y - scaleTop_) * image_.height() / scaleHeight_};
}

double Canvas::PenWidth() const {
  if (ratio_ == 1)
    return drawWidth_;
  // A width of 1 stays 1 at ratio 1.25 and becomes 2 at 1.5; it does not fall below 1.
  return std::max(1.0, std::round(drawWidth_ * ratio_));
}

void Canvas::SetFontName(const QString &family) {
  if (font_.family().compare(family, Qt::CaseInsensitive) == 0)
    return;
  font_.setFamily(family);
  metrics_ = std::make_unique<QFontMetricsF>(font_);
  // The spare font still has the old family. Without this, the next bold switch could bring it
  // back.
  otherMetrics_.reset();
  // An open painter holds its own copy of the font.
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
  // The spare is used only while its metrics exist. The name and size setters drop them, so a
  // usable spare differs from font_ in weight alone and the two pairs can simply be swapped.
  if (otherMetrics_ && otherFont_.bold() == bold) {
    std::swap(font_, otherFont_);
    std::swap(metrics_, otherMetrics_);
  } else {
    // The current font becomes the spare before its weight changes. Its metrics move along, so new
    // ones must be made at once.
    otherFont_ = font_;
    otherMetrics_ = std::move(metrics_);
    font_.setBold(bold);
    metrics_ = std::make_unique<QFontMetricsF>(font_);
  }
  if (painter_)
    painter_->setFont(font_);
}

// Callers check first that there is a picture. The painter stays open after the call, so whatever
// reads or replaces image_ must go through EndPainting.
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
  const QPointF c = ToBacking(x, y);
  // The radius is scaled by the horizontal axis alone, and a negative scale width must not make it
  // negative.
  const double r = std::abs(radius * image_.width() / scaleWidth_);
  // A disc outlined in its own colour: a wider pen only reaches half its width further out.
  if (filled_ && fillColor_ == outline && outline.alpha() == 255) {
    // FillDisc already reaches half a pixel past its radius, as a pen of width 1 would, so only
    // the extra width counts: radius 10 with a pen of 3 fills radius 11.
    FillDisc(c, r + std::max(PenWidth() - 1, 0.0) / 2.0, outline.rgb());
    return;
  }
  p.setPen(QPen(outline, PenWidth()));
  if (filled_)
    p.setBrush(fillColor_);
  else
    p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, r, r);
}

// A solid disc in one colour, written straight into the picture on whole pixels: QPainter
// spends several microseconds on each small ellipse, which dominates a redraw of thousands of
// circles. The open painter draws into the same memory (Painter() has already made the picture
// unshared), so both kinds of drawing mix in order.
void Canvas::FillDisc(QPointF centre, double radiusPixels, QRgb color) {
  if (!std::isfinite(centre.x()) || !std::isfinite(centre.y()) || !std::isfinite(radiusPixels))
    return;
  const double w = image_.width(), h = image_.height();
  const double cxd = std::round(centre.x()), cyd = std::round(centre.y());
  const double rd = std::round(radiusPixels);
  // Discs wholly outside are dropped while the values are still doubles, since converting a huge
  // one to an integer is undefined.
  if (cxd + rd < 0 || cxd - rd >= w || cyd + rd < 0 || cyd - rd >= h)
    return;
  const QRgb opaque = color | 0xFF000000u;
  // A radius far beyond any picture (a map squeezed to a sliver of longitude) would overflow the
  // whole-pixel arithmetic below: such a disc fills the picture when it covers it and is left
  // out otherwise.
  constexpr double MaxRadius = 1 << 24;
  if (rd > MaxRadius) {
    // The distance to the farthest corner pixel decides: if that lies within the radius, so does
    // the whole picture.
    const double farX = std::max(std::abs(cxd), std::abs(cxd - (w - 1)));
    const double farY = std::max(std::abs(cyd), std::abs(cyd - (h - 1)));
    if (std::hypot(farX, farY) <= rd)
      for (int y = 0; y < image_.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image_.scanLine(y));
        std::fill(line, line + image_.width(), opaque);
      }
    return;
  }
  const long long cx = static_cast<long long>(cxd), cy = static_cast<long long>(cyd);
  const long long r = static_cast<long long>(rd);
  // Pixels within r + 1/2 of the centre, as a midpoint circle of radius r outlines them.
  const long long limit = r * r + r;
  // Rows are clipped to the picture: a centre at row -3 with radius 5 runs from dy = 3 to 5, which
  // are rows 0 to 2.
  const long long firstRow = std::max(-r, -cy), lastRow = std::min(r, static_cast<long long>(h) - 1 - cy);
  uchar *bits = image_.bits();
  const qsizetype stride = image_.bytesPerLine();
  for (long long dy = firstRow; dy <= lastRow; ++dy) {
    // For radius 2 the limit is 6, giving half widths 2, 2 and 1 for dy = 0, 1 and 2, so the rows
    // are 3, 5, 5, 5 and 3 pixels wide. The root's argument stays at or above zero because dy does
    // not exceed r.
    const long long halfWidth = static_cast<long long>(std::sqrt(double(limit - dy * dy)));
    const long long x1 = std::max(cx - halfWidth, 0LL);
    const long long x2 = std::min(cx + halfWidth, static_cast<long long>(w) - 1);
    // The bounding box can touch the picture while this row lies wholly beside it.
    if (x1 > x2)
      continue;
    auto *line = reinterpret_cast<QRgb *>(bits + (cy + dy) * stride);
    std::fill(line + x1, line + x2 + 1, opaque);
  }
}

void Canvas::Line(double x1, double y1, double x2, double y2, QColor color) {
  if (image_.isNull())
    return;
  QPainter &p = Painter();
  p.setPen(QPen(color, PenWidth()));
  p.drawLine(ToBacking(x1, y1), ToBacking(x2, y2));
}

bool Canvas::Box(double x1, double y1, double x2, double y2, QColor color, bool filled) {
  if (image_.isNull())
    return false;
  QPainter &p = Painter();
  // Swapped corners or a negative scale give a negative width or height, which normalized() turns
  // round.
  const QRectF r = QRectF(ToBacking(x1, y1), ToBacking(x2, y2)).normalized();
  if (filled) {
    p.fillRect(r, color);
  } else {
    p.setPen(QPen(color, PenWidth()));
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
  const QPointF topLeft = ToBacking(x, y);
  // drawText wants the baseline, so the ascent is added to the top. The metrics count map pixels
  // and need the ratio to become backing pixels.
  p.drawText(QPointF(topLeft.x(), topLeft.y() + metrics_->ascent() * ratio_), text);
}

// Prints the text into a transparent picture of its own, splits each row into runs of solid or
// edge pixels, and trims the result to the ink's box. The font, colour and ratio are recorded so
// that StampIsCurrent can tell when the stamp has to be made again.
Canvas::TextStamp Canvas::MakeTextStamp(const QString &text) const {
  TextStamp stamp;
  stamp.font = font_;
  stamp.color = foreColor_;
  stamp.ratio = ratio_;
  stamp.made = true;
  // Laid out at the backing picture's density. A pixel of room each side for glyphs that
  // overhang their advance, and a row below for a finer density's rounding.
  const int width = static_cast<int>(std::ceil(metrics_->horizontalAdvance(text) * ratio_)) + 2;
  const int height = static_cast<int>(std::ceil(metrics_->height() * ratio_)) + (ratio_ == 1 ? 0 : 1);
  QImage picture(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
  picture.setDotsPerMeterX(BackingDotsPerMeter());
  picture.setDotsPerMeterY(BackingDotsPerMeter());
  picture.fill(Qt::transparent);
  {
    QPainter p(&picture);
    p.setFont(font_);
    p.setPen(foreColor_);
    p.drawText(QPointF(1, metrics_->ascent() * ratio_), text);
  }
  // Fully covered pixels all hold the text's colour.
  stamp.solid = qPremultiply(foreColor_.rgba()) | 0xFF000000u;
  int left = picture.width(), right = -1, top = picture.height(), bottom = -1;
  for (int y = 0; y < picture.height(); ++y) {
    const auto *row = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
    for (int x = 0; x < picture.width();) {
      if (qAlpha(row[x]) == 0) {
        ++x;
        continue;
      }
      const bool filled = row[x] == stamp.solid;
      int end = x + 1;
      // A run ends at an empty pixel or where solid and edge pixels meet. A row of edge, solid,
      // solid, edge gives runs of length 1, 2 and 1, and only the two edge pixels are stored.
      while (end < picture.width() && qAlpha(row[end]) != 0 && (row[end] == stamp.solid) == filled)
        ++end;
      TextStamp::Run run{y, x, end - x, -1};
      if (!filled) {
        run.first = static_cast<int>(stamp.pixels.size());
        stamp.pixels.insert(stamp.pixels.end(), row + x, row + end);
      }
      stamp.runs.push_back(run);
      left = std::min(left, x), right = std::max(right, end - 1);
      top = std::min(top, y), bottom = y;
      x = end;
    }
  }
  // The stamp counts as made but has no runs, so a blank text is not laid out again and Stamp
  // returns early.
  if (right < 0) // nothing visible (a blank text)
    return stamp;
  // Positions were taken in the scratch picture and now count from the ink's top-left corner.
  for (TextStamp::Run &run : stamp.runs) {
    run.x -= left;
    run.y -= top;
  }
  stamp.runs.shrink_to_fit();
  stamp.pixels.shrink_to_fit();
  stamp.width = right - left + 1;
  // As wide as the whole ink, so that it covers the longest solid run Stamp may copy from it.
  stamp.solidRow.assign(static_cast<size_t>(stamp.width), stamp.solid);
  stamp.height = bottom - top + 1;
  // Takes back the pixel of room the text was shifted by when it was drawn.
  stamp.offsetX = left - 1;
  stamp.offsetY = top;
  return stamp;
}

void Canvas::Stamp(double x, double y, const TextStamp &stamp) {
  if (image_.isNull() || stamp.runs.empty())
    return;
  Painter(); // the picture is unshared while a painter is open; see FillDisc
  const QPointF topLeft = ToBacking(x, y);
  if (!std::isfinite(topLeft.x()) || !std::isfinite(topLeft.y()))
    return;
  // Placed on whole pixels, so the stored pixels are used as they are, without resampling.
  const double left = std::round(topLeft.x()) + stamp.offsetX;
  const double top = std::round(topLeft.y()) + stamp.offsetY;
  const int w = image_.width(), h = image_.height();
  // Besides skipping invisible stamps, this keeps the casts below within the range of int.
  if (left >= w || top >= h || left + stamp.width <= 0 || top + stamp.height <= 0)
    return;
  const int ox = static_cast<int>(left), oy = static_cast<int>(top);
  uchar *bits = image_.bits();
  const qsizetype stride = image_.bytesPerLine();
  const QRgb solid = stamp.solid;
  const QRgb *pixels = stamp.pixels.data();
  const QRgb *solidRow = stamp.solidRow.data();
  const auto paint = [&](const TextStamp::Run &run, QRgb *dst, int from, int to) {
    if (run.first < 0) {
      // A long run is copied from a row of the colour: the library's copy is many times quicker
      // than a pixel-by-pixel fill.
      if (to - from >= 16)
        std::memcpy(dst + from, solidRow, static_cast<size_t>(to - from) * sizeof(QRgb));
      else
        std::fill(dst + from, dst + to, solid);
      return;
    }
    const QRgb *src = pixels + run.first;
    for (int i = from; i < to; ++i) {
      const QRgb s = src[i], d = dst[i];
      const unsigned keep = 255 - qAlpha(s);
      // The stamp's colour is already multiplied by its alpha, so only the picture's share is
      // scaled, with 127 added for rounding. Black at alpha 128 over white keeps 127 parts: (255 *
      // 127 + 127) / 255 = 127.
      auto mix = [keep](unsigned sc, unsigned dc) { return sc + (dc * keep + 127) / 255; };
      dst[i] = qRgba(static_cast<int>(mix(qRed(s), qRed(d))),
                     static_cast<int>(mix(qGreen(s), qGreen(d))),
                     static_cast<int>(mix(qBlue(s), qBlue(d))), 255);
    }
  };
  const auto rowStart = [&](int row) { return reinterpret_cast<QRgb *>(bits + row * stride) + ox; };
  // A stamp wholly inside the picture needs no clipping of its runs.
  if (ox >= 0 && oy >= 0 && ox + stamp.width <= w && oy + stamp.height <= h) {
    for (const TextStamp::Run &run : stamp.runs)
      paint(run, rowStart(oy + run.y) + run.x, 0, run.length);
    return;
  }
  for (const TextStamp::Run &run : stamp.runs) {
    const int row = oy + run.y;
    if (row < 0)
      continue;
    // Runs are stored row by row, so those that follow lie below the picture too.
    if (row >= h)
      break;
    // Clips the run to the picture's columns: one of length 10 starting at column -3 is painted
    // from its pixel 3, and one starting at 95 in a picture 100 wide stops before its pixel 5.
    const int from = std::max(0, -(ox + run.x)), to = std::min(run.length, w - (ox + run.x));
    if (from < to)
      paint(run, rowStart(row) + run.x, from, to);
  }
}

double Canvas::TextWidth(const QString &text) const {
  // The metrics are in map pixels, so the ratio plays no part: 50 pixels of text on 800 pixels
  // spanning 4 units are 0.25 units. The sign goes because a scale may be negative.
  return std::abs(metrics_->horizontalAdvance(text) * scaleWidth_ / width_);
}

double Canvas::TextHeight(const QString &) const {
  return std::abs(metrics_->height() * scaleHeight_ / height_);
}

// Colours the pixels only; the picture's size, the scale and the drawing settings stay.
void Canvas::Clear(QColor color) {
  EndPainting();
  image_.fill(color);
}

} // namespace kelvara
