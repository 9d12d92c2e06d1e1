// Saving and loading the largest data set (a 301 x 225 window, every cell of the 15 parameters
// and 16 times filled) beside a plain zlib compress/uncompress of the same body: building and
// walking the body should cost little next to zlib itself.
#include "datastore/Compression.h"
#include "datastore/DataSet.h"
#include "datastore/DataSetFile.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cmath>
#include <memory>

using namespace kelvara;

namespace {

// Smooth fields, as forecast values are: compression then behaves as on real data.
const DataSet &LargestDataSet() {
  static const std::unique_ptr<DataSet> dataSet = [] {
    auto d = std::make_unique<DataSet>();
    d->Allocate(GridCols, GridRows);
    d->NCols = GridCols;
    d->NRows = GridRows;
    for (int p = 1; p <= ParmCount; ++p)
      for (int t = 1; t <= TimeCount; ++t) {
        for (int i = 0; i < DataSet::ItemsUsed; ++i)
          d->CellHeader(p, t, i) = static_cast<std::int16_t>(i == 0 ? -1 : p + t + i);
        for (int c = 1; c <= GridCols; ++c)
          for (int r = 1; r <= GridRows; ++r)
            d->CellGrid(p, t, c, r) = static_cast<std::int16_t>(
                500 * p + 300 * std::sin(c / 17.0 + t) * std::cos(r / 23.0 - p) + 40 * std::sin(c * r / 900.0));
      }
    return d;
  }();
  return *dataSet;
}

// The body exactly as the file holds it, for the plain zlib figures.
QByteArray Body() {
  QByteArray file = DataSetFileBytes(LargestDataSet());
  const qsizetype length = file.left(10).trimmed().toLongLong();
  file.remove(0, 16);
  DecompressString(file, length);
  return file;
}

void BM_SaveDataSet(benchmark::State &state) {
  const DataSet &d = LargestDataSet();
  for (auto _ : state) {
    QByteArray file = DataSetFileBytes(d);
    benchmark::DoNotOptimize(file.data());
  }
  state.SetBytesProcessed(state.iterations() * Body().size());
}

void BM_ZlibCompress(benchmark::State &state) {
  const QByteArray body = Body();
  QByteArray dest(qsizetype(compressBound(uLong(body.size()))), Qt::Uninitialized);
  for (auto _ : state) {
    uLongf destLength = uLongf(dest.size());
    compress(reinterpret_cast<Bytef *>(dest.data()), &destLength,
             reinterpret_cast<const Bytef *>(body.constData()), uLong(body.size()));
    benchmark::DoNotOptimize(dest.data());
  }
  state.SetBytesProcessed(state.iterations() * body.size());
}

void BM_LoadDataSet(benchmark::State &state) {
  const QByteArray file = DataSetFileBytes(LargestDataSet());
  DataSet d;
  for (auto _ : state) {
    const auto error = DecodeDataSetFile(file, GridCols, GridRows, d);
    if (error)
      state.SkipWithError("the data set did not load");
    benchmark::DoNotOptimize(d.CellGrid(15, 16, GridCols, GridRows));
  }
  state.SetBytesProcessed(state.iterations() * Body().size());
}

void BM_ZlibUncompress(benchmark::State &state) {
  const QByteArray body = Body();
  QByteArray compressed = body;
  CompressString(compressed);
  QByteArray dest(body.size(), Qt::Uninitialized);
  for (auto _ : state) {
    uLongf destLength = uLongf(dest.size());
    uncompress(reinterpret_cast<Bytef *>(dest.data()), &destLength,
               reinterpret_cast<const Bytef *>(compressed.constData()), uLong(compressed.size()));
    benchmark::DoNotOptimize(dest.data());
  }
  state.SetBytesProcessed(state.iterations() * body.size());
}

} // namespace

BENCHMARK(BM_SaveDataSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibCompress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDataSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
