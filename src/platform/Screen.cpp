/*
 * Answers for the screen under the cursor, in that screen's own logical coordinates, so that
 * cursor position, size and picture fit together. Each call looks the screen up anew, so moving
 * the cursor to another screen between calls changes the answer.
 */
#include "platform/Screen.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace kelvara {

namespace {

QScreen *ScreenUnderCursor() {
  QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
  return screen ? screen : QGuiApplication::primaryScreen();
}

} // namespace

// An empty text means that a capture may be tried.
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
  // On a screen whose left edge is at 1920, a cursor at x = 2000 gives 80.
  return QCursor::pos(screen) - screen->geometry().topLeft();
}

QSize QtScreen::ScreenSize() {
  QScreen *screen = ScreenUnderCursor();
  return screen ? screen->geometry().size() : QSize();
}

QImage QtScreen::GrabDesktop() {
  QScreen *screen = ScreenUnderCursor();
  if (!screen)
    return QImage();
  QImage picture = screen->grabWindow(0).toImage();
  if (picture.isNull())
    return picture;
  // The grab comes in the screen's physical pixels.
  const QSize size = screen->geometry().size();
  // With a scale factor of 2, a 3840x2160 grab is reduced to the logical 1920x1080, so one picture
  // pixel matches one step of CursorPos.
  if (picture.size() != size)
    picture = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  picture.setDevicePixelRatio(1);
  return picture.convertToFormat(QImage::Format_RGB32);
}

} // namespace kelvara
