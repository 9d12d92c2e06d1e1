#pragma once

#include <QFile>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace kelvara {

// The four GTOPO30 tiles the model-grid builder samples: each 6000 records (sample rows, north
// to south) of 4800 big-endian 16-bit samples in metres (west to east), 30 arc-seconds apart;
// -9999 is ocean.
//   tile 1: 140 W..100 W, 90 N..40 N      tile 2: 100 W..60 W, 90 N..40 N
//   tile 4: 140 W..100 W, 40 N..10 S      tile 3: 100 W..60 W, 40 N..10 S
inline constexpr int TileRecords = 6000;
inline constexpr int TileSamples = 4800;
inline constexpr qint64 TileRecordBytes = 2 * TileSamples;
inline constexpr qint64 TileBytes = TileRecordBytes * TileRecords; // 57,600,000
inline constexpr std::int16_t OceanSample = -9999;

// "w140n90/w140n90.dem" for tile 1, and so on; relative to the program folder.
QString TileFileName(int tile);

// Where the builder's samples come from, so that tests can compute them instead of writing four
// 57 MB files.
class ElevationTiles {
public:
  virtual ~ElevationTiles() = default;
  // Reads `count` records of `tile` (1..4) from record `first` (1-based) into `samples`,
  // count x 4800 values in host order. False when they cannot be read.
  virtual bool ReadRecords(int tile, int first, int count, std::int16_t *samples) = 0;
  // The whole tile as it lies in its file (big-endian samples, record after record) when it can
  // be looked at in place, else null: the builder then reads records instead.
  virtual const unsigned char *TileImage(int /*tile*/) { return nullptr; }
};

// The tiles as files in the program folder.
class ElevationTileFiles : public ElevationTiles {
public:
  explicit ElevationTileFiles(const QString &appDir);
  // Opens the four files; says which one is missing or not of a tile's size.
  std::optional<QString> Open();
  bool ReadRecords(int tile, int first, int count, std::int16_t *samples) override;
  // The file mapped into memory: the pages come straight from the file cache, with no copy and
  // no decoding pass. Valid while this object lives.
  const unsigned char *TileImage(int tile) override;

private:
  QString appDir_;
  std::array<std::unique_ptr<QFile>, 4> files_;
};

} // namespace kelvara
