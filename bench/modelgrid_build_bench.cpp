// "Make RUC Binary" over four full-size elevation tiles beside the floor: one sequential read
// and big-endian decode of the same four tiles. The build reads only the record bands the grid
// covers, once each, so it should stay within a few times the bare read.
#include "datastore/Constants.h"
#include "datastore/ElevationTiles.h"
#include "datastore/ModelGrid.h"
#include "datastore/ModelGridBuilder.h"
#include "datastore/ModelGridFile.h"
#include "platform/ScriptedDialogs.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

using namespace kelvara;

namespace {

// A program folder holding the grid texts, the four tiles (terrain-like samples, ocean in the
// south-east) and RUC20.bin, made once for the whole run.
struct BuildFolder {
  QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/kelvara-bench-XXXXXX")};
  std::unique_ptr<ModelGrid> grid = std::make_unique<ModelGrid>();

  QString Path() const { return dir.path() + QLatin1Char('/'); }

  BuildFolder() {
    // Positions from the closed-form grid of the shipped file would need PROJ; a Lambert-like
    // fan of the same extent serves the timing equally well.
    for (int r = 1; r <= GridRows; ++r)
      for (int c = 1; c <= GridCols; ++c) {
        const double lat = 16.3 + (r - 1) * 0.175 + 0.002 * (c - 151) * (c - 151) / 150;
        const double lon = -126.1 + (c - 1) * (0.19 + 0.0012 * (r - 1)) - 0.06 * (r - 1);
        grid->GridPoints(c, r, 1) = float(lat * Pi / 180);
        grid->GridPoints(c, r, 2) = float(lon * Pi / 180);
      }
    QByteArray latLon, topo;
    char field[16];
    const auto add = [&](QByteArray &text, int k, double v) {
      std::snprintf(field, sizeof field, "%8.3f", v);
      text.append(field, 8);
      if ((k + 1) % 15 == 0)
        text.append('\n');
    };
    const int n = int(ModelGrid::PlaneSize);
    for (int k = 0; k < 2 * n; ++k)
      add(latLon, k, double(grid->points[std::size_t(k)]) * 180 / Pi);
    for (int k = 0; k < n; ++k)
      add(topo, k, k % 2500);
    Write("RUC20kmlatlon.txt", latLon);
    Write("20kmtopo.txt", topo);

    QByteArray record(TileRecordBytes, Qt::Uninitialized);
    std::vector<double> across(TileSamples);
    for (int j = 0; j < TileSamples; ++j)
      across[std::size_t(j)] = std::cos(j / 250.0);
    for (int tile = 1; tile <= 4; ++tile) {
      QDir().mkpath(Path() + TileFileName(tile).section(QLatin1Char('/'), 0, 0));
      QFile f(Path() + TileFileName(tile));
      if (!f.open(QIODevice::WriteOnly))
        std::abort();
      for (int rec = 1; rec <= TileRecords; ++rec) {
        const double down = std::sin(rec / 300.0 + tile);
        for (int j = 0; j < TileSamples; ++j) {
          const int metres = (tile == 3 && j > 3000)
                                 ? OceanSample
                                 : int(1500 + 1200 * down * across[std::size_t(j)]);
          record[2 * j] = char((metres >> 8) & 0xFF);
          record[2 * j + 1] = char(metres & 0xFF);
        }
        f.write(record);
      }
    }
    if (WriteModelGridFile(Path() + QStringLiteral("RUC20.bin"), *grid))
      std::abort();
  }

  void Write(const char *name, const QByteArray &bytes) const {
    QFile f(Path() + QString::fromLatin1(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
      std::abort();
  }
};

BuildFolder &Folder() {
  static BuildFolder folder;
  return folder;
}

void BM_MakeRucBinary(benchmark::State &state) {
  BuildFolder &folder = Folder();
  ScriptedDialogs dialogs;
  for (auto _ : state) {
    auto grid = std::make_unique<ModelGrid>(*folder.grid);
    if (!makeRUCbin(folder.Path(), *grid, dialogs, {}))
      state.SkipWithError("the build failed");
    benchmark::DoNotOptimize(grid->points.data());
  }
}

// The floor: every record of the four tiles read in order and decoded.
void BM_ReadFourTiles(benchmark::State &state) {
  BuildFolder &folder = Folder();
  constexpr int Chunk = 500;
  std::vector<std::int16_t> samples(std::size_t(Chunk) * TileSamples);
  for (auto _ : state) {
    ElevationTileFiles tiles(folder.Path());
    if (tiles.Open())
      state.SkipWithError("the tiles cannot be opened");
    long long sum = 0;
    for (int tile = 1; tile <= 4; ++tile)
      for (int first = 1; first <= TileRecords; first += Chunk) {
        tiles.ReadRecords(tile, first, Chunk, samples.data());
        sum += samples[std::size_t(first % TileSamples)];
      }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * 4 * TileBytes);
}

} // namespace

BENCHMARK(BM_MakeRucBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFourTiles)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
