#pragma once

#include "download/AvailabilityGrid.h"
#include "download/ReplyTransfer.h"

#include <functional>

namespace kelvara {

// What a request and its intake ask of the window: the availability grid's cells, the event
// loop and the transfer itself. An empty member is skipped (a missing label reads as a visible
// button-face one), which is what headless callers and most tests want.
struct DownloadHooks {
  // Cell (parameter 1..15, time row 1..16) of the availability grid.
  std::function<GridLabel(int parameter, int timeRow)> GetLabel;
  std::function<void(int parameter, int timeRow, const GridLabel &label)> SetLabel;
  // The cell's check box goes back to the button face once its file is stored.
  std::function<void(int parameter, int timeRow)> CheckBoxToButtonFace;
  std::function<void(int parameter, int timeRow)> SetParmTimeTips;
  // Serves the event loop once, so that Esc and the timers are heard between files.
  std::function<void()> Yield;
  // Replaces the in-line transfer, e.g. by one that runs on a worker thread.
  std::function<TransferResult(const TransferRequest &request)> Transfer;
};

} // namespace kelvara
