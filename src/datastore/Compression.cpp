#include "datastore/Compression.h"

#include <zlib.h>

#include <cmath>
#include <limits>

namespace kelvara {

int CompressString(QByteArray &s) {
  // compressBound is the size zlib guarantees to be enough; the old rule of 1.01 x length + 12
  // falls short of it for very small inputs.
  const uLong sourceLength = static_cast<uLong>(s.size());
  uLongf destLength = compressBound(sourceLength);
  QByteArray dest(static_cast<qsizetype>(destLength), Qt::Uninitialized);
  const int status = compress(reinterpret_cast<Bytef *>(dest.data()), &destLength,
                              reinterpret_cast<const Bytef *>(s.constData()), sourceLength);
  if (status != Z_OK)
    return status;
  dest.truncate(static_cast<qsizetype>(destLength));
  s = std::move(dest);
  return status;
}

int DecompressString(QByteArray &s, qsizetype uncompressedLength) {
  if (uncompressedLength < 0)
    return Z_DATA_ERROR;
  const double room = std::round(static_cast<double>(uncompressedLength) * 1.01 + 12);
  if (room > static_cast<double>(std::numeric_limits<qsizetype>::max() / 2))
    return Z_MEM_ERROR;
  uLongf destLength = static_cast<uLongf>(room);
  QByteArray dest(static_cast<qsizetype>(destLength), Qt::Uninitialized);
  const int status = uncompress(reinterpret_cast<Bytef *>(dest.data()), &destLength,
                                reinterpret_cast<const Bytef *>(s.constData()),
                                static_cast<uLong>(s.size()));
  if (status != Z_OK)
    return status;
  dest.truncate(static_cast<qsizetype>(destLength));
  s = std::move(dest);
  return status;
}

} // namespace kelvara
