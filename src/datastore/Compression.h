#pragma once

#include <QByteArray>

namespace kelvara {

// Replaces `s` with its zlib stream (RFC 1950, default level) and returns zlib's status
// (Z_OK = 0). On failure `s` is left as it was.
int CompressString(QByteArray &s);

// Replaces `s` with the bytes its zlib stream decompresses to, `uncompressedLength` being the
// size the caller expects (a little more is tolerated). Returns zlib's status: anything but
// Z_OK means the stream was damaged or longer than expected, and `s` is then left as it was,
// so that a reader can refuse the file instead of walking a truncated body.
int DecompressString(QByteArray &s, qsizetype uncompressedLength);

} // namespace kelvara
