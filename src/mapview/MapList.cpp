#include "mapview/MapList.h"

#include "datastore/Constants.h"
#include "datastore/FileCopy.h"
#include "datastore/FileHelpers.h"
#include "datastore/ProgramFileNames.h"
#include "datastore/ProgramIni.h"
#include "datastore/Selection.h"
#include "datastore/TextHelpers.h"
#include "mapview/Capture.h"
#include "mapview/GeoReference.h"
#include "mapview/MapContext.h"
#include "mapview/MapIniFormat.h"
#include "mapview/MapSettings.h"
#include "mapview/MapState.h"
#include "mapview/Regions.h"
#include "mapview/ScaleFiles.h"
#include "platform/Dialogs.h"
#include "platform/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <cmath>

namespace kelvara {

namespace {

const QString TemplateMapName = QStringLiteral("Default Map");

std::optional<QString> FirstLine(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return std::nullopt;
  const QStringList lines = SplitTextLines(file.readAll());
  return lines.isEmpty() ? QString() : lines.first();
}

void AskRegion(MapContext &ctx, const QString &stem) {
  for (;;) {
    const auto answer = ctx.dialogs.Input(
        QStringLiteral("What Zizadez region do you want to overlay on this map? "
                       "(CANV,NW,SW,GP,OKTX,NC,SC,NE,SE)"),
        stem, QString());
    if (!answer || answer->isEmpty()) {
      ctx.dialogs.Message(QStringLiteral("Can not cancel now."));
      continue;
    }
    ctx.state.MapRegionCode = answer->toUpper();
    if (SetRegions(ctx.state, ctx.dialogs, ctx.state.MapRegionCode))
      return;
  }
}

} // namespace

std::optional<MapDescription> ParseMapDescription(const QString &firstLine) {
  const QStringList fields = firstLine.split(QLatin1Char(','));
  if (fields.size() < 6) // five fields, each ended by a comma
    return std::nullopt;
  // A field without a number ("nan", nothing) would be a corner at 0; one beyond the globe
  // ("1e999", "3e38") a map drawn nowhere. Either way the map would show nothing.
  for (int i = 1; i <= 4; ++i)
    if (!StartsWithNumber(fields[i]))
      return std::nullopt;
  const auto number = [&](int i) { return static_cast<float>(LeadingNumber(fields[i])); };
  MapDescription d{number(1), number(2), number(3), number(4)};
  if (!(d.LeftLon <= 0))
    return std::nullopt;
  if (!CornersPlaceAMap(d.TopLat, d.LeftLon, d.BottomLat, d.RightLon))
    return std::nullopt;
  return d;
}

bool ImportMapDescription(MapContext &ctx, const QString &stem) {
  // Refused before anything is shown or written, by the rule a captured map's name follows: the
  // import writes the map's own files under this name, and "program" or "RUC20" would replace
  // the program's. The pilot renames the files, and the map is imported at the next start.
  if (const QString problem = MapNameProblem(stem); !problem.isEmpty()) {
    ctx.dialogs.Message(problem + QStringLiteral(" The map is not added to the maps: rename "
                                                 "%1.bmp and %1.mds, and it is added at the "
                                                 "next start.")
                                      .arg(stem));
    return false;
  }
  // The import writes the map's settings, colour scales and ticks. A link of such a name (one
  // left dangling by a map removed elsewhere, say) would carry them out of the program folder:
  // the map is refused before anything is shown or written, and the link is left as it is.
  for (const char *suffix : {".ini", ".sca", ".bin"}) {
    const QString path = FindFileNoCase(ctx.AppDir, stem + QLatin1String(suffix));
    if (IsSymbolicLink(path)) {
      ctx.dialogs.Message(QStringLiteral("The map's file ") + path +
                          QStringLiteral(" is a symbolic link, and the program writes no file "
                                         "through a link. The map is not added to the maps: "
                                         "remove the link, and it is added at the next start."));
      return false;
    }
  }
  // A description that cannot be used is refused before anything is shown or written: the
  // template's settings are read only for a map that will be made of them.
  const QString descriptionPath = ctx.AppDir + stem + QStringLiteral(".mds");
  const auto line = FirstLine(descriptionPath);
  const auto description = line ? ParseMapDescription(*line) : std::nullopt;
  if (!description) {
    ctx.dialogs.Message(line ? QStringLiteral("Bad mds file")
                             : QStringLiteral("The map description ") + descriptionPath +
                                   QStringLiteral(" cannot be read."));
    return false;
  }
  MapState &s = ctx.state;
  QImage picture(FindFileNoCase(ctx.AppDir, stem + QStringLiteral(".bmp")));
  if (picture.isNull()) {
    ctx.dialogs.Message(QStringLiteral("The picture ") + stem +
                        QStringLiteral(".bmp cannot be read, so it is not added to the maps."));
    return false;
  }
  s.map.SetPicture(std::move(picture));
  CallHook(ctx.hooks.MaximizeWindow);
  s.MapLeft = static_cast<int>(
      std::lround((ctx.window.ScaleWidth - (s.map.PixelWidth() + 2)) / 2 + ctx.window.ScaleLeft));
  s.MapTop = static_cast<int>(
      std::lround((ctx.window.ScaleHeight - (s.map.PixelHeight() + 2)) / 2 + ctx.window.ScaleTop));
  s.MapVisible = true;

  ctx.sel.CurrentMapName = TemplateMapName;
  readmapini(ctx);
  s.mapBRlatYpos = static_cast<float>(s.map.PixelHeight());
  s.mapBRlonXpos = static_cast<float>(s.map.PixelWidth());

  s.mapTLlon = NumberText(description->LeftLon, 7);
  s.mapTLlat = NumberText(description->TopLat, 7);
  s.mapBRlon = description->RightLon;
  s.mapBRlat = NumberText(description->BottomLat, 7);
  s.ViewLeft = description->LeftLon * Pi / 180;
  s.ViewTop = description->TopLat * Pi / 180;
  s.ViewRight = description->RightLon * Pi / 180;
  s.ViewBottom = description->BottomLat * Pi / 180;
  s.UnplacingSettings.clear(); // the description's corners place it, whatever the template's said

  ctx.sel.CurrentMapName = stem;
  setcoords(ctx);
  putmapini(ctx);

  AskRegion(ctx, stem);
  ctx.dialogs.Message(QStringLiteral(
      "Du Zorad default color scales will be used for this map.  If you wish to use the scales "
      "from a different map you already have perfected, use the 'Copy From' button on the color "
      "scale window."));
  const QString templateScales = FindFileNoCase(ctx.AppDir, DefaultScalesName);
  if (const auto error = CopyFileOver(templateScales, ctx.AppDir + stem + QStringLiteral(".sca")))
    ctx.dialogs.Message(QStringLiteral("The default color scales ") + templateScales +
                        QStringLiteral(" could not be copied (") + *error +
                        QStringLiteral("); the map starts without scales."));
  s.SliderLeft = 1;
  s.SliderTop = 30;
  putmapini(ctx);
  return true;
}

void SetMapCombo(MapContext &ctx) {
  ctx.state.MapCombo.clear();
  QStringList leftOut;
  for (const QString &name : PictureNames(ctx.AppDir)) {
    const QString stem = name.chopped(4);
    // A picture named like one of the program's own files is never listed, whatever lies beside
    // it: picked, its settings would be those files. A description waiting beside it is still
    // offered to the import, which tells the pilot how to rename it.
    if (!ProgramKeepsName(stem) && FileExists(ctx.AppDir + stem + QStringLiteral(".ini"))) {
      // Put there by hand or by another program: picked, it would work until the next start,
      // which would read another name from program.ini and open the first map instead.
      if (ProgramIniKeeps(stem))
        ctx.state.MapCombo << stem;
      else
        leftOut << stem;
    } else if (FileExists(ctx.AppDir + stem + QStringLiteral(".mds"))) {
      if (ImportMapDescription(ctx, stem))
        ctx.state.MapCombo << stem;
    }
  }
  // Told once a run: the list is built again after every capture.
  leftOut.removeIf([&](const QString &stem) { return ctx.state.MapsLeftOutTold.contains(stem); });
  if (leftOut.isEmpty())
    return;
  ctx.state.MapsLeftOutTold << leftOut;
  QStringList quoted;
  for (const QString &stem : std::as_const(leftOut))
    quoted << QLatin1Char('"') + stem + QLatin1Char('"');
  ctx.dialogs.Message(
      QStringLiteral("These maps are left out of the map list, because program.ini could not "
                     "keep their names for the next start: ") +
      quoted.join(QStringLiteral(", ")) +
      QStringLiteral(". A map name must not hold ', control characters or letters other than "
                     "Western European ones, nor start or end with a blank. Rename a map's files "
                     "(.bmp, .ini, .sca, .bin, .dat) to list it again."));
}

} // namespace kelvara
