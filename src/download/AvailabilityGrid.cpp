/*
 * Maps the grid's fixed colours to RGB numbers; ButtonFace yields 0, which is also black, so a
 * caller must test for it beforehand.
 */
#include "download/AvailabilityGrid.h"

namespace kelvara {

unsigned CellColourRgb(CellColour colour) {
  switch (colour) {
  case CellColour::Yellow: return 0xffff00;
  case CellColour::Green: return 0x00ff00;
  case CellColour::Red: return 0xff0000;
  case CellColour::Orange: return 0xff8000;
  case CellColour::Magenta: return 0xff80ff;
  case CellColour::LightCyan: return 0x80ffff;
  case CellColour::White: return 0xffffff;
  case CellColour::ButtonFace: break;
  }
  return 0;
}

} // namespace kelvara
