#pragma once

#include <QApplication>
#include <cstdint>
#include <functional>
#include <vector>

namespace kelvara {

class ProgramEnd;

// The program's application object: the edge of Qt's event delivery. Every event handler and
// timer runs below notify(), so this is the one place where an end of the program thrown by
// any of them stops; an exception must never unwind through Qt's own frames into the event loop.
//
// It also numbers the deliveries of key presses. A key press travels from the focused control up
// to its window, one filter call per step; a handler that acts on the key and opens a box on the
// way cannot tell by the focus whether a later step is the same press, but it can by its delivery.
class ProgramApplication : public QApplication {
  Q_OBJECT
public:
  ProgramApplication(int &argc, char **argv);

  bool notify(QObject *receiver, QEvent *event) override;

  // What an end caught here does; EndProgram unless a test records it instead.
  std::function<void(const ProgramEnd &)> OnEnd;

  // The program's exit: every running event loop returns the end's status (an end that follows
  // changes nothing), and from now on no timer, queued call, input or activation reaches a
  // handler: the handlers still under way return, and no new one starts.
  void EndProgram(const ProgramEnd &end);

  // The delivery that `event` (a key press) is part of: the same number for every step of one
  // delivery, a new one for the next press even at the same address; 0 when the event is not
  // being delivered, or the application is not a ProgramApplication.
  static std::uint64_t KeyDelivery(const QEvent *event);

private:
  struct Delivery {
    const QEvent *event;
    std::uint64_t number;
  };
  std::vector<Delivery> keyDeliveries_;
  std::uint64_t lastDelivery_ = 0;
  bool ending_ = false;
};

} // namespace kelvara
