#pragma once

#include <QString>

namespace kelvara {

// Background colours of a grid cell's label (`forcast`) as the download paints them.
enum class LabelColour {
  ButtonFace, // the system's button face: nothing to tell
  Green,      // (0, 255, 0) stored
  Red,        // (255, 0, 0) a file that answers another cell, date or region
  Orange,     // (255, 128, 0) not available, or a page error
  Magenta,    // (255, 128, 255) its file is being requested
  Yellow,     // (255, 255, 0) only on check boxes: a shorter forecast could be there now
};

// What the download reads and writes of one cell's label.
struct CellLabel {
  bool Visible = true;
  QString Caption;
  LabelColour Colour = LabelColour::ButtonFace;
  bool Bold = false;
};

} // namespace kelvara
