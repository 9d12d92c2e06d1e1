#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <cstddef>
#include <memory>
#include <vector>

class QPainter;

namespace kelvara {

// A picture with a user scale: a backing QImage plus a linear map from user coordinates
// (for the map: longitude and latitude in radians) to its pixels. Drawing happens in user
// units; sizes of text come back in user units too.
//
// The picture has a size in pixels of its own (the map's pixels: what the geo-reference, the
// mouse and the window's layout count in) and is kept at a pixel ratio, the screen's density:
// on a screen scaled to 150 % the backing QImage has 1.5 times as many pixels each way. The
// background handed to SetPicture is enlarged smoothly once; everything drawn afterwards is
// drawn at the finer density, so circles and text stay sharp where the window shows the backing
// picture pixel for pixel.
//
// A QPainter stays open on the picture between drawing calls, because opening one per circle
// would dominate a full-grid redraw; Image() closes it so that the caller sees finished pixels.
class Canvas {
public:
  Canvas();
  ~Canvas();
  Canvas(const Canvas &) = delete;
  Canvas &operator=(const Canvas &) = delete;

  // Replaces the picture; the picture's own pixels become the map's pixels, and the scale
  // becomes their grid (0, 0, width, height).
  void SetPicture(QImage picture);
  // The backing picture, PixelRatio() times the size in the map's pixels (rounded), for showing.
  const QImage &Image();
  // The picture at the size of the map's pixels (reduced smoothly from a finer backing picture),
  // for saving.
  QImage MapSizeImage();
  // The backing picture's colour under the point (x, y) in user units; black outside.
  QRgb PixelAt(double x, double y);
  int PixelWidth() const { return width_; }
  int PixelHeight() const { return height_; }
  bool HasPicture() const { return !image_.isNull(); }

  // Backing pixels per pixel of the map. A picture already there is resampled to the new
  // density (softly: the next redraw paints it sharp).
  void SetPixelRatio(double ratio);
  double PixelRatio() const { return ratio_; }

  // User scale: the picture's left edge is scaleLeft, its top edge scaleTop; widths and heights
  // may be negative (latitude grows upwards while pixel rows grow downwards).
  void SetScale(double scaleLeft, double scaleTop, double scaleWidth, double scaleHeight);
  double ScaleLeft() const { return scaleLeft_; }
  double ScaleTop() const { return scaleTop_; }
  double ScaleWidth() const { return scaleWidth_; }
  double ScaleHeight() const { return scaleHeight_; }

  // A point in the map's pixels, and back.
  QPointF ToPixel(double x, double y) const;
  QPointF FromPixel(QPointF pixel) const;
  // User units per pixel of the map horizontally.
  double UnitsPerPixelX() const { return scaleWidth_ / width_; }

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
  // A text printed once and then stamped wherever it is needed, so that a label repeated over a
  // grid is laid out and rasterised only once. The ink is kept as runs along its rows: a run of
  // the text's own opaque colour is filled, a run of edge pixels is blended, and the empty room
  // between is skipped. A large font then costs about the ink it covers, not its whole box, and
  // its stamp holds little more than the glyphs' edges.
  struct TextStamp {
    struct Run {
      int y = 0, x = 0, length = 0; // in backing pixels from the stamp's top-left
      int first = -1;               // its first pixel in `pixels`; -1: filled with `solid`
    };
    std::vector<Run> runs; // row by row, left to right
    std::vector<QRgb> pixels; // premultiplied ARGB of the blended runs
    QRgb solid = 0;
    std::vector<QRgb> solidRow; // `solid` as wide as the ink, to copy long runs from
    int width = 0, height = 0; // the ink's box, backing pixels
    int offsetX = 0; // where the ink starts relative to the text's top-left, backing pixels
    int offsetY = 0;
    QFont font;      // the font, colour and pixel ratio it was printed in
    QColor color;
    double ratio = 1;
    bool made = false;
    std::size_t Bytes() const {
      return sizeof(TextStamp) + runs.capacity() * sizeof(Run) +
             (pixels.capacity() + solidRow.capacity()) * sizeof(QRgb);
    }
  };
  // In the current font and fore colour.
  TextStamp MakeTextStamp(const QString &text) const;
  bool StampIsCurrent(const TextStamp &stamp) const {
    return stamp.made && stamp.color == foreColor_ && stamp.font == font_ &&
           stamp.ratio == ratio_;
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
  // A point in backing pixels; the backing picture's size for the map's size and the ratio.
  QPointF ToBacking(double x, double y) const;
  QSize BackingSize() const;
  // The pen for a line of drawWidth_ map pixels: whole backing pixels, so that a ring or a
  // line has one even width all along.
  double PenWidth() const;
  // Keeps `picture` as the backing picture: resampled to BackingSize() where it differs, in a
  // format the painter draws into quickly, and marked with the backing density.
  void UseAsBacking(QImage picture);
  int BackingDotsPerMeter() const;

  QImage image_;
  int width_ = 0, height_ = 0; // in the map's pixels
  double ratio_ = 1;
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
