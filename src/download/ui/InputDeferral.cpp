/*
 * Filters the whole application's events between Begin and End, storing copies of clicks and keys
 * until Replay posts them in their order of arrival. End keeps what is stored, so Replay can
 * follow it.
 */
#include "download/ui/InputDeferral.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace kelvara {

InputDeferral::InputDeferral(QObject *parent) : QObject(parent) {}

InputDeferral::~InputDeferral() { End(); }

void InputDeferral::Begin() {
  if (active_)
    return;
  active_ = true;
  qApp->installEventFilter(this);
}

void InputDeferral::End() {
  if (!active_)
    return;
  active_ = false;
  if (qApp)
    qApp->removeEventFilter(this);
}

void InputDeferral::Replay() {
  std::vector<Held> held;
  held.swap(held_);
  // postEvent takes ownership, hence the release. Input for a destroyed receiver is dropped and
  // freed with the local list.
  for (Held &h : held)
    if (h.receiver)
      QCoreApplication::postEvent(h.receiver, h.event.release());
}

bool InputDeferral::eventFilter(QObject *watched, QEvent *event) {
  switch (event->type()) {
  case QEvent::KeyPress:
    if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
      if (EscPressed)
        EscPressed();
      return true;
    }
    [[fallthrough]];
  case QEvent::KeyRelease:
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::MouseButtonDblClick:
  case QEvent::Wheel:
  case QEvent::ContextMenu:
    // Cloned because the original event belongs to its sender and may not outlive this call.
    held_.push_back({watched, std::unique_ptr<QEvent>(event->clone())});
    return true;
  case QEvent::ShortcutOverride:
  case QEvent::MouseMove:
    return true; // a move is stale by the time it could be served
  default:
    return false;
  }
}

} // namespace kelvara
