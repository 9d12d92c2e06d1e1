// A map's own files as found in the program folder: its settings (.ini), colour scales (.sca)
// and availability ticks (.bin), separated in the input by "%%%%" lines. They are read the way
// a map change reads them.
#include "FuzzSupport.h"

#include "datastore/Selection.h"
#include "mapview/MapContext.h"
#include "mapview/MapSettings.h"
#include "mapview/MapState.h"
#include "mapview/ScaleFiles.h"
#include "mapview/ScaleTable.h"
#include "mapview/TickFile.h"
#include "platform/ProgramEnd.h"
#include "platform/ScriptedDialogs.h"

#include <QTemporaryDir>

using namespace kelvara;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  fuzz::StartGuiApplication(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static QTemporaryDir dir;
  const QString appDir = dir.path() + QLatin1Char('/');
  // The picture does not depend on the input, so it is written once; the files beside it are
  // replaced on each run.
  static const bool pictured = fuzz::WriteMapPicture(appDir + QStringLiteral("M.bmp"));
  fuzz::Require(pictured, "cannot write the map picture");

  const QList<QByteArray> parts = fuzz::SplitParts(fuzz::Bytes(data, size), 3);
  // Written even when a part is empty, so nothing from the previous input stays behind. The second
  // part serves twice, as the map's own scales and as the default scales that ReadDefaultScale
  // loads below.
  fuzz::Require(fuzz::WriteFile(appDir + QStringLiteral("M.ini"), parts[0]) &&
                    fuzz::WriteFile(appDir + QStringLiteral("M.sca"), parts[1]) &&
                    fuzz::WriteFile(appDir + QStringLiteral("M.bin"), parts[2]) &&
                    fuzz::WriteFile(appDir + DefaultScalesName, parts[1]),
                "cannot write the map files");

  Selection sel;
  sel.CurrentMapName = sel.SeeMap = QStringLiteral("M");
  // Taken from the input's length, which costs no byte of the files: sizes 0 to 14 give parameters
  // 1 to 15, and size 15 starts again at 1.
  sel.CurrentParameter = 1 + int(size % 15);
  MapState state;
  ScaleTable scales;
  ScriptedDialogs dialogs;
  MapContext ctx{appDir, sel, state, scales, dialogs, {}, {}};
  try {
    readmapini(ctx);
  } catch (const ProgramEnd &) {
    // The settings file was written above, even if empty, so no content of it may end the program.
    fuzz::Require(false, "a map with a settings file ended the program");
  }
  // 0 is allowed here, unlike for the current parameter, which starts at 1.
  fuzz::Require(state.AddedParameter >= 0 && state.AddedParameter <= 15,
                "added parameter out of range");
  readmapbin(ctx);
  for (int16_t tick : state.Ticks.cells)
    fuzz::Require(tick >= 0 && tick <= 2, "a tick that is no check box state");
  ReadDefaultScale(appDir, sel.CurrentParameter, scales);
  loadmap(ctx, false);
  // Saving comes last, so it has to cope with whatever state the mutated files left.
  fuzz::Require(putmapini(ctx), "cannot save the map settings");
  return 0;
}
