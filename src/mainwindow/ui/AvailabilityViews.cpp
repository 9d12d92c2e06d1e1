/*
 * Connects the availability grid's widget to the functions that change the grid's state. A click
 * signal runs its function on the viewer's AvailabilityContext, or on its Map() for added data,
 * and the screen is then brought up to date by afterHandler, or by the grid's own Refresh when no
 * afterHandler was given. State code can also redraw the widget through the GridChanged hook. The
 * hooks capture this object, so it must outlive their last call.
 */
#include "mainwindow/ui/AvailabilityViews.h"

#include "download/AvailabilityGridOps.h"
#include "download/AvailabilityPrediction.h"
#include "download/ui/AvailabilityGridWidget.h"
#include "mainwindow/AppState.h"
#include "mainwindow/AvailabilityWiring.h"
#include "mainwindow/ForecastViewer.h"
#include "mainwindow/ui/Filesform.h"
#include "mapview/MapOptionsCommands.h"
#include "mapview/ui/MapOptionsFrame.h"

namespace kelvara {

namespace {

// The empty first string leaves index 0 without a title, so "Thermal Updraft Velocity" is at index
// 1 and "OD Potential" at index 15.
QStringList ColumnHeadings() {
  return {QString(),
          QStringLiteral("Thermal Updraft Velocity"),
          QStringLiteral("Boundary Layer Top"),
          QStringLiteral("Critical Height"),
          QStringLiteral("Height Variability"),
          QStringLiteral("B/S Ratio"),
          QStringLiteral("Wind"),
          QStringLiteral("Wind Direction"),
          QStringLiteral("Max BL Convergence"),
          QStringLiteral("Max BL RH"),
          QStringLiteral("Cumulus Potential"),
          QStringLiteral("Cumulus Cloudbase"),
          QStringLiteral("CAPE"),
          QStringLiteral("BL Depth"),
          QStringLiteral("Surface Heating"),
          QStringLiteral("OD Potential")};
}

} // namespace

AvailabilityViews::AvailabilityViews(Filesform &window, MapOptionsFrame &options, AppState &state,
                                     ForecastViewer &viewer, std::function<void()> afterHandler)
    : QObject(&options), state_(state), viewer_(viewer), afterHandler_(std::move(afterHandler)) {
  grid_ = new AvailabilityGridWidget(state.avail.grid, state.timeRows, state.settings,
                                     state.map.MapOptions.Caption, state.map.MapOptions.AddData,
                                     ColumnHeadings(), &options);
  options.AddRow(grid_);

  AvailabilityContext &ctx = viewer.Availability();
  ctx.hooks.GridChanged = [this] { grid_->Refresh(); };
  // Wraps an action as a slot: the returned lambda takes the signal's arguments, puts the context
  // in front of them and refreshes afterwards. The context is fetched on each click, not stored.
  const auto handler = [this](auto action) {
    return [this, action](auto... args) {
      action(viewer_.Availability(), args...);
      if (afterHandler_)
        afterHandler_();
      else
        grid_->Refresh();
    };
  };
  connect(grid_, &AvailabilityGridWidget::HSColClicked, this,
          handler([](AvailabilityContext &c, int p) { HSColClick(c, p); }));
  connect(grid_, &AvailabilityGridWidget::HSRowClicked, this,
          handler([](AvailabilityContext &c, int t) { HSRowClick(c, t); }));
  connect(grid_, &AvailabilityGridWidget::ShowallClicked, this,
          handler([](AvailabilityContext &c) { ShowallClick(c); }));
  connect(grid_, &AvailabilityGridWidget::showingClicked, this,
          handler([](AvailabilityContext &c, int look) { showingClick(c, look); }));
  connect(grid_, &AvailabilityGridWidget::MinBefClicked, this,
          handler([](AvailabilityContext &c) { MinBefClick(c); }));
  // Written out instead of using handler, because AddData_Click takes the viewer's Map() and not
  // the availability context.
  connect(grid_, &AvailabilityGridWidget::AddDataClicked, this, [this](int index) {
    AddData_Click(viewer_.Map(), index);
    if (afterHandler_)
      afterHandler_();
    else
      grid_->Refresh();
  });
  connect(grid_, &AvailabilityGridWidget::ptimeClicked, this,
          handler([](AvailabilityContext &c, int index) {
            // at() throws for an index outside ptime. The new tick is stored before ptimeClick
            // runs, so that function already finds the value after the click.
            GridCheckBox &box = c.avail.grid.ptime.at(static_cast<size_t>(index));
            box.Value = ClickedTick(box.Value);
            ptimeClick(c, index);
          }));

  window.startupHooks.ReadAvailabilityTable = [this] {
    ReadAvailabilityTable(state_, viewer_.Availability().dialogs);
  };
}

void AvailabilityViews::Refresh() { grid_->Refresh(); }

} // namespace kelvara
