#include "datastore/Compression.h"

#include <libdeflate.h>
#include <zlib.h>

#include <utility>

namespace kelvara {

ZlibCodec::~ZlibCodec() { Release(); }

ZlibCodec::ZlibCodec(ZlibCodec &&other) noexcept
    : level_(other.level_), compressor_(std::exchange(other.compressor_, nullptr)),
      decompressor_(std::exchange(other.decompressor_, nullptr)) {}

ZlibCodec &ZlibCodec::operator=(ZlibCodec &&other) noexcept {
  if (this != &other) {
    Release();
    level_ = other.level_;
    compressor_ = std::exchange(other.compressor_, nullptr);
    decompressor_ = std::exchange(other.decompressor_, nullptr);
  }
  return *this;
}

void ZlibCodec::Release() noexcept {
  libdeflate_free_compressor(compressor_);
  libdeflate_free_decompressor(decompressor_);
  compressor_ = nullptr;
  decompressor_ = nullptr;
}

qsizetype ZlibCodec::CompressBound(qsizetype length) {
  // With no compressor the bound holds for every level.
  return qsizetype(libdeflate_zlib_compress_bound(nullptr, std::size_t(length)));
}

qsizetype ZlibCodec::Compress(const char *in, qsizetype length, char *out, qsizetype capacity) {
  if (length < 0 || capacity < 0)
    return 0;
  if (!compressor_)
    compressor_ = libdeflate_alloc_compressor(level_);
  if (!compressor_)
    return 0;
  return qsizetype(libdeflate_zlib_compress(compressor_, in, std::size_t(length), out,
                                            std::size_t(capacity)));
}

int ZlibCodec::Decompress(const char *in, qsizetype length, char *out, qsizetype outLength) {
  if (length < 0 || outLength < 0)
    return Z_DATA_ERROR;
  if (!decompressor_)
    decompressor_ = libdeflate_alloc_decompressor();
  if (!decompressor_)
    return Z_MEM_ERROR;
  // Without a place for the actual output length, libdeflate refuses a stream that does not
  // fill `out` exactly. It stops reading at the stream's end, though: bytes behind it are
  // only seen through the length it reports having read.
  std::size_t streamLength = 0;
  switch (libdeflate_zlib_decompress_ex(decompressor_, in, std::size_t(length), out,
                                        std::size_t(outLength), &streamLength, nullptr)) {
  case LIBDEFLATE_SUCCESS:
    return streamLength == std::size_t(length) ? Z_OK : Z_DATA_ERROR;
  case LIBDEFLATE_INSUFFICIENT_SPACE:
    return Z_BUF_ERROR;
  default: // bad data, or fewer bytes than the header gives
    return Z_DATA_ERROR;
  }
}

int ZlibCodec::CompressString(QByteArray &s) {
  QByteArray dest(CompressBound(s.size()), Qt::Uninitialized);
  const qsizetype size = Compress(s.constData(), s.size(), dest.data(), dest.size());
  if (size == 0)
    return Z_MEM_ERROR;
  dest.truncate(size);
  s = std::move(dest);
  return Z_OK;
}

int ZlibCodec::DecompressString(QByteArray &s, qsizetype uncompressedLength) {
  if (uncompressedLength < 0)
    return Z_DATA_ERROR;
  QByteArray dest(uncompressedLength, Qt::Uninitialized);
  const int status = Decompress(s.constData(), s.size(), dest.data(), dest.size());
  if (status != Z_OK)
    return status;
  s = std::move(dest);
  return status;
}

} // namespace kelvara
