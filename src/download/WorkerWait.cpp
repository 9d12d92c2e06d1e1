#include "download/WorkerWait.h"

#include <QMetaObject>
#include <thread>

namespace kelvara {

void RunOnWorkerThread(const std::function<void()> &work, QEventLoop::ProcessEventsFlags flags) {
  QEventLoop loop;
  // The quit is posted to this thread's queue, so it cannot be lost when the work ends before
  // the loop has started.
  std::thread worker([&] {
    work();
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec(flags);
  worker.join();
}

} // namespace kelvara
