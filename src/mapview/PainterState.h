#pragma once

#include "mapview/MaintenanceModes.h"

#include <QString>

namespace kelvara {

// What the forecast map painter leaves behind for the rest of the program. Written by each full
// redraw; the colour-scale engine and window read the value range between redraws.
struct PainterState {
  // Smallest and largest value of the shown cell over the grid points inside the main window,
  // and their difference.
  int MinValue = 0;
  int MaxValue = 0;
  double ValueRange = 0;
  // Last model-grid column and row of the shown cell's data window (its first ones are the data
  // set's CellColOffset and CellRowOffset).
  int IndexsValue2 = 0;
  int IndexsValue4 = 0;
  // CurrentMapName as of the last redraw; the date change compares it.
  QString PreviousMapName;
  MaintenanceModes Maintenance;
};

} // namespace kelvara
