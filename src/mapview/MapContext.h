#pragma once

#include <QString>
#include <functional>
#include <utility>

namespace kelvara {

class Dialogs;
struct MapState;
struct ScaleTable;
struct Selection;

// Calls from the map code into other parts of the program (grid, turnpoints, painter, main
// window). The main window wires them; an unset hook is skipped, so a test wires only what it
// watches.
struct MapHooks {
  std::function<void(bool)> HideShowButtons;
  std::function<void(int)> ApplyShowing; // apply show/hide preset n to the availability grid
  std::function<void()> ReadTurnpoints;
  std::function<void()> DrawTurnpoints;
  std::function<void()> putprogramini;
  std::function<void()> RedrawZizadez;
  std::function<void()> setcellcolorlabels;
  // The map change the selector runs when its text changes to another map (SeeMap already set).
  std::function<void()> SeeMapChange;
  std::function<void(int first, int last)> SetTimeRows; // FirstTimeRow, LastTimeRow
  std::function<std::pair<int, int>()> TimeRows;
  // Availability grid check box ptime(index): 0 unticked, 1 ticked, 2 greyed.
  std::function<int(int index)> PtimeValue;
  std::function<void(int index, int value)> SetPtime;
  // Shows the colour-scale window at the map's stored position (pixels), kept inside the window.
  std::function<void(double left, double top)> PlaceSlider;
  std::function<void()> MaximizeWindow;
  // After the colour scales were replaced: the colour engine picks and lays out the scheme again.
  std::function<void()> SetColorScheme;
  std::function<void()> LayoutColorScale;
  std::function<void()> SetRevertButtons;
};

template <typename Hook, typename... Args> void CallHook(const Hook &hook, Args &&...args) {
  if (hook)
    hook(std::forward<Args>(args)...);
}

// The main window as the map code sees it, in pixels. The window keeps it up to date when it
// is resized.
struct WindowMetrics {
  double ScaleLeft = 0, ScaleTop = 0;     // client area origin
  double ScaleWidth = 1000, ScaleHeight = 700; // client area size
  int OuterWidth = 1000, OuterHeight = 730;    // the whole window, frame included
  double SliderWidth = 0, SliderHeight = 0;    // the colour-scale window
  // The selector bar's lowest edge: one row of controls or two, by the window's width. The bar
  // lies over what reaches under it.
  double BarBottom = 0;
};

// Everything the per-map code reads and writes; the main window owns the pieces.
struct MapContext {
  QString AppDir; // ends in "/"
  Selection &sel;
  MapState &state;
  ScaleTable &scales;
  Dialogs &dialogs;
  MapHooks hooks;
  WindowMetrics window;
};

} // namespace kelvara
