/*
 * Builds the program's subsystems over one shared AppState and connects them through hook tables,
 * so that the map, selectors, painter, notes and downloads call each other without holding each
 * other directly. Start-up steps first copy the settled program folder into the contexts, then
 * build the tables, map list or model grid. Later, a changed selection passes through
 * ShowSelection, which compares what should be shown with the records shownInBar and shownOnMap
 * and refreshes just what differs. Redraws requested through the hooks also go through
 * RedrawZizadez here, which keeps the map record current.
 */
#include "mainwindow/ForecastViewer.h"

#include "datastore/DataSetFile.h"
#include "datastore/ElevationExport.h"
#include "datastore/ModelGridBuilder.h"
#include "datastore/ModelGridFile.h"
#include "datastore/ProgramIni.h"
#include "datastore/Tables.h"
#include "download/AvailabilityGridOps.h"
#include "mainwindow/AppState.h"
#include "mainwindow/AvailabilityWiring.h"
#include "mainwindow/DateList.h"
#include "mainwindow/DownloadWiring.h"
#include "mainwindow/MapChoice.h"
#include "mainwindow/SelectorLists.h"
#include "mainwindow/TimeLists.h"
#include "mapview/GeoReference.h"
#include "mapview/MapList.h"
#include "mapview/MapSettings.h"
#include "mapview/ScaleFiles.h"
#include "mapview/Turnpoints.h"

namespace kelvara {

// Members are built in the order the class declares them, and some need earlier ones: the painter
// and colour window take colors_, and the colour window and interaction take map_. ScaleFileCalls
// runs while little more than state_ exists, which works because it just creates lambdas and reads
// nothing yet. The hooks are filled in the body, once all the contexts they refer to exist.
ForecastViewer::ForecastViewer(AppState &state, Dialogs &dialogs, const Clock &clock)
    : state_(state), dialogs_(dialogs),
      colors_(state.colors, state.scales, state.selection, state.painter, ScaleFileCalls()),
      painter_(state.selection, state.dataSet, state.modelGrid, state.map, colors_, state.painter,
               dialogs),
      map_{state.AppDir, state.selection, state.map, state.scales, dialogs, {}, {}},
      colorWindow_(colors_, map_, state.painter, state.FormScale),
      selectors_{state.AppDir,   state.selection, state.bar,      state.dataSet,
                 state.tables,   state.timeRows,  state.dates,    state.map,
                 state.colors,   state.painter.PreviousMapName, state.settings,
                 dialogs,        clock,           {}},
      interaction_(map_, state.turnpoints, state.task, state.mouse, state.CirclesState),
      snapshots_(state, dialogs), notes_(state, dialogs),
      avail_{state.AppDir,   state.avail,    state.timeRows, state.selection, state.dataSet,
             state.tables,   state.settings, state.map,      dialogs,         clock,
             {}} {
  MapHooks &m = map_.hooks;
  m.putprogramini = [this] {
    SaveProgramIni(state_.AppDir, state_.settings, state_.selection, state_.secrets, dialogs_);
  };
  m.RedrawZizadez = [this] { RedrawZizadez(); };
  m.setcellcolorlabels = [this] { setcellcolorlabels(selectors_); };
  m.SeeMapChange = [this] { SeeMapChange(selectors_); };
  m.SetTimeRows = [this](int first, int last) {
    state_.timeRows.FirstTimeRow = first;
    state_.timeRows.LastTimeRow = last;
  };
  m.TimeRows = [this] {
    return std::pair<int, int>(state_.timeRows.FirstTimeRow, state_.timeRows.LastTimeRow);
  };
  m.PlaceSlider = [this](double left, double top) { colorWindow_.Place(left, top); };
  m.SetColorScheme = [this] { colors_.SetColorScheme(); };
  m.LayoutColorScale = [this] { colors_.LayoutColorScale(); };
  m.SetRevertButtons = [this] { colors_.SetRevertButtons(); };
  m.ReadTurnpoints = [this] { ReadTurnpoints(); };
  m.DrawTurnpoints = [this] { DrawTurnpoints(); };
  // The painter gets the member function, not the turnpoint painter, so the .dat name follows the
  // map that is current at each redraw.
  painter_.SetHooks({[this] { DrawTurnpoints(); }});

  SelectorHooks &s = selectors_.hooks;
  s.slideronClick = [this] { colorWindow_.slideronClick(); };
  s.oktoclear = [this] { colorWindow_.oktoclear(); };
  s.readmapini = [this] { readmapini(map_); };
  s.loadmap = [this](bool forceSize) { loadmap(map_, forceSize); };
  s.setcoords = [this] { setcoords(map_); };
  s.BlankMapMargins = [this] { painter_.BlankMapMargins(); };
  s.RedrawZizadez = [this] { RedrawZizadez(); };
  s.RestorePersistentImage = [this] { state_.map.map.SetAutoRedraw(true); };
  // Goes through the member function so that loads started from the selectors are counted in
  // dataSetLoads too.
  s.ReadBinData = [this] { return ReadBinData(); };
  s.SetMapOptionsCaption = [this](const QString &caption) {
    state_.map.MapOptions.Caption = caption;
  };

  ColorScaleWindowHooks &c = colorWindow_.Hooks();
  c.DrawCircles = [this] { painter_.DrawCircles(); };
  c.RedrawZizadez = [this] { RedrawZizadez(); };

  MapInteractionHooks &i = interaction_.hooks;
  i.CombosOff = [this] { CombosOff(state_.bar); };
  i.BlankMapMargins = [this] { painter_.BlankMapMargins(); };

  DataSetHooks &d = dataSetHooks_;
  // RepaintNow is read at each call, so it may be bound after this constructor has run.
  d.PwaitON = [this] { PwaitON(state_.bar, selectors_.hooks.RepaintNow); };
  d.PwaitOFF = [this] { PwaitOFF(state_.bar); };
  d.SetParmTimeCombos = [this](const QString &parameter, const QString &time) {
    SetParmTimeCombos(selectors_, parameter, time);
  };
  d.RedrawZizadez = [this] { RedrawZizadez(); };
  d.putmapini = [this] { putmapini(map_); };
  d.ShowUtcOffset = [this](double hours) {
    state_.map.MapOptions.mzoff = QString::number(hours);
  };

  // The maintenance modes wipe earlier drawings by loading the background again.
  painter_.Maintenance().ClearDrawings = [this] { ReloadMapPicture(map_); };
  painter_.Maintenance().ZuluHourOfSeeTime = [this] {
    return ZuluHourOfSeeTime(state_.selection.SeeTime, state_.selection.UtcOffset);
  };

  snapshots_.hooks.ReadBinData = [this] { return ReadBinData(); };
  snapshots_.hooks.DownloadRunning = [this] { return state_.run.RunInProgress; };
  notes_.hooks.SetDateCombo = [this] { SetDateCombo(selectors_); };
  BindAvailabilityGrid(*this, state_);
  // Built last: the runner takes the contexts above and adds its own hooks to selectors_ and
  // avail_.
  download_ = std::make_unique<DownloadRunner>(state_, *this, dialogs, clock);
}

// Defined here because the header only forward-declares DownloadRunner, and unique_ptr needs the
// complete type to delete it.
ForecastViewer::~ForecastViewer() = default;

// The map and parameter names are read when a call runs, not when it is created. A scale is thus
// written for whatever is current at that moment, and a caller that switches maps must save before
// changing CurrentMapName.
ColorScaleFileHooks ForecastViewer::ScaleFileCalls() {
  return {[this] {
            ReadDefaultScale(state_.AppDir, state_.selection.CurrentParameter, state_.scales);
          },
          [this] {
            WriteMapScales(state_.AppDir, state_.selection.CurrentMapName,
                           state_.selection.CurrentParameter, state_.scales, state_.colors);
          }};
}

// Each start-up step calls this first, so none depends on another having run. The download
// contexts keep separate copies, refreshed by DownloadRunner::AdoptAppDir.
void ForecastViewer::AdoptAppDir() {
  map_.AppDir = state_.AppDir;
  selectors_.AppDir = state_.AppDir;
  avail_.AppDir = state_.AppDir;
}

void ForecastViewer::BuildTables() {
  AdoptAppDir();
  setregiondata(state_.tables);
  setparmdata(state_.tables);
}

void ForecastViewer::BuildMapList() {
  AdoptAppDir();
  SetMapCombo(map_);
  // The bar holds its own copy, and MapComboClick looks up the picked index in it, so it must be
  // renewed whenever the map list is rebuilt.
  state_.bar.MapCombo.Items = state_.map.MapCombo;
}

void ForecastViewer::LoadModelGrid() {
  AdoptAppDir();
  // The namespace is spelled out because the plain name would find this member function, which
  // takes no arguments.
  kelvara::LoadModelGrid(state_.modelGrid, state_.AppDir, dialogs_);
}

bool ForecastViewer::ReadBinData() {
  // Counted before the load, so a failed load counts as well. ForecastToShow receives the number
  // along with the selection and the data set.
  ++state_.dataSetLoads;
  return kelvara::ReadBinData(state_.dataSet, state_.selection, state_.tables, state_.AppDir,
                              dialogs_, dataSetHooks_);
}

void ForecastViewer::RedrawZizadez() {
  const ShownForecast now =
      ForecastToShow(state_.selection, state_.dataSet, state_.dataSetLoads);
  // The painter paints over the picture; with no circles to paint, it has to start again from
  // the bare map.
  if (!now.circles && state_.shownOnMap.circles && state_.map.map.HasPicture()) {
    // The fresh picture has neither blanked margins nor turnpoints, so both are put back. This
    // happens once: the record then says no circles, and a second redraw with nothing to show
    // skips the reload.
    ReloadMapPicture(map_);
    painter_.BlankMapMargins();
    DrawTurnpoints();
  }
  painter_.RedrawZizadez();
  if (!now.circles)
    state_.selection.Fcst.clear(); // no period to name for circles that are not there
  // Recorded for every redraw, whoever asked for it, so that ShowSelection does not repeat one
  // already made.
  state_.shownOnMap = now;
}

void ForecastViewer::ShowSelection() {
  // Leaving here touches neither record, so a change made meanwhile is still noticed by the next
  // call after the wait.
  if (state_.run.RunInProgress || state_.bar.Pwait.Visible)
    return;
  const ShownForecast now =
      ForecastToShow(state_.selection, state_.dataSet, state_.dataSetLoads);
  if (!now.SameDay(state_.shownInBar)) {
    // The grid decides whether "Get Yellow Data" is offered; a repaint made while the busy line
    // was up left the button hidden and its date label alone.
    RefreshParmTimes(avail_);
    state_.shownInBar = now;
  }
  // Set on every pass, even for an unchanged day, because a run writes its own text into this
  // caption through SetuDate.
  state_.run.uDateCaption = state_.selection.SeeDate;
  if (now != state_.shownOnMap)
    RedrawZizadez();
}

void ForecastViewer::ReadTurnpoints() {
  kelvara::ReadTurnpoints(TurnpointFile(), state_.turnpoints, dialogs_);
}

// Draws the points last read into state_.turnpoints, so after a map change ReadTurnpoints has to
// run first.
void ForecastViewer::DrawTurnpoints() {
  turnpointPainter_.DrawTurnpoints(state_.map, state_.turnpoints, TurnpointFile());
}

// The name is appended directly, so AppDir must end with a separator; map "Mifflin" gives
// "Mifflin.dat" in that folder.
QString ForecastViewer::TurnpointFile() const {
  return state_.AppDir + state_.selection.CurrentMapName + QStringLiteral(".dat");
}

bool ForecastViewer::MakeRUCBinary() {
  ModelGridBuildHooks hooks;
  hooks.PwaitON = dataSetHooks_.PwaitON;
  hooks.PwaitOFF = dataSetHooks_.PwaitOFF;
  // The text is only a value in the bar's model; the repaint hook asks for it to be displayed
  // before the build continues.
  hooks.ShowBusyText = [this](const QString &text) {
    state_.bar.PwaitText = text;
    RunHook(selectors_.hooks.RepaintNow);
  };
  return makeRUCbin(state_.AppDir, state_.modelGrid, dialogs_, hooks);
}

bool ForecastViewer::ZarnsElev() { return ZarnElev_Click(state_.AppDir, state_.modelGrid, dialogs_); }

} // namespace kelvara
