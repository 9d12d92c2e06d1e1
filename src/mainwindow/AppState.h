#pragma once

#include "datastore/DataSet.h"
#include "datastore/ModelGrid.h"
#include "datastore/ProgramSettings.h"
#include "datastore/Selection.h"
#include "datastore/Tables.h"
#include "download/AvailabilityGrid.h"
#include "download/DownloadRunState.h"
#include "download/DownloadState.h"
#include "download/TextImport.h"
#include "mainwindow/SelectorBarModel.h"
#include "mainwindow/SelectorContext.h"
#include "mainwindow/ShownForecast.h"
#include "mainwindow/Snapshots.h"
#include "mainwindow/Soundings.h"
#include "mapview/Capture.h"
#include "mapview/ColorScaleState.h"
#include "mapview/MapMouseState.h"
#include "mapview/MapState.h"
#include "mapview/PainterState.h"
#include "mapview/ScaleTable.h"
#include "mapview/TurnpointState.h"
#include "platform/SecretBox.h"

#include <QLockFile>
#include <QString>

#include <memory>

namespace kelvara {

// Everything the program shares for the whole run. The main window owns the one instance and
// hands references to the code that needs them; tests build their own.
// The download run adds its state struct here when it is built.
struct AppState {
  ProgramSettings settings;
  Selection selection;
  Tables tables;
  DataSet dataSet;
  ModelGrid modelGrid;
  MapState map;
  CaptureState capture;
  ScaleTable scales;
  ColorScaleState colors;
  PainterState painter;
  TurnpointTable turnpoints;
  TaskState task;
  MapMouseState mouse;
  SelectorBarModel bar;
  GridTimeRows timeRows;      // the availability grid's time range and time-box captions
  AvailabilityState avail;    // availability table and grid
  DateListState dates;
  SnapshotState snapshots;
  SoundOptionsModel soundOptions;
  DownloadRunState run;
  // What the map picture and the bar's download commands were last brought up to date for.
  ShownForecast shownOnMap;
  ShownForecast shownInBar;
  int dataSetLoads = 0; // data sets loaded so far: a reload of the same day is a new one
  DownloadState download; // the current request and its batch
  ImportState import;
  // Seals the provider password in program.ini; tests point it at their own key folder.
  SecretBox secrets;

  QString AppDir;          // the program folder, ending in "/"
  QString UnzipTempFolder; // AppDir + "UnZipTemp", no trailing "/"
  QString CirclesState;    // "Hide Circles" while the circles are shown
  QString SoundingTemplate; // first line of SoundingURL.txt
  QString MainCaption;     // the main window's normal caption, restored after a map capture
  float PointerOffset = 0; // half the signed width of colour-scale pointer 1, twips
  float FormScale = 15;    // twips per pixel of the main window
  bool EndingProgram = false; // the import window is ending the program
  // Held from the start-up on, for as long as the state lives: the program folder is this run's.
  std::unique_ptr<QLockFile> FolderLock;
};

} // namespace kelvara
