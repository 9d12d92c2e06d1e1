// A stored data set (.zzd) as read from disk, for a window taken from its file name. The first
// byte picks the form of the rest: the file's bytes as they are, or a 16-byte header followed by
// a body that the target compresses first, so that mutations reach the decoded values too.
// The decoder reads on only when the body is exactly as long as the header's size field, the
// window and the counts say, and nothing leads the fuzzer there: libdeflate is not instrumented,
// and a body's length is no byte of the input that a mutation could match. So for a compressed
// body, bits 1-2 of byte 0 pick the size field: 0 keeps it as mutated (the refusals), 1 writes
// the body's true length, as a save does, and 2-3 first cut or pad the body to what the window
// and the counts need, then write its length. The file's bytes as they are must end with the
// stream; the compressed body is written so. Seeds with cells of data (status -1) name the window
// that the decoder checks them against.
#include "FuzzSupport.h"

#include "datastore/Compression.h"
#include "datastore/Constants.h"
#include "datastore/DataSet.h"
#include "datastore/DataSetFile.h"

using namespace kelvara;

namespace {

// Mostly small windows, which keep an iteration fast; now and then any value, out of range too.
int Window(std::uint8_t b, int limit) {
  if (b < 0xF0)
    return b % 9;
  return b == 0xFF ? limit + 1 : b == 0xFE ? limit : -1 + (b & 1) * (limit / 2);
}

// The body the header's counts need for the window, when the counts are those of the current
// layout and the body is small enough to keep an iteration fast; otherwise -1.
qsizetype NeededBody(const QByteArray &header, int cols, int rows) {
  for (int i = 10; i < 16; ++i)
    if (header[i] < '1' || header[i] > '9')
      return -1;
  const auto count = [&](int at) { return (header[at] - '0') * 10 + (header[at + 1] - '0'); };
  const qint64 needed = 2LL * count(10) * count(12) * (count(14) + qint64(cols) * rows);
  return cols >= 0 && rows >= 0 && needed <= 1 << 18 ? qsizetype(needed) : -1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 3)
    return 0;
  const bool compressBody = data[0] & 1;
  const int sizeField = (data[0] >> 1) & 3;
  const int cols = Window(data[1], GridCols);
  const int rows = Window(data[2], GridRows);
  QByteArray bytes = fuzz::Bytes(data + 3, size - 3);
  if (compressBody && bytes.size() >= 16) {
    QByteArray header = bytes.left(16);
    QByteArray body = bytes.mid(16);
    if (const qsizetype needed = NeededBody(header, cols, rows); sizeField >= 2 && needed >= 0)
      body.resize(needed, '\0');
    if (sizeField >= 1)
      header.replace(0, 10, QByteArray::number(body.size()).leftJustified(10, ' '));
    // The fastest level: what is decoded does not depend on it.
    static ZlibCodec codec(1);
    if (codec.CompressString(body) != 0)
      return 0;
    bytes = header + body;
  }

  DataSet dataSet;
  dataSet.Allocate(1, 1);
  dataSet.CellGrid(1, 1, 1, 1) = 4242;
  dataSet.NCols = 1;
  dataSet.NRows = 1;
  DataSetNameParts name;
  name.year = 2010;
  name.month = 4;
  name.day = 15;
  name.cols = cols;
  name.rows = rows;
  const auto error = DecodeDataSetFile(bytes, name, dataSet);
  if (error) {
    fuzz::Require(!error->isEmpty(), "a refusal without a reason");
    fuzz::Require(dataSet.AllocatedCols() == 1 && dataSet.CellGrid(1, 1, 1, 1) == 4242 &&
                      dataSet.NCols == 1 && dataSet.NRows == 1,
                  "a refused file changed the data set");
  } else {
    fuzz::Require(dataSet.AllocatedCols() == cols && dataSet.AllocatedRows() == rows &&
                      dataSet.NCols == cols && dataSet.NRows == rows,
                  "a loaded file left another window");
    // The painter places each cell's values by the window its status record names, and the
    // date list shows them as the day of the file's name.
    for (int p = 1; p <= ParmCount; ++p)
      for (int t = 1; t <= TimeCount; ++t) {
        const std::int16_t *record = dataSet.HeaderRecord(p, t);
        if (record[0] != -1)
          continue;
        fuzz::Require(record[12] >= 1 && record[13] <= GridCols && record[14] >= 1 &&
                          record[15] <= GridRows && record[13] - record[12] + 1 == cols &&
                          record[15] - record[14] + 1 == rows,
                      "a loaded cell names another window than its file's");
        fuzz::Require(record[3] == name.month && record[4] == name.day &&
                          record[5] % 100 == name.year % 100,
                      "a loaded cell is of another day than its file's");
      }
  }
  return 0;
}
