/*
 * Checks ZlibCodec against zlib itself, so that an error shared by both directions of the codec
 * cannot hide. What the codec compresses is unpacked by zlib's uncompress, and what zlib's
 * compress2 packs is unpacked by the codec. A second test feeds it damaged streams and wrong
 * lengths, each of which must be refused with the buffer unchanged. Each test keeps one codec
 * throughout, so state left over from one call would show in the next.
 */
#include "datastore/Compression.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <random>

using namespace kelvara;

namespace {

QByteArray SmoothField() {
  QByteArray bytes;
  for (int c = 0; c < 200; ++c)
    for (int r = 0; r < 150; ++r) {
      // A negative value wraps modulo 65536, so -1 becomes 0xFFFF; the two appends then store the
      // low byte first.
      const auto v = static_cast<std::uint16_t>(std::lround(400 * std::sin(c / 13.0) * std::cos(r / 7.0)));
      bytes.append(char(v & 0xFF));
      bytes.append(char(v >> 8));
    }
  return bytes;
}

// The fixed seed gives the same bytes on every run. A stored deflate block holds at most 65535
// bytes, so 70000 that do not compress need more than one block.
QByteArray NoiseBytes() {
  std::mt19937 random(7);
  QByteArray bytes(70000, Qt::Uninitialized);
  for (char &b : bytes)
    b = char(random());
  return bytes;
}

QByteArray ZlibCompress(const QByteArray &data, int level) {
  uLongf size = compressBound(uLong(data.size()));
  QByteArray stream(qsizetype(size), Qt::Uninitialized);
  EXPECT_EQ(compress2(reinterpret_cast<Bytef *>(stream.data()), &size,
                      reinterpret_cast<const Bytef *>(data.constData()), uLong(data.size()), level),
            Z_OK);
  stream.truncate(qsizetype(size));
  return stream;
}

// What zlib's uncompress makes of a stream, given room for one byte more than expected so that
// a stream holding too much shows.
QByteArray ZlibUncompress(const QByteArray &stream, qsizetype expected) {
  QByteArray data(expected + 1, Qt::Uninitialized);
  // In and out: the room in the buffer before the call, the length unpacked after it.
  uLongf size = uLongf(data.size());
  if (uncompress(reinterpret_cast<Bytef *>(data.data()), &size,
                 reinterpret_cast<const Bytef *>(stream.constData()), uLong(stream.size())) != Z_OK)
    return QByteArray("zlib refused the stream");
  return data.left(qsizetype(size));
}

const struct Input {
  const char *what;
  QByteArray data;
} Inputs[] = {
    {"empty", QByteArray()},
    {"short text", QByteArray("15 parameters, 16 times")},
    {"smooth 16-bit field", SmoothField()},
    {"incompressible noise", NoiseBytes()},
};

TEST(ZlibCodec, StreamsGoBothWaysWithZlib) {
  // One codec for everything, as its owners use it.
  ZlibCodec codec(DataSetCompressionLevel);
  for (const Input &input : Inputs) {
    // CompressString works in place, so it gets a copy and the input stays for the comparison.
    QByteArray written = input.data;
    ASSERT_EQ(codec.CompressString(written), Z_OK) << input.what;
    EXPECT_EQ(ZlibUncompress(written, input.data.size()), input.data) << input.what;

    for (const int level : {Z_DEFAULT_COMPRESSION, 1, 9}) {
      QByteArray read = ZlibCompress(input.data, level);
      ASSERT_EQ(codec.DecompressString(read, input.data.size()), Z_OK) << input.what << " " << level;
      EXPECT_EQ(read, input.data) << input.what << " " << level;
    }
  }
}

TEST(ZlibCodec, DamagedStreamsAreRefusedAndLeftAsTheyWere) {
  const QByteArray data = SmoothField();
  const QByteArray good = ZlibCompress(data, Z_DEFAULT_COMPRESSION);
  QByteArray flipped = good;
  flipped[good.size() / 2] = char(flipped[good.size() / 2] ^ 0x10);
  QByteArray checksum = good;
  // A zlib stream ends in its Adler-32 checksum, so the deflate data before this byte stay intact
  // and only the check can fail.
  checksum[good.size() - 1] = char(checksum[good.size() - 1] ^ 0x01);
  QByteArray noHeader = good.mid(2); // a raw deflate stream without the zlib wrapper

  // The length is what the caller claims the stream unpacks to; the 9 bytes cut off first are the
  // 4 of the checksum and 5 before it.
  const struct {
    const char *what;
    QByteArray stream;
    qsizetype length;
  } cases[] = {
      {"cut short", good.left(good.size() - 9), data.size()},
      {"cut to nothing", QByteArray(), data.size()},
      {"a byte flipped", flipped, data.size()},
      {"checksum does not match", checksum, data.size()},
      {"no zlib header", noHeader, data.size()},
      {"holds more than the length given", good, data.size() - 1},
      {"holds less than the length given", good, data.size() + 1},
      {"negative length", good, -1},
      {"a byte behind the stream's end", good + QByteArray(1, '\0'), data.size()},
      {"a second stream behind the first", good + good, data.size()},
  };
  ZlibCodec codec(DataSetCompressionLevel);
  for (const auto &c : cases) {
    QByteArray s = c.stream;
    EXPECT_NE(codec.DecompressString(s, c.length), Z_OK) << c.what;
    EXPECT_EQ(s, c.stream) << c.what;
    // A refused stream leaves the kept decompressor fit for the next one.
    QByteArray next = good;
    ASSERT_EQ(codec.DecompressString(next, data.size()), Z_OK) << "after " << c.what;
    EXPECT_EQ(next, data) << "after " << c.what;
  }
}

} // namespace
