#pragma once

#include "mapview/Capture.h"

#include <QObject>
#include <QTimer>
#include <functional>

namespace kelvara {

class Filesform;
class ForecastViewer;
class ForecastViews;
class Screen;
struct AppState;

// The background-map capture joined to the main window: its keys, its window states and
// caption, the capture timer, the button in "Map Options", and the calls into the map options,
// the availability grid, the download run and the selectors.
class CaptureCommands : public QObject {
  Q_OBJECT
public:
  CaptureCommands(Filesform &window, ForecastViews &views, AppState &state,
                  ForecastViewer &viewer, Screen &screen);

  void GetMap(); // "Capture New Background Map"
  CaptureContext &Context() { return ctx_; }
  const QTimer &Timer2() const { return timer2_; }

private:
  // Runs a capture handler, then shows the state.
  void Run(const std::function<void()> &handler);

  Filesform &window_;
  ForecastViews &views_;
  CaptureContext ctx_;
  QTimer timer2_;
};

} // namespace kelvara
