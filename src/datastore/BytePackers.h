#pragma once

#include <QByteArray>
#include <cstdint>

namespace kelvara {

// Little-endian packing of the stored file formats, one byte per character.
QByteArray IntToBytes(std::int16_t value);
QByteArray LongToBytes(std::int32_t value);
QByteArray LongToBytes(float value); // the bit image of a single
std::int16_t BytesToInt(const char *bytes);
float BytesToSingle(const char *bytes);
inline std::int16_t BytesToInt(const QByteArray &bytes) { return BytesToInt(bytes.constData()); }
inline float BytesToSingle(const QByteArray &bytes) { return BytesToSingle(bytes.constData()); }

// Appending forms for building large bodies without a temporary per value.
void AppendInt(QByteArray &out, std::int16_t value);
void AppendLong(QByteArray &out, std::int32_t value);

} // namespace kelvara
