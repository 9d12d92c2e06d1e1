#include "platform/ProgramEnd.h"
#include "platform/ui/ProgramApplication.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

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

// One press is one delivery, whichever widgets it passes on its way up; the next press is a new
// one, though it lives at the same address.
TEST(ProgramApplication, NumbersEachKeyPressDelivery) {
  QWidget window;
  auto *child = new QWidget(&window);
  struct Seen : QObject {
    std::vector<std::uint64_t> deliveries;
    bool eventFilter(QObject *, QEvent *event) override {
      if (event->type() == QEvent::KeyPress)
        deliveries.push_back(ProgramApplication::KeyDelivery(event));
      return false;
    }
  } seen;
  window.installEventFilter(&seen);
  child->installEventFilter(&seen);
  for (int press = 0; press < 2; ++press) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(child, &key);
  }
  ASSERT_EQ(seen.deliveries.size(), 4u) << "each press reaches the child, then its window";
  EXPECT_NE(seen.deliveries[0], 0u);
  EXPECT_EQ(seen.deliveries[0], seen.deliveries[1]);
  EXPECT_EQ(seen.deliveries[2], seen.deliveries[3]);
  EXPECT_NE(seen.deliveries[0], seen.deliveries[2]);
  QKeyEvent outside(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
  EXPECT_EQ(ProgramApplication::KeyDelivery(&outside), 0u);
}

} // namespace
} // namespace kelvara::test
