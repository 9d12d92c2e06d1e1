#include "platform/ui/ProgramApplication.h"

#include "platform/ProgramEnd.h"
#include "platform/RuntimeDir.h"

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

// Qt reads the environment while the base object is built, so it is made ready first.
int &WithRuntimeDir(int &argc) {
  SetRuntimeDirWhenUnset();
  return argc;
}

} // namespace

ProgramApplication::ProgramApplication(int &argc, char **argv)
    : QApplication(WithRuntimeDir(argc), argv) {}

bool ProgramApplication::notify(QObject *receiver, QEvent *event) {
  if (ending_ && StartsAHandler(*event))
    return false;
  // A key press sent on by a handler while it is being delivered stays in its delivery.
  const bool newKeyPress =
      event->type() == QEvent::KeyPress &&
      std::none_of(keyDeliveries_.begin(), keyDeliveries_.end(),
                   [event](const Delivery &d) { return d.event == event; });
  if (newKeyPress)
    keyDeliveries_.push_back({event, false});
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
  if (StopWork)
    StopWork();
}

ProgramApplication::Delivery *ProgramApplication::KeyDelivery(const QEvent *event) {
  const auto found = std::find_if(keyDeliveries_.rbegin(), keyDeliveries_.rend(),
                                  [event](const Delivery &d) { return d.event == event; });
  return found == keyDeliveries_.rend() ? nullptr : &*found;
}

bool ProgramApplication::ActedOnKeyPress(const QEvent *event) {
  auto *app = qobject_cast<ProgramApplication *>(QCoreApplication::instance());
  const Delivery *delivery = app ? app->KeyDelivery(event) : nullptr;
  return delivery && delivery->actedOn;
}

void ProgramApplication::MarkActedOnKeyPress(const QEvent *event) {
  auto *app = qobject_cast<ProgramApplication *>(QCoreApplication::instance());
  if (Delivery *delivery = app ? app->KeyDelivery(event) : nullptr)
    delivery->actedOn = true;
}

} // namespace kelvara
