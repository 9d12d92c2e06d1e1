/*
 * Converts numbers to and from little-endian bytes by shifting, so the result does not depend on
 * the machine's byte order. The returning packers build on the appending ones, and singles travel
 * as their 32-bit image.
 */
#include "datastore/BytePackers.h"

#include <bit>
#include <cstring>

namespace kelvara {

QByteArray IntToBytes(std::int16_t value) {
  QByteArray out;
  AppendInt(out, value);
  return out;
}

QByteArray LongToBytes(std::int32_t value) {
  QByteArray out;
  AppendLong(out, value);
  return out;
}

// 1.0f has the image 0x3F800000 and is stored as 00 00 80 3F.
QByteArray LongToBytes(float value) { return LongToBytes(std::bit_cast<std::int32_t>(value)); }

void AppendInt(QByteArray &out, std::int16_t value) {
  const auto u = static_cast<std::uint16_t>(value);
  out.append(static_cast<char>(u & 0xFF));
  out.append(static_cast<char>(u >> 8));
}

void AppendLong(QByteArray &out, std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8)
    out.append(static_cast<char>((u >> shift) & 0xFF));
}

std::int16_t BytesToInt(const char *bytes) {
  // Unsigned first, or a low byte from 0x80 up would sign-extend over the high one. FE FF gives
  // -2.
  const auto lo = static_cast<unsigned char>(bytes[0]);
  const auto hi = static_cast<unsigned char>(bytes[1]);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}

float BytesToSingle(const char *bytes) {
  std::uint32_t u = 0;
  // Starts at the highest byte; the caller must supply four.
  for (int i = 3; i >= 0; --i)
    u = (u << 8) | static_cast<unsigned char>(bytes[i]);
  return std::bit_cast<float>(u);
}

} // namespace kelvara
