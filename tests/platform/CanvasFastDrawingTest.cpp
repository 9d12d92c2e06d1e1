#include "platform/Canvas.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace kelvara {
namespace {

QImage Grey(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(QColor(128, 128, 128));
  return image;
}

// Discs and stamps write straight into the picture; they must land in the canvas's own picture
// in drawing order with what QPainter draws, even after someone kept a copy of the picture.
TEST(CanvasFastDrawingTest, DiscsAndStampsMixWithPainterDrawingAndLeaveCopiesAlone) {
  Canvas canvas;
  canvas.SetPicture(Grey(100, 100));
  canvas.SetFilled(true);
  const QImage before = canvas.Image(); // a shared copy

  canvas.SetFillColor(Qt::red);
  canvas.Circle(50, 50, 10, Qt::red);
  canvas.Box(50, 0, 100, 100, Qt::white, true); // covers the disc's right half
  canvas.SetForeColor(Qt::black);
  canvas.SetFontSize(12);
  const Canvas::TextStamp stamp = canvas.MakeTextStamp(QStringLiteral("88"));
  canvas.Stamp(10, 80, stamp);

  const QImage &after = canvas.Image();
  EXPECT_EQ(after.pixelColor(45, 50), QColor(Qt::red));
  EXPECT_EQ(after.pixelColor(55, 50), QColor(Qt::white));
  EXPECT_EQ(after.pixelColor(49, 39), QColor(128, 128, 128)) << "radius 10 on whole pixels";
  EXPECT_EQ(after.pixelColor(49, 40), QColor(Qt::red));
  int dark = 0;
  for (int y = 80; y < 100; ++y)
    for (int x = 8; x < 40; ++x)
      dark += qGray(after.pixel(x, y)) < 60 ? 1 : 0;
  EXPECT_GT(dark, 10) << "the stamped text";
  EXPECT_EQ(before.pixelColor(45, 50), QColor(128, 128, 128)) << "the copy is untouched";
}

TEST(CanvasFastDrawingTest, DiscsAndStampsClipAtThePictureEdges) {
  Canvas canvas;
  canvas.SetPicture(Grey(40, 30));
  canvas.SetFilled(true);
  canvas.SetFillColor(Qt::blue);
  for (auto [x, y] : {std::pair{0.0, 0.0}, {40.0, 30.0}, {-5.0, 15.0}, {45.0, 15.0}, {1e12, 1e12}})
    canvas.Circle(x, y, 8, Qt::blue);
  canvas.Circle(20, 15, 1e9, Qt::blue); // larger than the picture: fills it
  const Canvas::TextStamp stamp = canvas.MakeTextStamp(QStringLiteral("-1234"));
  for (auto [x, y] : {std::pair{-10.0, -5.0}, {35.0, 25.0}, {-1e12, 0.0}})
    canvas.Stamp(x, y, stamp);
  EXPECT_EQ(canvas.Image().pixelColor(39, 0), QColor(Qt::blue));
}

// A stamp keeps its text as runs of filled, blended and skipped pixels; stamped, it must paint
// exactly what blending the whole printed text over the picture paints, at the labels' usual
// size and at the largest the map options take, wholly inside the picture or cut at its edges.
// A large stamp holds little more than the glyphs' edges.
TEST(CanvasFastDrawingTest, StampsPaintTheirWholeTextAtAnySizeAndKeepLittleOfALargeOne) {
  struct Case {
    double points;
    double x, y; // the text's top-left in the picture's pixels
  };
  const Case cases[] = {{7, 30, 40},   {7, -4, -3},    {7, 395, 395},
                        {40, 20, 20},  {40, 350, 370}, {200, 10, 10},
                        {200, -120, -90}, {200, 250, 200}};
  for (const Case &c : cases) {
    const std::string what = std::to_string(c.points) + " pt at " + std::to_string(c.x) + ", " +
                             std::to_string(c.y);
    Canvas canvas;
    canvas.SetPicture(Grey(400, 400));
    canvas.SetForeColor(QColor(20, 40, 200));
    canvas.SetFontSize(c.points);
    canvas.SetFontBold(true);
    const QString text = QStringLiteral("-48");

    // The whole text printed as the stamp prints it, blended pixel by pixel.
    QImage expected = canvas.Image().copy();
    const QFontMetricsF metrics(canvas.Font(), &expected);
    QImage printed(static_cast<int>(std::ceil(metrics.horizontalAdvance(text))) + 2,
                   static_cast<int>(std::ceil(metrics.height())),
                   QImage::Format_ARGB32_Premultiplied);
    printed.setDotsPerMeterX(expected.dotsPerMeterX());
    printed.setDotsPerMeterY(expected.dotsPerMeterY());
    printed.fill(Qt::transparent);
    {
      QPainter p(&printed);
      p.setFont(canvas.Font());
      p.setPen(QColor(20, 40, 200));
      p.drawText(QPointF(1, metrics.ascent()), text);
    }
    int inked = 0;
    for (int y = 0; y < printed.height(); ++y)
      for (int x = 0; x < printed.width(); ++x) {
        const QRgb s = printed.pixel(x, y);
        const int tx = static_cast<int>(c.x) - 1 + x, ty = static_cast<int>(c.y) + y;
        if (qAlpha(s) == 0 || tx < 0 || ty < 0 || tx >= 400 || ty >= 400)
          continue;
        ++inked;
        const QRgb d = expected.pixel(tx, ty);
        const unsigned keep = 255 - qAlpha(s);
        const auto mix = [keep](int sc, int dc) {
          return static_cast<int>(sc + (dc * keep + 127) / 255);
        };
        expected.setPixel(tx, ty, qRgb(mix(qRed(s), qRed(d)), mix(qGreen(s), qGreen(d)),
                                       mix(qBlue(s), qBlue(d))));
      }
    ASSERT_GT(inked, 0) << what;

    const Canvas::TextStamp stamp = canvas.MakeTextStamp(text);
    canvas.Stamp(c.x, c.y, stamp);
    const QImage &stamped = canvas.Image();
    int differ = 0;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 400; ++x)
        differ += stamped.pixel(x, y) != expected.pixel(x, y) ? 1 : 0;
    EXPECT_EQ(differ, 0) << what;
    if (c.points == 200) { // the glyphs' edges: well under a quarter of the ink's box
      EXPECT_LT(stamp.Bytes(), static_cast<std::size_t>(stamp.width * stamp.height)) << what;
    }
  }
}

// A map squeezed to a sliver of longitude turns a circle's radius into billions of pixels.
TEST(CanvasFastDrawingTest, AbsurdlyLargeDiscsFillThePictureOrAreLeftOut) {
  struct Case {
    double x, y, radius;
    bool fills;
  };
  const Case cases[] = {
      {20, 15, 5e9, true},
      {20, 15, 1e300, true},
      {-1e12, 15, 3e12, true},
      {-1e15, 15, 1e15 + 20, false}, // its edge crosses the picture: left out
      {-1e300, -1e300, 1e300, false},
  };
  for (const Case &c : cases) {
    Canvas canvas;
    canvas.SetPicture(Grey(40, 30));
    canvas.SetFilled(true);
    canvas.SetFillColor(Qt::blue);
    canvas.Circle(c.x, c.y, c.radius, Qt::blue);
    int blue = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x)
        blue += canvas.Image().pixelColor(x, y) == QColor(Qt::blue) ? 1 : 0;
    EXPECT_EQ(blue, c.fills ? 40 * 30 : 0) << c.x << " " << c.radius;
  }
}

// A picture kept at a finer density than the map's pixels: whichever comes first, the picture or
// the ratio, it has the ratio's backing size while positions, text sizes and the saved picture
// stay in the map's pixels; a label made at another density is made again.
TEST(CanvasFastDrawingTest, APixelRatioRefinesTheBackingPictureOnly) {
  struct Case {
    double ratio;
    bool ratioFirst;
    QSize backing;
  } cases[] = {{1.5, true, {150, 90}}, {1.5, false, {150, 90}}, {1.25, true, {125, 75}},
               {2, false, {200, 120}}};
  for (const Case &c : cases) {
    Canvas canvas;
    if (c.ratioFirst)
      canvas.SetPixelRatio(c.ratio);
    canvas.SetPicture(Grey(100, 60));
    canvas.SetScale(-1, 1, 2, -1.2); // two units across, latitude-like upwards
    canvas.SetFontSize(10);
    const double textWidth = canvas.TextWidth(QStringLiteral("123"));
    const Canvas::TextStamp stamp = canvas.MakeTextStamp(QStringLiteral("123"));
    if (!c.ratioFirst)
      canvas.SetPixelRatio(c.ratio);
    const std::string what = std::to_string(c.ratio) + (c.ratioFirst ? " first" : " after");

    EXPECT_EQ(canvas.Image().size(), c.backing) << what;
    EXPECT_EQ(canvas.PixelWidth(), 100) << what;
    EXPECT_EQ(canvas.PixelHeight(), 60) << what;
    EXPECT_EQ(canvas.ToPixel(0, 0.4), QPointF(50, 30)) << what;
    EXPECT_DOUBLE_EQ(canvas.TextWidth(QStringLiteral("123")), textWidth) << what;
    EXPECT_EQ(canvas.StampIsCurrent(stamp), c.ratioFirst) << what;

    canvas.SetFilled(true);
    canvas.SetFillColor(Qt::red);
    canvas.Circle(0, 0.4, 0.2, Qt::red); // 10 map pixels
    EXPECT_EQ(canvas.PixelAt(0, 0.4), qRgb(255, 0, 0)) << what;
    EXPECT_EQ(canvas.PixelAt(0.3, 0.4), qRgb(128, 128, 128)) << what;
    // The disc's radius is ratio times 10 backing pixels, on whole pixels around the centre.
    const int reach = static_cast<int>(std::lround(10 * c.ratio));
    const QPoint centre(c.backing.width() / 2, c.backing.height() / 2);
    EXPECT_EQ(canvas.Image().pixelColor(centre.x() + reach - 2, centre.y()), QColor(Qt::red)) << what;
    EXPECT_EQ(canvas.Image().pixelColor(centre.x() + reach + 3, centre.y()), QColor(128, 128, 128))
        << what;
    const QImage saved = canvas.MapSizeImage();
    EXPECT_EQ(saved.size(), QSize(100, 60)) << what;
    EXPECT_EQ(saved.pixelColor(50, 30), QColor(Qt::red)) << what;
    EXPECT_EQ(saved.pixelColor(5, 5), QColor(128, 128, 128)) << what;
  }
}

} // namespace
} // namespace kelvara
