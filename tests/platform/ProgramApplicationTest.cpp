#include "platform/ProgramEnd.h"
#include "platform/ui/ProgramApplication.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace kelvara::test {
namespace {

constexpr const char *ChildVariable = "KELVARA_PROGRAM_END_CHILD";

// In a process of its own (an end quits every event loop of the process for good): an end thrown
// by a handler inside a nested event loop returns both loops with its status, and the handler
// queued right behind the throwing one never runs.
TEST(ProgramApplication, AnEndQuitsEveryLoopWithItsStatusAndNoHandlerStartsAfterIt) {
  if (qEnvironmentVariableIsSet(ChildVariable)) {
    auto *app = qobject_cast<ProgramApplication *>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    app->OnEnd = nullptr; // the program's own end, not the test binary's recording
    int stops = 0;
    app->StopWork = [&stops] { ++stops; };
    bool nestedReturned = false;
    bool lateRan = false;
    QTimer::singleShot(0, [&] {
      QTimer::singleShot(0, [] { throw ProgramEnd(QStringLiteral("ended"), 3); });
      QTimer::singleShot(0, [&] { lateRan = true; });
      QEventLoop nested; // nothing but the end quits it
      nested.exec();
      nestedReturned = true;
    });
    EXPECT_EQ(QCoreApplication::exec(), 3);
    EXPECT_TRUE(nestedReturned);
    EXPECT_FALSE(lateRan) << "a handler ran after the program had ended";
    EXPECT_EQ(stops, 1) << "work under way is asked to stop once";
    return;
  }
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QString::fromLatin1(ChildVariable), QStringLiteral("1"));
  QProcess child;
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=ProgramApplication.AnEndQuits*")});
  ASSERT_TRUE(child.waitForFinished(30000));
  const QByteArray output = child.readAll();
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
  EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
  EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

// A press acted on at one step of its way up is known as acted on at the later steps, even when
// another press is delivered inside the action; the next press, at the same address, is fresh.
TEST(ProgramApplication, KnowsAKeyPressAlreadyActedOnForTheRestOfItsDelivery) {
  QWidget window;
  auto *child = new QWidget(&window);
  struct Seen : QObject {
    std::vector<bool> actedOn;
    std::function<void()> onChild;
    QObject *child = nullptr;
    bool eventFilter(QObject *watched, QEvent *event) override {
      if (event->type() != QEvent::KeyPress)
        return false;
      actedOn.push_back(ProgramApplication::ActedOnKeyPress(event));
      if (watched == child && !ProgramApplication::ActedOnKeyPress(event)) {
        ProgramApplication::MarkActedOnKeyPress(event);
        if (onChild)
          std::exchange(onChild, nullptr)(); // an action that delivers another press
      }
      return false;
    }
  } seen;
  seen.child = child;
  window.installEventFilter(&seen);
  child->installEventFilter(&seen);
  seen.onChild = [&window] {
    QKeyEvent inner(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &inner);
  };
  for (int press = 0; press < 2; ++press) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(child, &key);
  }
  // First press: the child (fresh), the inner press at the window (fresh), then the first press
  // at the window (acted on). Second press: the child (fresh), then the window (acted on).
  EXPECT_EQ(seen.actedOn, (std::vector<bool>{false, false, true, false, true}));
  QKeyEvent outside(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
  ProgramApplication::MarkActedOnKeyPress(&outside);
  EXPECT_FALSE(ProgramApplication::ActedOnKeyPress(&outside)) << "not being delivered";
}

} // namespace
} // namespace kelvara::test
