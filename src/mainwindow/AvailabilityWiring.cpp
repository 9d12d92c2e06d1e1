/*
 * Connects the availability grid with the selectors, the map and the data-set loader through
 * hooks, so that they call each other without direct dependencies. The lambdas keep references to
 * the viewer, its availability context and the state, all of which must outlive the hooks. Nothing
 * is computed while binding; the work happens when a hook is called.
 */
#include "mainwindow/AvailabilityWiring.h"

#include "download/AvailabilityGridOps.h"
#include "download/AvailabilityPrediction.h"
#include "mainwindow/AppState.h"
#include "mainwindow/DateChange.h"
#include "mainwindow/ForecastViewer.h"
#include "mapview/MapSettings.h"

namespace kelvara {

void BindAvailabilityGrid(ForecastViewer &viewer, AppState &state) {
  AvailabilityContext &ctx = viewer.Availability();
  AvailabilityHooks &a = ctx.hooks;
  a.putmapini = [&viewer] { putmapini(viewer.Map()); };
  // Takes the map's hook as it stands now, so that one must be set before this binding runs.
  a.putprogramini = viewer.Map().hooks.putprogramini;
  a.hideoptionsClick = [&viewer] { viewer.Interaction().hideoptions(); };
  // Filling in the empty date runs the whole date change, which loads data and may ask questions,
  // unless SuppressCombos is set.
  a.TodayWhenDateEmpty = [&viewer, &state] {
    if (state.selection.SeeDate.isEmpty())
      SetSeeDateText(viewer.Selectors(), QStringLiteral("Today"));
  };
  a.ShowGetForecast = [&state](bool visible) { state.bar.GetForecast.Visible = visible; };
  a.ShowuDate = [&state](bool visible) { state.bar.uDate.Visible = visible; };
  a.PwaitVisible = [&state] { return state.bar.Pwait.Visible; };
  a.FilesOK = [&state] { return state.download.FilesOK; };

  SelectorHooks &s = viewer.Selectors().hooks;
  s.optionsonClick = [&ctx] { optionsonClick(ctx); };
  s.RefreshParmTimes = [&ctx] { RefreshParmTimes(ctx); };
  s.Allgrey = [&ctx] { Allgrey(ctx); };
  // The date change calls this with look 0 for a recent day without data, and with 3 at its end
  // when MoreDataAny is false.
  s.ApplyShowing = [&ctx](int look) { ApplyShowing(ctx, look); };
  s.HighlightShowing = [&ctx](int look) { HighlightShowing(ctx, look); };
  s.HideShowButtons = [&ctx](bool show) { HideShowButtons(ctx, show); };

  MapHooks &m = viewer.Map().hooks;
  m.HideShowButtons = [&ctx](bool show) { HideShowButtons(ctx, show); };
  m.ApplyShowing = [&ctx](int look) { ApplyShowing(ctx, look); };
  m.PtimeValue = [&state](int index) {
    return state.avail.grid.ptime.at(static_cast<size_t>(index)).Value;
  };
  m.SetPtime = [&state](int index, int value) {
    state.avail.grid.ptime.at(static_cast<size_t>(index)).Value = value;
  };

  DataSetHooks &d = viewer.DataSetCalls();
  d.ShowDownloadStatus = [&ctx](const QString &fileName) { ShowDownloadStatus(ctx, fileName); };
  d.RefreshParmTimes = [&ctx] { RefreshParmTimes(ctx); };
}

void ReadAvailabilityTable(AppState &state, Dialogs &dialogs) {
  state.avail.AvailTable = ReadAvailability(state.AppDir, dialogs);
}

} // namespace kelvara
