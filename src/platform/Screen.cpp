#include "platform/Screen.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cmath>

namespace kelvara {

namespace {

QScreen *ScreenUnderCursor() {
  QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
  return screen ? screen : QGuiApplication::primaryScreen();
}

} // namespace

QString QtScreen::GrabRefusal() const {
  const QString platform = QGuiApplication::platformName();
  if (platform.startsWith(QLatin1String("wayland")))
    return QStringLiteral(
        "This desktop (Wayland) does not let one program photograph the windows of another, so "
        "a map cannot be captured here. Start Kelvara in an X11 session, or with "
        "QT_QPA_PLATFORM=xcb, to capture a map.");
  if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal") ||
      !QGuiApplication::primaryScreen())
    return QStringLiteral("There is no screen to capture a map from.");
  return QString();
}

QPoint QtScreen::CursorPos() {
  QScreen *screen = ScreenUnderCursor();
  if (!screen)
    return QPoint();
  const QPointF logical = QCursor::pos(screen) - screen->geometry().topLeft();
  const double ratio = screen->devicePixelRatio();
  return QPoint(static_cast<int>(std::floor(logical.x() * ratio)),
                static_cast<int>(std::floor(logical.y() * ratio)));
}

QSize QtScreen::ScreenSize() {
  QScreen *screen = ScreenUnderCursor();
  if (!screen)
    return QSize();
  const double ratio = screen->devicePixelRatio();
  return QSize(static_cast<int>(std::lround(screen->geometry().width() * ratio)),
               static_cast<int>(std::lround(screen->geometry().height() * ratio)));
}

QImage QtScreen::GrabDesktop() {
  QScreen *screen = ScreenUnderCursor();
  if (!screen)
    return QImage();
  QImage picture = screen->grabWindow(0).toImage();
  // The map works in plain pixels: one picture pixel is one screen pixel.
  picture.setDevicePixelRatio(1);
  return picture.convertToFormat(QImage::Format_RGB32);
}

} // namespace kelvara
