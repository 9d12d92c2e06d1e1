#include "download/ui/ThreadedTransfer.h"

#include "download/WorkerWait.h"

#include <QCoreApplication>
#include <algorithm>

namespace kelvara {

ThreadedTransfer::ThreadedTransfer(QObject *parent) : QObject(parent), deferral_(this) {
  deferral_.EscPressed = [this] {
    cancel_ = true;
    if (EscPressed)
      EscPressed();
  };
  afterRun_.setSingleShot(true);
  afterRun_.setInterval(50);
  connect(&afterRun_, &QTimer::timeout, this, [this] { ReplayAfterRun(); });
}

void ThreadedTransfer::ReplayAfterRun() {
  if (RunInProgress && RunInProgress())
    afterRun_.start();
  else
    deferral_.Replay();
}

void ThreadedTransfer::Yield() {
  // Cleared before what waited is served: an Esc held until now, or the end of the program in a
  // handler served here, cancels the request that follows.
  cancel_ = false;
  deferral_.Replay();
  QCoreApplication::processEvents();
  deadline_ = std::chrono::steady_clock::now() + RequestTimeLimit;
}

TransferResult ThreadedTransfer::Transfer(const TransferRequest &request) {
  using namespace std::chrono;
  const auto left = duration_cast<milliseconds>(deadline_ - steady_clock::now());
  // A request cancelled by Esc, or out of time, makes no further try.
  if (cancel_ || left <= milliseconds(0)) {
    TransferResult none;
    none.failed = true;
    none.cancelled = cancel_;
    return none;
  }
  // The worker gets its own copy of everything it reads.
  TransferRequest own = request;
  own.limits.total = std::min(own.limits.total, left);
  own.limits.connect = std::min(own.limits.connect, left);
  own.cancel = &cancel_;
  TransferResult result;
  deferral_.Begin();
  RunOnWorkerThread([&own, &result] { result = FetchReply(own); });
  deferral_.End();
  afterRun_.start();
  return result;
}

} // namespace kelvara
