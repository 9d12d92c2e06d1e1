// No cell stored on disk is lost through a save: the program's own start-up, date probe, download
// and save, run on a program folder where something happens to today's file that this run did
// not bring about. Every stored cell of every file before is compared with the files after, and
// the pilot's messages are read.
#include "ProviderDayFixture.h"

#include "datastore/DataSetFile.h"
#include "datastore/TextHelpers.h"
#include "download/DownloadRun.h"
#include "mainwindow/AppState.h"
#include "mainwindow/AvailabilityWiring.h"
#include "mainwindow/DownloadWiring.h"
#include "mainwindow/ForecastViewer.h"
#include "mainwindow/MapChoice.h"
#include "mainwindow/Startup.h"
#include "platform/Clock.h"
#include "platform/ScriptedDialogs.h"
#include "support/FileRights.h"
#include "support/TempProgramDir.h"

#include <TestProvider.h>

#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>

namespace kelvara::test {
namespace {

namespace tp = kelvara::testprovider;

const QString Today = "NE_100420_Tue_Apr_20";
const QString DayFile = Today + "_51C_51R.zzd";     // the window the provider sends for NE
const QString OtherWindow = Today + "_40C_41R.zzd"; // today under a window it sent before

// Cells of `parameters` at 12z and 13z, hours that the map's first look hides, so that no run
// asks for them again; received at 8:`minute` local time, with values at three points.
void PutCells(DataSet &day, std::initializer_list<int> parameters, int minute) {
  const int cols = day.AllocatedCols();
  const int rows = day.AllocatedRows();
  const int firstCol = cols == 51 ? 10 : 1;
  const int firstRow = cols == 51 ? 20 : 1;
  for (int p : parameters)
    for (int t = 1; t <= 2; ++t) {
      std::int16_t *record = day.HeaderRecord(p, t);
      const std::int16_t values[DataSet::ItemsUsed] = {
          -1, std::int16_t(p), std::int16_t(11 + t), 4, 20, 2010, 3, std::int16_t(7 + t), 3, 8,
          9, 0, std::int16_t(firstCol), std::int16_t(firstCol + cols - 1), std::int16_t(firstRow),
          std::int16_t(firstRow + rows - 1), 2010, 4, 20, 8, std::int16_t(minute), 0};
      std::copy(values, values + DataSet::ItemsUsed, record);
      day.CellGrid(p, t, 1, 1) = std::int16_t(100 * p + t);
      day.CellGrid(p, t, 7, 9) = std::int16_t(-200 * p - t);
      day.CellGrid(p, t, cols, rows) = std::int16_t(300 * p + 10 * t + minute);
    }
}

DataSet DayOf(int cols, int rows, std::initializer_list<int> parameters, int minute) {
  DataSet day;
  day.Allocate(cols, rows);
  PutCells(day, parameters, minute);
  return day;
}

class StoredDayKept;

// One row: what lies in the folder, what happens to it, and what the pilot is told. "{data}"
// in a message stands for the data-set folder.
struct KeptCase {
  const char *name;
  // Today's file under another window than the provider's, written last, so that the start
  // loads it and the probe switches to the provider's.
  bool otherWindowFirst = false;
  std::function<void(StoredDayKept &)> beforeStart = {}; // may leave rights dropped (Rights())
  QStringList toldAtStart = {};                          // then the offer to download, No
  std::function<void(StoredDayKept &)> beforeDownload = {};
  QStringList toldByDownload = {}; // each message by its beginning
  bool downloadSaved = false;      // the downloaded hours are in today's file afterwards
};

void PrintTo(const KeptCase &c, std::ostream *os) { *os << c.name; }

class StoredDayKept : public ::testing::TestWithParam<KeptCase> {
public:
  StoredDayKept() {
    provider = PrepareProviderDay(dir, state);
    setparmdata(tables);
    setregiondata(tables);
    today.CurRegion = 8; // NE
    today.SelYear = 2010;
    today.SelMonth = 4;
    today.SelDay = 20;
    today.SelWeekday = 3;
  }
  ~StoredDayKept() override {
    rights.reset();
    for (const QString &path : {Data(), Data() + DayFile})
      QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    provider->Stop();
  }

  QString Data() const { return dir.File("Zizadez Data/"); }
  // Saves `day` as today, as a program would.
  void Store(DataSet &day) {
    day.DataChanged = true;
    ScriptedDialogs quiet;
    ASSERT_TRUE(SaveDataSetFile(day, today, tables, dir.Path(), quiet, {}));
  }
  void Rights() { rights.emplace(); }
  void Protect(const QString &path, QFile::Permissions permissions) {
    ASSERT_TRUE(QFile::setPermissions(path, permissions));
  }

  // Every file of the day as it lies in the folder, and its cells.
  struct Stored {
    QByteArray bytes;
    DataSet cells;
  };
  std::map<QString, Stored> Files() {
    std::map<QString, Stored> files;
    for (const QString &name : QDir(Data()).entryList(QDir::Files)) {
      QFile file(Data() + name);
      EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
      Stored &stored = files[name];
      stored.bytes = file.readAll();
      if (ParseDataSetFileName(name)) {
        ScriptedDialogs quiet;
        EXPECT_TRUE(LoadDataSetFile(stored.cells, dir.Path(), name, quiet)) << name.toStdString();
      }
    }
    return files;
  }

  void StartAndAnswer(const QStringList &told) {
    StartProgram(state, viewer, dir, dialogs, clock);
    for (int i = 0; i < told.size(); ++i)
      dialogs.AnswerMessage(MsgResult::Ok);
    dialogs.AnswerMessage(MsgResult::No); // the offer to download: the download comes later
    dialogs.AnswerMessage(MsgResult::Ok); // "There is no data on this computer ...", if shown
    ActivationHooks activation;
    activation.MapSelectorChanged = [this] { SeeMapChange(viewer.Selectors()); };
    ASSERT_TRUE(RunActivation(state, 15, activation));
  }

  QStringList Told(const QStringList &texts) const {
    QStringList told;
    for (const QString &text : texts)
      told << QString(text).replace("{data}", Data());
    return told;
  }

  TempProgramDir dir;
  ScriptedDialogs dialogs;
  FixedClock clock{QDateTime(QDate(2010, 4, 20), QTime(10, 0))};
  AppState state;
  ForecastViewer viewer{state, dialogs, clock};
  std::unique_ptr<tp::TestProvider> provider;
  Tables tables;
  Selection today;
  std::optional<WithoutRootFileRights> rights;
};

TEST_P(StoredDayKept, NoStoredCellIsLostAndThePilotIsToldOnce) {
  const KeptCase &c = GetParam();
  // Eight cells of today under the provider's window, and for a switch eight under another.
  DataSet own = DayOf(51, 51, {1, 2, 3, 4}, 0);
  Store(own);
  if (c.otherWindowFirst) {
    QThread::msleep(20); // written later, so loaded first
    DataSet other = DayOf(40, 41, {5, 6, 7, 8}, 0);
    Store(other);
  }
  if (c.beforeStart)
    c.beforeStart(*this);

  StartAndAnswer(Told(c.toldAtStart));
  const QStringList atStart = dialogs.Texts();
  const qsizetype n = c.toldAtStart.size();
  EXPECT_EQ(atStart.mid(0, n), Told(c.toldAtStart));
  EXPECT_TRUE(atStart.value(n).startsWith("Would you like me to connect and see if I can "))
      << "then the offer to download";
  EXPECT_TRUE(dialogs.Unexpected().isEmpty()) << dialogs.Unexpected().join("\n").toStdString();
  if (c.beforeDownload)
    c.beforeDownload(*this);
  // What is stored just before the download, read with the test's own rights.
  const bool dropped = rights.has_value();
  rights.reset();
  const std::map<QString, Stored> before = Files();
  if (dropped)
    rights.emplace();

  dialogs.Clear();
  GetForecastClick(viewer.Download().Run());
  const QStringList told = dialogs.Texts();
  const QStringList expected = Told(c.toldByDownload);
  ASSERT_EQ(told.size(), expected.size()) << told.join("\n").toStdString();
  for (int i = 0; i < told.size(); ++i)
    EXPECT_TRUE(told[i].startsWith(expected[i])) << told[i].toStdString();
  EXPECT_TRUE(dialogs.Unexpected().isEmpty());

  rights.reset();
  for (const QString &path : {Data(), Data() + DayFile})
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const std::map<QString, Stored> after = Files();
  for (const auto &[name, was] : before) {
    SCOPED_TRACE(name.toStdString());
    ASSERT_TRUE(after.count(name));
    const DataSet &now = after.at(name).cells;
    if (!c.downloadSaved || name != DayFile) {
      EXPECT_EQ(after.at(name).bytes, was.bytes) << "not written";
      continue;
    }
    for (int p = 1; p <= ParmCount; ++p)
      for (int t = 1; t <= TimeCount; ++t) {
        if (was.cells.CellHeader(p, t, 0) != -1)
          continue;
        for (int i = 0; i < DataSet::ItemsUsed; ++i)
          EXPECT_EQ(now.CellHeader(p, t, i), was.cells.CellHeader(p, t, i)) << p << ' ' << t;
        for (int col = 1; col <= was.cells.AllocatedCols(); ++col)
          for (int row = 1; row <= was.cells.AllocatedRows(); ++row)
            if (now.CellGrid(p, t, col, row) != was.cells.CellGrid(p, t, col, row))
              ADD_FAILURE() << "cell " << p << ' ' << t << " at " << col << ' ' << row;
      }
  }
  if (c.downloadSaved) {
    const DataSet &now = after.at(DayFile).cells;
    const int t18 = TimeindexFromZuluTime(18);
    EXPECT_EQ(now.CellHeader(1, t18, 0), -1) << "the download's hours joined them";
    const double sent = tp::Value(1, 18, 9 + 7, 19 + 9);
    EXPECT_EQ(now.CellGrid(1, t18, 7, 9), std::abs(sent) > 32767 ? -1 : RoundToInt16(sent));
  }
  EXPECT_EQ(after.size(), before.size()) << "no file added or taken away";
}

// Another program on the folder (or a sync tool) stores cells in today's file after this run
// read it.
void AnotherProgramStoresMore(StoredDayKept &f) {
  DataSet other;
  ScriptedDialogs quiet;
  ASSERT_TRUE(LoadDataSetFile(other, f.dir.Path(), DayFile, quiet));
  PutCells(other, {5, 6, 7, 8}, 30);
  f.Store(other);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredDayKept,
    ::testing::Values(
        KeptCase{.name = "ChangedOnDiskAfterTheLoad",
                 .beforeDownload = AnotherProgramStoresMore,
                 .toldByDownload = {"The data set {data}" + DayFile +
                                    " was changed on disk after it was read. Its 8 cells that "
                                    "this run did not replace are kept in it, with the new "
                                    "ones."},
                 .downloadSaved = true},
        KeptCase{.name = "Unreadable",
                 .beforeStart =
                     [](StoredDayKept &f) {
                       f.Rights();
                       f.Protect(f.Data() + DayFile, {});
                     },
                 .toldAtStart = {"Could not read the data set {data}" + DayFile +
                                 ": Permission denied"},
                 // The probe names that file as the day's: it is not started afresh.
                 .toldByDownload = {"Could not read the data set {data}" + DayFile +
                                    ": Permission denied"}},
        KeptCase{.name = "WindowFileUnreadableAtTheSwitch",
                 .otherWindowFirst = true,
                 .beforeStart =
                     [](StoredDayKept &f) {
                       f.Rights();
                       f.Protect(f.Data() + DayFile, {});
                     },
                 .toldByDownload = {"Could not read the data set {data}" + DayFile +
                                    ": Permission denied"}},
        KeptCase{.name = "FailedSaveAtTheSwitch",
                 .otherWindowFirst = true,
                 .beforeDownload =
                     [](StoredDayKept &f) {
                       // Cells received under the other window are not saved yet: its folder
                       // can no longer be written.
                       PutCells(f.state.dataSet, {9}, 45);
                       f.state.dataSet.DataChanged = true;
                       f.Rights();
                       f.Protect(f.Data(), QFile::ReadOwner | QFile::ExeOwner);
                     },
                 .toldByDownload = {"Could not save the data set {data}" + OtherWindow + ": "}}),
    [](const auto &param) { return std::string(param.param.name); });

} // namespace
} // namespace kelvara::test
