/*
 * Serves the four elevation tiles from disk, either by copying records into a caller's buffer or
 * by mapping a whole file. Open must succeed first, since it fills the slots both ways use; an
 * empty slot yields false or null. Copied samples are in host order, mapped ones stay as stored.
 */
#include "datastore/ElevationTiles.h"

#include <bit>

namespace kelvara {

QString TileFileName(int tile) {
  static const char *const names[] = {"w140n90", "w100n90", "w100n40", "w140n40"};
  if (tile < 1 || tile > 4)
    return QString();
  const QString name = QString::fromLatin1(names[tile - 1]);
  return name + QLatin1Char('/') + name + QStringLiteral(".dem");
}

ElevationTileFiles::ElevationTileFiles(const QString &appDir) : appDir_(appDir) {}

std::optional<QString> ElevationTileFiles::Open() {
  for (int tile = 1; tile <= 4; ++tile) {
    auto file = std::make_unique<QFile>(appDir_ + TileFileName(tile));
    if (!file->open(QIODevice::ReadOnly))
      return file->fileName() + QStringLiteral(" cannot be opened: ") + file->errorString();
    // The fixed record offsets and the full-length mapping both rely on this exact size.
    if (file->size() != TileBytes)
      return file->fileName() + QStringLiteral(" holds ") + QString::number(file->size()) +
             QStringLiteral(" bytes, not the ") + QString::number(TileBytes) +
             QStringLiteral(" of an elevation tile");
    files_[std::size_t(tile - 1)] = std::move(file);
  }
  return std::nullopt;
}

bool ElevationTileFiles::ReadRecords(int tile, int first, int count, std::int16_t *samples) {
  if (tile < 1 || tile > 4 || first < 1 || count < 0 || first - 1 + count > TileRecords)
    return false;
  QFile *file = files_[std::size_t(tile - 1)].get();
  // Records are counted from 1, so record 3 starts at byte 19,200.
  if (!file || !file->seek(qint64(first - 1) * TileRecordBytes))
    return false;
  const qint64 bytes = qint64(count) * TileRecordBytes;
  auto *raw = reinterpret_cast<char *>(samples);
  if (file->read(raw, bytes) != bytes)
    return false;
  // Swapped as unsigned values so the sign bit doesn't smear in the shift: stored bytes D8 F1 load
  // as 0xF1D8 and become 0xD8F1, which is -9999.
  if constexpr (std::endian::native == std::endian::little) {
    const qint64 n = qint64(count) * TileSamples;
    for (qint64 i = 0; i < n; ++i) {
      const auto u = static_cast<std::uint16_t>(samples[i]);
      samples[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>((u >> 8) | (u << 8)));
    }
  }
  return true;
}

const unsigned char *ElevationTileFiles::TileImage(int tile) {
  if (tile < 1 || tile > 4)
    return nullptr;
  QFile *file = files_[std::size_t(tile - 1)].get();
  return file ? file->map(0, TileBytes) : nullptr;
}

} // namespace kelvara
