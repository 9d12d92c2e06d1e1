#pragma once

#include "download/GridTimeRows.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <utility>

namespace kelvara {

class Clock;
class Dialogs;
struct ColorScaleState;
struct DataSet;
struct MapState;
struct ProgramSettings;
struct SelectorBarModel;
struct Selection;
struct Tables;

// State of the date list that lives beside the selection.
struct DateListState {
  // The stored data-set files behind the list's entries 3 onward; used only while it is rebuilt.
  QStringList DataSetFiles;
  // Set while the date change ticks "Auto Retrieve Data", so that the box's handler asks for the
  // interval but leaves out its immediate timer tick.
  bool AutoRetrieveSetByCode = false;
  // Set while a refused date puts the previous one back: that change only restores what was
  // shown, so it asks nothing and explains nothing.
  bool GoingBack = false;
};

// Calls from the selectors into the rest of the program (map settings, painter, colour window,
// availability grid, download run, window geometry). The main window wires them; an empty hook
// is skipped, so a test wires only what it watches.
struct SelectorHooks {
  // Colour-scale window: offer to keep an edited scheme, open the window.
  std::function<void()> oktoclear;
  std::function<void()> slideronClick;
  // Map settings, picture and geo-reference of CurrentMapName.
  std::function<void()> readmapini;
  std::function<void(bool forceSize)> loadmap;
  std::function<void()> setcoords;
  // Painter.
  std::function<void()> BlankMapMargins;
  std::function<void()> RedrawZizadez;
  // Switches the map's persistent picture back on (the painter drops it for a map too large to
  // keep one).
  std::function<void()> RestorePersistentImage;
  // Loads the stored data set of the current region and selected date; true when found.
  std::function<bool()> ReadBinData;
  // Availability grid and its frame "Map Options".
  std::function<void()> optionsonClick; // opens or closes the frame
  std::function<void()> RefreshParmTimes;
  std::function<void()> Allgrey;
  std::function<void(int look)> ApplyShowing;
  std::function<void(int look)> HighlightShowing;
  std::function<void(bool show)> HideShowButtons;
  std::function<void(const QString &caption)> SetMapOptionsCaption;
  // Download run: probe and fetch the selected date's yellow cells.
  std::function<void()> GetDataForDate;
  // A run is under way (the date change then offers no second one).
  std::function<bool()> DownloadRunInProgress;
  // The "Auto Retrieve Data" check box.
  std::function<bool()> AutoRetrieveTicked;
  std::function<void()> TickAutoRetrieve;
  // Window geometry: FormScale := Width / ScaleWidth.
  std::function<void()> SetFormScale;
  // Puts the busy line on screen at once.
  std::function<void()> RepaintNow;
};

template <typename Hook, typename... Args> void RunHook(const Hook &hook, Args &&...args) {
  if (hook)
    hook(std::forward<Args>(args)...);
}

// Everything the selector bar's logic reads and writes. The main window owns the pieces and
// hands references in; a test builds its own.
struct SelectorContext {
  QString AppDir; // ends in "/"
  Selection &sel;
  SelectorBarModel &bar;
  DataSet &data;
  const Tables &tables;
  GridTimeRows &rows;
  DateListState &dates;
  MapState &map;
  ColorScaleState &colors;
  QString &PreviousMapName; // the map shown at the last redraw (the painter keeps it)
  const ProgramSettings &settings;
  Dialogs &dialogs;
  const Clock &clock;
  SelectorHooks hooks;
};

} // namespace kelvara
