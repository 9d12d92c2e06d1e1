#include "datastore/ModelGridBuilder.h"

#include "datastore/BusyLine.h"
#include "datastore/Constants.h"
#include "datastore/ElevationTiles.h"
#include "datastore/ModelGrid.h"
#include "datastore/ModelGridFile.h"
#include "datastore/TextHelpers.h"
#include "platform/Dialogs.h"

#include <QFile>

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <string_view>

namespace kelvara {

namespace {

constexpr double DegreesToRadians = Pi / 180;
// The tiles' sample spacing and the centre of tile 1's first sample column and row, radians.
constexpr double SampleStep = 0.00833333333333 * DegreesToRadians;
constexpr double FirstSampleLon = -139.995833333333 * DegreesToRadians;
constexpr double FirstSampleLat = 89.9958333333333 * DegreesToRadians;

constexpr int LatLonNumbers = 2 * int(ModelGrid::PlaneSize);
constexpr int TopoNumbers = int(ModelGrid::PlaneSize);

const QString LatLonFile = QStringLiteral("RUC20kmlatlon.txt");
const QString TopoFile = QStringLiteral("20kmtopo.txt");

// How many windows ahead the prefetch asks.
constexpr int Ahead = 4;

bool Border(int col, int row) { return row == 1 || row == GridRows || col == 1 || col == GridCols; }

// Feet of every possible sample, indexed by its 16 bits: the per-sample rounding is then a load.
const std::vector<std::int32_t> &FeetTable() {
  static const std::vector<std::int32_t> table = [] {
    std::vector<std::int32_t> t(65536);
    for (int u = 0; u < 65536; ++u)
      t[std::size_t(u)] = SampleFeet(static_cast<std::int16_t>(static_cast<std::uint16_t>(u)));
    return t;
  }();
  return table;
}

// The same feet indexed by a sample's two bytes as they lie in the file (big-endian) read as a
// host-order word, so that a tile looked at in place needs no decoding pass.
const std::vector<std::int32_t> &FileOrderFeetTable() {
  static const std::vector<std::int32_t> table = [] {
    if constexpr (std::endian::native == std::endian::big)
      return FeetTable();
    std::vector<std::int32_t> t(65536);
    for (unsigned u = 0; u < 65536; ++u)
      t[u] = FeetTable()[((u & 0xFF) << 8) | (u >> 8)];
    return t;
  }();
  return table;
}

// The records of one tile that some window uses: either the tile's file image or the band read
// in one piece. Either way each record is read once.
struct Band {
  int firstRecord = TileRecords + 1;
  int lastRecord = 0;
  const std::uint16_t *first = nullptr; // words of record firstRecord
  const std::int32_t *feet = nullptr;   // feet of a word as stored here
  // Left uninitialised: every value is read from the tile before use.
  std::unique_ptr<std::int16_t[]> samples;
  const std::uint16_t *Record(int record) const {
    return first + std::size_t(record - firstRecord) * TileSamples;
  }
};

std::optional<QString> ReadText(const QString &path, int count, std::vector<double> &numbers) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return path + QStringLiteral(" cannot be opened: ") + file.errorString();
  const QByteArray text = file.readAll();
  auto parsed = FixedFieldNumbers(text, count);
  if (!parsed)
    return path + QStringLiteral(" holds ") + QString::number(text.size()) +
           QStringLiteral(" bytes, not the ") + QString::number(FixedFieldTextBytes(count)) +
           QStringLiteral(" of its layout");
  numbers = std::move(*parsed);
  return std::nullopt;
}

} // namespace

SampleWindow WindowOf(const ModelGrid &g, int col, int row) {
  const double lon = g.GridPoints(col, row, 2);
  const double lat = g.GridPoints(col, row, 1);
  const double west = (g.GridPoints(col - 1, row, 2) + lon) / 2;
  const double east = (g.GridPoints(col + 1, row, 2) + lon) / 2;
  const double north = (g.GridPoints(col, row + 1, 1) + lat) / 2;
  const double south = (g.GridPoints(col, row - 1, 1) + lat) / 2;
  SampleWindow w;
  w.cW = int(std::floor((west - FirstSampleLon) / SampleStep));
  w.cE = int(std::floor((east - FirstSampleLon) / SampleStep));
  w.gN = -int(std::floor((north - FirstSampleLat) / SampleStep));
  w.gS = -int(std::floor((south - FirstSampleLat) / SampleStep));
  return w;
}

std::array<TilePart, 4> SplitWindow(const SampleWindow &w) {
  struct Range {
    int first = 1, last = 0; // empty
  };
  Range west, east, north, south;
  if (w.cW >= TileSamples) {
    east = {w.cW - TileSamples, w.cE - TileSamples};
  } else if (w.cE < TileSamples) {
    west = {w.cW, w.cE};
  } else {
    west = {w.cW, TileSamples};
    east = {1, w.cE - TileSamples};
  }
  if (w.gN <= TileRecords) {
    if (w.gS >= TileRecords) {
      north = {w.gN, TileRecords};
      south = {1, w.gS - TileRecords};
    } else {
      north = {w.gN, w.gS};
    }
  } else {
    south = {w.gN - TileRecords, w.gS - TileRecords};
  }
  // Nothing is read from outside a tile: a window reaching past 60 W or starting at a tile's
  // last column keeps only the samples the tile has.
  const auto cut = [](Range r, int size) {
    return Range{std::max(r.first, 1), std::min(r.last, size)};
  };
  west = cut(west, TileSamples);
  east = cut(east, TileSamples);
  north = cut(north, TileRecords);
  south = cut(south, TileRecords);
  const auto part = [](int tile, Range rows, Range cols) {
    return TilePart{tile, rows.first, rows.last, cols.first, cols.last};
  };
  return {part(1, north, west), part(2, north, east), part(3, south, east),
          part(4, south, west)};
}

int SampleFeet(int metres) {
  if (metres == OceanSample)
    return 0;
  return int(RoundHalfEven(metres * FeetPerMetre));
}

std::pair<float, float> ElevationSummary(int count, float sum, double sumOfSquares) {
  if (count <= 0)
    return {-1.0f, -1.0f};
  const double mean = double(sum) / count;
  // Rounding can leave the variance a hair below zero for a flat window.
  const double variance = std::max(0.0, sumOfSquares / count + 0.1 - mean * mean);
  return {float(std::floor(mean)), float(RoundHalfEven(std::sqrt(variance)))};
}

std::optional<std::vector<double>> FixedFieldNumbers(const QByteArray &text, int count) {
  if (text.size() != FixedFieldTextBytes(count))
    return std::nullopt;
  std::vector<double> numbers(static_cast<std::size_t>(count));
  const char *data = text.constData();
  for (int k = 0; k < count; ++k) {
    const qsizetype at = qsizetype(8) * k + k / 15;
    numbers[std::size_t(k)] = LeadingNumber(std::string_view(data + at, 8));
  }
  return numbers;
}

bool ComputeElevations(const ModelGrid &positions, ElevationTiles &tiles, ModelGrid &out,
                       const std::function<void(int)> &progress) {
  // Every window first, so that each tile's band of records is known and read once.
  std::vector<std::array<TilePart, 4>> parts(ModelGrid::PlaneSize);
  std::array<Band, 4> bands;
  for (int r = 2; r < GridRows; ++r)
    for (int c = 2; c < GridCols; ++c) {
      auto &p = parts[ModelGrid::Index(c, r, 1)];
      p = SplitWindow(WindowOf(positions, c, r));
      for (const TilePart &part : p) {
        if (part.Empty())
          continue;
        Band &band = bands[std::size_t(part.tile - 1)];
        band.firstRecord = std::min(band.firstRecord, part.firstRecord);
        band.lastRecord = std::max(band.lastRecord, part.lastRecord);
      }
    }
  for (int tile = 1; tile <= 4; ++tile) {
    Band &band = bands[std::size_t(tile - 1)];
    if (band.firstRecord > band.lastRecord)
      continue;
    if (const unsigned char *image = tiles.TileImage(tile)) {
      // A mapped file starts on a page boundary, so its words are aligned.
      band.first = reinterpret_cast<const std::uint16_t *>(image) +
                   std::size_t(band.firstRecord - 1) * TileSamples;
      band.feet = FileOrderFeetTable().data();
      continue;
    }
    const int count = band.lastRecord - band.firstRecord + 1;
    band.samples.reset(new std::int16_t[std::size_t(count) * TileSamples]);
    if (!tiles.ReadRecords(tile, band.firstRecord, count, band.samples.get()))
      return false;
    band.first = reinterpret_cast<const std::uint16_t *>(band.samples.get());
    band.feet = FeetTable().data();
  }

  int done = 0;
  for (int r = 1; r <= GridRows; ++r)
    for (int c = 1; c <= GridCols; ++c) {
      if (!Border(c, r)) {
        const auto &pointParts = parts[ModelGrid::Index(c, r, 1)];
        // A window reads a short run from each of some twenty records 9600 bytes apart, a
        // pattern the hardware does not foresee: ask for the runs of a window a few points
        // ahead now, so that they have arrived when it is summed.
        if (c + Ahead < GridCols)
          for (const TilePart &next : parts[ModelGrid::Index(c + Ahead, r, 1)]) {
            if (next.Empty())
              continue;
            const Band &band = bands[std::size_t(next.tile - 1)];
            for (int record = next.firstRecord; record <= next.lastRecord; ++record) {
              const std::uint16_t *run = band.Record(record) + (next.firstCol - 1);
              __builtin_prefetch(run);
              __builtin_prefetch(run + (next.lastCol - next.firstCol));
            }
          }
        // Whole feet summed as integers: as long as no partial sum can pass 2^24 in size, a
        // single-precision running sum holds every partial sum exactly, so the integer sum is
        // the same number without the float's serial dependency. Beyond that bound the sum is
        // taken again in single precision, in the same order.
        int n = 0;
        std::int64_t sum = 0, sumOfSquares = 0, sumOfMagnitudes = 0;
        for (const TilePart &part : pointParts) {
          if (part.Empty())
            continue;
          const Band &band = bands[std::size_t(part.tile - 1)];
          const std::int32_t *feet = band.feet;
          for (int record = part.firstRecord; record <= part.lastRecord; ++record) {
            const std::uint16_t *samples = band.Record(record);
            std::int64_t rowSum = 0, rowSquares = 0, rowMagnitudes = 0;
            for (int j = part.firstCol; j <= part.lastCol; ++j) {
              const std::int64_t v = feet[samples[j - 1]];
              rowSum += v;
              rowSquares += v * v;
              rowMagnitudes += v < 0 ? -v : v;
            }
            sum += rowSum;
            sumOfSquares += rowSquares;
            sumOfMagnitudes += rowMagnitudes;
          }
          n += (part.lastRecord - part.firstRecord + 1) * (part.lastCol - part.firstCol + 1);
        }
        float singleSum = float(sum);
        if (sumOfMagnitudes > (std::int64_t(1) << 24)) {
          singleSum = 0;
          for (const TilePart &part : pointParts) {
            if (part.Empty())
              continue;
            const Band &band = bands[std::size_t(part.tile - 1)];
            for (int record = part.firstRecord; record <= part.lastRecord; ++record) {
              const std::uint16_t *samples = band.Record(record);
              for (int j = part.firstCol; j <= part.lastCol; ++j)
                singleSum += float(band.feet[samples[j - 1]]);
            }
          }
        }
        // Squares of whole feet stay far below 2^53, so their double sum is exact too.
        const auto [mean, spread] = ElevationSummary(n, singleSum, double(sumOfSquares));
        out.GridPoints(c, r, 4) = mean;
        out.GridPoints(c, r, 5) = spread;
      }
      if (++done % 100 == 0 && progress)
        progress(done);
    }
  return true;
}

bool makeRUCbin(const QString &appDir, ModelGrid &grid, Dialogs &dialogs,
                const ModelGridBuildHooks &hooks, ElevationTiles *tiles) {
  const auto refuse = [&](const QString &why) {
    dialogs.Message(QStringLiteral("The model-grid file was not rebuilt: ") + why +
                    QStringLiteral(". RUC20.bin was left as it was."));
    return false;
  };

  std::vector<double> latLon, topo;
  if (auto error = ReadText(appDir + LatLonFile, LatLonNumbers, latLon))
    return refuse(*error);
  if (auto error = ReadText(appDir + TopoFile, TopoNumbers, topo))
    return refuse(*error);
  ElevationTileFiles files(appDir);
  if (!tiles) {
    if (auto error = files.Open())
      return refuse(*error);
    tiles = &files;
  }

  const BusyLine<ModelGridBuildHooks> busy(hooks);
  auto payload = std::make_unique<ModelGrid>();
  for (std::size_t k = 0; k < ModelGrid::PlaneSize; ++k) {
    payload->points[k] = float(latLon[k] * DegreesToRadians);
    payload->points[ModelGrid::PlaneSize + k] =
        float(latLon[ModelGrid::PlaneSize + k] * DegreesToRadians);
    payload->points[2 * ModelGrid::PlaneSize + k] =
        topo[k] >= 0 ? float(RoundHalfEven(topo[k] * FeetPerMetre)) : -1.0f;
  }

  // The new elevations go into a copy; the grid in memory takes them only once the file is
  // written.
  auto updated = std::make_unique<ModelGrid>(grid);
  const auto progress = [&](int done) {
    if (hooks.ShowBusyText)
      hooks.ShowBusyText(QString::number(done));
  };
  if (!ComputeElevations(grid, *tiles, *updated, progress))
    return refuse(QStringLiteral("an elevation tile could not be read"));

  for (int r = 1; r <= GridRows; ++r)
    for (int c = 1; c <= GridCols; ++c) {
      payload->GridPoints(c, r, 4) = Border(c, r) ? 0.0f : updated->GridPoints(c, r, 4);
      payload->GridPoints(c, r, 5) = updated->GridPoints(c, r, 5);
    }
  const QString path = appDir + QStringLiteral("RUC20.bin");
  if (auto error = WriteModelGridFile(path, *payload))
    return refuse(QStringLiteral("writing ") + path + QStringLiteral(" failed: ") + *error);

  const std::size_t plane4 = 3 * ModelGrid::PlaneSize;
  std::copy(updated->points.begin() + std::ptrdiff_t(plane4), updated->points.end(),
            grid.points.begin() + std::ptrdiff_t(plane4));
  if (hooks.ShowBusyText)
    hooks.ShowBusyText(QStringLiteral("Please Wait"));
  return true;
}

} // namespace kelvara
