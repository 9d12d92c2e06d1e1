/*
 * Checks that a file is either replaced whole or left alone with a reason given, and that the
 * names of temporary files can be recognised. Each case prepares two fresh folders, one for the
 * target and one for what a link may point to, and records their state before the write. The write
 * comes after that, and its outcome is compared with the record, so the recording has to stay
 * ahead of it.
 */
#include "platform/FileReplace.h"
#include "support/TempProgramDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace kelvara {
namespace {

// Uses lstat so that a link is not followed. The mask drops the file type and keeps the
// permission, set-id and sticky bits.
mode_t Mode(const QString &path) {
  struct stat info {};
  EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
  return info.st_mode & 07777;
}

// What every write leaves beside its target: nothing but the files the case made.
QStringList Entries(const QString &folder) {
  // Hidden and system entries are included so that a leftover dot file or a dangling link is seen
  // too. Sorting by name lets two lists be compared directly.
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                    QDir::NoDotAndDotDot,
                                QDir::Name);
}

TEST(FileReplace, WritesWholeOrLeavesEverythingAsItWas) {
  struct Case {
    const char *what;
    std::function<void(test::TempProgramDir &, test::TempProgramDir &)> arrange;
    bool written;
    const char *why; // the start of the reason given when refused
  };
  // The process mask can only be read by setting it, so it is put back at once. It gives the mode
  // expected of a new file: with 022, 0666 becomes 0644.
  const mode_t mask = [] {
    const mode_t m = ::umask(0);
    ::umask(m);
    return m;
  }();
  const Case cases[] = {
      {"a new file", [](auto &, auto &) {}, true, ""},
      {"a file replaced, its permissions kept",
       [](test::TempProgramDir &dir, auto &) {
         dir.Write("Mifflin.ini", "old");
         // This is mode 0640. Under a mask of 022 a new file would get 0644, so finding 0640
         // afterwards shows that the old mode was carried over.
         ASSERT_TRUE(QFile::setPermissions(dir.File("Mifflin.ini"),
                                           QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
       },
       true, ""},
      {"a link to a file elsewhere",
       [](test::TempProgramDir &dir, test::TempProgramDir &elsewhere) {
         elsewhere.Write("Mifflin.ini", "elsewhere");
         ASSERT_TRUE(QFile::link(elsewhere.File("Mifflin.ini"), dir.File("Mifflin.ini")));
       },
       false, "it is a symbolic link"},
      {"a dangling link",
       [](test::TempProgramDir &dir, test::TempProgramDir &elsewhere) {
         // The target is never created, so a write that followed the link would show up as a new
         // entry in the other folder.
         ASSERT_TRUE(QFile::link(elsewhere.File("Mifflin.ini"), dir.File("Mifflin.ini")));
       },
       false, "it is a symbolic link"},
      {"a link to a file beside it",
       [](test::TempProgramDir &dir, auto &) {
         dir.Write("Ridge.ini", "the other map's");
         ASSERT_TRUE(QFile::link(dir.File("Ridge.ini"), dir.File("Mifflin.ini")));
       },
       false, "it is a symbolic link"},
      {"a folder of its name",
       [](test::TempProgramDir &dir, auto &) {
         // Makes a folder under the target's name with another inside it, so the target is not
         // empty.
         ASSERT_TRUE(QDir().mkpath(dir.File("Mifflin.ini/kept")));
       },
       false, "cannot replace it: "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    test::TempProgramDir dir;
    test::TempProgramDir elsewhere;
    // An ASSERT that fails inside arrange leaves only that function; the loop goes on with the
    // case.
    c.arrange(dir, elsewhere);
    const QString path = dir.File("Mifflin.ini");
    const QStringList before = Entries(dir.Path());
    const QStringList beforeElsewhere = Entries(elsewhere.Path());
    // isFile follows links, so links have to be ruled out separately. For links and folders no
    // mode or content is recorded.
    const bool existed = QFileInfo(path).isFile() && !QFileInfo(path).isSymLink();
    const mode_t oldMode = existed ? Mode(path) : 0;
    const QByteArray oldBytes = existed ? dir.Read("Mifflin.ini") : QByteArray();
    const QString target = QFileInfo(path).symLinkTarget();

    const std::optional<QString> error = WriteFileReplacing(path, "new settings");
    EXPECT_EQ(!error, c.written) << (error ? error->toStdString() : "");
    if (c.written) {
      EXPECT_EQ(dir.Read("Mifflin.ini"), "new settings");
      EXPECT_EQ(Mode(path), existed ? oldMode : (0666 & ~mask));
      EXPECT_EQ(Entries(dir.Path()), QStringList{"Mifflin.ini"});
    } else {
      // Has to stop here if there is no error, because the next line reads its text.
      ASSERT_TRUE(error);
      EXPECT_TRUE(error->startsWith(QString::fromLatin1(c.why))) << error->toStdString();
      // Nothing new here nor where a link points, and a link still points where it did.
      EXPECT_EQ(Entries(dir.Path()), before);
      EXPECT_EQ(Entries(elsewhere.Path()), beforeElsewhere);
      EXPECT_EQ(QFileInfo(path).symLinkTarget(), target);
      if (existed) {
        EXPECT_EQ(dir.Read("Mifflin.ini"), oldBytes);
      }
    }
  }
}

// The two functions must agree: a name built by TemporarySaveName has to be accepted by
// IsTemporarySaveName, and two calls for the same file must differ.
TEST(FileReplace, TemporaryNamesFollowOneRuleThatNoOtherNameFollows) {
  for (const QString &name :
       {QStringLiteral("Mifflin.ini"), QStringLiteral("NE_100420_Tue_Apr_20_51C_51R.zzd")}) {
    const QString temporary = TemporarySaveName(name);
    EXPECT_TRUE(temporary.startsWith(name + ".kelvara-tmp-")) << temporary.toStdString();
    EXPECT_TRUE(IsTemporarySaveName(temporary)) << temporary.toStdString();
    EXPECT_NE(TemporarySaveName(name), temporary) << "each write its own name";
  }
}

} // namespace
} // namespace kelvara
