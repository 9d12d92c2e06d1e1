#pragma once

#include <QFrame>
#include <functional>

class QCheckBox;
class QPushButton;

namespace kelvara {

class ForecastViewer;
class MapOptionsFrame;
struct AppState;

// The maintenance controls: the frame `Frame1` (model-grid builder, elevation exports, dots and
// elevation modes, the import of forecast text files) and the "Leszno" thermals button, both in the frame "Map Options". Nothing
// in the program shows them; they are kept for whoever maintains the model grid.
class MaintenanceFrame : public QFrame {
  Q_OBJECT
public:
  MaintenanceFrame(MapOptionsFrame &options, AppState &state, ForecastViewer &viewer,
                   std::function<void()> afterHandler);

  QPushButton &Command4() { return *command4_; }
  QPushButton &ZarnElev() { return *zarnElev_; }
  QPushButton &Dotsonly() { return *dotsonly_; }
  QCheckBox &TopoHgts() { return *topoHgts_; }
  QPushButton &GetTextData() { return *getTextdata_; }
  QPushButton &LesznoThermals() { return *leszno_; }

private:
  QPushButton *command4_;
  QPushButton *zarnElev_;
  QPushButton *dotsonly_;
  QCheckBox *topoHgts_;
  QPushButton *getTextdata_;
  QPushButton *leszno_;
};

} // namespace kelvara
