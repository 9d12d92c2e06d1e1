// A received forecast text through the whole intake (ProcessDownload). Byte 0 sets the batch:
// bit 0 no data set of the date in memory yet, bit 1 a data set of NE's 3 x 3 window already
// loaded. The rest is the extracted file. Whatever the text, the intake counts the file once,
// never writes outside the allocated grid, never allocates beyond the model grid, stores a file
// only into a data set whose window is the file's, and before its data set exists writes nothing
// into the one in memory. The log stays a text file.
#include "FuzzSupport.h"

#include "datastore/Constants.h"
#include "datastore/DataSet.h"
#include "datastore/DataSetHooks.h"
#include "datastore/ProgramSettings.h"
#include "datastore/Selection.h"
#include "datastore/Tables.h"
#include "download/DownloadContext.h"
#include "download/DownloadHooks.h"
#include "download/DownloadRunState.h"
#include "download/DownloadState.h"
#include "download/Intake.h"
#include "platform/Clock.h"
#include "platform/ScriptedDialogs.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

using namespace kelvara;

namespace {
QTemporaryDir *programDir = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  programDir = new QTemporaryDir();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static const Tables tables = [] {
    Tables t;
    setparmdata(t);
    setregiondata(t);
    return t;
  }();
  if (size == 0)
    return 0;
  const std::uint8_t flags = data[0];
  const QByteArray text = fuzz::Bytes(data + 1, size - 1);

  DataSet dataSet;
  Selection selection;
  selection.CurRegion = 8;
  selection.SelYear = 2010;
  selection.SelMonth = 4;
  selection.SelDay = 15;
  selection.SelWeekday = 5;
  selection.DateNotDownloaded = (flags & 1) != 0;
  const bool loaded = (flags & 2) != 0;
  if (loaded) {
    dataSet.Allocate(3, 3);
    dataSet.NCols = dataSet.NRows = 3;
    dataSet.CellHeader(2, 10, 0) = -1;
    dataSet.CellGrid(2, 10, 2, 2) = 1234;
  }
  ProgramSettings settings;
  DownloadState download;
  DownloadRunState run;
  ScriptedDialogs dialogs;
  FixedClock clock(QDateTime(QDate(2010, 4, 15), QTime(14, 0)));
  DataSetHooks dataHooks;
  DownloadHooks hooks;
  DownloadContext ctx{dataSet, selection, tables, settings, download, run, dialogs, clock,
                      dataHooks, hooks, programDir->path() + QLatin1Char('/'),
                      programDir->filePath(QStringLiteral("UnZipTemp"))};
  download.FetchParmCol = 1;
  download.FetchTimeRow = 10;
  download.LoggedUrl = QStringLiteral("http://127.0.0.1/ZAVU/RUC/NE/FCST/wfpm.21z.data.zip?id=a&pw=****");

  const bool freshBefore = selection.DateNotDownloaded || !loaded;
  ProcessDownload(ctx, text);
  download.Log.Close();
  QFile log(programDir->filePath(QStringLiteral("Downloads.txt")));
  if (log.open(QIODevice::ReadOnly)) {
    const QByteArray logged = log.readAll();
    fuzz::Require(std::none_of(logged.begin(), logged.end(),
                               [](char c) {
                                 const auto u = static_cast<unsigned char>(c);
                                 return (u < 0x20 && u != '\t' && u != '\r' && u != '\n') || u == 0x7F;
                               }),
                  "the log holds a control byte");
    log.close();
  }
  QFile::remove(programDir->filePath(QStringLiteral("Downloads.txt")));

  fuzz::Require(download.FilesOK - download.FilesWrong == 1, "the file was not counted once");
  fuzz::Require(dataSet.AllocatedCols() <= GridCols && dataSet.AllocatedRows() <= GridRows,
                "allocated beyond the model grid");
  if (download.FilesOK == 1) {
    fuzz::Require(dataSet.CellHeader(1, 10, 0) == -1, "a stored file has no record");
    fuzz::Require(dataSet.AllocatedCols() == dataSet.CellHeader(1, 10, 13) - dataSet.CellHeader(1, 10, 12) + 1 &&
                      dataSet.AllocatedRows() == dataSet.CellHeader(1, 10, 15) - dataSet.CellHeader(1, 10, 14) + 1,
                  "a file was stored into a data set of another window");
  }
  if (freshBefore && selection.DateNotDownloaded && loaded)
    fuzz::Require(!dataSet.DataChanged && dataSet.CellGrid(2, 10, 2, 2) == 1234,
                  "the data set in memory was written before the date's own existed");
  return 0;
}
