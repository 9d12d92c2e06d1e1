#pragma once

#include <QObject>
#include <functional>

namespace kelvara {

class AvailabilityGridWidget;
class Filesform;
class ForecastViewer;
class MapOptionsFrame;
struct AppState;

// The availability grid in the frame "Map Options": puts the grid's widget into the frame,
// forwards its clicks to the grid's handlers, and gives the start-up its step that reads
// Availability.txt.
class AvailabilityViews : public QObject {
  Q_OBJECT
public:
  AvailabilityViews(Filesform &window, MapOptionsFrame &options, AppState &state,
                    ForecastViewer &viewer, std::function<void()> afterHandler);

  void Refresh();
  AvailabilityGridWidget &Grid() { return *grid_; }

private:
  AppState &state_;
  ForecastViewer &viewer_;
  std::function<void()> afterHandler_;
  AvailabilityGridWidget *grid_ = nullptr;
};

} // namespace kelvara
