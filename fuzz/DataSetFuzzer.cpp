// A stored data set (.zzd) as read from disk, for a window taken from its file name. The first
// byte picks the form of the rest: the file's bytes as they are, or a 16-byte header followed by
// a body that the target compresses first, so that mutations reach the decoded values too.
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 3)
    return 0;
  const bool compressBody = data[0] & 1;
  const int cols = Window(data[1], GridCols);
  const int rows = Window(data[2], GridRows);
  QByteArray bytes = fuzz::Bytes(data + 3, size - 3);
  DataSet dataSet;
  if (compressBody && bytes.size() >= 16) {
    QByteArray body = bytes.mid(16);
    if (dataSet.codec.CompressString(body) != 0)
      return 0;
    bytes = bytes.left(16) + body;
  }

  dataSet.Allocate(1, 1);
  dataSet.CellGrid(1, 1, 1, 1) = 4242;
  dataSet.NCols = 1;
  dataSet.NRows = 1;
  const auto error = DecodeDataSetFile(bytes, cols, rows, dataSet);
  if (error) {
    fuzz::Require(!error->isEmpty(), "a refusal without a reason");
    fuzz::Require(dataSet.AllocatedCols() == 1 && dataSet.CellGrid(1, 1, 1, 1) == 4242 &&
                      dataSet.NCols == 1 && dataSet.NRows == 1,
                  "a refused file changed the data set");
  } else {
    fuzz::Require(dataSet.AllocatedCols() == cols && dataSet.AllocatedRows() == rows &&
                      dataSet.NCols == cols && dataSet.NRows == rows,
                  "a loaded file left another window");
  }
  return 0;
}
