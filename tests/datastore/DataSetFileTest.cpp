#include "datastore/BytePackers.h"
#include "datastore/Compression.h"
#include "datastore/DataSet.h"
#include "datastore/DataSetFile.h"
#include "datastore/DataSetHooks.h"
#include "datastore/Selection.h"
#include "datastore/Tables.h"
#include "platform/ScriptedDialogs.h"
#include "support/FileRights.h"
#include "support/TempProgramDir.h"

#include "QtPrinters.h"

#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <zlib.h>

#include <memory>
#include <tuple>

using namespace kelvara;
using kelvara::test::TempProgramDir;

namespace {

const QString Folder = QStringLiteral("Zizadez Data/");
const QString Stem = QStringLiteral("NW_100415_Thu_Apr_15");

// Fills every used cell with a value that depends on all its indexes, so that a value landing
// in the wrong place shows.
void FillPattern(DataSet &d, int parms, int items) {
  for (int p = 1; p <= parms; ++p)
    for (int t = 1; t <= TimeCount; ++t) {
      for (int i = 0; i < items; ++i)
        d.CellHeader(p, t, i) = static_cast<std::int16_t>(p * 1000 + t * 30 + i);
      for (int c = 1; c <= d.AllocatedCols(); ++c)
        for (int r = 1; r <= d.AllocatedRows(); ++r)
          d.CellGrid(p, t, c, r) = static_cast<std::int16_t>((p * 7919 + t * 613 + c * 37 + r) % 65536 - 32768);
    }
}

// An old-layout file as the program's first versions wrote it: 14 parameters, 16 items, the
// zlib stream right behind the size field.
QByteArray OldLayoutFile(const DataSet &d) {
  QByteArray body;
  for (int p = 1; p <= 14; ++p)
    for (int t = 1; t <= 16; ++t)
      for (int i = 0; i < 16; ++i)
        AppendInt(body, d.CellHeader(p, t, i));
  for (int p = 1; p <= 14; ++p)
    for (int t = 1; t <= 16; ++t)
      for (int c = 1; c <= d.AllocatedCols(); ++c)
        for (int r = 1; r <= d.AllocatedRows(); ++r)
          AppendInt(body, d.CellGrid(p, t, c, r));
  const QByteArray size = QByteArray::number(body.size()).leftJustified(10, ' ');
  ZlibCodec codec(DataSetCompressionLevel);
  EXPECT_EQ(codec.CompressString(body), 0);
  return size + body;
}

// A new-layout file of the given body, its size field and counts as given.
QByteArray FileOfBody(QByteArray body, qsizetype sizeField, const char *counts = "151622") {
  ZlibCodec codec(DataSetCompressionLevel);
  EXPECT_EQ(codec.CompressString(body), 0);
  return QByteArray::number(sizeField).leftJustified(10, ' ') + counts + body;
}

QByteArray BodyOf(const QByteArray &file) {
  QByteArray body = file.mid(16);
  ZlibCodec codec(DataSetCompressionLevel);
  EXPECT_EQ(codec.DecompressString(body, file.left(10).trimmed().toLongLong()), 0);
  return body;
}

// A data set of the window cols x rows with every value set, index 0 and unused items included:
// a load into it must leave nothing of it behind.
std::unique_ptr<DataSet> UsedDataSet(int cols, int rows) {
  auto d = std::make_unique<DataSet>();
  d->Allocate(cols, rows);
  for (int p = 0; p <= ParmCount; ++p)
    for (int t = 0; t <= TimeCount; ++t) {
      for (int i = 0; i < DataSet::ItemDim; ++i)
        d->CellHeader(p, t, i) = 99;
      for (int c = 0; c <= cols; ++c)
        for (int r = 0; r <= rows; ++r)
          d->CellGrid(p, t, c, r) = 99;
    }
  return d;
}

// Marks the cell as holding data received for the day of Stem (15 April 2010), as the intake
// writes it.
void StoreForStemDay(std::int16_t *record) {
  record[0] = -1;
  record[3] = 4;
  record[4] = 15;
  record[5] = 2010;
}

// Marks a few cells as holding data received for the model-grid window whose first column and
// row are given and whose size is the data set's, as the intake writes them.
void StoreCells(DataSet &d, int firstCol, int firstRow) {
  for (const auto &[p, t] : {std::pair{1, 1}, std::pair{4, 10}, std::pair{15, 16}}) {
    std::int16_t *record = d.HeaderRecord(p, t);
    StoreForStemDay(record);
    record[12] = static_cast<std::int16_t>(firstCol);
    record[13] = static_cast<std::int16_t>(firstCol + d.AllocatedCols() - 1);
    record[14] = static_cast<std::int16_t>(firstRow);
    record[15] = static_cast<std::int16_t>(firstRow + d.AllocatedRows() - 1);
  }
}

// A day of 3 x 2 points whose cells with data were received for the model-grid window from
// column 10 and row 20.
DataSet ThreeByTwoDay() {
  DataSet d;
  d.Allocate(3, 2);
  FillPattern(d, ParmCount, DataSet::ItemsUsed);
  StoreCells(d, 10, 20);
  return d;
}

class DataSetFiles : public ::testing::Test {
protected:
  DataSetFiles() {
    setparmdata(tables);
    setregiondata(tables);
    selection.CurRegion = 2;
    selection.SelYear = 2010;
    selection.SelMonth = 4;
    selection.SelDay = 15;
    selection.SelWeekday = 5;
  }

  void Fill(int cols, int rows) {
    dataSet.Allocate(cols, rows);
    dataSet.NCols = cols;
    dataSet.NRows = rows;
    FillPattern(dataSet, ParmCount, DataSet::ItemsUsed);
    dataSet.DataChanged = true;
  }

  bool Save() { return SaveDataSetFile(dataSet, selection, tables, dir.Path(), dialogs, hooks); }
  bool Read(DataSet &into) { return ReadBinData(into, selection, tables, dir.Path(), dialogs, hooks); }

  TempProgramDir dir;
  Tables tables;
  Selection selection;
  DataSet dataSet;
  ScriptedDialogs dialogs;
  DataSetHooks hooks;
};

void ExpectSame(const DataSet &a, const DataSet &b, int parms, int items) {
  ASSERT_EQ(a.AllocatedCols(), b.AllocatedCols());
  ASSERT_EQ(a.AllocatedRows(), b.AllocatedRows());
  for (int p = 0; p <= ParmCount; ++p)
    for (int t = 0; t <= TimeCount; ++t) {
      for (int i = 0; i < DataSet::ItemDim; ++i) {
        const bool stored = p >= 1 && p <= parms && t >= 1 && i < items;
        ASSERT_EQ(b.CellHeader(p, t, i), stored ? a.CellHeader(p, t, i) : 0)
            << "header " << p << "," << t << "," << i;
      }
      for (int c = 0; c <= a.AllocatedCols(); ++c)
        for (int r = 0; r <= a.AllocatedRows(); ++r) {
          const bool stored = p >= 1 && p <= parms && t >= 1 && c >= 1 && r >= 1;
          ASSERT_EQ(b.CellGrid(p, t, c, r), stored ? a.CellGrid(p, t, c, r) : 0)
              << "grid " << p << "," << t << "," << c << "," << r;
        }
    }
}

TEST_F(DataSetFiles, NameOfTheExampleDataSet) {
  EXPECT_EQ(DataSetFileName(DataSetStem(tables, 2, 2010, 4, 15, 5), 51, 51),
            QStringLiteral("NW_100415_Thu_Apr_15_51C_51R.zzd"));
  EXPECT_EQ(DataSetStem(tables, 9, 2005, 12, 3, 7), QStringLiteral("SE_051203_Sat_Dec_03"));
}

// A day's file is exactly the name the save makes. Copies beside it, made by a file manager or
// a sync tool, are no data set of any day: the loader neither reads nor ever moves them.
TEST_F(DataSetFiles, OnlyTheNameTheSaveMakesIsADaysFile) {
  const auto parts = ParseDataSetFileName(QStringLiteral("NW_100415_Thu_Apr_15_51C_7R.zzd"));
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->stem, Stem);
  EXPECT_EQ(parts->regionCode, QStringLiteral("NW"));
  EXPECT_EQ(std::tuple(parts->year, parts->month, parts->day, parts->weekday),
            std::tuple(2010, 4, 15, 5));
  EXPECT_EQ(std::pair(parts->cols, parts->rows), std::pair(51, 7));

  const char *const others[] = {
      "NW_100415_Thu_Apr_15_51C_51R (copy).zzd",
      "NW_100415_Thu_Apr_15_51C_51R-old.zzd",
      "NW_100415_Thu_Apr_15_51C_051R.zzd",
      "NW_100415_Thu_Apr_15_051C_51R.zzd",
      "NW_100415_Thu_Apr_15_51C_51R.sync-conflict-20261218-104512-ABCDEFG.zzd",
      "Copy of NW_100415_Thu_Apr_15_51C_51R.zzd",
      "NW_100415_Thu_Apr_15_51C_51R.zzd.damaged",
      "NW_100415_Thu_Apr_15_51C_51R.ZZD",
      "nw_100415_Thu_Apr_15_51C_51R.zzd",
      "NW_100415_thu_apr_15_51C_51R.zzd",
      "NW_100515_Thu_Apr_15_51C_51R.zzd", // the month's number and name differ
      "NW_100415_Thu_Apr_16_51C_51R.zzd", // the day's twice
      "NW_100415_Thu_Apr_15_xC_yR.zzd",
      "NW_100415_Thu_Apr_15_51C_51R.snap04-15-2010_14~30~05",
  };
  for (const char *other : others) {
    const QString name = QString::fromLatin1(other);
    EXPECT_FALSE(ParseDataSetFileName(name)) << other;
    dir.Write(Folder + name, "a copy, never read");
    dialogs.Clear();
    DataSet loaded;
    EXPECT_FALSE(LoadDataSetFile(loaded, dir.Path(), name, dialogs)) << other;
    EXPECT_TRUE(loaded.DamagedFiles.isEmpty()) << other << ": nothing may move it aside";
  }
  // Beside all of them, the day is not stored until its own file is.
  dialogs.Clear();
  DataSet day;
  EXPECT_FALSE(Read(day));
  EXPECT_TRUE(dialogs.History().empty());
  Fill(3, 2);
  ASSERT_TRUE(Save());
  ASSERT_TRUE(Read(day));
  EXPECT_EQ(day.SourceFile, Stem + QStringLiteral("_3C_2R.zzd"));
  ExpectSame(dataSet, day, ParmCount, DataSet::ItemsUsed);
  for (const char *other : others)
    EXPECT_EQ(dir.Read(Folder + QString::fromLatin1(other)), QByteArray("a copy, never read"));
}

TEST_F(DataSetFiles, SaveAndLoadRoundTrip) {
  Fill(7, 5);
  dataSet.NoDataRead = true;
  std::vector<QString> shown;
  hooks.ShowDownloadStatus = [&](const QString &name) { shown.push_back(name); };
  ASSERT_TRUE(Save());
  EXPECT_FALSE(dataSet.DataChanged);
  EXPECT_FALSE(dataSet.NoDataRead);
  const QString name = Stem + QStringLiteral("_7C_5R.zzd");
  ASSERT_EQ(shown, std::vector<QString>{name});

  const QByteArray file = dir.Read(Folder + name);
  EXPECT_EQ(file.left(16), QByteArray("27360     151622")); // 480 x (22 + 35)

  // Into a fresh data set, one of another window and one of the same window.
  for (const auto &into : {std::make_unique<DataSet>(), UsedDataSet(9, 2), UsedDataSet(7, 5)}) {
    DataSet &loaded = *into;
    ASSERT_TRUE(LoadDataSetFile(loaded, dir.Path(), name, dialogs));
    EXPECT_EQ(loaded.NCols, 7);
    EXPECT_EQ(loaded.NRows, 5);
    EXPECT_EQ(loaded.NColsLoaded, 7);
    EXPECT_EQ(loaded.NRowsLoaded, 5);
    ExpectSame(dataSet, loaded, ParmCount, DataSet::ItemsUsed);
  }
  EXPECT_TRUE(dialogs.History().empty());
}

// The save writes exactly the length the name's window needs, so what it writes loads back,
// from the smallest window to the model grid's.
TEST_F(DataSetFiles, SavedFilesLoadBackWhateverTheWindow) {
  const struct {
    int cols, rows;
  } windows[] = {{1, 1}, {1, 9}, {9, 1}, {GridCols, GridRows}};
  for (const auto &w : windows) {
    Fill(w.cols, w.rows);
    ASSERT_TRUE(Save()) << w.cols << "x" << w.rows;
    DataSet loaded;
    ASSERT_TRUE(LoadDataSetFile(loaded, dir.Path(), DataSetFileName(Stem, w.cols, w.rows), dialogs))
        << w.cols << "x" << w.rows;
    ExpectSame(dataSet, loaded, ParmCount, DataSet::ItemsUsed);
  }
  EXPECT_TRUE(dialogs.History().empty());
}

TEST_F(DataSetFiles, OldLayoutIsReadWithItsCounts) {
  Fill(4, 3);
  const QString name = Stem + QStringLiteral("_4C_3R.zzd");
  dir.Write(Folder + name, OldLayoutFile(dataSet));
  const auto loaded = UsedDataSet(4, 3);
  ASSERT_TRUE(LoadDataSetFile(*loaded, dir.Path(), name, dialogs));
  ExpectSame(dataSet, *loaded, 14, 16); // parameter 15 and items 16..21 are 0
}

// Every day stored so far was written by zlib's compress: tests/data holds one (of the values
// FillPattern gives a 2 x 3 window, compressed by zlib at its default level).
TEST_F(DataSetFiles, DayWrittenByZlibLoads) {
  Fill(2, 3);
  const QString name = Stem + QStringLiteral("_2C_3R.zzd");
  QFile fixture(kelvara::test::TestDataDir() + name);
  ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
  dir.Write(Folder + name, fixture.readAll());
  DataSet loaded;
  ASSERT_TRUE(LoadDataSetFile(loaded, dir.Path(), name, dialogs));
  ExpectSame(dataSet, loaded, ParmCount, DataSet::ItemsUsed);
}

// Cells with data that name the window of the file's name, in both layouts; status records of
// cells without data carry no window that counts.
TEST_F(DataSetFiles, CellsWithDataThatNameTheirWindowLoad) {
  const DataSet day = ThreeByTwoDay();
  DataSet cornerDay;
  cornerDay.Allocate(3, 2);
  StoreCells(cornerDay, GridCols - 2, GridRows - 1);
  cornerDay.CellHeader(2, 2, 0) = 5; // a refused file of another window leaves its record
  cornerDay.CellHeader(2, 2, 12) = 1;
  const struct {
    const char *what;
    QByteArray bytes;
    const DataSet &expected;
    int parms, items;
  } cases[] = {
      {"current layout", DataSetFileBytes(day), day, ParmCount, DataSet::ItemsUsed},
      {"old layout", OldLayoutFile(day), day, 14, 16},
      {"the model grid's last corner", DataSetFileBytes(cornerDay), cornerDay, ParmCount,
       DataSet::ItemsUsed},
  };
  const QString name = Stem + QStringLiteral("_3C_2R.zzd");
  for (const auto &c : cases) {
    dir.Write(Folder + name, c.bytes);
    DataSet loaded;
    ASSERT_TRUE(LoadDataSetFile(loaded, dir.Path(), name, dialogs)) << c.what;
    ExpectSame(c.expected, loaded, c.parms, c.items);
  }
  EXPECT_TRUE(dialogs.History().empty());
}

TEST_F(DataSetFiles, MinusOneIsStoredAsFFFF) {
  dataSet.Allocate(1, 1);
  dataSet.CellHeader(1, 1, 0) = -1;
  dataSet.DataChanged = true;
  ASSERT_TRUE(Save());
  const QByteArray stored = dir.Read(Folder + Stem + QStringLiteral("_1C_1R.zzd"));
  EXPECT_EQ(stored.left(10), QByteArray("11040     "));
  // Any zlib reads the stored stream.
  QByteArray body(11041, '\0');
  uLongf bodyLength = uLongf(body.size());
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef *>(body.data()), &bodyLength,
                       reinterpret_cast<const Bytef *>(stored.constData() + 16),
                       uLong(stored.size() - 16)),
            Z_OK);
  ASSERT_EQ(bodyLength, 11040u);
  body.truncate(11040);
  EXPECT_EQ(body.left(2), QByteArray("\xFF\xFF", 2));
  EXPECT_EQ(body.count('\xFF'), 2);
}

TEST_F(DataSetFiles, DataSetWithoutAWindowIsNeverSaved) {
  dataSet.Allocate(0, 0);
  dataSet.CellHeader(1, 1, 0) = 6;
  dataSet.DataChanged = true;
  ASSERT_TRUE(Save());
  EXPECT_FALSE(dir.Exists(Folder + Stem + QStringLiteral("_0C_0R.zzd")));
}

TEST_F(DataSetFiles, SaveWritesNothingWithoutChangesOrDuringADateProbe) {
  Fill(2, 2);
  dataSet.DataChanged = false;
  dataSet.NoDataRead = true;
  ASSERT_TRUE(Save());
  EXPECT_TRUE(dataSet.NoDataRead);

  dataSet.DataChanged = true;
  selection.DownloadPending = true;
  ASSERT_TRUE(Save());
  EXPECT_FALSE(dataSet.DataChanged); // cleared even though nothing was written
  EXPECT_TRUE(dataSet.NoDataRead);
  EXPECT_FALSE(dir.Exists(Folder));

  // The import window saves during a probe.
  dataSet.DataChanged = true;
  hooks.ImportWindowVisible = [] { return true; };
  dataSet.YearOverride = 2009;
  ASSERT_TRUE(Save());
  EXPECT_EQ(selection.SelYear, 2009);
  EXPECT_TRUE(dir.Exists(Folder + QStringLiteral("NW_090415_Thu_Apr_15_2C_2R.zzd")));
}

TEST_F(DataSetFiles, ReadBinDataLoadsTheFirstMatchingFile) {
  Fill(3, 2);
  ASSERT_TRUE(Save());
  Fill(2, 3);
  dataSet.CellHeader(1, 1, 1) = 4242;
  ASSERT_TRUE(Save());
  dir.Write(Folder + QStringLiteral("NW_100416_Fri_Apr_16_1C_1R.zzd"), "damaged, never read");

  DataSet loaded;
  ASSERT_TRUE(Read(loaded));
  EXPECT_EQ(loaded.NCols, 2); // "..._2C_3R" comes before "..._3C_2R"
  EXPECT_EQ(loaded.NRows, 3);
  EXPECT_EQ(loaded.CellHeader(1, 1, 1), 4242);
  EXPECT_TRUE(dialogs.History().empty());
}

// Of a day stored under two windows, the one the provider now sends is the day's data: once a
// probe names it, its file takes the other's place, later loads of the region take it first, and
// a window without a file leaves the day as one not stored. None of it writes a file.
TEST_F(DataSetFiles, TheWindowTheProviderSendsIsTheDaysFile) {
  Fill(2, 3);
  dataSet.CellHeader(1, 1, 1) = 23;
  ASSERT_TRUE(Save());
  Fill(3, 2);
  dataSet.CellHeader(1, 1, 1) = 32;
  ASSERT_TRUE(Save());
  const QString first = Stem + QStringLiteral("_2C_3R.zzd");
  const QString provided = Stem + QStringLiteral("_3C_2R.zzd");
  const auto touch = [&](const QString &name, int secondsAgo) {
    QFile file(dir.File(Folder + name));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo),
                                 QFileDevice::FileModificationTime));
  };
  touch(provided, 60);
  touch(first, 30);
  const QByteArray firstBytes = dir.Read(Folder + first);
  const QByteArray providedBytes = dir.Read(Folder + provided);
  int redraws = 0;
  hooks.RedrawZizadez = [&] { ++redraws; };
  const auto adopt = [&](DataSet &day, int cols, int rows) {
    return AdoptProviderWindow(day, selection, tables, dir.Path(), dialogs, hooks, cols, rows);
  };

  DataSet day;
  ASSERT_TRUE(Read(day));
  EXPECT_EQ(day.SourceFile, first) << "before any probe, the file written last";
  EXPECT_EQ(adopt(day, 3, 2), ProviderWindowDay::Loaded);
  EXPECT_EQ(day.SourceFile, provided);
  EXPECT_EQ(day.CellHeader(1, 1, 1), 32);
  EXPECT_EQ(std::pair(day.NCols, day.NRows), std::pair(3, 2));
  EXPECT_EQ(redraws, 2) << "the map shows the window's day";
  EXPECT_EQ(adopt(day, 3, 2), ProviderWindowDay::Kept);

  selection.SelDay = 16; // a day not stored in memory stays one
  day.NoDataRead = true;
  EXPECT_EQ(adopt(day, 3, 2), ProviderWindowDay::Kept);
  selection.SelDay = 15;
  day.NoDataRead = false;
  day.SourceFile = first;
  ASSERT_TRUE(Read(day));
  EXPECT_EQ(day.SourceFile, provided) << "the provider's window comes first";

  DataSet restarted;
  touch(provided, 10);
  ASSERT_TRUE(Read(restarted));
  EXPECT_EQ(restarted.SourceFile, provided) << "the file written last, though another sorts first";

  EXPECT_EQ(adopt(day, 4, 4), ProviderWindowDay::NotStored);
  EXPECT_TRUE(day.NoDataRead);
  EXPECT_EQ(QDir(dir.File(Folder)).entryList(QDir::Files), QStringList({first, provided}));
  EXPECT_EQ(dir.Read(Folder + first), firstBytes);
  EXPECT_EQ(dir.Read(Folder + provided), providedBytes);
  EXPECT_TRUE(dialogs.History().empty());
}

// A refused file does not hide a good one of the same day that sorts after it; the save that
// follows keeps the refused one aside and writes the good one with what it held.
TEST_F(DataSetFiles, ReadBinDataGoesOnPastARefusedFileOfTheDay) {
  Fill(3, 3);
  ASSERT_TRUE(Save());
  const QString good = Stem + QStringLiteral("_3C_3R.zzd");
  const QString refused = Stem + QStringLiteral("_2C_3R.zzd"); // sorts first
  const QByteArray damaged = dir.Read(Folder + good);
  dir.Write(Folder + refused, damaged); // the body of 3 x 3 points under a name of 2 x 3
  std::vector<QString> shown;
  hooks.ShowDownloadStatus = [&](const QString &name) { shown.push_back(name); };

  DataSet loaded;
  ASSERT_TRUE(Read(loaded));
  EXPECT_EQ(loaded.NCols, 3);
  EXPECT_EQ(loaded.NRows, 3);
  ExpectSame(dataSet, loaded, ParmCount, DataSet::ItemsUsed);
  ASSERT_EQ(dialogs.History().size(), 1u);
  EXPECT_TRUE(dialogs.History()[0].text.contains(refused + QStringLiteral(" is damaged")));
  EXPECT_EQ(loaded.DamagedFiles, QStringList{dir.File(Folder + refused)});
  EXPECT_EQ(shown.back(), good) << "the status shown is the loaded file's";

  loaded.CellGrid(5, 5, 3, 3) = 1234; // a download adds to the day
  loaded.DataChanged = true;
  ASSERT_TRUE(SaveDataSetFile(loaded, selection, tables, dir.Path(), dialogs, hooks));
  EXPECT_EQ(dir.Read(Folder + refused + QStringLiteral(".damaged")), damaged);
  DataSet again;
  dialogs.Clear();
  ASSERT_TRUE(Read(again));
  EXPECT_TRUE(dialogs.History().empty());
  ExpectSame(loaded, again, ParmCount, DataSet::ItemsUsed);

  // Every file of the day refused: no data, and each said so.
  dir.Write(Folder + good, damaged.left(100));
  dir.Write(Folder + refused, damaged);
  dialogs.Clear();
  EXPECT_FALSE(Read(again));
  EXPECT_EQ(dialogs.History().size(), 2u);
  EXPECT_EQ(again.NCols, 0);
  EXPECT_EQ(again.NColsLoaded, 3);
}

TEST_F(DataSetFiles, ReadBinDataWithoutAStoredDataSet) {
  DataSet d;
  d.Allocate(2, 2);
  d.CellGrid(3, 4, 1, 1) = 99;
  d.NCols = 2;
  d.NRows = 2;
  int busy = 0;
  hooks.PwaitON = [&] { ++busy; };
  hooks.PwaitOFF = [&] { --busy; };
  EXPECT_FALSE(Read(d));
  EXPECT_EQ(busy, 0);
  EXPECT_TRUE(QDir(dir.File(QStringLiteral("Zizadez Data"))).exists());
  EXPECT_EQ(d.NCols, 0);
  EXPECT_EQ(d.NRows, 0);
  EXPECT_EQ(d.NColsLoaded, 2);
  EXPECT_EQ(d.NRowsLoaded, 2);
  EXPECT_EQ(d.CellGrid(3, 4, 1, 1), 99);
}

TEST_F(DataSetFiles, ReadBinDataTakesTheUtcOffsetOfTheTimeMark) {
  Fill(1, 1);
  const int t = 10; // NW's time mark 21z
  StoreForStemDay(dataSet.HeaderRecord(1, t));
  for (const int item : {12, 13, 14, 15}) // the window of the single point at 40, 30
    dataSet.CellHeader(1, t, item) = item < 14 ? 40 : 30;
  dataSet.CellHeader(1, t, 2) = 21;
  dataSet.CellHeader(1, t, 7) = 14;
  ASSERT_TRUE(Save());

  std::vector<QString> calls;
  hooks.SetParmTimeCombos = [&](const QString &p, const QString &time) {
    calls.push_back(QStringLiteral("combos ") + p + QLatin1Char('|') + time);
  };
  hooks.ShowUtcOffset = [&](double hours) { calls.push_back(QStringLiteral("mzoff ") + QString::number(hours)); };
  hooks.putmapini = [&] { calls.push_back(QStringLiteral("putmapini")); };
  hooks.RedrawZizadez = [&] { calls.push_back(QStringLiteral("redraw")); };
  DataSet loaded;
  ASSERT_TRUE(Read(loaded));
  EXPECT_EQ(selection.UtcOffset, -7);
  const std::vector<QString> expected = {QStringLiteral("combos Thermal Strength|21z"),
                                         QStringLiteral("mzoff -7"), QStringLiteral("combos |"),
                                         QStringLiteral("putmapini"), QStringLiteral("redraw")};
  EXPECT_EQ(calls, expected);

  calls.clear();
  ASSERT_TRUE(Read(loaded)); // same offset: no save of the map's settings
  EXPECT_EQ(calls, (std::vector<QString>{QStringLiteral("combos Thermal Strength|21z"),
                                         QStringLiteral("redraw")}));
}

// A stored header whose hours make no time zone leaves the map's offset alone: taken, it would be
// saved with the map's settings and name every hour wrongly from then on.
TEST_F(DataSetFiles, ReadBinDataKeepsTheOffsetWhenTheHoursMakeNoTimeZone) {
  struct Case {
    std::int16_t zulu, local;
  };
  const Case cases[] = {{21, -32768}, {21, 32767}, {21, -1}, {21, 24}, {21, 5}, {-3, 20}, {40, 9}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "Zulu " << c.zulu << ", local " << c.local);
    Fill(1, 1);
    const int t = 10; // NW's time mark 21z
    StoreForStemDay(dataSet.HeaderRecord(1, t));
    for (const int item : {12, 13, 14, 15}) // the window of the single point at 40, 30
      dataSet.CellHeader(1, t, item) = item < 14 ? 40 : 30;
    dataSet.CellHeader(1, t, 2) = c.zulu;
    dataSet.CellHeader(1, t, 7) = c.local;
    ASSERT_TRUE(Save());
    selection.UtcOffset = -4;
    int saves = 0;
    hooks.putmapini = [&] { ++saves; };
    hooks.ShowUtcOffset = [&](double) { ADD_FAILURE() << "offset shown"; };
    DataSet loaded;
    ASSERT_TRUE(Read(loaded));
    EXPECT_EQ(selection.UtcOffset, -4);
    EXPECT_EQ(saves, 0);
  }
}

TEST_F(DataSetFiles, DamagedFilesAreRefusedAndLeftAlone) {
  Fill(3, 3);
  const QByteArray good = DataSetFileBytes(dataSet);
  QByteArray garbled = good;
  for (int i = 40; i < 60; ++i)
    garbled[i] = char(garbled[i] ^ 0x5A);
  QByteArray bigCounts = good;
  bigCounts.replace(10, 6, "991622");
  QByteArray hugeSize = good;
  hugeSize.replace(0, 10, "9999999999");
  // 480 x (22 + 9) bytes; bodies two bytes off, with size fields that agree with the stream or
  // with the window.
  const QByteArray body = BodyOf(good);
  const QByteArray longer = body + QByteArray(2, '\x01');
  const QByteArray shorter = body.left(body.size() - 2);
  QByteArray statusRecordsOnly = body.left(480 * 22);
  statusRecordsOnly[0] = '\xFF';
  statusRecordsOnly[1] = '\xFF';
  QByteArray checksum = good;
  checksum[checksum.size() - 1] = char(checksum[checksum.size() - 1] ^ 0x01);
  // Cells with data whose windows disagree with the name or with one another. A day of 3 x 2
  // points has as many values as one of 2 x 3; only its cells tell which it is.
  const QByteArray threeByTwo = DataSetFileBytes(ThreeByTwoDay());
  DataSet noWindow = ThreeByTwoDay();
  for (int i = 12; i <= 15; ++i)
    noWindow.CellHeader(4, 10, i) = 0;
  DataSet outsideTheGrid = ThreeByTwoDay();
  StoreCells(outsideTheGrid, -1, 20);
  DataSet beyondTheGrid = ThreeByTwoDay();
  StoreCells(beyondTheGrid, GridCols - 1, 20);
  DataSet twoWindows = ThreeByTwoDay();
  twoWindows.CellHeader(15, 16, 12) += 1;
  twoWindows.CellHeader(15, 16, 13) += 1;
  // 11 items per record: the first, a cell with data, ends before its window.
  const qsizetype elevenItems = 2 * 15 * 16 * (11 + 6);
  const QByteArray shortRecords = FileOfBody(BodyOf(threeByTwo).left(elevenItems), elevenItems, "151611");

  const struct {
    const char *what;
    QByteArray bytes;
    QString name;
  } cases[] = {
      {"stream does not decompress", garbled, QStringLiteral("_3C_3R.zzd")},
      {"stream cut short", good.left(good.size() / 2), QStringLiteral("_3C_3R.zzd")},
      {"name promises a larger window", good, QStringLiteral("_4C_3R.zzd")},
      {"name promises a smaller window", good, QStringLiteral("_3C_2R.zzd")},
      {"window beyond the model grid", good, QStringLiteral("_302C_3R.zzd")},
      {"counts beyond the data set", bigCounts, QStringLiteral("_3C_3R.zzd")},
      {"counts of one parameter and six items fewer", FileOfBody(body, body.size(), "141616"),
       QStringLiteral("_3C_3R.zzd")},
      {"counts of one time fewer", FileOfBody(body, body.size(), "151522"), QStringLiteral("_3C_3R.zzd")},
      {"size field beyond any data set", hugeSize, QStringLiteral("_3C_3R.zzd")},
      {"shorter than the size field", good.left(6), QStringLiteral("_3C_3R.zzd")},
      {"longer body, as its size field says", FileOfBody(longer, longer.size()), QStringLiteral("_3C_3R.zzd")},
      {"shorter body, as its size field says", FileOfBody(shorter, shorter.size()), QStringLiteral("_3C_3R.zzd")},
      {"stream holds more than its size field", FileOfBody(longer, body.size()), QStringLiteral("_3C_3R.zzd")},
      {"stream holds less than its size field", FileOfBody(shorter, body.size()), QStringLiteral("_3C_3R.zzd")},
      {"checksum does not match", checksum, QStringLiteral("_3C_3R.zzd")},
      {"a byte behind the stream", good + QByteArray(1, '\0'), QStringLiteral("_3C_3R.zzd")},
      {"a second stream behind the first", good + good.mid(16), QStringLiteral("_3C_3R.zzd")},
      {"old layout, a byte behind the stream", OldLayoutFile(ThreeByTwoDay()) + "\n",
       QStringLiteral("_3C_2R.zzd")},
      {"cells of 3 x 2 points under a name of 2 x 3", threeByTwo, QStringLiteral("_2C_3R.zzd")},
      {"old layout, cells of 3 x 2 points under a name of 2 x 3", OldLayoutFile(ThreeByTwoDay()),
       QStringLiteral("_2C_3R.zzd")},
      {"a cell with data names no window", DataSetFileBytes(noWindow), QStringLiteral("_3C_2R.zzd")},
      {"cells name a window reaching outside the model grid", DataSetFileBytes(outsideTheGrid),
       QStringLiteral("_3C_2R.zzd")},
      {"cells name a window reaching beyond the model grid", DataSetFileBytes(beyondTheGrid),
       QStringLiteral("_3C_2R.zzd")},
      {"cells name two windows of the name's size", DataSetFileBytes(twoWindows),
       QStringLiteral("_3C_2R.zzd")},
      {"cells with data in records too short for a window", shortRecords, QStringLiteral("_3C_2R.zzd")},
      // Names whose window cannot be read, with bodies long enough for the status records alone.
      {"window of no points", FileOfBody(statusRecordsOnly, statusRecordsOnly.size()),
       QStringLiteral("_0C_0R.zzd")},
      {"window of no columns", FileOfBody(statusRecordsOnly, statusRecordsOnly.size()),
       QStringLiteral("_0C_3R.zzd")},
  };
  for (const auto &c : cases) {
    const QString name = Stem + c.name;
    dir.Write(Folder + name, c.bytes);
    DataSet loaded;
    loaded.Allocate(1, 1);
    loaded.NCols = loaded.NColsLoaded = 1;
    loaded.CellGrid(2, 2, 1, 1) = 77;
    dialogs.Clear();
    EXPECT_FALSE(LoadDataSetFile(loaded, dir.Path(), name, dialogs)) << c.what;
    ASSERT_EQ(dialogs.History().size(), 1u) << c.what;
    EXPECT_TRUE(dialogs.History()[0].text.contains(name + QStringLiteral(" is damaged and was not loaded")))
        << c.what;
    EXPECT_EQ(loaded.CellGrid(2, 2, 1, 1), 77) << c.what;
    EXPECT_EQ(loaded.CellHeader(1, 1, 0), 0) << c.what;
    EXPECT_EQ(loaded.NCols, 1) << c.what;
    EXPECT_EQ(loaded.NColsLoaded, 1) << c.what;
    EXPECT_EQ(dir.Read(Folder + name), c.bytes) << c.what;
    QDir().remove(dir.File(Folder + name));
  }
}

// A stored day the loader refused may hold cells nothing else can give back: the save that
// replaces it keeps it under a name no list of data sets takes, and never over an earlier copy.
TEST_F(DataSetFiles, ASaveKeepsEachDamagedFileItReplaces) {
  const QString name = Stem + QStringLiteral("_3C_3R.zzd");
  const QString path = dir.File(Folder + name);
  const auto damageStoredDay = [&](char mask) {
    QByteArray bytes = dir.Read(Folder + name);
    for (int i = 30; i < 40; ++i)
      bytes[i] = char(bytes[i] ^ mask);
    dir.Write(Folder + name, bytes);
    return bytes;
  };
  const auto refuseAndSave = [&](const QString &copyName) {
    dialogs.Clear();
    EXPECT_FALSE(Read(dataSet)); // the values in memory stay, to be saved again
    ASSERT_EQ(dialogs.History().size(), 1u);
    EXPECT_TRUE(dialogs.History()[0].text.endsWith(
        QStringLiteral("kept in the same folder as \"") + copyName + QStringLiteral("\".")))
        << dialogs.History()[0].text.toStdString();
    EXPECT_EQ(dataSet.DamagedFiles, QStringList{path});
    dataSet.DataChanged = true;
    ASSERT_TRUE(Save());
    EXPECT_TRUE(dataSet.DamagedFiles.isEmpty());
  };

  Fill(3, 3);
  ASSERT_TRUE(Save());
  dataSet.DataChanged = true;
  ASSERT_TRUE(Save()); // a file that was never refused is simply replaced
  EXPECT_EQ(QDir(dir.File(Folder)).entryList(QDir::Files), QStringList{name});

  const QByteArray first = damageStoredDay(0x5A);
  refuseAndSave(name + QStringLiteral(".damaged"));
  EXPECT_EQ(dir.Read(Folder + name + QStringLiteral(".damaged")), first);
  DataSet loaded;
  ASSERT_TRUE(Read(loaded));
  ExpectSame(dataSet, loaded, ParmCount, DataSet::ItemsUsed);
  EXPECT_TRUE(loaded.DamagedFiles.isEmpty());

  const QByteArray second = damageStoredDay(0x33);
  refuseAndSave(name + QStringLiteral(".damaged2"));
  EXPECT_EQ(dir.Read(Folder + name + QStringLiteral(".damaged")), first);
  EXPECT_EQ(dir.Read(Folder + name + QStringLiteral(".damaged2")), second);

  // With only the copies left, the day counts as not stored.
  QDir().remove(path);
  dialogs.Clear();
  EXPECT_FALSE(Read(loaded));
  EXPECT_TRUE(dialogs.History().empty());
}

// A refused file of the same day under another window is not written over, but the loader finds
// it first: the save keeps it aside too, so the day saved is the one that loads next time. A
// refused file of another day stays where it is.
TEST_F(DataSetFiles, ASaveKeepsADamagedFileOfTheSameDayUnderAnotherWindow) {
  Fill(3, 3);
  ASSERT_TRUE(Save());
  const QString saved = Stem + QStringLiteral("_3C_3R.zzd");
  const QString renamed = Stem + QStringLiteral("_3C_2R.zzd"); // sorts first; too long a body
  const QString otherDay = QStringLiteral("NW_100414_Wed_Apr_14_3C_2R.zzd");
  ASSERT_TRUE(QFile::rename(dir.File(Folder + saved), dir.File(Folder + renamed)));
  dir.Write(Folder + otherDay, dir.Read(Folder + renamed));
  const QByteArray damaged = dir.Read(Folder + renamed);

  EXPECT_FALSE(Read(dataSet));
  dataSet.DamagedFiles << dir.File(Folder + otherDay); // as if refused earlier in the run
  dataSet.DataChanged = true;
  ASSERT_TRUE(Save());
  EXPECT_EQ(dir.Read(Folder + renamed + QStringLiteral(".damaged")), damaged);
  EXPECT_FALSE(QFile::exists(dir.File(Folder + renamed)));
  EXPECT_TRUE(QFile::exists(dir.File(Folder + otherDay)));
  EXPECT_EQ(dataSet.DamagedFiles, QStringList{dir.File(Folder + otherDay)});

  DataSet loaded;
  dialogs.Clear();
  ASSERT_TRUE(Read(loaded));
  ExpectSame(dataSet, loaded, ParmCount, DataSet::ItemsUsed);
}

// A file that another program (or a sync tool) saved after this run read it: the save keeps, of
// each cell, the stored data over an error record or nothing, and of two of a kind the one
// received later; the pilot is told how many came from the file. One that cannot be read is not
// replaced at all, until it can be.
TEST_F(DataSetFiles, ASaveKeepsWhatAnotherProgramStoredAndNeverReplacesAFileItCannotRead) {
  constexpr std::int16_t Nothing = 0, Stored = -1, Wrong = 4;
  struct Cell {
    std::int16_t status;
    std::int16_t minute; // of the receipt
  };
  const struct {
    const char *what;
    Cell mine, theirs;
    bool theirsKept;
  } cases[] = {
      {"only the other program has it", {Nothing, 0}, {Stored, 10}, true},
      {"this run received it later", {Stored, 20}, {Stored, 10}, false},
      {"the other program received it later", {Stored, 10}, {Stored, 20}, true},
      {"this run got a wrong file", {Wrong, 30}, {Stored, 10}, true},
      {"the other program got a wrong file", {Stored, 10}, {Wrong, 30}, false},
      {"two wrong files, this run's later", {Wrong, 30}, {Wrong, 20}, false},
      {"only this run has it", {Stored, 10}, {Nothing, 0}, false},
  };
  const auto put = [](DataSet &day, int t, Cell cell, std::int16_t value) {
    std::int16_t *record = day.HeaderRecord(3, t);
    std::fill(record, record + DataSet::ItemsUsed, std::int16_t(0));
    if (cell.status == Nothing)
      return;
    const std::int16_t items[DataSet::ItemsUsed] = {
        cell.status, 3, 15, 4, 15, 2010, 5, 11, 6, 1, 9, 0, 1, 2, 1, 2, 2010, 4, 15, 9, cell.minute, 0};
    std::copy(items, items + DataSet::ItemsUsed, record);
    day.CellGrid(3, t, 2, 2) = value;
  };
  dataSet.Allocate(2, 2);
  dataSet.DataChanged = true;
  ASSERT_TRUE(Save());
  const QString path = dir.File(Folder + Stem + QStringLiteral("_2C_2R.zzd"));

  DataSet other;
  ASSERT_TRUE(LoadDataSetFile(other, dir.Path(), QFileInfo(path).fileName(), dialogs));
  int fromFile = 0;
  for (int i = 0; i < int(std::size(cases)); ++i) {
    put(other, i + 1, cases[i].theirs, std::int16_t(100 + i));
    put(dataSet, i + 1, cases[i].mine, std::int16_t(200 + i));
    fromFile += cases[i].theirsKept;
  }
  other.DataChanged = true;
  ASSERT_TRUE(SaveDataSetFile(other, selection, tables, dir.Path(), dialogs, hooks));
  const QByteArray theirBytes = dir.Read(Folder + QFileInfo(path).fileName());

  dataSet.DataChanged = true;
  {
    const test::WithoutRootFileRights rights;
    ASSERT_TRUE(QFile::setPermissions(path, {}));
    EXPECT_FALSE(Save());
  }
  ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
  ASSERT_EQ(dialogs.Texts().size(), 1);
  EXPECT_EQ(dialogs.Texts()[0],
            "Could not save the data set " + path +
                ": the file there cannot be read (Permission denied), so it is left as it is and "
                "nothing stored in it is lost. This run's data stay unsaved until it can be read");
  EXPECT_TRUE(dataSet.DataChanged);
  EXPECT_EQ(dir.Read(Folder + QFileInfo(path).fileName()), theirBytes);

  dialogs.Clear();
  ASSERT_TRUE(Save());
  EXPECT_EQ(dialogs.Texts(),
            QStringList{"The data set " + path + " was changed on disk after it was read. Its " +
                        QString::number(fromFile) +
                        " cells that this run did not replace are kept in it, with the new ones."});
  DataSet saved;
  ASSERT_TRUE(LoadDataSetFile(saved, dir.Path(), QFileInfo(path).fileName(), dialogs));
  for (int i = 0; i < int(std::size(cases)); ++i) {
    SCOPED_TRACE(cases[i].what);
    const Cell kept = cases[i].theirsKept ? cases[i].theirs : cases[i].mine;
    EXPECT_EQ(saved.CellHeader(3, i + 1, 0), kept.status);
    EXPECT_EQ(saved.CellHeader(3, i + 1, 20), kept.minute);
    if (kept.status != Nothing) {
      EXPECT_EQ(saved.CellGrid(3, i + 1, 2, 2), (cases[i].theirsKept ? 100 : 200) + i);
    }
    EXPECT_EQ(dataSet.CellHeader(3, i + 1, 20), kept.minute) << "the window shows what was saved";
  }

  dialogs.Clear();
  dataSet.DataChanged = true;
  ASSERT_TRUE(Save());
  EXPECT_TRUE(dialogs.Texts().isEmpty()) << "its own file is the one it wrote";
}

TEST_F(DataSetFiles, FailedSaveKeepsTheDataUnsaved) {
  Fill(1, 1);
  dir.Write(Folder + Stem + QStringLiteral("_1C_1R.zzd/blocker"), "a folder where the file goes");
  dialogs.AnswerMessage(MsgResult::Ok);
  EXPECT_FALSE(Save());
  EXPECT_TRUE(dataSet.DataChanged);
  ASSERT_EQ(dialogs.History().size(), 1u);
  EXPECT_TRUE(dialogs.History()[0].text.contains(Stem + QStringLiteral("_1C_1R.zzd")));
}

} // namespace
