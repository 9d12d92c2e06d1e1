#include "platform/ui/ProgramApplication.h"

#include "platform/ProgramEnd.h"

#include <algorithm>

namespace kelvara {

namespace {

// The events by which a handler of the program would run: what an ended program no longer
// delivers. Painting, hiding and deleting go on, so that the windows can go away.
bool StartsAHandler(const QEvent &event) {
  switch (event.type()) {
  case QEvent::Timer:
  case QEvent::MetaCall:
  case QEvent::Shortcut:
  case QEvent::Close:
  case QEvent::WindowActivate:
  case QEvent::ActivationChange:
    return true;
  default:
    return event.isInputEvent();
  }
}

} // namespace

ProgramApplication::ProgramApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool ProgramApplication::notify(QObject *receiver, QEvent *event) {
  if (ending_ && StartsAHandler(*event))
    return false;
  // A key press sent on by a handler while it is being delivered stays in its delivery.
  const bool newKeyPress =
      event->type() == QEvent::KeyPress &&
      std::none_of(keyDeliveries_.begin(), keyDeliveries_.end(),
                   [event](const Delivery &d) { return d.event == event; });
  if (newKeyPress)
    keyDeliveries_.push_back({event, ++lastDelivery_});
  struct Done {
    std::vector<Delivery> *deliveries;
    ~Done() {
      if (deliveries)
        deliveries->pop_back();
    }
  } done{newKeyPress ? &keyDeliveries_ : nullptr};

  try {
    return QApplication::notify(receiver, event);
  } catch (const ProgramEnd &end) {
    if (OnEnd)
      OnEnd(end);
    else
      EndProgram(end);
    return true;
  }
}

void ProgramApplication::EndProgram(const ProgramEnd &end) {
  if (ending_)
    return;
  ending_ = true;
  QCoreApplication::exit(end.ExitStatus());
}

std::uint64_t ProgramApplication::KeyDelivery(const QEvent *event) {
  const auto *app = qobject_cast<const ProgramApplication *>(QCoreApplication::instance());
  if (!app)
    return 0;
  const auto found = std::find_if(app->keyDeliveries_.rbegin(), app->keyDeliveries_.rend(),
                                  [event](const Delivery &d) { return d.event == event; });
  return found == app->keyDeliveries_.rend() ? 0 : found->number;
}

} // namespace kelvara
