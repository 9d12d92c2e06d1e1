#pragma once

#include "datastore/DataSetHooks.h"
#include "download/AvailabilityContext.h"
#include "mainwindow/NotesOfTheDay.h"
#include "mainwindow/SelectorContext.h"
#include "mainwindow/Snapshots.h"
#include "mapview/ColorScaleEngine.h"
#include "mapview/ColorScaleWindow.h"
#include "mapview/MapContext.h"
#include "mapview/MapInteraction.h"
#include "mapview/Painter.h"
#include "mapview/TurnpointPainter.h"

#include <memory>

namespace kelvara {

class Clock;
class Dialogs;
class DownloadRunner;
struct AppState;

// The run's subsystems joined together: the map settings, the colour-scale engine, the painter,
// the data-set loader and the selector bar, each given the calls it makes into the others. It
// holds no state of its own beyond those joints; everything lives in AppState.
//
class ForecastViewer {
public:
  ForecastViewer(AppState &state, Dialogs &dialogs, const Clock &clock);
  ~ForecastViewer();
  ForecastViewer(const ForecastViewer &) = delete;
  ForecastViewer &operator=(const ForecastViewer &) = delete;

  MapContext &Map() { return map_; }
  SelectorContext &Selectors() { return selectors_; }
  ForecastPainter &Painter() { return painter_; }
  ColorScaleEngine &Colors() { return colors_; }
  ColorScaleWindow &ColorWindow() { return colorWindow_; }
  DataSetHooks &DataSetCalls() { return dataSetHooks_; }
  SnapshotCommands &Snapshots() { return snapshots_; }
  NotesOfTheDay &Notes() { return notes_; }
  // The mouse on the map, its popup menu and the task; the windows bind its popup hooks.
  MapInteraction &Interaction() { return interaction_; }
  AvailabilityContext &Availability() { return avail_; }
  // The download run, the request and the text import, joined to all of the above.
  DownloadRunner &Download() { return *download_; }

  // Start-up steps, run once AppDir is known.
  void BuildTables();   // region and parameter tables
  void BuildMapList();  // the map list, importing maps that wait beside a description
  void LoadModelGrid(); // RUC20.bin; ends the program when it is missing or damaged

  // Loads the stored data set of the current region and selected date and draws it.
  bool ReadBinData();

  // The full redraw of the map, whoever asks for it. A cell with nothing to show leaves the bare
  // map rather than the circles drawn before under a date or hour that has none.
  void RedrawZizadez();
  // Brings the map and the bar's download commands up to date with the selection, whatever
  // path changed it and however that ended. Waits while the program is busy or a download run
  // is under way: a run's headers rewrite the selection as they arrive.
  void ShowSelection();

  // The hidden maintenance frame's model-grid commands.
  bool MakeRUCBinary(); // "Make RUC Binary"
  bool ZarnsElev();     // "Zarns Elev"

  // The current map's turnpoints: read from its .dat file, drawn into its picture.
  void ReadTurnpoints();
  void DrawTurnpoints();

private:
  // The contexts keep their own copy of the program folder, which start-up settles.
  void AdoptAppDir();
  ColorScaleFileHooks ScaleFileCalls();
  QString TurnpointFile() const;

  AppState &state_;
  Dialogs &dialogs_;
  ColorScaleEngine colors_;
  ForecastPainter painter_;
  TurnpointPainter turnpointPainter_;
  MapContext map_;
  ColorScaleWindow colorWindow_;
  SelectorContext selectors_;
  MapInteraction interaction_;
  DataSetHooks dataSetHooks_;
  SnapshotCommands snapshots_;
  NotesOfTheDay notes_;
  AvailabilityContext avail_;
  std::unique_ptr<DownloadRunner> download_;
};

} // namespace kelvara
