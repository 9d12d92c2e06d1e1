#pragma once

#include <QApplication>
#include <functional>
#include <vector>

namespace kelvara {

class ProgramEnd;

// The program's application object: the edge of Qt's event delivery. Every event handler and
// timer runs below notify(), so this is the one place where an end of the program thrown by
// any of them stops; an exception must never unwind through Qt's own frames into the event loop.
//
// It also keeps track of the key presses under way. A key press travels from the focused control
// up to its window, one filter call per step; a handler that acts on the key and opens a box on
// the way cannot tell by the focus whether a later step is the same press, but it can ask here.
//
// Before Qt starts, it gives a start outside a login session a private runtime folder
// (SetRuntimeDirWhenUnset), so that the program and every test start without Qt's warning.
class ProgramApplication : public QApplication {
  Q_OBJECT
public:
  ProgramApplication(int &argc, char **argv);

  bool notify(QObject *receiver, QEvent *event) override;

  // What an end caught here does; EndProgram unless a test records it instead.
  std::function<void(const ProgramEnd &)> OnEnd;

  // Asks work that runs its own event loops (a download run) to stop, when the program ends:
  // those loops return at once from then on, and the work must not go on through them unseen.
  std::function<void()> StopWork;

  // The program's exit: every running event loop returns the end's status (an end that follows
  // changes nothing), and from now on no timer, queued call, input or activation reaches a
  // handler: the handlers still under way return, and no new one starts.
  void EndProgram(const ProgramEnd &end);

  // Whether a handler has acted on the key press `event` in its present delivery; marks it so.
  // Every step of one delivery answers alike, the next press (even at the same address, or one
  // delivered inside this one's action) starts afresh. Always false when `event` is not being
  // delivered, or the application is not a ProgramApplication.
  static bool ActedOnKeyPress(const QEvent *event);
  static void MarkActedOnKeyPress(const QEvent *event);

private:
  struct Delivery {
    const QEvent *event;
    bool actedOn;
  };
  Delivery *KeyDelivery(const QEvent *event);
  std::vector<Delivery> keyDeliveries_;
  bool ending_ = false;
};

} // namespace kelvara
