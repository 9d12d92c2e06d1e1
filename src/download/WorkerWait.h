#pragma once

#include <QEventLoop>
#include <functional>

namespace kelvara {

// Runs `work` on a worker thread and returns once it has finished. Meanwhile this thread serves
// its own event loop with `flags`, so the window keeps painting and the timers keep firing.
// `work` may touch nothing that this thread uses meanwhile: it gets its inputs by value and
// hands back its result through what it captured, which is read only after the return.
void RunOnWorkerThread(const std::function<void()> &work,
                       QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);

} // namespace kelvara
