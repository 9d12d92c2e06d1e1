#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <memory>

class QPainter;

namespace kelvara {

// A picture with a user scale: a backing QImage plus a linear map from user coordinates
// (for the map: longitude and latitude in radians) to its pixels. Drawing happens in user
// units; sizes of text come back in user units too.
//
// A QPainter stays open on the picture between drawing calls, because opening one per circle
// would dominate a full-grid redraw; Image() closes it so that the caller sees finished pixels.
class Canvas {
public:
  Canvas();
  ~Canvas();
  Canvas(const Canvas &) = delete;
  Canvas &operator=(const Canvas &) = delete;

  // Replaces the picture; the scale becomes the pixel grid (0, 0, width, height).
  void SetPicture(QImage picture);
  const QImage &Image();
  int PixelWidth() const { return image_.width(); }
  int PixelHeight() const { return image_.height(); }
  bool HasPicture() const { return !image_.isNull(); }

  // User scale: the picture's left edge is scaleLeft, its top edge scaleTop; widths and heights
  // may be negative (latitude grows upwards while pixel rows grow downwards).
  void SetScale(double scaleLeft, double scaleTop, double scaleWidth, double scaleHeight);
  double ScaleLeft() const { return scaleLeft_; }
  double ScaleTop() const { return scaleTop_; }
  double ScaleWidth() const { return scaleWidth_; }
  double ScaleHeight() const { return scaleHeight_; }

  QPointF ToPixel(double x, double y) const;
  // The user coordinates of a pixel position.
  QPointF FromPixel(QPointF pixel) const;
  // User units per pixel horizontally.
  double UnitsPerPixelX() const { return scaleWidth_ / image_.width(); }

  // Drawing settings, kept until changed.
  void SetFontName(const QString &family);
  void SetFontSize(double points);
  void SetFontBold(bool bold);
  const QFont &Font() const { return font_; }
  void SetFillColor(QColor c) { fillColor_ = c; }
  void SetFilled(bool filled) { filled_ = filled; }
  void SetForeColor(QColor c) { foreColor_ = c; }
  QColor ForeColor() const { return foreColor_; }
  void SetDrawWidth(int pixels) { drawWidth_ = pixels; }

  // A circle centred on (x, y) whose radius is given in horizontal user units; it is a true
  // circle on the picture whatever the two axes' scales.
  void Circle(double x, double y, double radius, QColor outline);
  void Line(double x1, double y1, double x2, double y2, QColor color);
  // False when there is no backing picture to draw on (the picture could not be kept).
  bool Box(double x1, double y1, double x2, double y2, QColor color, bool filled);
  // Text with its top-left corner at (x, y), transparent background, in the fore colour.
  void Print(double x, double y, const QString &text);
  // A text printed once into a small transparent picture of its own and then stamped wherever
  // it is needed, so that a label repeated over a grid is laid out and rasterised only once.
  struct TextStamp {
    QImage picture;  // premultiplied ARGB, cropped to the ink
    int offsetX = 0; // where the picture starts relative to the text's top-left, pixels
    int offsetY = 0;
    QFont font;      // the font and colour it was printed in
    QColor color;
  };
  // In the current font and fore colour.
  TextStamp MakeTextStamp(const QString &text) const;
  bool StampIsCurrent(const TextStamp &stamp) const {
    return !stamp.picture.isNull() && stamp.color == foreColor_ && stamp.font == font_;
  }
  // The stamp with its top-left corner at (x, y), blended over the picture.
  void Stamp(double x, double y, const TextStamp &stamp);
  double TextWidth(const QString &text) const;  // user units, positive
  double TextHeight(const QString &text) const; // user units, positive
  void Clear(QColor color = Qt::white);

  // Whether what is drawn is kept for repainting the window. Switched off when the picture
  // turned out too large to keep; whoever shows the picture then repaints on demand.
  bool AutoRedraw() const { return autoRedraw_; }
  void SetAutoRedraw(bool on) { autoRedraw_ = on; }

private:
  QPainter &Painter();
  void EndPainting();
  void FillDisc(QPointF centre, double radiusPixels, QRgb color);

  QImage image_;
  std::unique_ptr<QPainter> painter_;
  double scaleLeft_ = 0, scaleTop_ = 0, scaleWidth_ = 1, scaleHeight_ = 1;
  QFont font_;
  std::unique_ptr<QFontMetricsF> metrics_;
  // The font last replaced by a bold switch, kept so that alternating bold and plain text does
  // not set up a font each time.
  QFont otherFont_;
  std::unique_ptr<QFontMetricsF> otherMetrics_;
  QColor fillColor_ = Qt::black;
  QColor foreColor_ = Qt::black;
  bool filled_ = false;
  int drawWidth_ = 1;
  bool autoRedraw_ = true;
};

} // namespace kelvara
