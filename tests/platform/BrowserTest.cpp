#include "platform/Browser.h"
#include "support/TempProgramDir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

namespace kelvara {
namespace {

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)

// The opener tells whether a browser took the address only when it ends, after Open returned:
// what it ends with decides, and the address reaches it as one argument, as the pilot's own
// opener (xdg-open) would see it.
TEST(DesktopBrowserTest, ReportsAFailedOpenerWhenItEnds) {
  struct Case {
    const char *name;
    const char *script; // after the line that records the address; empty: no opener at all
    bool fails;
  };
  const Case cases[] = {
      {"a browser took the address", "exit 0", false},
      {"no browser (xdg-open's own end)", "echo 'no method available' >&2; exit 3", true},
      {"the opener is killed", "kill -9 $$", true},
      {"no opener on the system", nullptr, true},
  };
  const QUrl url(QStringLiteral("https://soundings.test/s?at=40.5%2C-77.25&m=Apr&d=15&x=a b"),
                 QUrl::TolerantMode);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    test::TempProgramDir dir;
    const QString opener = dir.File(QStringLiteral("opener"));
    const QString seen = dir.File(QStringLiteral("seen"));
    if (c.script) {
      dir.Write(QStringLiteral("opener"), "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" +
                                              seen.toUtf8() + "'\n" + c.script + "\n");
      QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    DesktopBrowser browser(opener);
    int failures = 0;
    browser.Open(url, [&failures] { ++failures; });
    if (c.script) {
      EXPECT_EQ(failures, 0) << "the opener has not ended yet";
    }
    QElapsedTimer waited;
    waited.start();
    while ((browser.Running() > 0 || (c.fails && failures == 0)) && waited.elapsed() < 10000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(browser.Running(), 0);
    EXPECT_EQ(failures, c.fails ? 1 : 0);
    if (c.script) {
      QFile file(seen);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      EXPECT_EQ(QString::fromUtf8(file.readAll()),
                QStringLiteral("1|https://soundings.test/s?at=40.5%2C-77.25&m=Apr&d=15&x=a%20b"));
    }
  }
}

#endif

} // namespace
} // namespace kelvara
