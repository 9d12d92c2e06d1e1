// A map description (.mds) waiting beside a new map picture, imported as the map list does it.
#include "FuzzSupport.h"

#include "datastore/Selection.h"
#include "mapview/GeoReference.h"
#include "mapview/MapContext.h"
#include "mapview/MapIniFormat.h"
#include "mapview/MapList.h"
#include "mapview/MapState.h"
#include "mapview/ScaleFiles.h"
#include "mapview/ScaleTable.h"
#include "platform/ScriptedDialogs.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>

using namespace kelvara;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  fuzz::StartGuiApplication(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static QTemporaryDir dir;
  const QString appDir = dir.path() + QLatin1Char('/');
  // Runs for the first input only, and the folder then serves the whole process. QFile::copy does
  // not overwrite, so copying again for the next input would fail.
  static const bool prepared = [&] {
    const QString shipped = QStringLiteral(KELVARA_DATA_DIR "/");
    return fuzz::WriteMapPicture(appDir + QStringLiteral("N.bmp")) &&
           QFile::copy(shipped + QStringLiteral("Default Map.ini"),
                       appDir + QStringLiteral("Default Map.ini")) &&
           QFile::copy(shipped + DefaultScalesName, appDir + DefaultScalesName);
  }();
  fuzz::Require(prepared, "cannot prepare the program folder");

  const QByteArray bytes = fuzz::Bytes(data, size);
  const QStringList lines = SplitTextLines(bytes);
  // The parser's own verdict on the first line, kept as the expected outcome of the import further
  // down. An empty file is parsed as an empty line.
  const auto description = ParseMapDescription(lines.isEmpty() ? QString() : lines.first());
  if (description) {
    // A left edge at exactly 0 passes; only a positive longitude aborts.
    fuzz::Require(description->LeftLon <= 0, "a description east of 0 was accepted");
    fuzz::Require(CornersPlaceAMap(description->TopLat, description->LeftLon,
                                   description->BottomLat, description->RightLon),
                  "a description whose corners place no map was accepted");
  }

  // Replaces the description of the previous input, and gives the import the same bytes the parser
  // has just judged.
  fuzz::Require(fuzz::WriteFile(appDir + QStringLiteral("N.mds"), bytes), "cannot write");
  Selection sel;
  // A marker name that differs from the imported map's, so the last check can tell whether the
  // import switched maps.
  sel.CurrentMapName = sel.SeeMap = QStringLiteral("Before");
  MapState state;
  ScaleTable scales;
  ScriptedDialogs dialogs;
  dialogs.AnswerInput(QStringLiteral("NE"));
  MapContext ctx{appDir, sel, state, scales, dialogs, {}, {}};
  const bool imported = ImportMapDescription(ctx, QStringLiteral("N"));
  // Both directions count: importing a description the parser refused is a finding, and so is
  // turning down one it accepted.
  fuzz::Require(imported == description.has_value(), "import and parser disagree");
  fuzz::Require(sel.CurrentMapName == (imported ? QStringLiteral("N") : QStringLiteral("Before")),
                "the current map is not what the import left");
  return 0;
}
