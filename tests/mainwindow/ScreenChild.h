#pragma once

#include "support/TempProgramDir.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace kelvara::test {

// Set in the child process that lays the window out on one screen: "width height scale note".
inline constexpr char ScreenVariable[] = "KELVARA_FIT_SCREEN";

struct TestScreen {
  int width, height;
  const char *scale;
  const char *note; // what the child should expect there, passed on as the variable's last word
};

// The screen a child process was started for, empty in the parent.
inline QStringList AskedScreen() {
  return qEnvironmentVariable(ScreenVariable).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Each screen needs its own process: the screen and the scale are fixed before the application
// starts. Runs the tests of `filter` again in a child per screen and expects them to pass there.
inline void RunOnScreens(const TempProgramDir &dir, const QString &filter,
                         std::initializer_list<TestScreen> screens) {
  for (const TestScreen &c : screens) {
    const QString config = dir.File(QStringLiteral("screen-%1x%2.json").arg(c.width).arg(c.height));
    dir.Write(QFileInfo(config).fileName(),
              QStringLiteral(R"({"screens": [{"name": "pilot", "x": 0, "y": 0, "width": %1,
                 "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                  .arg(c.width)
                  .arg(c.height)
                  .toUtf8());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(c.scale));
    env.insert(QString::fromLatin1(ScreenVariable),
               QStringLiteral("%1 %2 %3 %4").arg(c.width).arg(c.height).arg(c.scale).arg(c.note));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
    ASSERT_TRUE(child.waitForFinished(60000)) << "screen " << c.width << "x" << c.height;
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << "screen " << c.width << "x" << c.height << " at scale "
                                   << c.scale << ":\n"
                                   << output.toStdString();
    // A filter that no longer matches runs nothing and still passes: at least one test must run.
    static const QRegularExpression passedLine(QStringLiteral("\\[  PASSED  \\] (\\d+) test"));
    const QRegularExpressionMatch passed = passedLine.match(QString::fromUtf8(output));
    EXPECT_TRUE(passed.hasMatch() && passed.captured(1).toInt() >= 1 &&
                !output.contains("[  FAILED  ]"))
        << output.toStdString();
  }
}

} // namespace kelvara::test
