/*
 * Extracts archives built in memory and checks what lands in the folder, then checks how the
 * program's own unzip folder is emptied and prepared. Extract saves the archive beside the folder
 * "out" and runs ExtractAll on it, and Out lists what is there afterwards. An entry that may not
 * be written is skipped and the extraction still succeeds, whereas damage or a crossed limit fails
 * the whole archive and leaves nothing behind. The folder tests put links in the way to show that
 * files elsewhere are not touched.
 */
#include "download/Unzip.h"
#include "download/UnzipTempFolder.h"
#include "support/TempProgramDir.h"

#include <TestProvider.h>

#include <QDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kelvara::test {
namespace {

namespace tp = kelvara::testprovider;

class Unzip : public ::testing::Test {
protected:
  Unzip() { QDir(dir.Path()).mkdir("out"); }
  // The folder "out" is not cleared between calls, so leftovers of one archive would show up in
  // the checks of the next.
  UnzipResult Extract(const std::string &zip, const UnzipLimits &limits = UnzipLimits{}) {
    dir.Write("archive.zip", QByteArray::fromStdString(zip));
    return ExtractAll(dir.File("archive.zip"), dir.File("out"), limits);
  }
  // QDir::System adds FIFOs and broken links, which entryList would otherwise leave out.
  QStringList Out() const {
    return QDir(dir.File("out")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                           QDir::NoDotAndDotDot, QDir::Name);
  }
  TempProgramDir dir;
};

// The entry sub/dir/two.txt is written as two.txt and no folder is made. Names that climb with
// "..", start at the root or carry a drive letter are skipped, and so are the link, the FIFO and
// the folder: eight of ten entries.
TEST_F(Unzip, WritesRegularEntriesByBaseNameOnly) {
  const UnzipResult result = Extract(tp::MakeZip({
      {"good.txt", "one", true, 0},
      {"sub/dir/two.txt", "two", true, 0},
      {"../x", "escape", true, 0},
      {"/abs/x", "escape", true, 0},
      {"..\\x", "escape", true, 0},
      {"a/../../x", "escape", true, 0},
      {"C:x", "escape", true, 0},
      {"link", "../outside.txt", false, S_IFLNK | 0777},
      {"fifo", "", false, S_IFIFO | 0644},
      {"folder/", "", false, 0},
  }));
  EXPECT_TRUE(result.ok) << result.error.toStdString();
  EXPECT_EQ(result.extracted, 2);
  EXPECT_EQ(result.skipped, 8);
  EXPECT_EQ(Out(), QStringList({"good.txt", "two.txt"}));
  EXPECT_EQ(dir.Read("out/two.txt"), "two");
  // This is where "../x" would have landed, one level above "out".
  EXPECT_FALSE(dir.Exists("x"));
}

// A name already in use is a skip and not a failure, so ok stays true with nothing extracted. A
// link counts as in use, because writing through it would change target.txt outside the folder.
TEST_F(Unzip, NeverOverwritesOrWritesThroughALink) {
  dir.Write("out/taken.txt", "mine");
  dir.Write("target.txt", "outside");
  ASSERT_TRUE(QFile::link(dir.File("target.txt"), dir.File("out/linked.txt")));
  const UnzipResult result = Extract(tp::MakeZip({{"taken.txt", "theirs", true, 0},
                                                  {"linked.txt", "theirs", true, 0}}));
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.extracted, 0);
  EXPECT_EQ(result.skipped, 2);
  EXPECT_EQ(dir.Read("out/taken.txt"), "mine");
  EXPECT_EQ(dir.Read("target.txt"), "outside");
}

TEST_F(Unzip, DamagedOrOversizedArchivesLeaveNothing) {
  tp::Config config;
  UnzipLimits small;
  // One MiB is the cap for a single entry and also for all together, so two entries of 600 KiB
  // each pass alone and fail as a sum of 1200 KiB.
  small.maxEntryBytes = 1u << 20;
  small.maxTotalBytes = 1u << 20;
  small.maxEntries = 8;
  // The truncated case takes the first half of this archive. A zip keeps its directory at the end,
  // so that half has none.
  const std::string good = tp::ReplyBody(config, "NE", "wfpm.21z.data.zip", tp::Fault::None);
  struct Case {
    const char *what;
    std::string zip;
    UnzipFault fault; // what the pilot is told of it
  };
  // Stored uncompressed, so that the text can be found in the archive's bytes. Changing one letter
  // keeps the lengths right and breaks the checksum of the second entry alone.
  std::string secondDamaged = tp::MakeZip({{"first.txt", "fine", false, 0},
                                           {"second.txt", "DAMAGED PART", false, 0}});
  secondDamaged[secondDamaged.find("DAMAGED")] = 'd';
  const Case cases[] = {
      {"not a zip", "<html>Service notice</html>", UnzipFault::NotZip},
      {"empty", "", UnzipFault::NotZip},
      {"truncated", good.substr(0, good.size() / 2), UnzipFault::NotZip},
      {"second entry fails its CRC", secondDamaged, UnzipFault::Damaged},
      {"inflates past the cap", tp::MakeZip({{"a", std::string(3u << 20, '0'), true, 0}}), UnzipFault::Limits},
      {"entries past the cap together",
       tp::MakeZip({{"a", std::string(600u << 10, '0'), true, 0}, {"b", std::string(600u << 10, '0'), true, 0}}),
       UnzipFault::Limits},
      {"too many entries", tp::ReplyBody([] {
         // Nine entries against a limit of eight.
         tp::Config c;
         c.manyEntries = 9;
         return c;
       }(), "NE", "wfpm.21z.data.zip", tp::Fault::ManyEntries), UnzipFault::Limits},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const UnzipResult result = Extract(c.zip, small);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_EQ(result.fault, c.fault);
    EXPECT_FALSE(result.cause.isEmpty());
    // In the checksum case first.txt is intact by itself, yet it has to be gone as well.
    EXPECT_EQ(result.extracted, 0);
    EXPECT_TRUE(Out().isEmpty()) << Out().join(",").toStdString();
  }
  EXPECT_TRUE(Extract(good, small).ok) << "the same limits take a real forecast";
}

// The link leads to an existing, empty folder, so the refusal can only come from its being a link.
TEST_F(Unzip, RefusesAFolderThatIsALink) {
  QDir(dir.Path()).mkdir("real");
  ASSERT_TRUE(QFile::link(dir.File("real"), dir.File("linked")));
  dir.Write("archive.zip", QByteArray::fromStdString(tp::MakeZip({{"a.txt", "a", true, 0}})));
  EXPECT_FALSE(ExtractAll(dir.File("archive.zip"), dir.File("linked")).ok);
  EXPECT_TRUE(QDir(dir.File("real")).isEmpty());
}

TEST(UnzipTempFolder, EmptiedOnlyWhenAPlainFolderOfTheProgram) {
  TempProgramDir dir;
  TempProgramDir elsewhere;
  elsewhere.Write("keep.txt", "keep");
  const QString temp = dir.File("UnZipTemp");

  EXPECT_FALSE(EmptyUnzipTemp(dir.Path(), QString()));
  // This folder exists but lies outside the program's folder.
  EXPECT_FALSE(EmptyUnzipTemp(dir.Path(), elsewhere.File("")));
  // Now the path is the right one but is a link, and emptying through it would delete keep.txt.
  ASSERT_TRUE(QFile::link(elsewhere.Path(), temp));
  EXPECT_FALSE(EmptyUnzipTemp(dir.Path(), temp));
  EXPECT_EQ(elsewhere.Read("keep.txt"), "keep");
  // Removes the link itself and not the folder it points to.
  QFile::remove(temp);

  EXPECT_TRUE(EmptyUnzipTemp(dir.Path(), temp)) << "a missing folder is made";
  dir.Write("UnZipTemp/a.txt", "a");
  dir.Write("UnZipTemp/sub/b.txt", "b");
  // A link inside the folder has to be deleted as a link, since following it would empty the other
  // folder.
  ASSERT_TRUE(QFile::link(elsewhere.Path(), temp + "/link"));
  EXPECT_TRUE(EmptyUnzipTemp(dir.Path(), temp));
  EXPECT_TRUE(QDir(temp).isEmpty());
  EXPECT_EQ(elsewhere.Read("keep.txt"), "keep");
}

// Unlike EmptyUnzipTemp, this keeps finished files and removes just the unfinished ones, hidden
// ones included.
TEST(UnzipTempFolder, StartUpRemovesOnlyPartFilesOfAPlainFolder) {
  TempProgramDir dir;
  TempProgramDir elsewhere;
  elsewhere.Write("x.part", "not ours");
  const QString temp = dir.File("UnZipTemp");
  ASSERT_TRUE(QFile::link(elsewhere.Path(), temp));
  EXPECT_FALSE(PrepareUnzipTemp(dir.Path(), temp));
  EXPECT_TRUE(elsewhere.Exists("x.part"));
  QFile::remove(temp);

  EXPECT_TRUE(PrepareUnzipTemp(dir.Path(), temp)) << "a missing folder is made";
  EXPECT_TRUE(QFileInfo(temp).isDir());
  dir.Write("UnZipTemp/Data.zip.part", "half");
  dir.Write("UnZipTemp/.unzip-77-3.part", "half");
  dir.Write("UnZipTemp/Data.zip", "whole");
  dir.Write("UnZipTemp/wfpm.18z.data", "whole");
  // A folder is kept despite its .part name, whereas link.part goes and the file it points to
  // stays.
  dir.Write("UnZipTemp/folder.part/inside", "kept");
  ASSERT_TRUE(QFile::link(elsewhere.File("x.part"), temp + "/link.part"));
  EXPECT_TRUE(PrepareUnzipTemp(dir.Path(), temp));
  EXPECT_EQ(QDir(temp).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList({"Data.zip", "folder.part", "wfpm.18z.data"}));
  EXPECT_EQ(elsewhere.Read("x.part"), "not ours");
}

} // namespace
} // namespace kelvara::test
