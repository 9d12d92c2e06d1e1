#pragma once

#include <QString>
#include <functional>

namespace kelvara {

class Clock;
class Dialogs;
struct AvailabilityState;
struct DataSet;
struct GridTimeRows;
struct MapState;
struct ProgramSettings;
struct Selection;
struct Tables;

// Calls from the availability grid into the rest of the program. The main window wires them; an
// empty hook is skipped (an empty query reads as false or 0).
struct AvailabilityHooks {
  std::function<void()> putmapini;
  std::function<void()> putprogramini;
  // Hides the frame "Map Options" and saves the map's .bin and .ini files.
  std::function<void()> hideoptionsClick;
  // An empty date selector text becomes "Today", which runs the date change.
  std::function<void()> TodayWhenDateEmpty;
  // "Get Yellow Data" and the date label `uDate` beside it, and whether the busy line is up.
  std::function<void(bool visible)> ShowGetForecast;
  std::function<void(bool visible)> ShowuDate;
  std::function<bool()> PwaitVisible;
  // Files the last download batch stored (`FilesOK`, kept by the download run).
  std::function<int()> FilesOK;
  // The grid's model changed outside a click of its own (the widget renders it again).
  std::function<void()> GridChanged;
};

// Everything the availability prediction and grid read and write. The main window owns the
// pieces; a test builds its own.
struct AvailabilityContext {
  QString AppDir; // ends in "/"
  AvailabilityState &avail;
  GridTimeRows &rows;
  Selection &sel;
  const DataSet &data;
  const Tables &tables;
  ProgramSettings &settings;
  MapState &map;
  Dialogs &dialogs;
  const Clock &clock;
  AvailabilityHooks hooks;
};

} // namespace kelvara
