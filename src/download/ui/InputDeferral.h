#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class QEvent;

namespace kelvara {

// Holds back the user's clicks and keys while a file is being transferred, so that they are
// served where the download run yields between files, in the order they came. Esc is the
// exception: it is acted on at once (it stops the run and cancels the transfer under way).
// Painting, timers and every other event go on as usual.
class InputDeferral : public QObject {
  Q_OBJECT
public:
  explicit InputDeferral(QObject *parent = nullptr);
  ~InputDeferral() override;

  std::function<void()> EscPressed;

  // Between Begin and End the application's user input is held back.
  void Begin();
  void End();
  // Hands the held-back input to the event queue, to be served by the next event processing.
  void Replay();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  struct Held {
    QPointer<QObject> receiver;
    std::unique_ptr<QEvent> event;
  };
  std::vector<Held> held_;
  bool active_ = false;
};

} // namespace kelvara
