#pragma once

#include <QString>
#include <functional>

namespace kelvara {

// What saving and loading a data set asks of the window (busy line, availability grid,
// selectors, map). The data store cannot depend on the window, so the window hands these in;
// an empty member is skipped, which is what a test or a headless caller wants.
struct DataSetHooks {
  std::function<void()> PwaitON;
  std::function<void()> PwaitOFF;
  std::function<void(const QString &fileName)> ShowDownloadStatus;
  std::function<void()> RefreshParmTimes;
  std::function<void(const QString &parameter, const QString &time)> SetParmTimeCombos;
  std::function<void()> RedrawZizadez;
  std::function<void()> putmapini;
  // Shows a new UTC offset in the map's offset box (`mzoff`).
  std::function<void(double hours)> ShowUtcOffset;
  // Whether the text-import window is open: a save during a date probe only goes ahead then.
  std::function<bool()> ImportWindowVisible;
};

} // namespace kelvara
