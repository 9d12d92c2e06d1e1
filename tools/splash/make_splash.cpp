// Draws the splash picture of the program folder. Usage: make_splash <output.png>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdio>

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output.png>\n", argv[0]);
    return 2;
  }
  // Qt needs the application object before fonts can be used, so it must precede the text drawing
  // below.
  QGuiApplication app(argc, argv);
  constexpr int Width = 480;
  constexpr int Height = 300;
  // A new QImage holds uninitialised pixels; the sky gradient covers the whole rectangle before
  // anything else is drawn.
  QImage image(Width, Height, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);

  QLinearGradient sky(0, 0, 0, Height);
  sky.setColorAt(0, QColor(24, 72, 140));
  sky.setColorAt(0.7, QColor(120, 176, 224));
  sky.setColorAt(1, QColor(214, 232, 246));
  p.fillRect(image.rect(), sky);

  // A few fair-weather cumulus with flat bases, the pilot's favourite sky.
  p.setPen(Qt::NoPen);
  // Alpha 220 lets a little sky through, and overlapping puffs look denser.
  p.setBrush(QColor(255, 255, 255, 220));
  const struct { int x, y, size; } clouds[] = {{70, 160, 24}, {250, 175, 30}, {420, 185, 18}};
  for (const auto &c : clouds) {
    // The offsets and radii give the three ellipses one base line: for size 24 at y 160 they end
    // at 160 + 18, 164 + 14 and 166 + 12, each 178.
    p.drawEllipse(QPoint(c.x, c.y), c.size, c.size * 3 / 4);
    p.drawEllipse(QPoint(c.x + c.size, c.y + 4), c.size * 4 / 5, c.size * 3 / 5);
    p.drawEllipse(QPoint(c.x - c.size, c.y + 6), c.size * 3 / 4, c.size / 2);
  }

  // A row of forecast circles from weak (blue) to strong (red) lift.
  const QColor scale[] = {QColor(0, 0, 255),   QColor(0, 160, 255), QColor(0, 200, 120),
                          QColor(140, 220, 0), QColor(255, 220, 0), QColor(255, 140, 0),
                          QColor(255, 40, 0)};
  for (int i = 0; i < 7; ++i) {
    // Centres run from x 60 to 420, which leaves equal margins in the width of 480; the labels run
    // from 100 to 700.
    const QPointF centre(60 + i * 60, 250);
    p.setBrush(scale[i]);
    p.setPen(QPen(QColor(20, 20, 20), 1.5));
    p.drawEllipse(centre, 20, 20);
    p.setPen(Qt::black);
    p.setFont(QFont(QStringLiteral("Liberation Sans"), 10, QFont::Bold));
    p.drawText(QRectF(centre.x() - 20, centre.y() - 10, 40, 20), Qt::AlignCenter,
               QString::number(100 + i * 100));
  }

  // A glider seen from below: long slender wings, fuselage and T-tail.
  p.save();
  // Points are rotated first, then scaled, then moved, so the shape is drawn around its own
  // origin. The 240-unit wing ends up 168 pixels long. restore() keeps these transforms away from
  // the text below.
  p.translate(375, 125);
  p.scale(0.7, 0.7);
  p.rotate(-6);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(250, 250, 250));
  QPainterPath wing;
  wing.moveTo(-120, 0);
  wing.lineTo(120, 0);
  wing.lineTo(118, 5);
  wing.lineTo(-118, 5);
  wing.closeSubpath();
  p.drawPath(wing);
  p.drawRoundedRect(QRectF(-5, -26, 10, 78), 5, 5);
  p.drawRoundedRect(QRectF(-26, 48, 52, 5), 2, 2);
  p.restore();

  p.setPen(Qt::white);
  p.setFont(QFont(QStringLiteral("Liberation Sans"), 40, QFont::Bold));
  p.drawText(QRect(24, 20, 300, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Kelvara"));
  p.setFont(QFont(QStringLiteral("Liberation Sans"), 13));
  p.drawText(QRect(26, 78, 360, 24), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Soaring forecasts for glider pilots"));
  p.setFont(QFont(QStringLiteral("Liberation Sans"), 10, QFont::Normal, true));
  p.drawText(QRect(26, 196, 300, 20), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Loading maps and forecasts..."));
  // Painting has to end before the image is saved. The format is given explicitly, so the file
  // name's extension does not decide it.
  p.end();

  if (!image.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
