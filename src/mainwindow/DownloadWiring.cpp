/*
 * Joins the download run, the web request and the text import to the viewer and to AppState. The
 * constructor builds the three contexts over the same AppState, then fills hook tables in both
 * directions: the run's hooks reach into the grid, the selector bar and the data-set calls, while
 * the selectors' hooks start a run or ask about one. A date picked in the bar can therefore start
 * a run that writes back into the bar. The hooks capture this object, the viewer and AppState by
 * pointer or reference, so they must not be called once one of those is gone.
 */
#include "mainwindow/DownloadWiring.h"

#include "datastore/DataSetFile.h"
#include "download/AvailabilityGridOps.h"
#include "download/AvailabilityPrediction.h"
#include "download/ForecastRequest.h"
#include "download/GridDownloadHooks.h"
#include "download/Intake.h"
#include "mainwindow/AppState.h"
#include "mainwindow/DateChange.h"
#include "mainwindow/DateList.h"
#include "mainwindow/ForecastViewer.h"
#include "mainwindow/SelectorLists.h"

namespace kelvara {

// The viewer must already have built its own contexts, because the initialisers and the body both
// take them from it. The requestHooks_ member is declared ahead of request_ because request_ is
// given it. The empty braces in run_ are its hook table, filled in the body. EndingProgram goes in
// as a pointer, so the import can see the flag change later.
DownloadRunner::DownloadRunner(AppState &state, ForecastViewer &viewer, Dialogs &dialogs,
                               const Clock &clock)
    : state_(state), viewer_(viewer),
      request_{state.dataSet,  state.selection, state.tables,         state.settings,
               state.download, state.run,       dialogs,              clock,
               viewer.DataSetCalls(), requestHooks_, state.AppDir, state.UnzipTempFolder},
      run_{state.run,
           state.selection,
           state.dataSet,
           state.tables,
           state.settings,
           state.timeRows.FirstTimeRow,
           state.timeRows.LastTimeRow,
           dialogs,
           clock,
           state.download.FilesOK,
           state.download.FilesWrong,
           state.download.BatchDay,
           {}},
      import_{state.AppDir,        state.import,           state.dataSet,
              state.selection,     state.tables,           dialogs,
              clock,               viewer.DataSetCalls(),  state.download.FilesOK,
              state.download.FilesWrong, {},               &state.EndingProgram} {
  AvailabilityContext &avail = viewer.Availability();
  BindGridHooks(requestHooks_, avail);
  avail.hooks.FilesOK = [&state] { return state.download.FilesOK; };

  DownloadRunHooks &h = run_.hooks;
  // GetWeb receives nothing but the context, so the file, column and row are stored in the
  // download state first. The program folder is copied again before each request because the
  // contexts hold copies that may predate start-up.
  h.GetWeb = [this](const QString &file, int parameter, int timeRow) {
    AdoptAppDir();
    DownloadState &d = state_.download;
    d.RequestFile = file;
    d.FetchParmCol = parameter;
    d.FetchTimeRow = timeRow;
    GetWeb(request_);
  };
  // Both arguments are ignored; the summary is written from the request context alone.
  h.WriteBatchSummary = [this](int, int) { WriteBatchSummary(request_); };
  h.CloseBatchLog = [this] { state_.download.Log.Close(); };
  // A hidden box does not count, even if its colour is still yellow.
  h.CellYellowAndVisible = [&state](int p, int t) {
    const GridCheckBox &box = state.avail.grid.Ptime(p, t);
    return box.Visible && box.BackColor == CellColour::Yellow;
  };
  h.LabelCaption = [&state](int p, int t) { return state.avail.grid.Forcast(p, t).Caption; };
  h.LabelGreen = [&state](int p, int t) {
    return state.avail.grid.Forcast(p, t).BackColor == CellColour::Green;
  };
  h.RefreshParmTimes = [&avail] { RefreshParmTimes(avail); };
  h.Allgrey = [&avail] { Allgrey(avail); };
  h.ReapplyLook = [&avail] { ApplyShowing(avail, avail.avail.grid.LookSel); };
  h.MapOptionsVisible = [&state] { return state.map.MapOptions.Visible; };
  h.optionsonClick = [&avail] { optionsonClick(avail); };
  h.SetuDate = [&state](const QString &text) { state.run.uDateCaption = text; };
  h.ShowDownloadStatus = [&avail](const QDateTime &stamp) {
    ShowDownloadStatus(avail, QString(), stamp);
  };

  SelectorContext &selectors = viewer.Selectors();
  h.PwaitON = [&viewer] { RunHook(viewer.DataSetCalls().PwaitON); };
  h.PwaitOFF = [&viewer] { RunHook(viewer.DataSetCalls().PwaitOFF); };
  // RepaintNow is looked up when the text is set, so a hook bound after this constructor still
  // takes effect.
  h.SetPwaitText = [&state, &selectors](const QString &text) {
    state.bar.PwaitText = text;
    RunHook(selectors.hooks.RepaintNow);
  };
  h.buttonsoff = [&state] { buttonsoff(state.bar); };
  h.buttonson = [&state] { buttonson(state.bar); };
  h.SetDateCombo = [&selectors] { SetDateCombo(selectors); };
  h.DateFromDateCombo = [&selectors] { DateFromDateCombo(selectors); };
  h.SetSeeDateText = [&selectors](const QString &text) { SetSeeDateText(selectors, text); };
  h.SetParmTimeCombos = [&viewer](const QString &parameter, const QString &time) {
    RunHook(viewer.DataSetCalls().SetParmTimeCombos, parameter, time);
  };
  h.RedrawZizadez = [&viewer] { RunHook(viewer.DataSetCalls().RedrawZizadez); };
  h.SaveDataSetFile = [this, &dialogs] {
    SaveDataSetFile(state_.dataSet, state_.selection, state_.tables, state_.AppDir, dialogs,
                    viewer_.DataSetCalls());
  };
  // The result tells the run whether it may go on with the provider's window of cols by rows:
  // false for a refused window, true for a day that is no longer stored, once its cells are grey.
  h.UseProviderWindow = [this, &dialogs, &avail](int cols, int rows) {
    const ProviderWindowDay day =
        AdoptProviderWindow(state_.dataSet, state_.selection, state_.tables, state_.AppDir,
                            dialogs, viewer_.DataSetCalls(), cols, rows);
    // A day that no longer counts as stored is fetched afresh: its cells start grey.
    if (day == ProviderWindowDay::NotStored)
      Allgrey(avail);
    return day != ProviderWindowDay::Refused;
  };
  h.putprogramini = [&viewer] { RunHook(viewer.Map().hooks.putprogramini); };

  // These close the loop from the bar back to the run. They are added to the table the viewer has
  // partly filled, so the table must not be replaced as a whole afterwards.
  SelectorHooks &s = selectors.hooks;
  s.GetDataForDate = [this] { GetDataForDate(run_); };
  s.DownloadRunInProgress = [&state] { return state.run.RunInProgress; };
  s.AutoRetrieveTicked = [&state] { return state.run.AutoRetrieveTicked; };
  s.TickAutoRetrieve = [this] {
    AutoRetrieveClick(run_, true, state_.dates.AutoRetrieveSetByCode);
  };
}

// Refreshes the folder copies in the request and the import; run_ is given no folder and needs no
// refresh.
void DownloadRunner::AdoptAppDir() {
  request_.AppDir = state_.AppDir;
  request_.UnzipTempFolder = state_.UnzipTempFolder;
  import_.AppDir = state_.AppDir;
}

} // namespace kelvara
