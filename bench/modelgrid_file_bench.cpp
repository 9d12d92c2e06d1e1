// Loading the shipped RUC20.bin (written by zlib) at start-up, beside the floor: zlib's
// uncompress of the same file's stream into a buffer made once. Goal: the load at most 0.5 x
// the floor; BM_LibdeflateDecompressModelGrid shows how much of it the decompression alone takes. BM_CompressModelGrid shows, per libdeflate level, the time and the size against
// zlib's default level on the same payload: the grid's level is the fastest one with
// size_vs_zlib <= 1.
#include "datastore/Compression.h"
#include "datastore/ModelGrid.h"
#include "datastore/ModelGridFile.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <QFile>

#include <cstdlib>

using namespace kelvara;

namespace {

const QString ShippedFile = QStringLiteral(KELVARA_DATA_DIR "/RUC20.bin");

QByteArray ShippedBytes() {
  QFile file(ShippedFile);
  if (!file.open(QIODevice::ReadOnly))
    std::abort();
  return file.readAll();
}

void BM_LoadModelGridFile(benchmark::State &state) {
  ModelGrid grid;
  for (auto _ : state) {
    if (ReadModelGridFile(ShippedFile, grid))
      state.SkipWithError("RUC20.bin did not load");
    benchmark::DoNotOptimize(grid.points.data());
  }
  state.SetBytesProcessed(state.iterations() * ModelGridPayloadBytes);
}

void BM_ZlibUncompressModelGrid(benchmark::State &state) {
  const QByteArray file = ShippedBytes();
  QByteArray dest(ModelGridPayloadBytes, Qt::Uninitialized);
  for (auto _ : state) {
    uLongf size = uLongf(dest.size());
    if (uncompress(reinterpret_cast<Bytef *>(dest.data()), &size,
                   reinterpret_cast<const Bytef *>(file.constData() + 10), uLong(file.size() - 10)) != Z_OK)
      state.SkipWithError("zlib refused the stream");
    benchmark::DoNotOptimize(dest.data());
  }
  state.SetBytesProcessed(state.iterations() * ModelGridPayloadBytes);
}

// The decompressor the loader uses, alone on the same stream into a buffer made once: what the
// library itself needs, below which no load can go.
void BM_LibdeflateDecompressModelGrid(benchmark::State &state) {
  const QByteArray file = ShippedBytes();
  QByteArray dest(ModelGridPayloadBytes, Qt::Uninitialized);
  ZlibCodec codec(ModelGridCompressionLevel);
  for (auto _ : state) {
    if (codec.Decompress(file.constData() + 10, file.size() - 10, dest.data(), dest.size()) != Z_OK)
      state.SkipWithError("the stream was refused");
    benchmark::DoNotOptimize(dest.data());
  }
  state.SetBytesProcessed(state.iterations() * ModelGridPayloadBytes);
}

// Arg: libdeflate level.
void BM_CompressModelGrid(benchmark::State &state) {
  QByteArray payload = ShippedBytes().mid(10);
  ZlibCodec codec(int(state.range(0)));
  if (codec.DecompressString(payload, ModelGridPayloadBytes) != Z_OK)
    std::abort();
  uLongf zlibSize = compressBound(uLong(payload.size()));
  QByteArray zlibStream(qsizetype(zlibSize), Qt::Uninitialized);
  compress(reinterpret_cast<Bytef *>(zlibStream.data()), &zlibSize,
           reinterpret_cast<const Bytef *>(payload.constData()), uLong(payload.size()));

  QByteArray dest(ZlibCodec::CompressBound(payload.size()), Qt::Uninitialized);
  qsizetype size = 0;
  for (auto _ : state) {
    size = codec.Compress(payload.constData(), payload.size(), dest.data(), dest.size());
    benchmark::DoNotOptimize(dest.data());
  }
  state.counters["size_vs_zlib"] = double(size) / double(zlibSize);
  state.SetBytesProcessed(state.iterations() * payload.size());
}

// zlib's own compress of the payload, for the time of the levels above.
void BM_ZlibCompressModelGrid(benchmark::State &state) {
  QByteArray payload = ShippedBytes().mid(10);
  ZlibCodec codec(ModelGridCompressionLevel);
  if (codec.DecompressString(payload, ModelGridPayloadBytes) != Z_OK)
    std::abort();
  QByteArray dest(qsizetype(compressBound(uLong(payload.size()))), Qt::Uninitialized);
  for (auto _ : state) {
    uLongf size = uLongf(dest.size());
    compress(reinterpret_cast<Bytef *>(dest.data()), &size,
             reinterpret_cast<const Bytef *>(payload.constData()), uLong(payload.size()));
    benchmark::DoNotOptimize(dest.data());
  }
  state.SetBytesProcessed(state.iterations() * payload.size());
}

} // namespace

BENCHMARK(BM_LoadModelGridFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZlibUncompressModelGrid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibdeflateDecompressModelGrid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CompressModelGrid)->DenseRange(1, 12, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibCompressModelGrid)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
