#include "platform/RuntimeDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvara::test {
namespace {

mode_t ModeOf(const QString &path) {
  // lstat does not follow links, so a link would show up as a link and fail the directory check
  // instead of passing for its target.
  struct stat st {};
  EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
  return st.st_mode;
}

QString UserFolderName() {
  const passwd *pw = ::getpwuid(::geteuid());
  // An account without a password entry has no name, so the number of the effective user takes its
  // place.
  return QStringLiteral("runtime-") + (pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(::geteuid()));
}

TEST(RuntimeDir, SessionFolderOrAPrivateOneInTheTemporaryFolder) {
  // The two places name the folder differently: the session's is the bare user number, the
  // temporary one is "runtime-" and the user's name.
  const QString uid = QString::number(::geteuid());
  const QString own = UserFolderName();
  struct Case {
    const char *what;
    std::function<void(const QString &sessions, const QString &temp)> prepare;
    const char *chosen; // "session", "temp" or "" for none
  };
  const auto folder = [](const QString &path, mode_t mode) {
    ASSERT_TRUE(QDir().mkpath(path));
    // The mode is set in a separate step because the process's umask can take bits away from a
    // newly made folder.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
  };
  // The same mode 0755 has two outcomes. Under the session parent the folder is passed over and
  // the temporary one is used; under the temporary parent the folder is kept and must come back as
  // 0700.
  const Case cases[] = {
      {"the session's folder", [&](const QString &s, const QString &) { folder(s + "/" + uid, 0700); },
       "session"},
      // A session folder is only ever taken as it is; the temporary one is made instead.
      {"a session folder open to others", [&](const QString &s, const QString &) { folder(s + "/" + uid, 0755); },
       "temp"},
      {"no session folder", [](const QString &, const QString &) {}, "temp"},
      {"an own folder open to others is closed",
       [&](const QString &, const QString &t) { folder(t + "/" + own, 0755); }, "temp"},
      {"a link in its place",
       [&](const QString &, const QString &t) {
         // The target is itself a private folder of mode 0700, so the link is the one thing left
         // to refuse.
         folder(t + "/elsewhere", 0700);
         ASSERT_TRUE(QFile::link(t + "/elsewhere", t + "/" + own));
       },
       ""},
      {"a plain file in its place",
       [&](const QString &, const QString &t) {
         QFile file(t + "/" + own);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
       },
       ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // A new root for each case, so that a folder made in one cannot decide the next.
    QTemporaryDir root;
    const QString sessions = root.path() + "/run-user";
    const QString temp = root.path() + "/tmp";
    ASSERT_TRUE(QDir().mkpath(sessions));
    ASSERT_TRUE(QDir().mkpath(temp));
    c.prepare(sessions, temp);
    const QString chosen = PrivateRuntimeDir(sessions, temp);
    const QString expected = QString(c.chosen) == "session" ? sessions + "/" + uid
                             : QString(c.chosen) == "temp"  ? temp + "/" + own
                                                            : QString();
    EXPECT_EQ(chosen, expected);
    if (!chosen.isEmpty()) {
      const mode_t mode = ModeOf(chosen);
      EXPECT_TRUE(S_ISDIR(mode));
      // The mask takes in the set-user, set-group and sticky bits too, so none of them may be set
      // either.
      EXPECT_EQ(mode & 07777, 0700u);
    }
    if (QString(c.chosen) == "session") {
      EXPECT_FALSE(QFileInfo::exists(temp + "/" + own)) << "nothing made when the session has one";
    }
    if (QString(c.what).startsWith("a link")) {
      EXPECT_EQ(ModeOf(temp + "/elsewhere") & 07777, 0700u);
    }
  }
}

TEST(RuntimeDir, NoTemporaryFolderNoRuntimeFolder) {
  QTemporaryDir root;
  // The temporary parent is not created on demand: when it is missing, the answer is an empty
  // path.
  EXPECT_EQ(PrivateRuntimeDir(root.path() + "/none", root.path() + "/missing"), QString());
}

// The program and every test start without Qt's warning about the variable, which a start
// outside a login session printed every time.
TEST(RuntimeDir, AStartWithoutTheVariableIsQuiet) {
  QTemporaryDir temp;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
  // The child gets a temporary folder of its own, which is removed together with whatever the
  // start leaves there.
  env.insert(QStringLiteral("TMPDIR"), temp.path());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  QProcess process;
  process.setProcessEnvironment(env);
  // This test program's own start builds the program's application object, then lists its tests.
  process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_list_tests")});
  // This fails both when the child cannot be started and when it runs longer than 30 seconds.
  ASSERT_TRUE(process.waitForFinished(30000));
  EXPECT_EQ(process.exitCode(), 0);
  const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
  EXPECT_FALSE(errors.contains("XDG_RUNTIME_DIR")) << errors.toStdString();

  // A variable that is set is the session's: left as it is.
  const QByteArray before = qgetenv("XDG_RUNTIME_DIR");
  qputenv("XDG_RUNTIME_DIR", temp.path().toLocal8Bit());
  SetRuntimeDirWhenUnset();
  EXPECT_EQ(qgetenv("XDG_RUNTIME_DIR"), temp.path().toLocal8Bit());
  qputenv("XDG_RUNTIME_DIR", before);
}

} // namespace
} // namespace kelvara::test
