#include "mapview/Capture.h"

#include "datastore/Constants.h"
#include "datastore/FileHelpers.h"
#include "datastore/Selection.h"
#include "datastore/Tables.h"
#include "datastore/TextHelpers.h"
#include "mapview/GeoReference.h"
#include "mapview/MapContext.h"
#include "mapview/MapList.h"
#include "mapview/MapSettings.h"
#include "mapview/MapState.h"
#include "mapview/Regions.h"
#include "mapview/ScaleFiles.h"
#include "mapview/TickFile.h"
#include "platform/Dialogs.h"
#include "platform/Screen.h"

#include <QFile>
#include <QPainter>
#include <QSaveFile>
#include <cmath>
#include <optional>

namespace kelvara {

namespace {

const QString Title = QStringLiteral("Kelvara");
const QString WriteDown =
    QStringLiteral("Please write down the coordinates of the mouse position now and then press Enter");
const QString LatPrompt =
    QStringLiteral("What is the latitude at the cursor in decimal degrees (+ is North and - is "
                   "South) ie 39.876 is a good number");
const QString LonPrompt =
    QStringLiteral("What is the longitude at the cursor in decimal degrees (+ is East and - is "
                   "West) ie -112.876 is a good number");
const QString FirstInstruction = QStringLiteral(
    " Move the mouse to the top left corner of the map you want to capture and then press 1.");
const QString SecondInstruction = QStringLiteral(
    " Move the mouse to the bottom right corner of the map you want to capture and then press 2.");

// Stems of files the program keeps for itself beside the maps: a map of that name would replace
// them.
const QStringList ReservedNames = {QStringLiteral("program"), QStringLiteral("RUC20"),
                                   QStringLiteral("Default scales"), QStringLiteral("Default Map"),
                                   QStringLiteral("Sample Mifflin")};
const QStringList MapFileSuffixes = {QStringLiteral(".bmp"), QStringLiteral(".ini"),
                                     QStringLiteral(".sca"), QStringLiteral(".bin"),
                                     QStringLiteral(".dat")};
constexpr int LongestMapName = 100;

void SetTimer2(CaptureContext &ctx, bool on) {
  ctx.capture.Timer2 = on;
  CallHook(ctx.hooks.Timer2Changed, on);
}

WindowShow CurrentShow(const CaptureContext &ctx) {
  return ctx.hooks.WindowState ? ctx.hooks.WindowState() : WindowShow::Normal;
}

// Every question can cancel the capture. The map's variables come back from its settings file;
// once the photograph has replaced the map's picture, the map's own picture comes back too, so
// that nothing is drawn over a picture it does not fit.
void CancelCapture(CaptureContext &ctx, bool pictureReplaced) {
  readmapini(ctx.map);
  SetTimer2(ctx, false);
  ctx.capture.CaptureMode = 0;
  if (pictureReplaced) {
    loadmap(ctx.map, false);
    setcoords(ctx.map);
    CallHook(ctx.map.hooks.RedrawZizadez);
  }
}

// A coordinate question: the answer's leading number, asked again until `check` accepts it.
// Nothing when the answer is 0 (also empty, Cancel or no number), which cancels the capture.
std::optional<double> AskCoordinate(CaptureContext &ctx, const QString &prompt,
                                    const QString &shown,
                                    bool (*check)(Dialogs &, double)) {
  QString current = shown;
  for (;;) {
    const auto answer = ctx.map.dialogs.Input(prompt, Title, current);
    const double value = answer ? LeadingNumber(*answer) : 0;
    if (value == 0 || !std::isfinite(value))
      return std::nullopt;
    if (check(ctx.map.dialogs, value))
      return value;
    current = *answer;
  }
}

struct Coordinates {
  double lat, lon;
};

// The latitude and longitude of the corner under the cursor; nothing when either question
// cancels the capture.
std::optional<Coordinates> AskCorner(CaptureContext &ctx, const QString &latShown,
                                     const QString &lonShown) {
  const auto lat = AskCoordinate(ctx, LatPrompt, latShown, CheckLat);
  if (!lat)
    return std::nullopt;
  const auto lon = AskCoordinate(ctx, LonPrompt, lonShown, CheckLon);
  if (!lon)
    return std::nullopt;
  return Coordinates{*lat, *lon};
}

bool AnyMapFileExists(const QString &appDir, const QString &name) {
  for (const QString &suffix : MapFileSuffixes)
    if (FileExists(appDir + name + suffix))
      return true;
  return false;
}

std::optional<QString> AskMapName(CaptureContext &ctx) {
  for (;;) {
    const auto answer = ctx.map.dialogs.Input(
        QStringLiteral("What name do you want to give this map? Make sure it is a valid filename "
                       "with no extension."),
        Title, QString());
    const QString name = answer ? answer->trimmed() : QString();
    if (name.isEmpty())
      return std::nullopt;
    if (const QString problem = MapNameProblem(name); !problem.isEmpty()) {
      ctx.map.dialogs.Message(problem);
      continue;
    }
    if (AnyMapFileExists(ctx.map.AppDir, name) &&
        ctx.map.dialogs.Message(
            QStringLiteral("A map already exists by that name.  Do you want to overwrite it?"),
            MsgButtons::YesNo, Title, MsgIcon::None, MsgDefault::Second) != MsgResult::Yes)
      continue;
    return name;
  }
}

std::optional<double> AskCircleDiameter(CaptureContext &ctx) {
  for (;;) {
    const auto answer = ctx.map.dialogs.Input(
        QStringLiteral("What diameter in kilometers for the data circle. (8 is normal)"), Title,
        QStringLiteral("8"));
    const double km = answer ? LeadingNumber(*answer) : 0;
    if (km == 0)
      return std::nullopt;
    if (km >= 1 && km <= 28)
      return km;
    ctx.map.dialogs.Message(QStringLiteral("Must be from 1 to 28"));
  }
}

bool AskRegion(CaptureContext &ctx) {
  MapState &s = ctx.map.state;
  for (;;) {
    const auto answer = ctx.map.dialogs.Input(
        QStringLiteral("What Zizadez region do you want to overlay on this map? "
                       "(CANV,NW,SW,GP,OKTX,NC,SC,NE,SE)"),
        Title, QString());
    if (!answer || answer->isEmpty())
      return false;
    s.MapRegionCode = answer->toUpper();
    if (SetRegions(s, ctx.map.dialogs, s.MapRegionCode))
      return true;
  }
}

bool CopyDefaultScales(const MapContext &map, const QString &name) {
  QFile source(FindFileNoCase(map.AppDir, DefaultScalesName));
  if (!source.open(QIODevice::ReadOnly))
    return false;
  QSaveFile target(map.AppDir + name + QStringLiteral(".sca"));
  if (!target.open(QIODevice::WriteOnly))
    return false;
  target.write(source.readAll());
  return target.commit();
}

void FirstCorner(CaptureContext &ctx) {
  MapState &s = ctx.map.state;
  Dialogs &dialogs = ctx.map.dialogs;
  if (dialogs.Message(QStringLiteral("Is the mouse cursor still in the upper left corner of the "
                                     "map? Press Press Enter if it is OR press TAB and then Enter "
                                     "if it is not?"),
                      MsgButtons::YesNo, Title) != MsgResult::Yes) {
    dialogs.Message(QStringLiteral("You must turn off the mouse feature that snaps the mouse to "
                                   "the default button of a form before you can capture a map."));
    CancelCapture(ctx, false);
    return;
  }
  const QPoint cursor = ctx.screen.CursorPos();
  s.mapTLlonXpos = static_cast<float>(cursor.x());
  s.mapTLlatYpos = static_cast<float>(cursor.y());
  dialogs.Message(WriteDown);

  const auto corner = AskCorner(ctx, s.mapTLlat, s.mapTLlon);
  if (!corner)
    return CancelCapture(ctx, false);
  s.mapTLlat = NumberText(corner->lat, 15);
  s.mapTLlon = NumberText(corner->lon, 15);

  ctx.capture.CaptureInstruction = SecondInstruction;
  ctx.capture.CaptureStep = 2;
}

// The rest of the capture once the photograph is the map's picture: its name and settings, the
// files, and the change to the new map.
void SaveNewMap(CaptureContext &ctx, const QImage &grab) {
  MapContext &map = ctx.map;
  MapState &s = map.state;
  Selection &sel = map.sel;
  Dialogs &dialogs = map.dialogs;

  const auto name = AskMapName(ctx);
  if (!name)
    return CancelCapture(ctx, true);
  const auto diameter = AskCircleDiameter(ctx);
  if (!diameter)
    return CancelCapture(ctx, true);
  s.CircleRad = static_cast<float>(*diameter / 2);
  if (!AskRegion(ctx))
    return CancelCapture(ctx, true);
  sel.UtcOffset = 0;
  dialogs.Message(QStringLiteral(
      "Du Zorad default color scales will be used for this map.  If you wish to use the scales "
      "from a different map you already have perfected, use the 'Copy From' button on the color "
      "scale window."));

  // The picture first: without it the other files would describe a map that cannot be opened.
  // It is the photograph with only the margins blanked; whatever the previous map drew on the
  // shown picture (circles, turnpoints) stays out of it.
  const QString bitmap = map.AppDir + *name + QStringLiteral(".bmp");
  if (!SaveCapturedPicture(bitmap, grab, static_cast<int>(s.mapTLlonXpos),
                           static_cast<int>(s.mapTLlatYpos), static_cast<int>(s.mapBRlonXpos),
                           static_cast<int>(s.mapBRlatYpos))) {
    dialogs.Message(QStringLiteral("The map picture could not be saved to ") + bitmap +
                    QStringLiteral(". Nothing of the new map was saved."));
    return CancelCapture(ctx, true);
  }

  sel.CurrentMapName = *name;
  if (!CopyDefaultScales(map, *name))
    dialogs.Message(QStringLiteral("The colour scales could not be copied from ") +
                    DefaultScalesName + QStringLiteral(" to ") + map.AppDir + *name +
                    QStringLiteral(".sca"));
  s.SliderLeft = 1;
  s.SliderTop = 30;
  s.MapX = 0;
  s.MapY = 0;
  putmapini(map);

  SetMapCombo(map);
  CallHook(ctx.hooks.MapListChanged);
  CallHook(ctx.hooks.optionson);
  sel.CurRegion = RegionNumber(s.RegionList[1]);
  // The ticks are saved after every box was ticked, so that the map change, which reads them
  // back from the new map's file, keeps them.
  CallHook(ctx.hooks.Allall);
  putmapbin(map);
  // Always the map change, even when the name is the map already shown: its files are new.
  sel.SeeMap = sel.CurrentMapName;
  CallHook(map.hooks.SeeMapChange);
  CallHook(ctx.hooks.SetParmTimeCombos, ctx.tables.ParmTable(1, 1),
           ctx.tables.RegionTable(sel.CurRegion, 2));
  CallHook(map.hooks.RedrawZizadez);
  SetTimer2(ctx, false);
  ctx.capture.CaptureMode = 0;
}

void SecondCorner(CaptureContext &ctx) {
  MapState &s = ctx.map.state;
  Dialogs &dialogs = ctx.map.dialogs;
  const QPoint corner = ctx.screen.CursorPos();
  if (corner.x() <= s.mapTLlonXpos || corner.y() <= s.mapTLlatYpos) {
    dialogs.Message(QStringLiteral("The bottom right corner must lie to the right of and below "
                                   "the top left corner (") +
                    QString::number(s.mapTLlonXpos) + QLatin1Char(' ') +
                    QString::number(s.mapTLlatYpos) +
                    QStringLiteral("). Move the mouse to the bottom right corner of the map and "
                                   "press 2 again."));
    return;
  }
  s.mapBRlonXpos = static_cast<float>(corner.x());
  s.mapBRlatYpos = static_cast<float>(corner.y());
  dialogs.Message(WriteDown);

  const auto answer = AskCorner(ctx, s.mapBRlat, NumberText(s.mapBRlon, 7));
  if (!answer)
    return CancelCapture(ctx, false);
  s.mapBRlat = NumberText(static_cast<float>(answer->lat), 7);
  s.mapBRlon = static_cast<float>(answer->lon);

  const double topLat = LeadingNumber(s.mapTLlat);
  const double leftLon = LeadingNumber(s.mapTLlon);
  const double bottomLat = LeadingNumber(s.mapBRlat);
  if (!(bottomLat < topLat) || !(s.mapBRlon > leftLon)) {
    dialogs.Message(QStringLiteral("The bottom right corner must lie south and east of the top "
                                   "left corner (") +
                    s.mapTLlat + QStringLiteral(", ") + s.mapTLlon +
                    QStringLiteral("). Move the mouse to the bottom right corner of the map and "
                                   "press 2 again."));
    return;
  }

  s.ViewTop = topLat * Pi / 180;
  s.ViewLeft = leftLon * Pi / 180;
  s.ViewBottom = bottomLat * Pi / 180;
  s.ViewRight = s.mapBRlon * Pi / 180;
  ctx.capture.CaptureStep = 0;

  // The main window is only a title bar in the screen's corner now, so this is the other
  // program's map, and the corners' screen positions are their pixels in it.
  const QImage grab = ctx.screen.GrabDesktop();
  if (GrabLooksFailed(grab, ctx.screen.ScreenSize())) {
    dialogs.Message(QStringLiteral("The screen could not be captured (the picture came back "
                                   "empty, of the wrong size or in one colour). Nothing was "
                                   "saved; please start the capture again."));
    return CancelCapture(ctx, false);
  }

  CallHook(ctx.hooks.ShowMaximized);
  Filesform_Resize(ctx, WindowShow::Maximized);
  s.map.SetPicture(grab);
  const WindowMetrics &w = ctx.map.window;
  s.MapLeft = static_cast<int>(std::lround((w.ScaleWidth - (grab.width() + 2)) / 2 + w.ScaleLeft));
  s.MapTop = static_cast<int>(std::lround((w.ScaleHeight - (grab.height() + 2)) / 2 + w.ScaleTop));
  s.MapVisible = true;
  setcoords(ctx.map);
  SaveNewMap(ctx, grab);
}

} // namespace

void getmap_Click(CaptureContext &ctx) {
  Dialogs &dialogs = ctx.map.dialogs;
  if (const QString refusal = ctx.screen.GrabRefusal(); !refusal.isEmpty()) {
    dialogs.Message(refusal);
    return;
  }
  const QString lf2 = QStringLiteral("\n\n");
  const QString text =
      QStringLiteral("This process captures a screen image to use as a background to present "
                     "Zizadez data on.") +
      lf2 +
      QStringLiteral(
          "You must know the Lat/lon coordinates of the top left and lower right of the area you "
          "want to capture. SeeYou and TopoUSA both provide this info as you move your mouse "
          "around the screen.  What you do next will be to start the program that will display "
          "the map and then get this title bar back on top by clicking on the program that "
          "starts with 'Mouse' in the taskbar.  This gets me back on top so you can follow the "
          "instructions at the top of the screen.") +
      lf2 +
      QStringLiteral("SEEYOU USERS PLEASE SET YOUR LAT/LON UNITS TO DD.dddd BEFORE YOU CONTINUE.") +
      lf2 + QStringLiteral("Do you want to continue?");
  if (dialogs.Message(text, MsgButtons::YesNo, Title, MsgIcon::None, MsgDefault::Second) !=
      MsgResult::Yes)
    return;
  if (ctx.hooks.OptionsButtonVisible && ctx.hooks.OptionsButtonVisible())
    CallHook(ctx.hooks.hideoptions);
  ctx.capture.CaptureMode = -1;
  ctx.capture.CaptureInstruction = FirstInstruction;
  SetTimer2(ctx, true);
  ctx.capture.CaptureStep = 1;
  CallHook(ctx.hooks.ShowNormal);
  // A window that was already in its normal state gets no state change of its own.
  Filesform_Resize(ctx, CurrentShow(ctx));
}

void Filesform_KeyPress(CaptureContext &ctx, int keyAscii) {
  if (CurrentShow(ctx) != WindowShow::Normal)
    return;
  if (keyAscii == '1' && ctx.capture.CaptureStep == 1)
    FirstCorner(ctx);
  else if (keyAscii == '2' && ctx.capture.CaptureStep == 2)
    SecondCorner(ctx);
}

void Filesform_Resize(CaptureContext &ctx, WindowShow show) {
  if (show == WindowShow::Normal && ctx.capture.CaptureMode == -1) {
    CallHook(ctx.hooks.ShrinkToTitleBar);
    SetTimer2(ctx, true);
  } else if (show == WindowShow::Maximized) {
    CallHook(ctx.hooks.SetCaption, ctx.MainCaption);
    SetTimer2(ctx, false);
    ctx.capture.CaptureStep = 0;
  }
}

void Timer2_Timer(CaptureContext &ctx) {
  const QPoint p = ctx.screen.CursorPos();
  CallHook(ctx.hooks.SetCaption, QStringLiteral("Mouse position is ") + QString::number(p.x()) +
                                     QLatin1Char(' ') + QString::number(p.y()) +
                                     QStringLiteral(". ") + ctx.capture.CaptureInstruction);
}

bool CheckLat(Dialogs &dialogs, double latitude) {
  if (latitude < 0) {
    dialogs.Message(QStringLiteral("Zizadezs are only available in the northern hemishpere, I "
                                   "think you have the wrong sign for this number."));
    return false;
  }
  if (latitude > 60) {
    dialogs.Message(
        QStringLiteral("Zizadezs are only available at latitudes less than 60.  Please re-enter."));
    return false;
  }
  return true;
}

bool CheckLon(Dialogs &dialogs, double longitude) {
  if (longitude > 0) {
    dialogs.Message(QStringLiteral("Zizadezs are only available for West Longitudes, I think you "
                                   "have the wrong sign for this number."));
    return false;
  }
  if (longitude < -125) {
    dialogs.Message(QStringLiteral("Zizadezs are only available for West Longitudes less than 125 "
                                   "degrees. Please re-enter."));
    return false;
  }
  return true;
}

QString MapNameProblem(const QString &name) {
  const QString start = QLatin1Char('"') + name + QStringLiteral("\" cannot be a map name: ");
  for (const QChar c : name)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f || QStringLiteral("/\\:*?\"<>|").contains(c))
      return start + QStringLiteral("it must not hold / \\ : * ? \" < > | or control characters.");
  if (name.startsWith(QLatin1Char('.')))
    return start + QStringLiteral("it must not start with a dot.");
  if (name.size() > LongestMapName)
    return start + QStringLiteral("it is longer than %1 characters.").arg(LongestMapName);
  for (const QString &reserved : ReservedNames)
    if (name.compare(reserved, Qt::CaseInsensitive) == 0)
      return start + QStringLiteral("the program keeps files of its own by that name.");
  return QString();
}

void BlankOutsideCorners(QImage &picture, int left, int top, int right, int bottom) {
  const int width = picture.width();
  const int height = picture.height();
  left = std::clamp(left, 0, width);
  top = std::clamp(top, 0, height);
  right = std::clamp(right + 1, left, width);
  bottom = std::clamp(bottom + 1, top, height);
  QPainter painter(&picture);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  const QColor white(Qt::white);
  painter.fillRect(0, 0, width, top, white);
  painter.fillRect(0, bottom, width, height - bottom, white);
  painter.fillRect(0, top, left, bottom - top, white);
  painter.fillRect(right, top, width - right, bottom - top, white);
}

bool SaveCapturedPicture(const QString &path, QImage grab, int left, int top, int right,
                         int bottom) {
  BlankOutsideCorners(grab, left, top, right, bottom);
  return SaveMapBitmap(path, grab);
}

bool SaveMapBitmap(const QString &path, const QImage &picture) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return false;
  if (!picture.save(&file, "BMP")) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

bool GrabLooksFailed(const QImage &picture, QSize screenSize) {
  if (picture.isNull() || picture.size() != screenSize)
    return true;
  const QRgb first = picture.pixel(0, 0);
  for (int y = 0; y < picture.height(); ++y) {
    const auto *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
    if (picture.depth() != 32) {
      for (int x = 0; x < picture.width(); ++x)
        if (picture.pixel(x, y) != first)
          return false;
      continue;
    }
    for (int x = 0; x < picture.width(); ++x)
      if ((line[x] | 0xff000000u) != (first | 0xff000000u))
        return false;
  }
  return true;
}

} // namespace kelvara
