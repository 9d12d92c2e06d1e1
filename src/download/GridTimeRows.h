#pragma once

#include <QString>
#include <array>

namespace kelvara {

// The time rows of the availability grid that every loop over time rows uses. Reading a map's
// settings puts the range back to 1..16; the grid's first parameter Hide/Show toggle narrows it
// to the region's window (4..16 for the time mark "21z", 1..13 for "18z"). Nothing else changes it.
struct GridTimeRows {
  int FirstTimeRow = 1;
  int LastTimeRow = 16;
  // Local-time captions of the grid's time boxes, index = time row 1..16. A row's caption is the
  // same for every parameter, so it is kept once per row.
  std::array<QString, 17> TimeCaption;
};

} // namespace kelvara
