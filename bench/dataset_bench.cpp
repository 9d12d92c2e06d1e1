// Saving and loading the largest data set (a 301 x 225 window, every cell of the 15 parameters
// and 16 times filled with smooth fields) through the program's own functions, disk included,
// beside the floors: zlib's compress of the same body and the same safe write of its stream, and
// a plain read of zlib's file and zlib's uncompress of it. Goals: save at most 0.4 x its floor,
// load at most 0.5 x its floor, and a stream no larger than zlib's (compare stream_bytes).
// The load is also measured beside the least any load can cost: a plain read of the program's
// own file and libdeflate's decompress of its stream, with nothing checked or laid out; what the
// load adds to that (the checks of the file against its name, the copy into the grid) is the
// ratio of the two.
// BM_CompressLevel shows, per libdeflate level, the time and the size against zlib's default
// level on the same body: the data sets' level is the fastest one with size_vs_zlib <= 1.
#include "datastore/Compression.h"
#include "datastore/DataSet.h"
#include "datastore/DataSetFile.h"
#include "datastore/DataSetHooks.h"
#include "datastore/Selection.h"
#include "datastore/Tables.h"
#include "platform/ScriptedDialogs.h"

#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <zlib.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdlib>
#include <memory>

using namespace kelvara;

namespace {

// Smooth fields, as forecast values are: compression then behaves as on real data. With
// `filledTimes` below 16 the later hours hold nothing yet, as on a morning before the day's
// last forecasts arrived.
std::unique_ptr<DataSet> SmoothDataSet(int filledTimes) {
  auto d = std::make_unique<DataSet>();
  d->Allocate(GridCols, GridRows);
  d->NCols = GridCols;
  d->NRows = GridRows;
  for (int p = 1; p <= ParmCount; ++p)
    for (int t = 1; t <= filledTimes; ++t) {
      for (int i = 0; i < DataSet::ItemsUsed; ++i)
        d->CellHeader(p, t, i) = static_cast<std::int16_t>(i == 0 ? -1 : p + t + i);
      // Received for the day the folder files it under (15 April 2010), as every stored cell is.
      d->CellHeader(p, t, 3) = 4;
      d->CellHeader(p, t, 4) = 15;
      d->CellHeader(p, t, 5) = 2010;
      // Received for the whole model grid, the window the data set has.
      d->CellHeader(p, t, 12) = 1;
      d->CellHeader(p, t, 13) = GridCols;
      d->CellHeader(p, t, 14) = 1;
      d->CellHeader(p, t, 15) = GridRows;
      for (int c = 1; c <= GridCols; ++c)
        for (int r = 1; r <= GridRows; ++r)
          d->CellGrid(p, t, c, r) = static_cast<std::int16_t>(
              500 * p + 300 * std::sin(c / 17.0 + t) * std::cos(r / 23.0 - p) + 40 * std::sin(c * r / 900.0));
    }
  return d;
}

// A program folder with the full data set saved once by the program and once, the same body,
// by zlib; made once for the whole run.
struct Folder {
  QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/kelvara-bench-XXXXXX")};
  std::unique_ptr<DataSet> dataSet = SmoothDataSet(TimeCount);
  Tables tables;
  Selection selection;
  ScriptedDialogs dialogs;
  QByteArray body;       // the uncompressed body of the data set's file
  QByteArray zlibStream; // zlib's compress of it, its cells dated the later day
  QString name;          // the data set's file, written by the program
  QString zlibName;      // the same day written by zlib, under the name of a later day

  QString AppDir() const { return dir.path() + QLatin1Char('/'); }
  QString DataFolder() const { return DataSetFolder(AppDir()); }

  Folder() {
    setparmdata(tables);
    setregiondata(tables);
    selection.CurRegion = 2;
    selection.SelYear = 2010;
    selection.SelMonth = 4;
    selection.SelDay = 15;
    selection.SelWeekday = 5;
    if (!Save())
      std::abort();
    name = DataSetFileName(DataSetStem(tables, 2, 2010, 4, 15, 5), GridCols, GridRows);
    QFile saved(DataFolder() + name);
    if (!saved.open(QIODevice::ReadOnly))
      std::abort();
    const QByteArray file = saved.readAll();
    body = file.mid(16);
    ZlibCodec codec(DataSetCompressionLevel);
    if (codec.DecompressString(body, file.left(10).trimmed().toLongLong()) != Z_OK)
      std::abort();

    // Under the later day's name its cells say that day, or the loader would refuse them.
    QByteArray laterDay = body;
    for (int record = 0; record < ParmCount * TimeCount; ++record)
      laterDay[qsizetype(record) * 2 * DataSet::ItemsUsed + 2 * 4] = 16;
    uLongf size = compressBound(uLong(laterDay.size()));
    zlibStream = QByteArray(qsizetype(size), Qt::Uninitialized);
    if (compress(reinterpret_cast<Bytef *>(zlibStream.data()), &size,
                 reinterpret_cast<const Bytef *>(laterDay.constData()), uLong(laterDay.size())) != Z_OK)
      std::abort();
    zlibStream.truncate(qsizetype(size));
    zlibName = DataSetFileName(DataSetStem(tables, 2, 2010, 4, 16, 6), GridCols, GridRows);
    QFile zlibFile(DataFolder() + zlibName);
    if (!zlibFile.open(QIODevice::WriteOnly) || zlibFile.write(file.left(16) + zlibStream) < 0)
      std::abort();
  }

  bool Save() {
    dataSet->DataChanged = true;
    return SaveDataSetFile(*dataSet, selection, tables, AppDir(), dialogs, DataSetHooks{});
  }
};

Folder &TheFolder() {
  static Folder folder;
  return folder;
}

qint64 FileSize(const QString &path) { return QFile(path).size(); }

void BM_SaveDataSetFile(benchmark::State &state) {
  Folder &f = TheFolder();
  for (auto _ : state)
    if (!f.Save())
      state.SkipWithError("the data set was not saved");
  state.counters["stream_bytes"] = double(FileSize(f.DataFolder() + f.name) - 16);
  state.SetBytesProcessed(state.iterations() * f.body.size());
}

// The floor of the save: zlib's compress of the same body and the same safe write (temporary
// file, then renamed over the old one) of its stream.
void BM_ZlibCompressAndWrite(benchmark::State &state) {
  Folder &f = TheFolder();
  QByteArray dest(qsizetype(compressBound(uLong(f.body.size()))), Qt::Uninitialized);
  const QString path = f.DataFolder() + QStringLiteral("floor.zzd");
  for (auto _ : state) {
    uLongf size = uLongf(dest.size());
    compress(reinterpret_cast<Bytef *>(dest.data()), &size,
             reinterpret_cast<const Bytef *>(f.body.constData()), uLong(f.body.size()));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(dest.constData(), qint64(size)) != qint64(size) ||
        !file.commit())
      state.SkipWithError("the stream was not written");
    state.counters["stream_bytes"] = double(size);
  }
  state.SetBytesProcessed(state.iterations() * f.body.size());
}

// Arg: 0 loads the program's own file, 1 the same day as zlib wrote it (the days stored so far).
void BM_LoadDataSetFile(benchmark::State &state) {
  Folder &f = TheFolder();
  const QString &name = state.range(0) == 0 ? f.name : f.zlibName;
  DataSet d;
  for (auto _ : state) {
    if (!LoadDataSetFile(d, f.AppDir(), name, f.dialogs))
      state.SkipWithError("the data set did not load");
    benchmark::DoNotOptimize(d.CellGrid(15, 16, GridCols, GridRows));
  }
  state.SetBytesProcessed(state.iterations() * f.body.size());
}

// The floor of the load: a plain read of zlib's file (one call for its size) and zlib's
// uncompress of its stream into a buffer made once.
void BM_ZlibReadAndUncompress(benchmark::State &state) {
  Folder &f = TheFolder();
  QByteArray dest(f.body.size(), Qt::Uninitialized);
  for (auto _ : state) {
    QFile file(f.DataFolder() + f.zlibName);
    QByteArray bytes(file.size(), Qt::Uninitialized);
    if (!file.open(QIODevice::ReadOnly) || file.read(bytes.data(), bytes.size()) != bytes.size())
      state.SkipWithError("the file cannot be read");
    uLongf size = uLongf(dest.size());
    if (uncompress(reinterpret_cast<Bytef *>(dest.data()), &size,
                   reinterpret_cast<const Bytef *>(bytes.constData() + 16), uLong(bytes.size() - 16)) != Z_OK)
      state.SkipWithError("zlib refused the stream");
    benchmark::DoNotOptimize(dest.data());
  }
  state.SetBytesProcessed(state.iterations() * f.body.size());
}

// The bare floor of the load: a plain read of the program's own file and libdeflate's
// decompress of its stream into a buffer made once.
void BM_LibdeflateReadAndDecompress(benchmark::State &state) {
  Folder &f = TheFolder();
  QByteArray dest(f.body.size(), Qt::Uninitialized);
  libdeflate_decompressor *decompressor = libdeflate_alloc_decompressor();
  for (auto _ : state) {
    QFile file(f.DataFolder() + f.name);
    QByteArray bytes(file.size(), Qt::Uninitialized);
    if (!file.open(QIODevice::ReadOnly) || file.read(bytes.data(), bytes.size()) != bytes.size())
      state.SkipWithError("the file cannot be read");
    if (libdeflate_zlib_decompress(decompressor, bytes.constData() + 16, std::size_t(bytes.size() - 16),
                                   dest.data(), std::size_t(dest.size()), nullptr) != LIBDEFLATE_SUCCESS)
      state.SkipWithError("libdeflate refused the stream");
    benchmark::DoNotOptimize(dest.data());
  }
  libdeflate_free_decompressor(decompressor);
  state.SetBytesProcessed(state.iterations() * f.body.size());
}

// Args: libdeflate level, forecast times filled (16 the full day, 8 a morning's).
void BM_CompressLevel(benchmark::State &state) {
  const int level = int(state.range(0));
  const auto d = SmoothDataSet(int(state.range(1)));
  QByteArray body = DataSetFileBytes(*d).mid(16);
  ZlibCodec codec(level);
  if (codec.DecompressString(body, qsizetype(480) * (22 + GridCols * GridRows)) != Z_OK)
    std::abort();
  uLongf zlibSize = compressBound(uLong(body.size()));
  QByteArray zlibStream(qsizetype(zlibSize), Qt::Uninitialized);
  compress(reinterpret_cast<Bytef *>(zlibStream.data()), &zlibSize,
           reinterpret_cast<const Bytef *>(body.constData()), uLong(body.size()));

  QByteArray dest(ZlibCodec::CompressBound(body.size()), Qt::Uninitialized);
  qsizetype size = 0;
  for (auto _ : state) {
    size = codec.Compress(body.constData(), body.size(), dest.data(), dest.size());
    benchmark::DoNotOptimize(dest.data());
  }
  state.counters["size_vs_zlib"] = double(size) / double(zlibSize);
  state.SetBytesProcessed(state.iterations() * body.size());
}

} // namespace

BENCHMARK(BM_SaveDataSetFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibCompressAndWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDataSetFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibReadAndUncompress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibdeflateReadAndDecompress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompressLevel)
    ->ArgsProduct({benchmark::CreateDenseRange(1, 9, 1), {16, 8}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
