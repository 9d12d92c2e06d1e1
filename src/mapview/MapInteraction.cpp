/*
 * Turns mouse events on the map picture into panning, turnpoint hints and popup commands. A left
 * press stores the start of a drag, moves shift the picture by the distance from it, and the
 * release stores the new place, saves the settings and redraws the data. A right press stores the
 * clicked position and then runs the chosen menu item. Shared state lies in the map context and in
 * MapMouseState, where MouseUpBusy keeps moves out while a release is being handled.
 */
#include "mapview/MapInteraction.h"

#include "datastore/Constants.h"
#include "datastore/Selection.h"
#include "mapview/GeoReference.h"
#include "mapview/MapContext.h"
#include "mapview/MapMouseState.h"
#include "mapview/MapSettings.h"
#include "mapview/MapState.h"
#include "mapview/TickFile.h"
#include "mapview/Turnpoints.h"
#include "platform/Dialogs.h"
#include "platform/FileReplace.h"

#include <QBuffer>
#include <QDir>
#include <algorithm>
#include <cmath>

namespace kelvara {

namespace {

constexpr int LeftButton = 1;
constexpr int RightButton = 2;

// The state text names what the next toggle will do, not what is on the map: "Show Circles" means
// that the circles are now hidden.
const QString ShowCircles = QStringLiteral("Show Circles");
const QString HideCirclesState = QStringLiteral("Hide Circles");

// Clears a flag on the way out, however the handler ends (a redraw's message box may throw when
// the program ends).
struct BusyFlag {
  explicit BusyFlag(bool &flag) : flag_(flag) { flag_ = true; }
  ~BusyFlag() { flag_ = false; }
  // A copy would clear the flag when it went out of scope, while the handler was still running.
  BusyFlag(const BusyFlag &) = delete;
  BusyFlag &operator=(const BusyFlag &) = delete;
  bool &flag_;
};

} // namespace

MapInteraction::MapInteraction(MapContext &map, TurnpointTable &turnpoints, TaskState &task,
                               MapMouseState &mouse, QString &circlesState)
    : map_(map), turnpoints_(turnpoints), task_(task), mouse_(mouse),
      circlesState_(circlesState) {}

void MapInteraction::MouseDown(int button, double x, double y) {
  if (button == RightButton) {
    // Picture units are radians, and the click is stored in degrees. This happens before the menu
    // opens because the sounding commands, run from within this same call, read it.
    mouse_.ClickLon = static_cast<float>(x * 180 / Pi);
    mouse_.ClickLat = static_cast<float>(y * 180 / Pi);
    const QString &seeTime = map_.sel.SeeTime;
    mouse_.SoundingCaption =
        QStringLiteral("Sounding here for ") + (seeTime.isEmpty() ? QStringLiteral("12z") : seeTime);
    if (!hooks.ShowPopupMenu)
      return;
    // The index that comes back is cast straight to MapMenuItem, so these captions must stay in
    // the order of that enum, and a new item also needs MapMenuItemCount raised.
    const QStringList captions = {mouse_.SoundingCaption,
                                  QStringLiteral("Soundings here for whole day"),
                                  QStringLiteral("Sounding Options"),
                                  QStringLiteral("Save Current display to a BMP file"),
                                  QStringLiteral("Edit Task"),
                                  QStringLiteral("Hide/Show Circles"),
                                  QStringLiteral("Help")};
    const int chosen = hooks.ShowPopupMenu(captions);
    if (chosen >= 0 && chosen < MapMenuItemCount)
      MenuChosen(static_cast<MapMenuItem>(chosen));
  } else if (button == LeftButton) {
    mouse_.MapDragStartX = x;
    mouse_.MapDragStartY = y;
  }
}

void MapInteraction::MouseMove(int button, double x, double y) {
  // A release can redraw and open a message box, during which further moves may arrive; they must
  // not pan the picture or change the hint in the middle of that.
  if (mouse_.MouseUpBusy)
    return;
  CallHook(hooks.CombosOff);
  if (button == LeftButton)
    PanBy(x - mouse_.MapDragStartX, y - mouse_.MapDragStartY);
  else if (button == 0)
    Hover(x, y);
}

// Scales a distance in picture units to pixels: with 1000 pixels across 0.1 radians, a move of
// 0.01 shifts the picture by 100. Where latitude falls down the picture, dy and ScaleHeight are
// both negative for a downward move, so the shift still comes out positive. The drag start stays
// as it is, because the coordinates are measured on the picture and the picture follows the
// pointer.
void MapInteraction::PanBy(double dx, double dy) {
  MapState &s = map_.state;
  const Canvas &m = s.map;
  if (!m.HasPicture())
    return;
  const double left = s.MapLeft + dx * m.PixelWidth() / m.ScaleWidth();
  const double top = s.MapTop + dy * m.PixelHeight() / m.ScaleHeight();
  const QPoint place = PlaceWithinReach(left, top, s, map_.window);
  s.MapLeft = place.x();
  s.MapTop = place.y();
}

void MapInteraction::Hover(double x, double y) {
  // The catch range is one and a half turnpoint diameters, converted from miles: a diameter of 1
  // mile reaches about 2.4 km.
  const double rangeKm = 1.5 * map_.state.TpDiameter * MilesToKm;
  // Latitude goes first, hence y before x. The result counts rows from 1, with 0 for none in
  // range, so 1 is taken off to index Rows.
  const int found = TurnpointNear(turnpoints_, y, x, rangeKm);
  auto &curs = mouse_.Curs;
  if (found == 0) {
    curs.Visible = false;
    return;
  }
  const QPointF anchor = map_.state.map.ToPixel(x, y);
  curs.AnchorX = anchor.x();
  curs.AnchorY = anchor.y();
  curs.Caption = QLatin1Char(' ') + turnpoints_.Rows[static_cast<size_t>(found - 1)].Name +
                 QLatin1Char(' ');
  curs.Visible = true;
}

void MapInteraction::MouseUp(int button, double, double) {
  BusyFlag busy(mouse_.MouseUpBusy);
  if (button != LeftButton)
    return;
  MapState &s = map_.state;
  // MapX and MapY are what the settings file records, so they must take the new place before
  // putmapini runs. The window bounds are renewed before the redraw for the same reason, as they
  // follow from MapLeft and MapTop.
  s.MapX = static_cast<float>(s.MapLeft);
  s.MapY = static_cast<float>(s.MapTop);
  SetWindowBounds(s, map_.window);
  putmapini(map_);
  if (circlesState_ != ShowCircles)
    CallHook(map_.hooks.RedrawZizadez);
}

void MapInteraction::OptionsMouseDown(double x, double y) {
  mouse_.OptionsDragX = x;
  mouse_.OptionsDragY = y;
}

QPointF MapInteraction::OptionsMouseMove(int button, double x, double y) const {
  if (button != LeftButton)
    return {};
  return {x - mouse_.OptionsDragX, y - mouse_.OptionsDragY};
}

void MapInteraction::MenuChosen(MapMenuItem item) {
  switch (item) {
  case MapMenuItem::Sounding: CallHook(hooks.mnuSounding); break;
  case MapMenuItem::SoundingsDay: CallHook(hooks.mnuSoundingsDay); break;
  case MapMenuItem::SoundingOptions: CallHook(hooks.mnuSoundingOptions); break;
  case MapMenuItem::SaveBMP: SaveBMP(QDir::currentPath()); break;
  case MapMenuItem::EditTask: EditTask(); break;
  case MapMenuItem::HideCircles: HideCircles(); break;
  case MapMenuItem::Help: CallHook(hooks.mnuHelp); break;
  }
}

// Circles are part of the drawn picture and cannot be taken off singly, so the picture is loaded
// afresh, the turnpoints are drawn again, and the data follows only when circles are being
// switched on.
void MapInteraction::HideCircles() {
  ReloadMapPicture(map_);
  CallHook(map_.hooks.DrawTurnpoints);
  if (circlesState_ == HideCirclesState) {
    circlesState_ = ShowCircles;
  } else {
    CallHook(map_.hooks.RedrawZizadez);
    circlesState_ = HideCirclesState;
  }
}

// Encodes into memory first and touches the file only once that has worked, so a failed encoding
// leaves an earlier Print.bmp as it was.
bool MapInteraction::SaveBMP(const QString &folder) {
  const QString path = QDir(folder).filePath(QStringLiteral("Print.bmp"));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  const bool encoded = buffer.open(QIODevice::WriteOnly) && map_.state.map.HasPicture() &&
                       map_.state.map.MapSizeImage().save(&buffer, "BMP");
  const std::optional<QString> error =
      encoded ? WriteFileReplacing(path, bytes) : std::optional<QString>(QString());
  if (error)
    map_.dialogs.Message(QStringLiteral("The map picture could not be saved to ") + path +
                         (error->isEmpty() ? QString()
                                           : QStringLiteral(" (") + *error + QLatin1Char(')')));
  return !error;
}

// Both save calls are made on each close; nothing here checks whether the pilot changed anything.
void MapInteraction::hideoptions() {
  map_.state.MapOptions.Visible = false;
  CallHook(hooks.SetOptionsonCaption, QStringLiteral("Show Data Grid"));
  putmapbin(map_);
  putmapini(map_);
}

} // namespace kelvara
