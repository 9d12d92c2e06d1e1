/*
 * Turns a photograph of the screen into a new background map. getmap_Click starts the capture, and
 * the main window shrinks to a title bar whose caption Timer2_Timer fills with the cursor position
 * and the next instruction. Filesform_KeyPress then takes 1 and 2, one for each corner; the second
 * goes on to grab the screen, show the picture and save the new map. CaptureStep decides which key
 * counts, CaptureMode whether a normal window shrinks, and GrabShown whether the photograph stands
 * in for the map's picture.
 */
#include "mapview/Capture.h"

#include "datastore/Constants.h"
#include "datastore/FileCopy.h"
#include "datastore/FileHelpers.h"
#include "datastore/ProgramFileNames.h"
#include "datastore/ProgramIni.h"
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
#include "platform/FileReplace.h"
#include "platform/Screen.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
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

// The shipped sample map: every start moves or removes files of this name, so a new map by it
// would be gone at the next start.
const QString SampleMapName = QStringLiteral("Sample Mifflin");
// One file of any of these kinds is enough for AnyMapFileExists to ask about overwriting, even
// when the picture itself is gone.
const QStringList MapFileSuffixes = {QStringLiteral(".bmp"), QStringLiteral(".ini"),
                                     QStringLiteral(".sca"), QStringLiteral(".bin"),
                                     QStringLiteral(".dat")};
constexpr int LongestMapName = 100;

// The flag and the hook change together here, so go through this function rather than setting
// Timer2 directly.
void SetTimer2(CaptureContext &ctx, bool on) {
  ctx.capture.Timer2 = on;
  CallHook(ctx.hooks.Timer2Changed, on);
}

// Without a hook the window counts as normal, which lets the corner keys work.
WindowShow CurrentShow(const CaptureContext &ctx) {
  return ctx.hooks.WindowState ? ctx.hooks.WindowState() : WindowShow::Normal;
}

// Filled by position, so the order must follow the fields of ReferencePoints: the coordinates of
// both corners, then their y and x positions. PutReferencePoints is the inverse, and a new field
// has to be added to both.
ReferencePoints ReferencePointsOf(const MapState &s) {
  return {s.mapTLlat,     s.mapTLlon,     s.mapBRlat,     s.mapBRlon,
          s.mapTLlatYpos, s.mapTLlonXpos, s.mapBRlatYpos, s.mapBRlonXpos, s.UnplacingSettings};
}

void PutReferencePoints(MapState &s, const ReferencePoints &p) {
  s.mapTLlat = p.TLlat;
  s.mapTLlon = p.TLlon;
  s.mapBRlat = p.BRlat;
  s.mapBRlon = p.BRlon;
  s.mapTLlatYpos = p.TLlatYpos;
  s.mapTLlonXpos = p.TLlonXpos;
  s.mapBRlatYpos = p.BRlatYpos;
  s.mapBRlonXpos = p.BRlonXpos;
  s.UnplacingSettings = p.Unplacing;
}

// Every question can cancel the capture. Until the photograph is shown nothing of the current
// map was touched; once it is, the map's own reference points and picture come back (the points
// read as its settings file gives them), so that nothing is drawn over a picture it does not fit.
void CancelCapture(CaptureContext &ctx, const ReferencePoints *shownOver = nullptr) {
  SetTimer2(ctx, false);
  ctx.capture.CaptureMode = 0;
  if (!shownOver)
    return;
  MapState &s = ctx.map.state;
  PutReferencePoints(s, *shownOver);
  // Three of the corner coordinates are kept as text and need LeadingNumber first, while mapBRlon
  // is already a number. A latitude of "45" gives about 0.785.
  const auto radians = [](const QString &degrees) {
    return static_cast<float>(LeadingNumber(degrees)) * Pi / 180;
  };
  s.ViewTop = radians(s.mapTLlat);
  s.ViewLeft = radians(s.mapTLlon);
  s.ViewBottom = radians(s.mapBRlat);
  s.ViewRight = s.mapBRlon * Pi / 180;
  ctx.capture.GrabShown = false;
  loadmap(ctx.map, false);
  setcoords(ctx.map);
  CallHook(ctx.map.hooks.RedrawZizadez);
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
    // A NaN would pass both comparisons in CheckLat and CheckLon as a good coordinate, so a number
    // that is not finite ends the question here.
    if (value == 0 || !std::isfinite(value))
      return std::nullopt;
    if (check(ctx.map.dialogs, value))
      return value;
    // The refused text is offered again, so that a wrong sign can be corrected without retyping
    // the number. The answer exists here, because a cancelled question gave 0 and has already
    // returned.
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
  // These checks look at one number at a time; how the two corners lie to each other is checked in
  // SecondCorner, once both are known.
  const auto lat = AskCoordinate(ctx, LatPrompt, latShown, CheckLat);
  if (!lat)
    return std::nullopt;
  const auto lon = AskCoordinate(ctx, LonPrompt, lonShown, CheckLon);
  if (!lon)
    return std::nullopt;
  return Coordinates{*lat, *lon};
}

// The parts are simply joined, so appDir must end with its separator.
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
    // Blanks around the name are dropped before any check, so an answer of blanks alone cancels
    // like an empty one.
    const QString name = answer ? answer->trimmed() : QString();
    if (name.isEmpty())
      return std::nullopt;
    if (const QString problem = MapNameProblem(name); !problem.isEmpty()) {
      ctx.map.dialogs.Message(problem);
      continue;
    }
    // The name has passed MapNameProblem by now, so it holds no separator that could lead the path
    // into another folder. The second button is the default, so a quick Enter keeps the existing
    // map; any answer but Yes asks for another name.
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
    // Empty input, Cancel and text without a number all come out as 0 and cancel. Both limits are
    // allowed: 1 and 28 pass, while 0.5 and 30 bring the message and the question again.
    const double km = answer ? LeadingNumber(*answer) : 0;
    if (km == 0)
      return std::nullopt;
    if (km >= 1 && km <= 28)
      return km;
    ctx.map.dialogs.Message(QStringLiteral("Must be from 1 to 28"));
  }
}

// The region text in upper case, checked on a scratch state so that the current map's region
// list stays as it is until the new map is saved.
std::optional<QString> AskRegion(CaptureContext &ctx) {
  for (;;) {
    const auto answer = ctx.map.dialogs.Input(
        QStringLiteral("What Zizadez region do you want to overlay on this map? "
                       "(CANV,NW,SW,GP,OKTX,NC,SC,NE,SE)"),
        Title, QString());
    if (!answer || answer->isEmpty())
      return std::nullopt;
    const QString code = answer->toUpper();
    // A new scratch state for each round, so nothing of a refused answer is carried into the next
    // check.
    MapState scratch;
    if (SetRegions(scratch, ctx.map.dialogs, code))
      return code;
  }
}

// Takes the top left corner. The opening question doubles as a test: where the mouse snaps to a
// dialog's default button, the cursor has left the corner by the time the dialog is open, and the
// position would be useless.
void FirstCorner(CaptureContext &ctx) {
  ReferencePoints &c = ctx.capture.Corners;
  Dialogs &dialogs = ctx.map.dialogs;
  if (dialogs.Message(QStringLiteral("Is the mouse cursor still in the upper left corner of the "
                                     "map? Press Press Enter if it is OR press TAB and then Enter "
                                     "if it is not?"),
                      MsgButtons::YesNo, Title) != MsgResult::Yes) {
    dialogs.Message(QStringLiteral("You must turn off the mouse feature that snaps the mouse to "
                                   "the default button of a form before you can capture a map."));
    CancelCapture(ctx);
    return;
  }
  // Read before the next dialogs, because the user will move the mouse to answer them.
  const QPoint cursor = ctx.screen.CursorPos();
  c.TLlonXpos = static_cast<float>(cursor.x());
  c.TLlatYpos = static_cast<float>(cursor.y());
  dialogs.Message(WriteDown);

  // The boxes first offer the coordinates copied from the current map when the capture began.
  const auto corner = AskCorner(ctx, c.TLlat, c.TLlon);
  if (!corner)
    return CancelCapture(ctx);
  c.TLlat = NumberText(corner->lat, 15);
  c.TLlon = NumberText(corner->lon, 15);

  // The step moves on only after both answers are in. From here key 1 does nothing and key 2 is
  // awaited, and the caption shows the new instruction at the next timer call.
  ctx.capture.CaptureInstruction = SecondInstruction;
  ctx.capture.CaptureStep = 2;
}

// The rest of the capture once the photograph is shown over the current map (whose reference
// points `shownOver` holds): the new map's name and settings, the files, and the change to the
// new map. The answers reach the map's settings only once the picture is saved.
void SaveNewMap(CaptureContext &ctx, const QImage &grab, const ReferencePoints &shownOver) {
  MapContext &map = ctx.map;
  MapState &s = map.state;
  Selection &sel = map.sel;
  Dialogs &dialogs = map.dialogs;

  // The three questions come before anything is written, so cancelling one of them leaves no files
  // behind and only the shown picture has to be undone.
  const auto name = AskMapName(ctx);
  if (!name)
    return CancelCapture(ctx, &shownOver);
  const auto diameter = AskCircleDiameter(ctx);
  if (!diameter)
    return CancelCapture(ctx, &shownOver);
  const auto region = AskRegion(ctx);
  if (!region)
    return CancelCapture(ctx, &shownOver);
  dialogs.Message(QStringLiteral(
      "Du Zorad default color scales will be used for this map.  If you wish to use the scales "
      "from a different map you already have perfected, use the 'Copy From' button on the color "
      "scale window."));

  // The picture first: without it the other files would describe a map that cannot be opened.
  // It is the photograph with only the margins blanked; whatever the previous map drew on the
  // shown picture (circles, turnpoints) stays out of it.
  const QString bitmap = map.AppDir + *name + QStringLiteral(".bmp");
  // The positions in the map state are already those of the new corners, put there by
  // SecondCorner. They are whole screen pixels held as floats, so the casts lose nothing.
  if (!SaveCapturedPicture(bitmap, grab, static_cast<int>(s.mapTLlonXpos),
                           static_cast<int>(s.mapTLlatYpos), static_cast<int>(s.mapBRlonXpos),
                           static_cast<int>(s.mapBRlatYpos))) {
    dialogs.Message(QStringLiteral("The map picture could not be saved to ") + bitmap +
                    QStringLiteral(". Nothing of the new map was saved."));
    return CancelCapture(ctx, &shownOver);
  }

  // With the picture saved there is no way to cancel any more; later failures are reported and the
  // capture goes on. The question asked for a diameter, so 8 becomes a radius of 4.
  s.CircleRad = static_cast<float>(*diameter / 2);
  s.MapRegionCode = *region;
  // AskRegion filled only its scratch state, so the accepted code is applied again here to the
  // real one. The region list must be in place before CurRegion is taken from it further down.
  SetRegions(s, dialogs, s.MapRegionCode);
  sel.UtcOffset = 0;
  sel.CurrentMapName = *name;
  // A failed copy does not stop the new map: the message names both files and the steps below
  // still run.
  if (const auto error = CopyFileOver(FindFileNoCase(map.AppDir, DefaultScalesName),
                                     map.AppDir + *name + QStringLiteral(".sca")))
    dialogs.Message(QStringLiteral("The colour scales could not be copied from ") +
                    DefaultScalesName + QStringLiteral(" to ") + map.AppDir + *name +
                    QStringLiteral(".sca (") + *error + QLatin1Char(')'));
  s.SliderLeft = 1;
  s.SliderTop = 30;
  s.MapX = 0;
  s.MapY = 0;
  // The call gets nothing but the map context, so the name, circle, region, slider and map
  // position must all be set before it.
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
  ctx.capture.GrabShown = false;
  sel.SeeMap = sel.CurrentMapName;
  CallHook(map.hooks.SeeMapChange);
  CallHook(ctx.hooks.SetParmTimeCombos, ctx.tables.ParmTable(1, 1),
           ctx.tables.RegionTable(sel.CurRegion, 2));
  CallHook(map.hooks.RedrawZizadez);
  // Clearing the mode comes last. As long as it is -1, a window going back to its normal state
  // would be shrunk to a title bar again.
  SetTimer2(ctx, false);
  ctx.capture.CaptureMode = 0;
}

// Takes the bottom right corner and, if it fits the first, finishes the capture. A misplaced
// corner returns with CaptureStep still 2, so the user can press 2 again; a cancelled question or
// a failed grab ends the whole capture.
void SecondCorner(CaptureContext &ctx) {
  ReferencePoints &c = ctx.capture.Corners;
  Dialogs &dialogs = ctx.map.dialogs;
  const QPoint corner = ctx.screen.CursorPos();
  // Equal is refused as well, since the area would have no width or height. With the first corner
  // at 100 80, a second one at 100 300 fails on x.
  if (corner.x() <= c.TLlonXpos || corner.y() <= c.TLlatYpos) {
    dialogs.Message(QStringLiteral("The bottom right corner must lie to the right of and below "
                                   "the top left corner (") +
                    QString::number(c.TLlonXpos) + QLatin1Char(' ') +
                    QString::number(c.TLlatYpos) +
                    QStringLiteral("). Move the mouse to the bottom right corner of the map and "
                                   "press 2 again."));
    return;
  }
  c.BRlonXpos = static_cast<float>(corner.x());
  c.BRlatYpos = static_cast<float>(corner.y());
  dialogs.Message(WriteDown);

  // BRlon is kept as a number, unlike the other three coordinates, and has to be made into text
  // for the box.
  const auto answer = AskCorner(ctx, c.BRlat, NumberText(c.BRlon, 7));
  if (!answer)
    return CancelCapture(ctx);
  c.BRlat = NumberText(static_cast<float>(answer->lat), 7);
  c.BRlon = static_cast<float>(answer->lon);

  // Read back from the stored texts, so that the comparison and the view below use the very values
  // the map will keep.
  const double topLat = LeadingNumber(c.TLlat);
  const double leftLon = LeadingNumber(c.TLlon);
  const double bottomLat = LeadingNumber(c.BRlat);
  // South means a smaller latitude and east a larger longitude, also among negative ones. From 40,
  // -112 a second corner at 39, -111 passes, but 39, -113 lies to the west and is refused. The
  // refused values stay in Corners and are offered at the next try.
  if (!(bottomLat < topLat) || !(c.BRlon > leftLon)) {
    dialogs.Message(QStringLiteral("The bottom right corner must lie south and east of the top "
                                   "left corner (") +
                    c.TLlat + QStringLiteral(", ") + c.TLlon +
                    QStringLiteral("). Move the mouse to the bottom right corner of the map and "
                                   "press 2 again."));
    return;
  }
  // From here on the corner keys are dead, so a stray 2 cannot start a second grab during the
  // questions that follow.
  ctx.capture.CaptureStep = 0;

  // The main window is only a title bar in the screen's corner now, so this is the other
  // program's map, and the corners' screen positions are their pixels in it.
  const QImage grab = ctx.screen.GrabDesktop();
  // Checked while the map state is still untouched, so a plain cancel without restoring is enough.
  if (GrabLooksFailed(grab, ctx.screen.ScreenSize())) {
    dialogs.Message(QStringLiteral("The screen could not be captured (the picture came back "
                                   "empty, of the wrong size or in one colour). Nothing was "
                                   "saved; please start the capture again."));
    return CancelCapture(ctx);
  }

  // The photograph is shown geo-referenced by the new corners, over the current map's
  // turnpoints; a cancel from here on puts the current map's points back.
  MapState &s = ctx.map.state;
  // This copy must be taken before PutReferencePoints overwrites the state; it is what each later
  // cancel restores.
  const ReferencePoints shownOver = ReferencePointsOf(s);
  c.Unplacing.clear(); // typed and checked just now
  PutReferencePoints(s, c);
  s.ViewTop = topLat * Pi / 180;
  s.ViewLeft = leftLon * Pi / 180;
  s.ViewBottom = bottomLat * Pi / 180;
  s.ViewRight = s.mapBRlon * Pi / 180;

  // The window may grow only now that the grab is in memory, since it covers the other program's
  // map. The resize handler is called directly, so the caption is back and the timer stopped
  // before the questions start.
  CallHook(ctx.hooks.ShowMaximized);
  Filesform_Resize(ctx, WindowShow::Maximized);
  s.map.SetPicture(grab);
  // Has to be set before PlaceGrabbedPicture, which otherwise does nothing.
  ctx.capture.GrabShown = true;
  s.MapVisible = true;
  setcoords(ctx.map);
  PlaceGrabbedPicture(ctx);
  SaveNewMap(ctx, grab, shownOver);
}

} // namespace

void getmap_Click(CaptureContext &ctx) {
  Dialogs &dialogs = ctx.map.dialogs;
  // A non-empty text is the reason why the screen cannot be grabbed. Asking first spares the user
  // from measuring two corners for nothing.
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
  // The mode must be set before the window goes to its normal state, because Filesform_Resize
  // shrinks it only while the mode is -1.
  ctx.capture.CaptureMode = -1;
  // The corners are collected in this copy, so a capture cancelled before the photograph is shown
  // leaves the map's own points as they were.
  ctx.capture.Corners = ReferencePointsOf(ctx.map.state);
  ctx.capture.GrabShown = false;
  ctx.capture.CaptureInstruction = FirstInstruction;
  SetTimer2(ctx, true);
  ctx.capture.CaptureStep = 1;
  CallHook(ctx.hooks.ShowNormal);
  // A window that was already in its normal state gets no state change of its own.
  Filesform_Resize(ctx, CurrentShow(ctx));
}

// A key counts only in the normal window state and at its own step, so pressing 2 before the first
// corner is done has no effect.
void Filesform_KeyPress(CaptureContext &ctx, int keyAscii) {
  if (CurrentShow(ctx) != WindowShow::Normal)
    return;
  if (keyAscii == '1' && ctx.capture.CaptureStep == 1)
    FirstCorner(ctx);
  else if (keyAscii == '2' && ctx.capture.CaptureStep == 2)
    SecondCorner(ctx);
}

// A normal window is shrunk only during a capture; otherwise that state changes nothing here.
// Maximizing restores the caption, stops the timer and sets the step to 0, so a user who maximizes
// the window halfway can no longer enter corners.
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

// With the cursor at 320 45 the caption begins "Mouse position is 320 45." and the instruction
// follows. These are the same screen coordinates that the corner keys record.
void Timer2_Timer(CaptureContext &ctx) {
  const QPoint p = ctx.screen.CursorPos();
  CallHook(ctx.hooks.SetCaption, QStringLiteral("Mouse position is ") + QString::number(p.x()) +
                                     QLatin1Char(' ') + QString::number(p.y()) +
                                     QStringLiteral(". ") + ctx.capture.CaptureInstruction);
}

// False means that no photograph is on show and nothing was placed; true means that the picture
// was centred and shown.
bool PlaceGrabbedPicture(CaptureContext &ctx) {
  if (!ctx.capture.GrabShown)
    return false;
  PlacePictureCentred(ctx.map);
  CallHook(ctx.hooks.ShowPicture);
  return true;
}

// Accepts 0 to 60 with both ends: 39.876 passes, -39.876 and 60.5 are refused with a message.
// AskCoordinate takes 0 as a cancel before it gets here.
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

// Accepts -125 to 0 with both ends: -112.876 passes, while 112.876 without its sign and -130 are
// refused.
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

// Gives the first reason against the name as a whole sentence for the user, or an empty string
// when it can be used. An empty name is not refused here; AskMapName treats it as a cancel before
// calling.
QString MapNameProblem(const QString &name) {
  const QString start = QLatin1Char('"') + name + QStringLiteral("\" cannot be a map name: ");
  for (const QChar c : name)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f || QStringLiteral("/\\:*?\"<>|").contains(c))
      return start + QStringLiteral("it must not hold / \\ : * ? \" < > | or control characters.");
  if (name.startsWith(QLatin1Char('.')))
    return start + QStringLiteral("it must not start with a dot.");
  // A name of exactly 100 characters still passes.
  if (name.size() > LongestMapName)
    return start + QStringLiteral("it is longer than %1 characters.").arg(LongestMapName);
  // Upper and lower case make no difference, so "sample mifflin" is refused too.
  if (ProgramKeepsName(name) || name.compare(SampleMapName, Qt::CaseInsensitive) == 0)
    return start + QStringLiteral("the program keeps files of its own by that name.");
  // program.ini keeps the current map's name as a value: a name it would not give back would
  // come back as another map's, or as none.
  const IniTextProblem kept = ProgramIniTextProblem(name);
  switch (kept.kind) {
  case IniTextProblem::Kind::None:
  case IniTextProblem::Kind::ControlCharacter: // refused above
    break;
  // By this rule "King's Peak" would come back from program.ini as "King".
  case IniTextProblem::Kind::Apostrophe:
    return start + QStringLiteral("it must not hold ' (program.ini would keep the name only up "
                                  "to it).");
  // AskMapName has already trimmed its answer; this case is for a name handed in untrimmed.
  case IniTextProblem::Kind::OuterBlank:
    return start + QStringLiteral("it must not start or end with a blank (program.ini would "
                                  "drop it).");
  case IniTextProblem::Kind::ForeignLetters:
    return start + QStringLiteral("the settings files cannot hold ") + kept.letters +
           QStringLiteral(". Please give the map another name, in Western European letters.");
  }
  return QString();
}

// Paints the four strips around the corners white and keeps the picture's size, so that the
// corners' screen positions stay valid as pixel positions in the saved file.
void BlankOutsideCorners(QImage &picture, int left, int top, int right, int bottom) {
  const int width = picture.width();
  const int height = picture.height();
  left = std::clamp(left, 0, width);
  top = std::clamp(top, 0, height);
  // The corner pixels belong to the map, so one is added to make right and bottom the first pixel
  // outside. In a 1000 by 800 picture the corners 100, 50 and 899, 699 become 900 and 700, leaving
  // strips of 100 pixels at the right and below. The lower limits keep the widths and heights from
  // going negative, and a corner beyond the edge gives an empty strip.
  right = std::clamp(right + 1, left, width);
  bottom = std::clamp(bottom + 1, top, height);
  QPainter painter(&picture);
  // Replaces the pixels outright instead of blending white with what is there.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  const QColor white(Qt::white);
  painter.fillRect(0, 0, width, top, white);
  painter.fillRect(0, bottom, width, height - bottom, white);
  painter.fillRect(0, top, left, bottom - top, white);
  painter.fillRect(right, top, width - right, bottom - top, white);
}

// The picture is passed by value, so the blanking changes this copy and not the photograph the
// caller still holds.
bool SaveCapturedPicture(const QString &path, QImage grab, int left, int top, int right,
                         int bottom) {
  BlankOutsideCorners(grab, left, top, right, bottom);
  return SaveMapBitmap(path, grab);
}

// The picture is encoded in memory first, so a failed encoding leaves an existing file of that
// name alone. WriteFileReplacing gives a value that tests false on success, hence the negation.
bool SaveMapBitmap(const QString &path, const QImage &picture) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  return buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "BMP") &&
         !WriteFileReplacing(path, bytes);
}

// True for a null picture, one of another size than the screen, or one in a single colour. The
// size matters because the corners were measured in screen positions and must match the picture's
// pixels. The scan stops at the first pixel that differs, so an ordinary screen is settled
// quickly.
bool GrabLooksFailed(const QImage &picture, QSize screenSize) {
  if (picture.isNull() || picture.size() != screenSize)
    return true;
  const QRgb first = picture.pixel(0, 0);
  for (int y = 0; y < picture.height(); ++y) {
    const auto *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
    // Only 32-bit pixels can be read straight from the line as QRgb; other depths go through the
    // slower pixel().
    if (picture.depth() != 32) {
      for (int x = 0; x < picture.width(); ++x)
        if (picture.pixel(x, y) != first)
          return false;
      continue;
    }
    // The top byte is set to ff on both sides, so a difference in alpha alone is not a second
    // colour: 00102030 and ff102030 count as equal.
    for (int x = 0; x < picture.width(); ++x)
      if ((line[x] | 0xff000000u) != (first | 0xff000000u))
        return false;
  }
  return true;
}

} // namespace kelvara
