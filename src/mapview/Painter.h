#pragma once

#include "mapview/PainterLabels.h"

#include <functional>

namespace kelvara {

class ColorScaleEngine;
class Dialogs;
struct DataSet;
struct MapState;
struct ModelGrid;
struct PainterState;
struct Selection;

// Calls into parts of the map view built elsewhere.
struct PainterHooks {
  std::function<void()> DrawTurnpoints; // the turnpoint overlay, drawn over the blanked margins
};

// What the maintenance modes need besides.
struct MaintenanceHooks {
  // Wipes what was drawn on the map picture; the background picture and its scale stay.
  std::function<void()> ClearDrawings;
  // The Zulu hour of the time the selector shows.
  std::function<int()> ZuluHourOfSeeTime;
};

// The rounding of a value for its label: to tens for parameters 1 and 7, to hundreds for 2, 3,
// 4, 11 and 13, unchanged otherwise; halves go to the even neighbour.
double RoundForParm(double value, int parameter);

// Paints the shown forecast cell on the map picture as coloured, labelled circles.
// User-interface thread only; a redraw runs to completion.
class ForecastPainter {
public:
  ForecastPainter(Selection &selection, DataSet &dataSet, const ModelGrid &grid, MapState &map,
                  ColorScaleEngine &colors, PainterState &state, Dialogs &dialogs,
                  PainterHooks hooks = {});

  // The full redraw: forecast period caption, value range over the main window, scheme choice,
  // painting and the colour-scale window's layout.
  void RedrawZizadez();
  // Paints the shown cell with the current scheme, then the white margins and the turnpoints.
  void DrawCircles();
  // Paints the picture white outside the geo-referenced rectangle.
  void BlankMapMargins();

  void SetHooks(PainterHooks hooks) { hooks_ = std::move(hooks); }
  MaintenanceHooks &Maintenance() { return maintenanceHooks_; }

  // Maintenance modes. "Dots and LatLons to bmp": every grid point of the shown window as a dot
  // with its column, row, position, value, time and model elevation.
  void Dotsonly_Click();
  // "Elevation Data": while ticked, every redraw paints the model's elevation against the
  // terrain average instead of the forecast.
  void TopoHgts_Click(bool ticked);
  // "Leszno": the records of appDir + "thermals.txt" as yellow and red circles. A file that
  // cannot be used is reported and nothing is drawn.
  void LesznoThermals_Click(const QString &appDir);

private:
  // The shown cell's data window clipped to the model grid and to the allocated grid, or false
  // when the cell holds no data or nothing is shown.
  struct Window {
    int firstCol, lastCol, firstRow, lastRow;
  };
  bool ShownWindow(Window &window) const;
  // Calls draw(col, row, x, y, lon, lat) for every point of the window whose circle can reach
  // the shown part of the map (x, y are model-grid indices).
  template <class Draw>
  void ForEachShownPoint(const Window &w, Draw &&draw) const;
  void DrawDots(const Window &w);
  void DrawElevations(const Window &w);
  void DrawThermals();
  // The longitude and latitude of a grid point, radians.
  double Lon(int col, int row) const;
  double Lat(int col, int row) const;

  Selection &sel_;
  DataSet &data_;
  const ModelGrid &grid_;
  MapState &map_;
  ColorScaleEngine &colors_;
  PainterState &state_;
  Dialogs &dialogs_;
  PainterHooks hooks_;
  MaintenanceHooks maintenanceHooks_;
  PainterLabels boldLabels_;
  PainterLabels plainLabels_;
};

} // namespace kelvara
