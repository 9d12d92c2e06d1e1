#pragma once

#include "download/ReplyTransfer.h"
#include "download/ui/InputDeferral.h"

#include <QObject>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>

namespace kelvara {

// The transfer of one file on a worker thread while the user-interface thread waits in a local
// event loop: painting and timers go on, clicks and keys wait for the run's yield point between
// files, and Esc stops the run and cancels the transfer under way. Both tries of a request share
// one time limit, so a silent server costs at most that much per file.
class ThreadedTransfer : public QObject {
  Q_OBJECT
public:
  explicit ThreadedTransfer(QObject *parent = nullptr);

  // Both tries of one request together.
  std::chrono::milliseconds RequestTimeLimit{60000};
  // Esc during a transfer (the run's StopDownloads is set here).
  std::function<void()> EscPressed;
  // Whether the run is still going: input held during its last transfer is served once it ends.
  std::function<bool()> RunInProgress;

  // The yield point of a request, before its tries: serves what waited and starts the request's
  // time limit.
  void Yield();
  TransferResult Transfer(const TransferRequest &request);
  // Ends the transfer under way as Esc does, without setting StopDownloads (the main window
  // being closed during a run).
  void Cancel() { cancel_ = true; }

private:
  // Input held during the run's last file has no yield point after it: it is served as soon as
  // the run is over.
  void ReplayAfterRun();

  InputDeferral deferral_;
  QTimer afterRun_;
  std::atomic<bool> cancel_{false};
  std::chrono::steady_clock::time_point deadline_{};
};

} // namespace kelvara
