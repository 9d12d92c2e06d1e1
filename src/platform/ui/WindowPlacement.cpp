#include "platform/ui/WindowPlacement.h"

#include <QLayout>
#include <QScreen>
#include <QShortcut>
#include <QWidget>
#include <algorithm>

namespace kelvara {

QRect KeptInside(QRect wanted, const QRect &area) {
  wanted.setWidth(std::min(wanted.width(), area.width()));
  wanted.setHeight(std::min(wanted.height(), area.height()));
  const QPoint lastTopLeft(area.left() + area.width() - wanted.width(),
                           area.top() + area.height() - wanted.height());
  wanted.moveTo(std::clamp(wanted.left(), area.left(), lastTopLeft.x()),
                std::clamp(wanted.top(), area.top(), lastTopLeft.y()));
  return wanted;
}

QRect PlacedOver(QSize outer, const QRect &over, const QRect &area) {
  QRect placed(QPoint(0, 0), outer);
  placed.moveCenter(over.center());
  return KeptInside(placed, area);
}

namespace {

// The start of a span of `length` centred on `centre`, kept inside [`start`, `start` + `room`).
// A longer span starts at `start` too, moved back just enough to end inside the larger
// [`outerStart`, `outerStart` + `outerRoom`) when it fits there.
int PlacedSpan(int length, int centre, int start, int room, int outerStart, int outerRoom) {
  if (length <= room)
    return std::clamp(centre - (length - 1) / 2, start, start + room - length);
  if (length <= outerRoom)
    return std::clamp(start, outerStart, outerStart + outerRoom - length);
  return start;
}

} // namespace

QRect PlacedWhole(QSize outer, const QRect &over, const QRect &area, const QRect &screen) {
  const QRect bounds = screen.united(area);
  const QPoint centre = over.center();
  return {PlacedSpan(outer.width(), centre.x(), area.left(), area.width(), bounds.left(),
                     bounds.width()),
          PlacedSpan(outer.height(), centre.y(), area.top(), area.height(), bounds.top(),
                     bounds.height()),
          outer.width(), outer.height()};
}

void PlaceOver(QWidget &window, const QWidget &owner, CentreOn centre) {
  const QWidget &main = *owner.window();
  const QScreen *screen = main.screen();
  if (!screen)
    return;
  const QRect area = screen->availableGeometry();
  if (!window.testAttribute(Qt::WA_Resized))
    window.adjustSize(); // what its first show would give it
  if (QLayout *layout = window.layout())
    layout->activate(); // a window not yet shown learns its minimum size from its layout here
  const QRect inner = window.geometry();
  const QRect outer = window.frameGeometry();
  const QMargins frame = window.isVisible() && outer != inner
                             ? QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                                        outer.right() - inner.right(),
                                        outer.bottom() - inner.bottom())
                             : TypicalFrame;
  const QRect over = centre == CentreOn::Owner ? main.frameGeometry() : area;
  const QRect placed = PlacedOver(window.size().grownBy(frame), over, area);
  const QSize fitted = placed.size().shrunkBy(frame);
  if (fitted != window.size())
    window.resize(fitted.expandedTo(window.minimumSize()));
  // A window's position is its frame's; one that could not be made small enough is placed by the
  // size it kept.
  window.move(PlacedWhole(window.size().grownBy(frame), over, area, screen->geometry()).topLeft());
}

void CloseOnEscape(QWidget &window) {
  // A shortcut rather than a key handler: a focused box that passes Escape on (a line or text
  // box) lets it through, and the window needs no subclass of its own for it.
  auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
  escape->setContext(Qt::WindowShortcut);
  QObject::connect(escape, &QShortcut::activated, &window, &QWidget::close);
}

} // namespace kelvara
