#pragma once

#include <QString>

namespace kelvara {

// What the mouse on the map leaves behind: the last right click (read by the sounding commands),
// the drags under way and the hover label "Curs".
struct MapMouseState {
  float ClickLat = 0; // degrees, north positive, of the last right click on the picture
  float ClickLon = 0; // degrees, east positive
  double MapDragStartX = 0, MapDragStartY = 0; // picture units (radians) of the last left press
  bool MouseUpBusy = false; // a button release on the picture is being handled
  double OptionsDragX = 0, OptionsDragY = 0; // pixels inside "Map Options" at the last press

  // The turnpoint name under the pointer. The label is anchored at the pointer's place on the
  // picture (pixels); the widget sets it one label height to the right.
  struct HoverLabel {
    bool Visible = false;
    QString Caption;
    double AnchorX = 0, AnchorY = 0;
  } Curs;

  // Caption of the popup's first item, set on every right click.
  QString SoundingCaption = QStringLiteral("Sounding for this time");
};

} // namespace kelvara
