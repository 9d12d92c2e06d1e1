#pragma once

#include <QObject>
#include <QPointer>

class QMenu;
class QPushButton;
class QRect;
class QWidget;

namespace kelvara {

class AvailabilityViews;
class DownloadViews;
class ColorPickerWidget;
class ColorScaleWidget;
class DayFilesViews;
class MaintenanceFrame;
class Filesform;
class ForecastViewer;
class MapOptionsFrame;
class MapPictureWidget;
class SelectorBarView;
class TaskForm;
struct AppState;

// The main window's client area: the map picture, the frame "Map Options", the colour-scale
// window and the selector bar over them, rendered from the run's state. It also gives the main
// window's life cycle (start-up steps, activation, keys) the forecast viewer's calls.
class ForecastViews : public QObject {
  Q_OBJECT
public:
  ForecastViews(Filesform &window, AppState &state, ForecastViewer &viewer);

  // Shows the state in every view; run after each handler.
  void Refresh();

  SelectorBarView &Bar() { return *bar_; }
  MapPictureWidget &MapPicture() { return *map_; }
  MapOptionsFrame &MapOptions() { return *options_; }
  DayFilesViews &DayFiles() { return *dayFiles_; }
  AvailabilityViews &Availability() { return *availability_; }
  // "Dr. Zarn Registration Info": the provider account dialog.
  QPushButton &DrZarn() { return *drZarn_; }
  MaintenanceFrame &Maintenance() { return *maintenance_; }
  DownloadViews &Download() { return *download_; }
  ColorScaleWidget &ColorScale() { return *colors_; }
  ColorPickerWidget &ColorPicker() { return *picker_; }
  // The map's right-click menu while it is open (null otherwise).
  QMenu *PopupMenu() const;
  TaskForm *TaskWindow() const;

signals:
  // The client area changed size; the map code's view of the window is up to date.
  void ClientResized();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void WireLifeCycle(Filesform &window);
  void WireColorWindow();
  void WireMapMouse(Filesform &window);
  int ShowPopupMenu(const QStringList &captions);
  void ShowTaskForm();
  // The window's size as the map code sees it.
  void UpdateMetrics();
  // The selector bar laid out for the window's width, and what keeps clear of it placed anew.
  void LayOutBar();
  // The density the map picture and the colour bar are kept at: the screen's device pixel ratio.
  void UsePixelRatio(double ratio);
  // "Map Options" in the middle of the window and below the selector bar, no larger than the
  // room there; the busy line at its bottom-left corner.
  QRect OptionsPlace() const;
  void PlaceOptionsAndBusyLine();
  // The frame's contents changed their size: the frame keeps its place where it still fits.
  void RefitOptions();
  void PlaceBusyLine();
  // The colour window from its model, on the map only while the map has circles: every path
  // that renders it goes through here, so a resize shows no scale that a refresh would hide.
  void RefreshColorWindow();

  AppState &state_;
  ForecastViewer &viewer_;
  QWidget &client_;
  MapPictureWidget *map_ = nullptr;
  MapOptionsFrame *options_ = nullptr;
  ColorScaleWidget *colors_ = nullptr;
  ColorPickerWidget *picker_ = nullptr;
  SelectorBarView *bar_ = nullptr;
  DayFilesViews *dayFiles_ = nullptr;
  QPushButton *drZarn_ = nullptr;
  QPointer<QMenu> popup_;
  QPointer<TaskForm> taskForm_;
  AvailabilityViews *availability_ = nullptr;
  MaintenanceFrame *maintenance_ = nullptr;
  DownloadViews *download_ = nullptr;
};

} // namespace kelvara
