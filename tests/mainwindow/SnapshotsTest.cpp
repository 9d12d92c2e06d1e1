#include "SelectorFixture.h"

#include "datastore/DataSetFile.h"
#include "datastore/DataSetHooks.h"
#include "mainwindow/AppState.h"
#include "mainwindow/Snapshots.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <ctime>

namespace kelvara::test {
namespace {

// NW, Thursday 15 April 2010, a 51 x 51 window: the data set "NW_100415_Thu_Apr_15_51C_51R.zzd".
class SnapshotsTest : public ::testing::Test {
protected:
  SnapshotsTest() {
    state.AppDir = dir.Path();
    setregiondata(state.tables);
    setparmdata(state.tables);
    Selection &sel = state.selection;
    sel.CurRegion = 2;
    sel.SelYear = 2010;
    sel.SelMonth = 4;
    sel.SelDay = 15;
    sel.SelWeekday = 5;
    state.dataSet.NCols = 51;
    state.dataSet.NRows = 51;
    snaps.hooks.ReadBinData = [this] {
      ++loads;
      return true;
    };
    snaps.hooks.DownloadRunning = [this] { return downloading; };
  }

  void TearDown() override {
    EXPECT_TRUE(dialogs.Unexpected().isEmpty()) << dialogs.Unexpected().join(" | ").toStdString();
  }

  QString Folder() const { return dir.Path() + "Zizadez Data/"; }
  // Writes a file of the data-set folder with a given local modification time.
  void Store(const QString &name, const QByteArray &bytes, const QDateTime &modified) {
    dir.Write("Zizadez Data/" + name, bytes);
    QFile file(Folder() + name);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
  }
  static QDateTime Local(int hour, int minute, int second, int day = 15) {
    return QDateTime(QDate(2010, 4, day), QTime(hour, minute, second));
  }

  TempProgramDir dir;
  AppState state;
  ScriptedDialogs dialogs;
  SnapshotCommands snaps{state, dialogs};
  int loads = 0;
  bool downloading = false;

  const QString zzd = "NW_100415_Thu_Apr_15_51C_51R.zzd";
  const QString snap1430 = "NW_100415_Thu_Apr_15_51C_51R.snap04-15-2010_14~30~05";
  const QString snap0900 = "NW_100415_Thu_Apr_15_51C_51R.snap04-15-2010_09~00~00";
};

TEST_F(SnapshotsTest, SaveCopiesTheDataSetOnceUnderItsTimeStamp) {
  snaps.SaveSnap_Click();
  EXPECT_TRUE(dialogs.Texts().isEmpty()) << "no data set, no snapshot, no message";

  Store(zzd, "day data", Local(14, 30, 5));
  snaps.SaveSnap_Click();
  snaps.SaveSnap_Click();
  EXPECT_EQ(dialogs.Texts(), QStringList({"Saved as " + Folder() + snap1430,
                                          "Already saved this snapshot as " + Folder() + snap1430}));
  EXPECT_EQ(dir.Read("Zizadez Data/" + snap1430), "day data");
  EXPECT_EQ(QFileInfo(Folder() + snap1430).lastModified(), Local(14, 30, 5))
      << "the copy keeps the data set's time";
  EXPECT_EQ(QDir(Folder()).entryList(QDir::Files).size(), 2) << "no temporary file is left";
}

TEST_F(SnapshotsTest, StampIgnoresTheLocaleAndFollowsTheLocalClock) {
  const QByteArray oldTz = qgetenv("TZ");
  const QLocale oldLocale;
  struct Case {
    QLocale locale;
    const char *tz;
  };
  QStringList utcTimes; // the same local time is another instant in each zone
  for (const Case &c : {Case{QLocale(QLocale::Arabic, QLocale::Egypt), "America/Denver"},
                        Case{QLocale(QLocale::German, QLocale::Germany), "Asia/Kolkata"}}) {
    QLocale::setDefault(c.locale);
    qputenv("TZ", c.tz);
    tzset();
    QFile::remove(Folder() + snap1430);
    dialogs.Clear();
    Store(zzd, "day data", Local(14, 30, 5));
    snaps.SaveSnap_Click();
    EXPECT_EQ(dialogs.Texts(), QStringList({"Saved as " + Folder() + snap1430})) << c.tz;
    utcTimes << QFileInfo(Folder() + zzd).lastModified().toUTC().toString(Qt::ISODate);
  }
  EXPECT_NE(utcTimes.first(), utcTimes.last()) << "the zone change did not take effect";
  EXPECT_EQ(MakeOK(QDateTime(QDate(2009, 1, 2), QTime(3, 4, 5))), "01-02-2009_03~04~05");
  QLocale::setDefault(oldLocale);
  if (oldTz.isNull())
    qunsetenv("TZ");
  else
    qputenv("TZ", oldTz);
  tzset();
}

TEST_F(SnapshotsTest, ReloadListsOnlyThisDaysSnapshotsAndSavesTheCurrentStateFirst) {
  snaps.ReloadSnap_Click();
  EXPECT_EQ(dialogs.Texts(), QStringList({"No previous snapshots saved"}));

  Store(zzd, "afternoon", Local(14, 30, 5));
  Store(snap0900, "morning", Local(9, 0, 0));
  // Other regions, days and windows are not this data set's snapshots.
  Store("NE_100415_Thu_Apr_15_51C_51R.snap04-15-2010_08~00~00", "x", Local(8, 0, 0));
  Store("NW_100414_Wed_Apr_14_51C_51R.snap04-14-2010_08~00~00", "x", Local(8, 0, 0, 14));
  Store("NW_100415_Thu_Apr_15_40C_51R.snap04-15-2010_08~00~00", "x", Local(8, 0, 0));
  // Nor are copies of a snapshot that file tools made beside it.
  Store(snap0900 + " (copy)", "x", Local(8, 0, 0));
  Store(snap0900 + ".sync-conflict-20100415-101010-ABCDEFG", "x", Local(8, 0, 0));
  dialogs.Clear();

  snaps.ReloadSnap_Click();
  EXPECT_TRUE(dialogs.Texts().isEmpty()) << "the current state is saved silently";
  EXPECT_TRUE(state.snapshots.File1.Visible);
  EXPECT_EQ(state.snapshots.File1.Items, QStringList({snap0900}))
      << "the state saved on opening is listed only the next time";
  EXPECT_EQ(dir.Read("Zizadez Data/" + snap1430), "afternoon");

  snaps.ReloadSnap_Click();
  EXPECT_FALSE(state.snapshots.File1.Visible) << "a second press closes the list";
  EXPECT_EQ(loads, 0);
  EXPECT_EQ(dir.Read("Zizadez Data/" + zzd), "afternoon");

  snaps.ReloadSnap_Click();
  EXPECT_EQ(state.snapshots.File1.Items, QStringList({snap0900, snap1430}));
}

TEST_F(SnapshotsTest, OneSnapshotEqualToTheLoadedStateIsSaidSo) {
  Store(zzd, "afternoon", Local(14, 30, 5));
  Store(snap1430, "afternoon", Local(14, 30, 5));
  snaps.ReloadSnap_Click();
  EXPECT_EQ(dialogs.Texts(),
            QStringList({"There is only one saved snapshot and it is the same as what is "
                         "currently loaded"}));
  EXPECT_FALSE(state.snapshots.File1.Visible);
  EXPECT_EQ(state.snapshots.File1.ListIndex, 0);
  EXPECT_EQ(loads, 0);
}

TEST_F(SnapshotsTest, PickingASnapshotPutsItBackAsTheDataSet) {
  Store(zzd, "afternoon", Local(14, 30, 5));
  Store(snap0900, "morning", Local(9, 0, 0));
  snaps.ReloadSnap_Click();
  snaps.File1_Click(0);
  EXPECT_EQ(loads, 1);
  EXPECT_FALSE(state.snapshots.File1.Visible);
  EXPECT_EQ(dir.Read("Zizadez Data/" + zzd), "morning");
  EXPECT_EQ(QFileInfo(Folder() + zzd).lastModified(), Local(9, 0, 0));

  // The restored state is recognised as the snapshot it came from.
  snaps.SaveSnap_Click();
  EXPECT_EQ(dialogs.Texts(), QStringList({"Already saved this snapshot as " + Folder() + snap0900}));
  // And the state it replaced was kept when the list opened.
  EXPECT_EQ(dir.Read("Zizadez Data/" + snap1430), "afternoon");
}

// The day is stored under two windows, and the loader takes the file written last. A snapshot
// put back keeps its old time, by which it is recognised; the file of the other window written
// since must not be shown in its place, neither now nor at the next start.
TEST_F(SnapshotsTest, ASnapshotPutBackBesideAnotherWindowsNewerFileIsTheDayShown) {
  // The day's files as the program writes them: one stored cell of the window, `value` at its
  // first point.
  const auto save = [this](int cols, int rows, std::int16_t value, const QDateTime &modified) {
    DataSet day;
    day.Allocate(cols, rows);
    std::int16_t *record = day.HeaderRecord(1, 10);
    record[0] = -1;
    record[3] = 4, record[4] = 15, record[5] = 2010;
    record[12] = 1, record[13] = std::int16_t(cols), record[14] = 1, record[15] = std::int16_t(rows);
    day.CellGrid(1, 10, 1, 1) = value;
    day.DataChanged = true;
    ASSERT_TRUE(SaveDataSetFile(day, state.selection, state.tables, dir.Path(), dialogs, {}));
    const QString name = DataSetFileName("NW_100415_Thu_Apr_15", cols, rows);
    Store(name, dir.Read("Zizadez Data/" + name), modified);
  };
  save(51, 51, 900, Local(9, 0, 0));
  Store(snap0900, dir.Read("Zizadez Data/" + zzd), Local(9, 0, 0));
  save(40, 41, 1200, Local(12, 0, 0)); // the other window, written since
  save(51, 51, 1430, Local(14, 30, 5));
  const auto read = [this](DataSet &into) -> bool {
    return ReadBinData(into, state.selection, state.tables, dir.Path(), dialogs, {});
  };
  snaps.hooks.ReadBinData = [&] { return read(state.dataSet); };
  ASSERT_TRUE(read(state.dataSet));
  ASSERT_EQ(state.dataSet.SourceFile, zzd);

  snaps.ReloadSnap_Click();
  snaps.File1_Click(int(state.snapshots.File1.Items.indexOf(snap0900)));
  EXPECT_EQ(state.dataSet.SourceFile, zzd);
  EXPECT_EQ(state.dataSet.CellGrid(1, 10, 1, 1), 900);
  DataSet nextStart;
  ASSERT_TRUE(read(nextStart));
  EXPECT_EQ(nextStart.SourceFile, zzd);
  EXPECT_EQ(nextStart.CellGrid(1, 10, 1, 1), 900);
  EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join(" | ").toStdString();
  // Made newer than the other window's file, and no more.
  EXPECT_EQ(QFileInfo(Folder() + zzd).lastModified(), Local(12, 0, 1));
}

TEST_F(SnapshotsTest, ASnapshotPutBackOverADayRefusedAsDamagedKeepsThatFileAside) {
  Store(zzd, "damaged afternoon", Local(14, 30, 5));
  Store(snap0900, "morning", Local(9, 0, 0));
  state.dataSet.DamagedFiles << Folder() + zzd; // the loader refused it
  snaps.ReloadSnap_Click();
  snaps.File1_Click(int(state.snapshots.File1.Items.indexOf(snap0900)));
  EXPECT_EQ(dir.Read("Zizadez Data/" + zzd), "morning");
  EXPECT_EQ(dir.Read("Zizadez Data/" + zzd + ".damaged"), "damaged afternoon");
  EXPECT_TRUE(state.dataSet.DamagedFiles.isEmpty());
}

// The day's file was refused, so no data set is loaded and the stem names no window: the list
// offers the snapshots of the refused file's window, and one of them becomes the day again.
TEST_F(SnapshotsTest, ARefusedDaysSnapshotsAreListedUnderItsFilesWindowAndOneIsPutBack) {
  state.dataSet.NCols = state.dataSet.NRows = 0;
  state.dataSet.NoDataRead = true;
  state.selection.DateNotDownloaded = true;
  Store(zzd, "damaged afternoon", Local(14, 30, 5));
  Store(snap0900, "morning", Local(9, 0, 0));
  Store("NW_100415_Thu_Apr_15_40C_51R.snap04-15-2010_08~00~00", "x", Local(8, 0, 0));
  Store("NW_100414_Wed_Apr_14_51C_51R.snap04-14-2010_08~00~00", "x", Local(8, 0, 0, 14));

  snaps.ReloadSnap_Click();
  EXPECT_EQ(dialogs.Texts(), QStringList({"No previous snapshots saved"}))
      << "nothing loaded and nothing refused: no window to list";

  dialogs.Clear();
  state.dataSet.DamagedFiles << Folder() + zzd; // the loader refused it
  snaps.ReloadSnap_Click();
  EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join(" | ").toStdString();
  EXPECT_EQ(state.snapshots.File1.Items, QStringList({snap0900}));
  EXPECT_TRUE(state.snapshots.File1.Visible) << "the only snapshot is offered, not taken for "
                                                "the state loaded";
  EXPECT_FALSE(dir.Exists("Zizadez Data/" + snap1430)) << "no snapshot of the damaged file";

  snaps.File1_Click(0);
  EXPECT_EQ(loads, 1);
  EXPECT_FALSE(state.snapshots.File1.Visible);
  EXPECT_EQ(dir.Read("Zizadez Data/" + zzd), "morning");
  EXPECT_EQ(dir.Read("Zizadez Data/" + zzd + ".damaged"), "damaged afternoon");
  EXPECT_FALSE(state.dataSet.NoDataRead);
  EXPECT_FALSE(state.selection.DateNotDownloaded) << "a download now adds to the day put back";
}

// A snapshot refused in its turn changes nothing of what the date change found.
TEST_F(SnapshotsTest, ARefusedSnapshotLeavesTheDayAsNotRead) {
  state.dataSet.NCols = state.dataSet.NRows = 0;
  state.dataSet.NoDataRead = true;
  state.selection.DateNotDownloaded = true;
  Store(zzd, "damaged afternoon", Local(14, 30, 5));
  Store(snap0900, "damaged morning", Local(9, 0, 0));
  state.dataSet.DamagedFiles << Folder() + zzd;
  snaps.hooks.ReadBinData = [this] {
    ++loads;
    return false;
  };
  snaps.ReloadSnap_Click();
  snaps.File1_Click(0);
  EXPECT_EQ(loads, 1);
  EXPECT_TRUE(state.dataSet.NoDataRead);
  EXPECT_TRUE(state.selection.DateNotDownloaded);
}

TEST_F(SnapshotsTest, AFailedReloadOrOneDuringADownloadLeavesTheDataSetAlone) {
  Store(zzd, "afternoon", Local(14, 30, 5));
  Store(snap0900, "morning", Local(9, 0, 0));
  snaps.ReloadSnap_Click();

  downloading = true;
  snaps.File1_Click(0);
  ASSERT_EQ(dialogs.Texts().size(), 1);
  EXPECT_TRUE(dialogs.Texts().first().startsWith("A download is in progress"));
  downloading = false;

  // The listed snapshot became a folder since (tests may run as root, whom no permission
  // stops), so the copy cannot be made.
  ASSERT_TRUE(QFile::remove(Folder() + snap0900));
  QDir().mkpath(Folder() + snap0900 + "/blocked");
  snaps.File1_Click(0);
  ASSERT_EQ(dialogs.Texts().size(), 2);
  EXPECT_TRUE(dialogs.Texts().last().startsWith("Could not reload the snapshot " + Folder() +
                                                snap0900))
      << dialogs.Texts().last().toStdString();
  EXPECT_EQ(dir.Read("Zizadez Data/" + zzd), "afternoon");
  EXPECT_EQ(QFileInfo(Folder() + zzd).lastModified(), Local(14, 30, 5));
  EXPECT_EQ(loads, 0);
}

} // namespace
} // namespace kelvara::test
