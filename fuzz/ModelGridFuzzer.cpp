// RUC20.bin as found on disk. The payload has a fixed size of 1.35 MB, which no mutation reaches
// by chance, so an input whose first byte is odd is a header (size field) plus a payload prefix
// that the target pads to the full size and compresses.
#include "FuzzSupport.h"

#include "datastore/Compression.h"
#include "datastore/ModelGrid.h"
#include "datastore/ModelGridFile.h"
#include "platform/ProgramEnd.h"
#include "platform/ScriptedDialogs.h"

#include <QTemporaryDir>

using namespace kelvara;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  fuzz::StartGuiApplication(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 1)
    return 0;
  static QTemporaryDir dir;
  static ModelGrid grid;
  // Any level writes a stream the loader must take; the fastest keeps the iterations quick.
  static ZlibCodec codec(1);
  QByteArray bytes = fuzz::Bytes(data + 1, size - 1);
  if ((data[0] & 1) && bytes.size() >= 10) {
    QByteArray payload = bytes.mid(10, ModelGridPayloadBytes);
    const qsizetype length = (data[0] & 2) ? ModelGridPayloadBytes : payload.size();
    payload.append(QByteArray(length - payload.size(), '\0'));
    if (codec.CompressString(payload) != 0)
      return 0;
    bytes = bytes.left(10) + payload;
  }
  const QString appDir = dir.path() + QLatin1Char('/');
  fuzz::Require(fuzz::WriteFile(appDir + QStringLiteral("RUC20.bin"), bytes), "cannot write");

  grid.points[0] = 42.0f;
  ScriptedDialogs dialogs;
  try {
    LoadModelGrid(grid, appDir, dialogs);
    fuzz::Require(dialogs.History().empty(), "a loaded grid showed a message");
  } catch (const ProgramEnd &) {
    fuzz::Require(dialogs.History().size() == 1, "the program ended without one message");
    fuzz::Require(grid.points[0] == 42.0f, "a refused file changed the grid");
  }
  return 0;
}
