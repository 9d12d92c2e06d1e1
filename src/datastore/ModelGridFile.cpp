#include "datastore/ModelGridFile.h"

#include "datastore/BytePackers.h"
#include "datastore/Compression.h"
#include "datastore/FileHelpers.h"
#include "datastore/ModelGrid.h"
#include "datastore/TextHelpers.h"
#include "platform/Dialogs.h"
#include "platform/FileReplace.h"
#include "platform/ProgramEnd.h"

#include <QFile>

#include <bit>
#include <cmath>
#include <cstring>
#include <memory>

namespace kelvara {

namespace {

constexpr int SizeFieldBytes = 10;
static_assert(ModelGridPayloadBytes == qsizetype(ModelGrid::ValueCount * 4));

} // namespace

QByteArray ModelGridFileBytes(const ModelGrid &grid) {
  QByteArray payload(ModelGridPayloadBytes, Qt::Uninitialized);
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(payload.data(), grid.points.data(), std::size_t(ModelGridPayloadBytes));
  } else {
    for (std::size_t i = 0; i < ModelGrid::ValueCount; ++i) {
      const auto u = std::bit_cast<std::uint32_t>(grid.points[i]);
      for (int b = 0; b < 4; ++b)
        payload[qsizetype(4 * i + b)] = static_cast<char>((u >> (8 * b)) & 0xFF);
    }
  }
  // The grid is written once per rebuild: a codec of its own costs nothing worth keeping.
  ZlibCodec codec(ModelGridCompressionLevel);
  if (codec.CompressString(payload) != 0)
    return QByteArray();
  return QByteArray::number(ModelGridPayloadBytes).rightJustified(SizeFieldBytes, ' ') + payload;
}

std::optional<QString> WriteModelGridFile(const QString &path, const ModelGrid &grid) {
  const QByteArray bytes = ModelGridFileBytes(grid);
  if (bytes.isEmpty())
    return QStringLiteral("out of memory while compressing");
  return WriteFileReplacing(path, bytes);
}

std::optional<QString> ReadModelGridFile(const QString &path, ModelGrid &grid) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return file.errorString();
  const std::optional<QByteArray> read = ReadWholeFile(file);
  if (!read)
    return file.errorString();
  const QByteArray &bytes = *read;
  if (bytes.size() < SizeFieldBytes)
    return QStringLiteral("the file is shorter than its size field");
  const double length = LeadingNumber(std::string_view(bytes.constData(), SizeFieldBytes));
  // The payload size is fixed; a size field that promises less would leave the copy below
  // reading past the payload, and one far beyond it is damage, not a reason to allocate. The
  // stream must decompress to exactly the length given, so a fraction can never match.
  if (!(length >= double(ModelGridPayloadBytes) && length <= 2.0 * ModelGridPayloadBytes) ||
      length != std::floor(length))
    return QStringLiteral("its size field does not give the model grid's size");

  // Read once per run: a codec of its own costs nothing worth keeping.
  ZlibCodec codec(ModelGridCompressionLevel);
  const auto payload = std::make_unique_for_overwrite<char[]>(std::size_t(length));
  if (codec.Decompress(bytes.constData() + SizeFieldBytes, bytes.size() - SizeFieldBytes,
                       payload.get(), qsizetype(length)) != 0)
    return QStringLiteral("its data do not decompress to the length its size field gives");

  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(grid.points.data(), payload.get(), std::size_t(ModelGridPayloadBytes));
  } else {
    for (std::size_t i = 0; i < ModelGrid::ValueCount; ++i)
      grid.points[i] = BytesToSingle(payload.get() + 4 * i);
  }
  return std::nullopt;
}

void LoadModelGrid(ModelGrid &grid, const QString &appDir, Dialogs &dialogs) {
  const QString path = appDir + QStringLiteral("RUC20.bin");
  if (const auto error = ReadModelGridFile(path, grid)) {
    const QString message = QStringLiteral("The model-grid file RUC20.bin (") + path +
                            QStringLiteral(") is missing or damaged: ") + *error +
                            QStringLiteral(". The program cannot run without it and will end now.");
    dialogs.Message(message, MsgButtons::Ok, QStringLiteral("Kelvara"), MsgIcon::Critical);
    throw ProgramEnd(message);
  }
}

} // namespace kelvara
