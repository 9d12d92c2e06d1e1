#include "download/WorkerWait.h"
#include "download/ui/InputDeferral.h"
#include "download/ui/ThreadedTransfer.h"

#include <TestProvider.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

namespace kelvara::test {
namespace {

using namespace std::chrono_literals;

void Type(QWidget &target, Qt::Key key, const QString &text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(&target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(&target, &release);
}

// A provider that never answers, and the request of one file from it.
struct SilentProvider {
  SilentProvider() : provider(Silent()) { EXPECT_GT(provider.Start(), 0); }
  ~SilentProvider() { provider.Stop(); }
  static kelvara::testprovider::Config Silent() {
    kelvara::testprovider::Config config;
    config.fault = kelvara::testprovider::Fault::Silent;
    return config;
  }
  TransferRequest Request() const {
    return {QString::fromStdString(provider.BaseUrl()) + "/ZAVU/RUC/NE/FCST/wfpm.21z.data.zip",
            dir.path() + "/Data.zip", TransferLimits{}, nullptr};
  }
  kelvara::testprovider::TestProvider provider;
  QTemporaryDir dir;
};

TEST(WorkerWait, TimersFireWhileTheWorkRunsAndEscIsHeardAtOnce) {
  QLineEdit box;
  box.show();
  box.setFocus();
  InputDeferral deferral;
  std::atomic<bool> cancel = false;
  deferral.EscPressed = [&] { cancel = true; };

  int ticks = 0;
  QTimer timer;
  timer.setInterval(10);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ++ticks;
    if (ticks == 3) {
      Type(box, Qt::Key_A, "a"); // typed during the transfer: held back
      Type(box, Qt::Key_Escape, "\x1b");
    }
  });
  timer.start();

  deferral.Begin();
  bool cancelledInWork = false;
  RunOnWorkerThread([&] {
    // A silent server: only the cancel flag ends the wait.
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (!cancel && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(2ms);
    cancelledInWork = cancel;
  });
  deferral.End();
  timer.stop();

  EXPECT_TRUE(cancelledInWork) << "Esc reached the worker's cancel flag during the transfer";
  EXPECT_GE(ticks, 3);
  EXPECT_EQ(box.text(), "") << "the key is not served during the transfer";
  deferral.Replay();
  QCoreApplication::processEvents();
  EXPECT_EQ(box.text(), "a") << "the held key is served at the yield point";
}

TEST(WorkerWait, InputHeldDuringTheRunsLastFileIsServedWhenTheRunEnds) {
  SilentProvider silent;
  QLineEdit box;
  box.show();
  bool inRun = true;
  ThreadedTransfer transfer;
  transfer.RunInProgress = [&] { return inRun; };
  transfer.RequestTimeLimit = 300ms; // a silent server ends the request after that
  QTimer::singleShot(50, [&] { Type(box, Qt::Key_B, "b"); });

  transfer.Yield();
  const TransferResult result = transfer.Transfer(silent.Request());
  EXPECT_TRUE(result.failed);
  QElapsedTimer wait;
  wait.start();
  while (wait.elapsed() < 200)
    QCoreApplication::processEvents();
  EXPECT_EQ(box.text(), "") << "held while the run goes on";
  inRun = false;
  wait.restart();
  while (wait.elapsed() < 200)
    QCoreApplication::processEvents();
  EXPECT_EQ(box.text(), "b");
}

// What a handler served at the yield point does to the run (Esc held from the last file, the end
// of the program) holds for the request that follows: it is not made at all. A cancel from before
// the yield is forgotten there.
TEST(WorkerWait, ACancelServedAtTheYieldPointStopsTheNextRequest) {
  SilentProvider silent;
  const TransferRequest request = silent.Request();
  ThreadedTransfer transfer;
  transfer.RequestTimeLimit = 5s;

  transfer.Cancel(); // before the yield: the window closed during the last file
  QTimer::singleShot(0, &transfer, [&transfer] { transfer.Cancel(); }); // served at the yield
  QElapsedTimer took;
  took.start();
  transfer.Yield();
  const TransferResult result = transfer.Transfer(request);
  EXPECT_TRUE(result.failed);
  EXPECT_TRUE(result.cancelled);
  EXPECT_LT(took.elapsed(), 1000) << "the silent server was asked all the same";

  transfer.Cancel();
  transfer.RequestTimeLimit = 300ms;
  transfer.Yield(); // nothing waits: the earlier cancel is forgotten and the request is made
  EXPECT_FALSE(transfer.Transfer(request).cancelled);
}

} // namespace
} // namespace kelvara::test
