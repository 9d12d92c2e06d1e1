#include "datastore/DataSetFile.h"

#include "datastore/BusyLine.h"
#include "datastore/Compression.h"
#include "datastore/DataSet.h"
#include "datastore/DataSetHooks.h"
#include "datastore/DateNames.h"
#include "datastore/FileHelpers.h"
#include "datastore/Selection.h"
#include "datastore/Tables.h"
#include "datastore/TextHelpers.h"
#include "datastore/UtcOffset.h"
#include "platform/Dialogs.h"
#include "platform/FileReplace.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>

namespace kelvara {

namespace {

constexpr int StoredParms = ParmCount;        // 15
constexpr int StoredTimes = TimeCount;        // 16
constexpr int StoredItems = DataSet::ItemsUsed; // 22
constexpr int HeaderBytes = 16;               // size field and the three counts
constexpr int SizeFieldBytes = 10;

qint64 BodyBytes(int parms, int times, int items, int cols, int rows) {
  return 2LL * parms * times * (items + qint64(cols) * rows);
}

// Values are stored little-endian; on a little-endian machine a run of them is a plain copy.
void PutValues(char *out, const std::int16_t *values, int count) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, values, std::size_t(count) * 2);
  } else {
    for (int i = 0; i < count; ++i) {
      const auto u = static_cast<std::uint16_t>(values[i]);
      out[2 * i] = static_cast<char>(u & 0xFF);
      out[2 * i + 1] = static_cast<char>(u >> 8);
    }
  }
}

void GetValues(std::int16_t *values, const char *in, int count) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(values, in, std::size_t(count) * 2);
  } else {
    for (int i = 0; i < count; ++i) {
      const auto lo = static_cast<unsigned char>(in[2 * i]);
      const auto hi = static_cast<unsigned char>(in[2 * i + 1]);
      values[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
    }
  }
}

// The compressor and decompressor of the data sets' files, made on a thread's first save or load
// and kept for the thread's life: the saves after every download batch and the loads at every
// date change reuse them. One per thread, since a codec is not for two threads at once.
ZlibCodec &DataSetCodec() {
  thread_local ZlibCodec codec(DataSetCompressionLevel);
  return codec;
}

QString RegionField(const Tables &tables, int region, int column) {
  if (region < 1 || region > RegionCount)
    return QString();
  return tables.RegionTable(region, column);
}

// The status records at the head of a decoded body (parms x times records of `items` values)
// against the day and the window of the file's name.
//
// A cell with data names the day it was received for (items 3..5: month, day, year). A file of
// another day under this day's name (a copy, a link, a file renamed by hand) would show that
// day's forecasts as this day's, and a save would add this day's cells to it. The year is
// compared by the two digits the name keeps of it.
// A cell with data names the model-grid window its values
// were received for (items 12..15: first and last column, first and last row); the painter places
// every value by it. Each such cell must name one and the same window, inside the model grid and
// of the name's size: a file renamed to another window of as many points (51 x 50 as 50 x 51)
// has the right length but would show every value at another place.
std::optional<QString> StoredCellsMismatch(const char *body, int parms, int times, int items,
                                           const DataSetNameParts &name) {
  const int cols = name.cols;
  const int rows = name.rows;
  constexpr std::int16_t Stored = -1;
  std::int16_t first[4] = {};
  bool seen = false;
  std::int16_t record[DataSet::ItemDim] = {};
  for (int p = 1; p <= parms; ++p)
    for (int t = 1; t <= times; ++t) {
      GetValues(record, body, items);
      body += 2 * items;
      if (record[0] != Stored)
        continue;
      if (record[3] != name.month || record[4] != name.day ||
          (record[5] % 100 + 100) % 100 != name.year % 100)
        return QStringLiteral("its cells are of %1 %2 %3, not of the day its name gives, %4 %5 %6")
            .arg(MonthAbbrev(record[3]).isEmpty() ? QString::number(record[3])
                                                   : MonthAbbrev(record[3]))
            .arg(record[4])
            .arg(record[5])
            .arg(MonthAbbrev(name.month))
            .arg(name.day)
            .arg(name.year);
      // A layout with fewer items has no window to give, which no cell with data may lack.
      std::int16_t window[4] = {};
      for (int i = 0; i < 4 && 12 + i < items; ++i)
        window[i] = record[12 + i];
      if (!seen) {
        const bool fits = window[0] >= 1 && window[1] <= GridCols && window[2] >= 1 &&
                          window[3] <= GridRows && window[1] - window[0] + 1 == cols &&
                          window[3] - window[2] + 1 == rows;
        if (!fits)
          return QStringLiteral("its cells name the window Indexs= %1 %2 %3 %4, not one of "
                                "%5 x %6 points as its name does")
              .arg(window[0])
              .arg(window[1])
              .arg(window[2])
              .arg(window[3])
              .arg(cols)
              .arg(rows);
        std::copy(window, window + 4, first);
        seen = true;
      } else if (!std::equal(window, window + 4, first)) {
        return QStringLiteral("its cells name two windows, Indexs= %1 %2 %3 %4 and %5 %6 %7 %8")
            .arg(first[0])
            .arg(first[1])
            .arg(first[2])
            .arg(first[3])
            .arg(window[0])
            .arg(window[1])
            .arg(window[2])
            .arg(window[3]);
      }
    }
  return std::nullopt;
}

// A data set (full path) of the day `stem` in `folder`.
bool OfDay(const QString &path, const QString &folder, const QString &stem) {
  const QFileInfo info(path);
  if (QDir(info.path()) != QDir(folder))
    return false;
  const std::optional<DataSetNameParts> parts = ParseDataSetFileName(info.fileName());
  return parts && parts->stem == stem;
}

// Where a damaged data set is kept: its name with ".damaged" added, or ".damaged2", ".damaged3" ...
// when earlier copies are there, so that none replaces another. Such a name does not end in ".zzd",
// so nothing that looks for data sets takes it for one.
QString DamagedCopyPath(const QString &path) {
  const QString first = path + QStringLiteral(".damaged");
  QString copy = first;
  // FileExists counts an unreadable name as present; the bound keeps that from looping forever.
  for (int n = 2; FileExists(copy) && n < 10000; ++n)
    copy = first + QString::number(n);
  return copy;
}

// Whether the cell `theirs` (a status record of the file on disk) is to be kept over `mine` (the
// record in memory): stored data over an error record or nothing, and of two records of the same
// kind the one received later (items 16..21: year, month, day, hour, minute, second).
bool KeepStoredCell(const std::int16_t *theirs, const std::int16_t *mine) {
  if (theirs[0] == 0)
    return false;
  if (mine[0] == 0)
    return true;
  if ((theirs[0] == -1) != (mine[0] == -1))
    return theirs[0] == -1;
  return std::lexicographical_compare(mine + 16, mine + 22, theirs + 16, theirs + 22);
}

// Takes into `dataSet` each cell of `stored` (the same window) that KeepStoredCell keeps, record
// and values. Returns how many were taken.
int TakeStoredCells(DataSet &dataSet, const DataSet &stored) {
  const int cols = dataSet.AllocatedCols();
  const int rows = dataSet.AllocatedRows();
  int taken = 0;
  for (int p = 1; p <= StoredParms; ++p)
    for (int t = 1; t <= StoredTimes; ++t) {
      if (!KeepStoredCell(stored.HeaderRecord(p, t), dataSet.HeaderRecord(p, t)))
        continue;
      std::copy_n(stored.HeaderRecord(p, t), StoredItems, dataSet.HeaderRecord(p, t));
      for (int c = 1; c <= cols; ++c)
        std::copy_n(stored.GridColumn(p, t, c), rows + 1, dataSet.GridColumn(p, t, c));
      ++taken;
    }
  return taken;
}

// Before a save writes the day's file `name` at `path`: whether what lies there is still what
// this run read or wrote. A second program on the folder, or a sync tool bringing a newer copy,
// may have stored cells in it that this run never saw; the save would write the memory's image
// over them. Such a file is read again and its cells that this run did not replace are taken in
// (and the pilot told), so that the save keeps them. A file that cannot be read is never written
// over: the result says why, and the save must not go ahead. One that turns out damaged is noted
// like one the loader refused, so that the save keeps it aside.
std::optional<QString> TakeInChangesOnDisk(DataSet &dataSet, const QString &path,
                                           const QString &name, Dialogs &dialogs,
                                           const DataSetHooks &hooks) {
  const std::optional<FileStamp> onDisk = StampOf(path);
  if (!onDisk && !FileExists(path))
    return std::nullopt; // nothing there to lose
  if (onDisk && !onDisk->regular)
    return std::nullopt; // no stored cells in it, and reading a FIFO would wait for ever
  if (onDisk && name == dataSet.SourceFile && dataSet.SourceStamp == onDisk)
    return std::nullopt;
  if (dataSet.DamagedFiles.contains(path))
    return std::nullopt;

  QFile file(path);
  std::optional<QByteArray> bytes;
  if (file.open(QIODevice::ReadOnly))
    bytes = ReadWholeFile(file);
  if (!bytes)
    return QStringLiteral("the file there cannot be read (") + file.errorString() +
           QStringLiteral("), so it is left as it is and nothing stored in it is lost. This "
                          "run's data stay unsaved until it can be read");
  DataSet stored;
  const std::optional<DataSetNameParts> parts = ParseDataSetFileName(name);
  if (!parts)
    return std::nullopt; // the save writes only names of the rule
  if (const auto error = DecodeDataSetFile(*bytes, *parts, stored)) {
    dataSet.DamagedFiles.append(path);
    dialogs.Message(QStringLiteral("The data set ") + path +
                    QStringLiteral(" was changed on disk after it was read, and is damaged: ") +
                    *error + QStringLiteral(". It is kept in the same folder as \"") +
                    QFileInfo(DamagedCopyPath(path)).fileName() + QStringLiteral("\"."));
    return std::nullopt;
  }
  const int taken = TakeStoredCells(dataSet, stored);
  if (taken > 0) {
    dialogs.Message(QStringLiteral("The data set ") + path +
                    QStringLiteral(" was changed on disk after it was read. Its ") +
                    QString::number(taken) +
                    QStringLiteral(" cells that this run did not replace are kept in it, with "
                                   "the new ones."));
    if (hooks.RedrawZizadez)
      hooks.RedrawZizadez();
  }
  return std::nullopt;
}

} // namespace

QStringList DataSetFilesWhere(const QString &folder,
                              const std::function<bool(const DataSetNameParts &)> &wanted) {
  QStringList names;
  const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
  for (const QString &name : files) {
    const std::optional<DataSetNameParts> parts = ParseDataSetFileName(name);
    if (parts && wanted(*parts))
      names.append(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

QStringList DataSetFilesOfDay(const QString &folder, const QString &stem) {
  return DataSetFilesWhere(folder, [&stem](const DataSetNameParts &parts) {
    return parts.stem == stem;
  });
}

QStringList RefusedFilesOfDay(const DataSet &dataSet, const QString &folder, const QString &stem) {
  QStringList files;
  for (const QString &path : dataSet.DamagedFiles)
    if (OfDay(path, folder, stem) && FileExists(path))
      files.append(path);
  return files;
}

std::optional<QString> KeepDamagedFiles(DataSet &dataSet, const QString &folder,
                                        const QString &stem) {
  // Not only the file about to be written: a refused file of the same day under another window
  // would sort before the new one or beside it, and the loader would keep finding it instead.
  const QStringList damaged = dataSet.DamagedFiles;
  for (const QString &path : damaged) {
    if (!OfDay(path, folder, stem))
      continue;
    if (FileExists(path)) {
      const QString copy = DamagedCopyPath(path);
      QFile file(path);
      // QFile::rename never replaces an existing file.
      if (!file.rename(copy))
        return QStringLiteral("the damaged file ") + path +
               QStringLiteral(" could not be kept as ") + copy + QStringLiteral(" (") +
               file.errorString() + QLatin1Char(')');
    }
    dataSet.DamagedFiles.removeAll(path);
  }
  return std::nullopt;
}

QString DataSetFolder(const QString &appDir) {
  const QString wanted = QStringLiteral("Zizadez Data");
  const QStringList folders = QDir(appDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString &folder : folders)
    if (folder.compare(wanted, Qt::CaseInsensitive) == 0)
      return appDir + folder + QLatin1Char('/');
  return appDir + wanted + QLatin1Char('/');
}

QString DataSetStem(const Tables &tables, int region, int year, int month, int day, int weekday) {
  return DataSetStem(RegionField(tables, region, 1), year, month, day, weekday);
}

QString DataSetStem(const Tables &tables, const Selection &selection) {
  return DataSetStem(tables, selection.CurRegion, selection.SelYear, selection.SelMonth,
                     selection.SelDay, selection.SelWeekday);
}

QByteArray DataSetFileBytes(const DataSet &dataSet) {
  const int cols = dataSet.AllocatedCols();
  const int rows = dataSet.AllocatedRows();
  const qint64 length = BodyBytes(StoredParms, StoredTimes, StoredItems, cols, rows);
  QByteArray body(length, Qt::Uninitialized);
  char *out = body.data();
  for (int p = 1; p <= StoredParms; ++p)
    for (int t = 1; t <= StoredTimes; ++t) {
      PutValues(out, dataSet.HeaderRecord(p, t), StoredItems);
      out += 2 * StoredItems;
    }
  for (int p = 1; p <= StoredParms; ++p)
    for (int t = 1; t <= StoredTimes; ++t)
      for (int c = 1; c <= cols; ++c) {
        PutValues(out, dataSet.GridColumn(p, t, c) + 1, rows);
        out += 2 * qint64(rows);
      }

  // The stream goes straight behind the header: no copy of it is made to join the two.
  QByteArray file(HeaderBytes + ZlibCodec::CompressBound(length), Qt::Uninitialized);
  const QByteArray header = QByteArray::number(length).leftJustified(SizeFieldBytes, ' ') + "151622";
  std::memcpy(file.data(), header.constData(), HeaderBytes);
  const qsizetype streamBytes = DataSetCodec().Compress(body.constData(), body.size(),
                                                        file.data() + HeaderBytes,
                                                        file.size() - HeaderBytes);
  if (streamBytes == 0)
    return QByteArray();
  file.truncate(HeaderBytes + streamBytes);
  return file;
}

bool SaveDataSetFile(DataSet &dataSet, Selection &selection, const Tables &tables,
                     const QString &appDir, Dialogs &dialogs, const DataSetHooks &hooks) {
  if (!dataSet.DataChanged)
    return true;
  dataSet.DataChanged = false;
  // A data set without a window holds nothing of a day; saving it would file an empty day.
  if (dataSet.AllocatedCols() == 0 || dataSet.AllocatedRows() == 0)
    return true;
  const bool importVisible = hooks.ImportWindowVisible && hooks.ImportWindowVisible();
  if (selection.DownloadPending && !importVisible)
    return true;
  dataSet.NoDataRead = false;
  if (dataSet.YearOverride != 0)
    selection.SelYear = dataSet.YearOverride;

  // The allocated window is the one the values belong to: a header probe may have changed
  // NCols/NRows since the grid was filled. A day read from a file goes back to that file; the
  // name is only made for a day not stored yet.
  const QString stem = DataSetStem(tables, selection);
  const std::optional<DataSetNameParts> source = ParseDataSetFileName(dataSet.SourceFile);
  const bool backToSource = source && source->stem == stem &&
                            source->cols == dataSet.AllocatedCols() &&
                            source->rows == dataSet.AllocatedRows();
  const QString name =
      backToSource ? dataSet.SourceFile
                   : DataSetFileName(stem, dataSet.AllocatedCols(), dataSet.AllocatedRows());
  const QString folder = DataSetFolder(appDir);
  const QString path = folder + name;

  // Cells another program stored in the file meanwhile are taken in before the bytes are made.
  const std::optional<QString> unreadable =
      TakeInChangesOnDisk(dataSet, path, name, dialogs, hooks);
  const QByteArray bytes = unreadable ? QByteArray() : DataSetFileBytes(dataSet);
  QString error;
  if (unreadable) {
    error = *unreadable;
  } else if (bytes.isEmpty()) {
    error = QStringLiteral("out of memory while compressing");
  } else if (const auto keepError = KeepDamagedFiles(dataSet, folder, stem)) {
    error = *keepError;
  } else {
    QDir().mkpath(folder);
    if (const auto writeError = WriteFileReplacing(path, bytes))
      error = *writeError;
  }
  if (!error.isEmpty()) {
    dataSet.DataChanged = true;
    dialogs.Message(QStringLiteral("Could not save the data set ") + path + QStringLiteral(": ") +
                    error);
    return false;
  }
  dataSet.SourceFile = name;
  dataSet.SourceStamp = StampOf(path);

  if (hooks.ShowDownloadStatus)
    hooks.ShowDownloadStatus(name);
  if (hooks.RefreshParmTimes)
    hooks.RefreshParmTimes();
  return true;
}

std::optional<QString> DecodeDataSetFile(const QByteArray &bytes, const DataSetNameParts &name,
                                         DataSet &dataSet) {
  const int cols = name.cols;
  const int rows = name.rows;
  // The program never saves a data set without a window, so a name that gives none (0, or no
  // number where the window stands) is no name of a data set.
  if (cols < 1 || rows < 1)
    return QStringLiteral("its name gives no window");
  if (cols > GridCols || rows > GridRows)
    return QStringLiteral("its window does not fit the model grid");
  if (bytes.size() < SizeFieldBytes)
    return QStringLiteral("the file is shorter than its size field");

  const double length = LeadingNumber(std::string_view(bytes.constData(), SizeFieldBytes));
  int parms = 14, times = 16, items = 16;
  qsizetype streamStart = SizeFieldBytes;
  bool newLayout = bytes.size() >= HeaderBytes;
  for (int i = SizeFieldBytes; i < HeaderBytes && newLayout; ++i)
    newLayout = bytes[i] >= '1' && bytes[i] <= '9';
  if (newLayout) {
    const auto count = [&](int at) { return (bytes[at] - '0') * 10 + (bytes[at + 1] - '0'); };
    parms = count(10);
    times = count(12);
    items = count(14);
    streamStart = HeaderBytes;
    if (parms > ParmCount || times > TimeCount || items > DataSet::ItemDim)
      return QStringLiteral("its counts exceed the data set");
  }

  // A save writes exactly the body its window and counts need. Any other length means that the
  // name's window or the counts were changed since, and reading on would put every value at
  // another point of the map.
  const qint64 needed = BodyBytes(parms, times, items, cols, rows);
  if (length != double(needed))
    return QStringLiteral("its length does not match its window and counts");

  // The stream is read where it lies in the file's bytes; the body goes into a buffer left
  // uninitialised, since the walk below reads it once and the stream fills it whole or is refused.
  const auto body = std::make_unique_for_overwrite<char[]>(std::size_t(needed));
  if (DataSetCodec().Decompress(bytes.constData() + streamStart, bytes.size() - streamStart,
                                body.get(), qsizetype(needed)) != 0)
    return QStringLiteral("its data do not decompress to the length its size field gives");
  if (const auto mismatch = StoredCellsMismatch(body.get(), parms, times, items, name))
    return mismatch;

  dataSet.AllocateToFill(cols, rows, parms, times);
  dataSet.NCols = dataSet.NColsLoaded = cols;
  dataSet.NRows = dataSet.NRowsLoaded = rows;
  const char *in = body.get();
  for (int p = 1; p <= parms; ++p)
    for (int t = 1; t <= times; ++t) {
      GetValues(dataSet.HeaderRecord(p, t), in, items);
      in += 2 * items;
    }
  for (int p = 1; p <= parms; ++p)
    for (int t = 1; t <= times; ++t)
      for (int c = 1; c <= cols; ++c) {
        GetValues(dataSet.GridColumn(p, t, c) + 1, in, rows);
        in += 2 * qint64(rows);
      }
  return std::nullopt;
}

bool LoadDataSetFile(DataSet &dataSet, const QString &appDir, const QString &name,
                     Dialogs &dialogs) {
  const QString path = DataSetFolder(appDir) + name;
  const std::optional<DataSetNameParts> parts = ParseDataSetFileName(name);
  if (!parts) {
    // Not a file the program wrote: nothing of it is read, and nothing may later move it.
    dialogs.Message(QStringLiteral("The file ") + path +
                    QStringLiteral(" is not a stored data set and was not loaded."));
    return false;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    dialogs.Message(QStringLiteral("Could not read the data set ") + path + QStringLiteral(": ") +
                    file.errorString());
    return false;
  }
  const std::optional<FileStamp> stamp = StampOf(file);
  const std::optional<QByteArray> bytes = ReadWholeFile(file);
  if (!bytes) {
    dialogs.Message(QStringLiteral("Could not read the data set ") + path + QStringLiteral(": ") +
                    file.errorString());
    return false;
  }
  if (const auto error = DecodeDataSetFile(*bytes, *parts, dataSet)) {
    if (!dataSet.DamagedFiles.contains(path))
      dataSet.DamagedFiles.append(path);
    dialogs.Message(QStringLiteral("The data set ") + path +
                    QStringLiteral(" is damaged and was not loaded: ") + *error +
                    QStringLiteral(". Before a download or a save replaces this file, it will be "
                                   "kept in the same folder as \"") +
                    QFileInfo(DamagedCopyPath(path)).fileName() + QStringLiteral("\"."));
    return false;
  }
  dataSet.DamagedFiles.removeAll(path);
  dataSet.SourceFile = name;
  dataSet.SourceStamp = stamp;
  return true;
}

namespace {

// After a day's file was loaded: the grid, the selectors at parameter 1 and the region's time
// mark (with the map's time offset learnt from it), and the map.
void ShowLoadedDay(DataSet &dataSet, Selection &selection, const Tables &tables,
                   const DataSetHooks &hooks) {
  if (hooks.RefreshParmTimes)
    hooks.RefreshParmTimes();

  const QString timeMark = RegionField(tables, selection.CurRegion, 2);
  const int t = TimeindexFromZuluTime(RoundToInt16(LeadingNumber(timeMark)));
  const auto setCombos = [&](const QString &parameter, const QString &time) {
    if (hooks.SetParmTimeCombos)
      hooks.SetParmTimeCombos(parameter, time);
  };
  if (dataSet.CellHeader(1, t, 0) == -1) {
    setCombos(tables.ParmTable(1, 1), timeMark);
    // A stored header whose hours make no time zone leaves the map's offset as it is: taken,
    // it would be saved with the map's settings for good.
    const std::optional<int> offset =
        UtcOffsetOfHours(dataSet.CellHeader(1, t, 7), dataSet.CellHeader(1, t, 2));
    if (offset && *offset != selection.UtcOffset) {
      selection.UtcOffset = *offset;
      if (hooks.ShowUtcOffset)
        hooks.ShowUtcOffset(*offset);
      setCombos(QString(), QString());
      if (hooks.putmapini)
        hooks.putmapini();
      // The status line and the grid's texts were written in the zone the map had before (a
      // new map has none yet): every time the pilot reads is told in the map's zone from now on.
      if (hooks.ShowDownloadStatus)
        hooks.ShowDownloadStatus(dataSet.SourceFile);
      if (hooks.RefreshParmTimes)
        hooks.RefreshParmTimes();
    }
  } else {
    setCombos(QString(), QString());
  }
  if (hooks.RedrawZizadez)
    hooks.RedrawZizadez();
}

} // namespace

bool ReadBinData(DataSet &dataSet, Selection &selection, const Tables &tables,
                 const QString &appDir, Dialogs &dialogs, const DataSetHooks &hooks) {
  const BusyLine<DataSetHooks> busy(hooks);
  const QString stem = DataSetStem(tables, selection);
  const QString folder = DataSetFolder(appDir);
  QDir().mkpath(folder);

  QStringList names = DataSetFilesOfDay(folder, stem);
  // Until a date probe names the window the provider sends, the day's file is the one the
  // program wrote last: an old download under another window must not stand in for the day the
  // last run saved, only because its name sorts first.
  QHash<QString, QDateTime> written;
  for (const QString &name : std::as_const(names))
    written.insert(name, QFileInfo(folder + name).lastModified());
  std::stable_sort(names.begin(), names.end(), [&written](const QString &a, const QString &b) {
    return written.value(a) > written.value(b);
  });
  if (dataSet.ProviderRegion == selection.CurRegion) {
    const QString provided =
        DataSetFileName(stem, dataSet.ProviderCols, dataSet.ProviderRows);
    if (names.removeOne(provided))
      names.prepend(provided);
  }
  // A refused file (under another window, say) must not hide a good one of the same day: were
  // the day taken as not stored, the next download would start it afresh and its save would
  // write over the good file with only the new hours.
  bool loaded = false;
  for (const QString &name : std::as_const(names)) {
    if (hooks.ShowDownloadStatus)
      hooks.ShowDownloadStatus(name);
    if ((loaded = LoadDataSetFile(dataSet, appDir, name, dialogs)))
      break;
  }
  if (!loaded) {
    dataSet.NColsLoaded = dataSet.NCols;
    dataSet.NRowsLoaded = dataSet.NRows;
    dataSet.NCols = 0;
    dataSet.NRows = 0;
    return false;
  }
  ShowLoadedDay(dataSet, selection, tables, hooks);
  return true;
}

ProviderWindowDay AdoptProviderWindow(DataSet &dataSet, Selection &selection, const Tables &tables,
                                      const QString &appDir, Dialogs &dialogs,
                                      const DataSetHooks &hooks, int cols, int rows) {
  dataSet.ProviderRegion = selection.CurRegion;
  dataSet.ProviderCols = cols;
  dataSet.ProviderRows = rows;
  const QString stem = DataSetStem(tables, selection);
  const QString name = DataSetFileName(stem, cols, rows);
  if (dataSet.SourceFile == name)
    return ProviderWindowDay::Kept;
  const QString folder = DataSetFolder(appDir);
  const QString path = folder + name;
  // What is in memory is another window's file of the day, another day, or a day not stored.
  // Nothing of it may go into the file of this window, nor replies of this window into it.
  const std::optional<DataSetNameParts> source = ParseDataSetFileName(dataSet.SourceFile);
  const bool otherWindowOfDay = !dataSet.NoDataRead && source && source->stem == stem;
  // Unsaved cells of the other window go to their own file before the day is taken from it. When
  // that save fails, its message has told the pilot; the day stays as it is, and no batch may
  // file this window's replies into it or start this window's day afresh.
  if (otherWindowOfDay && !SaveDataSetFile(dataSet, selection, tables, appDir, dialogs, hooks))
    return ProviderWindowDay::Refused;
  if (FileExists(path) && !dataSet.DamagedFiles.contains(path)) {
    if (hooks.ShowDownloadStatus)
      hooks.ShowDownloadStatus(name);
    if (LoadDataSetFile(dataSet, appDir, name, dialogs)) {
      dataSet.NoDataRead = false;
      ShowLoadedDay(dataSet, selection, tables, hooks);
      return ProviderWindowDay::Loaded;
    }
    // A file that could not be read (its message named it) would only have its cells replaced
    // by a day started afresh; a damaged one is kept aside by the save, as ever.
    if (!dataSet.DamagedFiles.contains(path))
      return ProviderWindowDay::Refused;
  }
  if (!otherWindowOfDay)
    return ProviderWindowDay::Kept;
  dataSet.NoDataRead = true;
  return ProviderWindowDay::NotStored;
}

} // namespace kelvara
