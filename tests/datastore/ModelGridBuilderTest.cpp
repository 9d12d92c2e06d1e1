#include "datastore/Constants.h"
#include "datastore/ElevationTiles.h"
#include "datastore/ModelGrid.h"
#include "datastore/ModelGridBuilder.h"
#include "datastore/ModelGridFile.h"
#include "platform/ScriptedDialogs.h"
#include "support/TempProgramDir.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cmath>
#include <set>
#include <vector>

using namespace kelvara;
using kelvara::test::ShippedDataDir;
using kelvara::test::TempProgramDir;

namespace {

// Samples computed from their place, with the Atlantic east of about 64 W as ocean. Every read
// is recorded, so a test can tell whether a record was read twice.
class ComputedTiles : public ElevationTiles {
public:
  // `high`: samples near 9000 m, whose sums in feet pass what a single holds exactly.
  explicit ComputedTiles(bool high_ = false) : high(high_) {}
  std::int16_t Sample(int tile, int record, int col) const {
    if (high)
      return std::int16_t(9000 + (record * 31 + col * 17) % 977);
    if ((tile == 2 || tile == 3) && col > 4300)
      return OceanSample;
    return std::int16_t((tile * 977 + record * 13 + col * 7) % 4000 - 100);
  }
  bool ReadRecords(int tile, int first, int count, std::int16_t *samples) override {
    for (int i = 0; i < count; ++i) {
      const int record = first + i;
      if (!reads.insert({tile, record}).second)
        ++rereads;
      for (int col = 1; col <= TileSamples; ++col)
        samples[std::size_t(i) * TileSamples + std::size_t(col - 1)] = Sample(tile, record, col);
    }
    return true;
  }
  bool high;
  std::set<std::pair<int, int>> reads;
  int rereads = 0;
};

// The sampling window of point (c, r) as written: edges halfway to the neighbours, in sample
// columns and rows {cW, cE, gN, gS}.
std::array<int, 4> LiteralWindow(const ModelGrid &g, int c, int r) {
  const double pi = 3.14159265358979;
  const double s = 0.00833333333333 * pi / 180;
  const double lambda0 = -139.995833333333 * pi / 180;
  const double phi0 = 89.9958333333333 * pi / 180;
  const double lonW = (double(g.GridPoints(c - 1, r, 2)) + g.GridPoints(c, r, 2)) / 2;
  const double lonE = (double(g.GridPoints(c + 1, r, 2)) + g.GridPoints(c, r, 2)) / 2;
  const double latN = (double(g.GridPoints(c, r + 1, 1)) + g.GridPoints(c, r, 1)) / 2;
  const double latS = (double(g.GridPoints(c, r - 1, 1)) + g.GridPoints(c, r, 1)) / 2;
  return {int(std::floor((lonW - lambda0) / s)), int(std::floor((lonE - lambda0) / s)),
          -int(std::floor((latN - phi0) / s)), -int(std::floor((latS - phi0) / s))};
}

// The builder's steps for one point, as written: the window cut at the tile edges case by case,
// every record read on its own, samples summed tile by tile. Samples outside the tiles are
// skipped.
std::pair<float, float> LiteralPoint(const ModelGrid &g, ElevationTiles &tiles, int c, int r) {
  const auto [cW, cE, gN, gS] = LiteralWindow(g, c, r);
  int westFirst = 1, westLast = 0, eastFirst = 1, eastLast = 0;
  if (cW >= 4800) {
    eastFirst = cW - 4800;
    eastLast = cE - 4800;
  } else if (cE < 4800) {
    westFirst = cW;
    westLast = cE;
  } else {
    westFirst = cW;
    westLast = 4800;
    eastFirst = 1;
    eastLast = cE - 4800;
  }
  int northFirst = 1, northLast = 0, southFirst = 1, southLast = 0;
  if (gN <= 6000) {
    northFirst = gN;
    northLast = gS >= 6000 ? 6000 : gS;
    if (gS >= 6000) {
      southFirst = 1;
      southLast = gS - 6000;
    }
  } else {
    southFirst = gN - 6000;
    southLast = gS - 6000;
  }
  struct Part {
    int tile, rowFirst, rowLast, colFirst, colLast;
  };
  const Part parts[] = {{1, northFirst, northLast, westFirst, westLast},
                        {2, northFirst, northLast, eastFirst, eastLast},
                        {3, southFirst, southLast, eastFirst, eastLast},
                        {4, southFirst, southLast, westFirst, westLast}};
  int n = 0;
  float sum = 0;
  double sumsq = 0;
  std::vector<std::int16_t> record(TileSamples);
  for (const Part &p : parts)
    for (int rec = p.rowFirst; rec <= p.rowLast; ++rec) {
      if (rec < 1 || rec > 6000)
        continue;
      EXPECT_TRUE(tiles.ReadRecords(p.tile, rec, 1, record.data()));
      for (int j = p.colFirst; j <= p.colLast; ++j) {
        if (j < 1 || j > 4800)
          continue;
        int sample = record[std::size_t(j - 1)];
        if (sample == -9999)
          sample = 0;
        const double v = std::nearbyint(sample * 3.2808); // halves to even
        ++n;
        sum += float(v);
        sumsq += v * v;
      }
    }
  if (n == 0)
    return {-1.0f, -1.0f};
  const double mean = double(sum) / n;
  return {float(std::floor(mean)), float(std::nearbyint(std::sqrt(sumsq / n + 0.1 - mean * mean)))};
}

ModelGrid ShippedGrid() {
  ModelGrid grid;
  EXPECT_FALSE(ReadModelGridFile(ShippedDataDir() + "RUC20.bin", grid));
  return grid;
}

TEST(ModelGridBuilder, SamplesAndWindowRules) {
  struct Case {
    int metres, feet;
  };
  // 258 m is bytes 01 02 read big-endian; ocean counts as sea level.
  for (const Case &c : {Case{258, 846}, Case{-50, -164}, Case{-9999, 0}, Case{0, 0}, Case{1, 3}})
    EXPECT_EQ(SampleFeet(c.metres), c.feet) << c.metres;

  // A window that starts on the western tiles' last column keeps the eastern samples it has.
  const auto parts = SplitWindow({4800, 4810, 100, 110});
  EXPECT_TRUE(parts[0].Empty());
  EXPECT_EQ(parts[1].tile, 2);
  EXPECT_EQ(parts[1].firstCol, 1);
  EXPECT_EQ(parts[1].lastCol, 10);
  EXPECT_EQ(parts[1].firstRecord, 100);
  // Nothing past 60 W or past a record's end is read.
  const auto east = SplitWindow({9590, 9620, 7000, 7010});
  EXPECT_EQ(east[2].lastCol, 4800);
  EXPECT_EQ(east[2].firstRecord, 1000);
  EXPECT_TRUE(SplitWindow({9700, 9720, 7000, 7010})[2].Empty());

  // All ocean: mean 0, spread sqrt(0.1) rounded = 0; no sample at all: -1 and -1.
  EXPECT_EQ(ElevationSummary(400, 0.0f, 0.0), std::make_pair(0.0f, 0.0f));
  EXPECT_EQ(ElevationSummary(0, 0.0f, 0.0), std::make_pair(-1.0f, -1.0f));
}

TEST(ModelGridBuilder, AgreesWithTheStepsAsWrittenAtSeamsCornersEdgesAndOcean) {
  const ModelGrid grid = ShippedGrid();
  ComputedTiles tiles;
  auto built = std::make_unique<ModelGrid>(grid);
  std::vector<int> progress;
  ASSERT_TRUE(ComputeElevations(grid, tiles, *built, [&](int done) { progress.push_back(done); }));
  EXPECT_EQ(tiles.rereads, 0) << "each record is read once";
  ASSERT_EQ(progress.size(), ModelGrid::PlaneSize / 100);
  EXPECT_EQ(progress.back(), 67700);

  // One point of each kind, found by its window.
  enum Kind { Tile1, Seam100W, Seam40N, Corner, PastEastEdge, BeyondTiles, Ocean, KindCount };
  std::array<std::pair<int, int>, KindCount> found{};
  ComputedTiles probe; // windows only; nothing is read here
  for (int r = 2; r < GridRows; ++r)
    for (int c = 2; c < GridCols; ++c) {
      const std::array<int, 4> w = LiteralWindow(grid, c, r);
      const bool spansCols = w[0] < 4800 && w[1] >= 4800;
      const bool spansRows = w[2] <= 6000 && w[3] >= 6000;
      const auto mark = [&](Kind k) {
        if (found[k].first == 0)
          found[k] = {c, r};
      };
      if (w[1] < 4800 && w[3] < 6000)
        mark(Tile1);
      if (spansCols && !spansRows)
        mark(Seam100W);
      if (spansRows && !spansCols)
        mark(Seam40N);
      if (spansCols && spansRows)
        mark(Corner);
      if (w[1] - 4800 > 4800 && w[0] - 4800 <= 4800)
        mark(PastEastEdge);
      if (w[0] - 4800 > 4800)
        mark(BeyondTiles);
      if (w[0] - 4800 > 4300 && w[1] - 4800 <= 4800)
        mark(Ocean);
    }
  for (int k = 0; k < KindCount; ++k) {
    const auto [c, r] = found[std::size_t(k)];
    ASSERT_NE(c, 0) << "no point of kind " << k;
    const auto [mean, spread] = LiteralPoint(grid, probe, c, r);
    EXPECT_EQ(built->GridPoints(c, r, 4), mean) << "kind " << k << " at " << c << "," << r;
    EXPECT_EQ(built->GridPoints(c, r, 5), spread) << "kind " << k << " at " << c << "," << r;
  }
  EXPECT_EQ(built->GridPoints(found[Ocean].first, found[Ocean].second, 4), 0.0f);
  EXPECT_EQ(built->GridPoints(found[BeyondTiles].first, found[BeyondTiles].second, 4), -1.0f);
  // Border points are not sampled.
  for (const auto &[c, r] : {std::pair{1, 1}, std::pair{301, 100}, std::pair{150, 225}}) {
    EXPECT_EQ(built->GridPoints(c, r, 4), grid.GridPoints(c, r, 4));
    EXPECT_EQ(built->GridPoints(c, r, 5), grid.GridPoints(c, r, 5));
  }
}

TEST(ModelGridBuilder, SumsBeyondSinglePrecisionAreRoundedAsASingleWouldRoundThem) {
  const ModelGrid grid = ShippedGrid();
  ComputedTiles tiles(true);
  auto built = std::make_unique<ModelGrid>(grid);
  ASSERT_TRUE(ComputeElevations(grid, tiles, *built));
  int checked = 0;
  for (int r = 20; r < GridRows; r += 50)
    for (int c = 20; c < GridCols; c += 70) {
      const auto [mean, spread] = LiteralPoint(grid, tiles, c, r);
      EXPECT_EQ(built->GridPoints(c, r, 4), mean) << c << "," << r;
      EXPECT_EQ(built->GridPoints(c, r, 5), spread) << c << "," << r;
      ++checked;
    }
  EXPECT_GT(checked, 10);
}

// The build from files in a program folder: the two grid texts and four full-size tiles, sparse
// except for the samples under two points.
class ModelGridBuildFiles : public ::testing::Test {
protected:
  ModelGridBuildFiles() {
    grid = std::make_unique<ModelGrid>(ShippedGrid());
    QFile::copy(kelvara::test::ShippedDataDir() + "../tools/ruc20/RUC20kmlatlon.txt",
                dir.File("RUC20kmlatlon.txt"));
    QByteArray topo;
    char field[16];
    for (int k = 0; k < int(ModelGrid::PlaneSize); ++k) {
      std::snprintf(field, sizeof field, "%8d", k % 3000 - 10);
      topo.append(field, 8);
      if ((k + 1) % 15 == 0)
        topo.append('\n');
    }
    dir.Write("20kmtopo.txt", topo);
    for (int tile = 1; tile <= 4; ++tile) {
      dir.Write(TileFileName(tile), QByteArray());
      QFile f(dir.File(TileFileName(tile)));
      EXPECT_TRUE(f.open(QIODevice::ReadWrite) && f.resize(TileBytes));
    }
    dir.Write("RUC20.bin", "the old file");
  }

  // Fills the samples of point (c, r)'s window in tile 1 with the two bytes given.
  void FillWindow(int c, int r, char high, char low) {
    const std::array<int, 4> w = LiteralWindow(*grid, c, r);
    ASSERT_LT(w[1], 4800);
    ASSERT_LT(w[3], 6000);
    QFile f(dir.File(TileFileName(1)));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray run;
    for (int j = w[0]; j <= w[1]; ++j)
      run.append(high).append(low);
    for (int rec = w[2]; rec <= w[3]; ++rec) {
      ASSERT_TRUE(f.seek(qint64(rec - 1) * TileRecordBytes + 2 * (w[0] - 1)));
      ASSERT_EQ(f.write(run), run.size());
    }
  }

  TempProgramDir dir;
  std::unique_ptr<ModelGrid> grid;
  ScriptedDialogs dialogs;
};

TEST_F(ModelGridBuildFiles, WritesTheFileThatTheReaderLoadsAndUpdatesTheGrid) {
  // Two points of row 200 well inside tile 1.
  const int r = 200, cHigh = 60, cLow = 80;
  FillWindow(cHigh, r, 0x01, 0x02); // 258 m, not 513
  FillWindow(cLow, r, char(0xFF), char(0xCE)); // -50 m
  const ModelGrid before = *grid;

  ASSERT_TRUE(makeRUCbin(dir.Path(), *grid, dialogs, {}));
  EXPECT_TRUE(dialogs.History().empty()) << dialogs.Texts().join(" | ").toStdString();

  EXPECT_EQ(grid->GridPoints(cHigh, r, 4), 846.0f);
  EXPECT_EQ(grid->GridPoints(cHigh, r, 5), 0.0f);
  EXPECT_EQ(grid->GridPoints(cLow, r, 4), -164.0f);
  EXPECT_EQ(grid->GridPoints(150, 100, 4), 0.0f) << "sea level where the tiles hold zeros";
  for (int plane = 1; plane <= 3; ++plane)
    EXPECT_EQ(grid->GridPoints(cHigh, r, plane), before.GridPoints(cHigh, r, plane))
        << "planes 1 to 3 in memory wait for the next start";
  EXPECT_EQ(grid->GridPoints(1, 1, 4), before.GridPoints(1, 1, 4));

  ModelGrid reread;
  ASSERT_FALSE(ReadModelGridFile(dir.File("RUC20.bin"), reread));
  EXPECT_EQ(reread.GridPoints(cHigh, r, 4), 846.0f);
  EXPECT_EQ(reread.GridPoints(1, 1, 4), 0.0f) << "a border point's mean is written as 0";
  EXPECT_EQ(reread.GridPoints(1, 1, 5), before.GridPoints(1, 1, 5)) << "and keeps its spread";
  // Positions from the text in radians; the model elevation from 20kmtopo.txt in feet.
  EXPECT_NEAR(reread.GridPoints(1, 1, 1), 16.281 * Pi / 180, 1e-6);
  EXPECT_NEAR(reread.GridPoints(1, 1, 2), -126.138 * Pi / 180, 1e-6);
  EXPECT_EQ(reread.GridPoints(1, 1, 3), -1.0f) << "-10 m is no value";
  EXPECT_EQ(reread.GridPoints(12, 1, 3), 3.0f) << "1 m";
  EXPECT_EQ(reread.GridPoints(1, 2, 3), std::nearbyint(291 * 3.2808)) << "point 302 holds 291 m";
}

TEST_F(ModelGridBuildFiles, AMissingOrShortInputChangesNothing) {
  const QByteArray oldFile = dir.Read("RUC20.bin");
  const ModelGrid before = *grid;
  struct Case {
    QString file;
    bool remove; // else one byte short
  };
  for (const Case &c : {Case{"RUC20kmlatlon.txt", true}, Case{"20kmtopo.txt", false},
                        Case{TileFileName(3), true}, Case{TileFileName(2), false}}) {
    const QByteArray kept = c.file.endsWith(".txt") ? dir.Read(c.file) : QByteArray();
    QFile f(dir.File(c.file));
    if (c.remove)
      ASSERT_TRUE(f.remove());
    else
      ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.resize(f.size() - 1));
    f.close();
    dialogs.Clear();
    EXPECT_FALSE(makeRUCbin(dir.Path(), *grid, dialogs, {})) << c.file.toStdString();
    ASSERT_EQ(dialogs.Texts().size(), 1);
    EXPECT_TRUE(dialogs.Texts().first().contains(c.file)) << dialogs.Texts().first().toStdString();
    EXPECT_EQ(dir.Read("RUC20.bin"), oldFile);
    EXPECT_EQ(grid->points, before.points);
    // Put the file back for the next case.
    if (c.file.endsWith(".txt")) {
      dir.Write(c.file, kept);
    } else {
      QFile back(dir.File(c.file));
      ASSERT_TRUE(back.open(QIODevice::ReadWrite) && back.resize(TileBytes));
    }
  }
}

} // namespace
