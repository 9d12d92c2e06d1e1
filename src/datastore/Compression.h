#pragma once

#include <QByteArray>

struct libdeflate_compressor;
struct libdeflate_decompressor;

namespace kelvara {

// Compression levels, measured against zlib's default level on the files themselves: each is
// the fastest level whose streams are no larger than zlib's default on the same data (the
// benchmarks under bench/ show both figures).
// Data sets (a full day and a half-filled one): from level 5 on the streams are 0.5 to 0.8 %
// smaller than zlib's, level 5 being the fastest of those; below 5 they are larger.
inline constexpr int DataSetCompressionLevel = 5;
// RUC20.bin: levels up to 9 stay a few hundred bytes above zlib's stream of the shipped grid;
// only the slower parsing of level 10 and up is no larger. The grid is rebuilt by hand, and even
// level 10 compresses it in a few tens of milliseconds.
inline constexpr int ModelGridCompressionLevel = 10;

// Writes and reads the zlib streams (RFC 1950) of the stored files: every zlib reads what it
// writes, and it reads what zlib wrote. Its compressor and decompressor are made on first use
// and kept for the codec's life, so that the owner's repeated saves and loads do not make them
// again each time. Not for use by two threads at once.
class ZlibCodec {
public:
  explicit ZlibCodec(int level) : level_(level) {}
  ~ZlibCodec();
  ZlibCodec(ZlibCodec &&other) noexcept;
  ZlibCodec &operator=(ZlibCodec &&other) noexcept;
  ZlibCodec(const ZlibCodec &) = delete;
  ZlibCodec &operator=(const ZlibCodec &) = delete;

  // Replaces `s` with its zlib stream and returns a zlib status (Z_OK = 0). On failure (out of
  // memory) `s` is left as it was.
  int CompressString(QByteArray &s);

  // Replaces `s` with the bytes its zlib stream decompresses to. The stream must hold exactly
  // `uncompressedLength` bytes, the length its file's header gives: a stream that does not
  // decompress, is cut short, holds more or fewer bytes, or is followed by anything is damaged:
  // `s` is the stream, exactly. Returns a zlib status (Z_OK = 0); on failure `s` is left as it
  // was, so that a reader can refuse the file.
  int DecompressString(QByteArray &s, qsizetype uncompressedLength);

  // The room Compress needs at most for `length` bytes.
  static qsizetype CompressBound(qsizetype length);

  // Compresses `length` bytes at `in` into `out`, which has room for `capacity` bytes (at
  // least CompressBound(length) to be sure of success). Returns the stream's size, or 0 when
  // it did not fit or memory ran out.
  qsizetype Compress(const char *in, qsizetype length, char *out, qsizetype capacity);

  // Decompresses the stream of exactly `length` bytes at `in` (bytes behind its end make it
  // damaged) into `out`, which it must fill exactly: `outLength` is the length the file's header
  // gives. Returns a zlib status (Z_OK = 0); on failure the contents of `out` are undefined.
  int Decompress(const char *in, qsizetype length, char *out, qsizetype outLength);

private:
  void Release() noexcept;

  int level_;
  libdeflate_compressor *compressor_ = nullptr;
  libdeflate_decompressor *decompressor_ = nullptr;
};

} // namespace kelvara
