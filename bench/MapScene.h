#pragma once

// A forecast map for the benchmarks: a 1600 x 1200 picture with a data window of cols x rows
// points spread evenly over it, every point painted with a circle, a value label and a second
// label, which is the most a redraw ever paints.

#include "datastore/DataSet.h"
#include "datastore/ModelGrid.h"
#include "datastore/Selection.h"
#include "mapview/ColorScaleEngine.h"
#include "mapview/MapState.h"
#include "mapview/Painter.h"
#include "mapview/PainterState.h"
#include "mapview/ScaleTable.h"
#include "platform/ScriptedDialogs.h"

#include <cmath>

namespace kelvara::bench {

constexpr int PictureWidth = 1600, PictureHeight = 1200;
constexpr double Left = -1.42, Right = -1.30, Top = 0.73, Bottom = 0.66; // radians
constexpr int Shown = 1;  // thermal strength, labels rounded to tens
constexpr int Added = 2;  // BL top under it, rounded to hundreds
constexpr int Time = 7;

struct Scene {
  Selection sel;
  DataSet data;
  ModelGrid grid;
  MapState map;
  ScaleTable table;
  ColorScaleState colorState;
  PainterState state;
  ScriptedDialogs dialogs;
  ColorScaleEngine engine{colorState, table, sel, state};
  ForecastPainter painter{sel, data, grid, map, engine, state, dialogs};

  // A window of cols x rows points spread evenly over the whole picture, kept at the given
  // density (backing pixels per map pixel, the screen's device pixel ratio).
  Scene(int cols, int rows, double pixelRatio = 1) {
    QImage picture(PictureWidth, PictureHeight, QImage::Format_RGB32);
    picture.fill(QColor(200, 220, 200));
    map.map.SetPixelRatio(pixelRatio);
    map.map.SetPicture(picture);
    map.map.SetScale(Left, Top, Right - Left, Bottom - Top);
    map.ViewLeft = map.WindowLeftLon = map.ImageLeft = Left;
    map.ViewRight = map.WindowRightLon = map.ImageRight = Right;
    map.ViewTop = map.WindowTopLat = map.ImageTop = Top;
    map.ViewBottom = map.WindowBottomLat = map.ImageBottom = Bottom;
    const double lonStep = (Right - Left) / (cols + 1);
    const double latStep = (Top - Bottom) / (rows + 1);
    map.CircleRadius = static_cast<float>(0.45 * lonStep);
    map.DataFontsize = 7;
    map.AddedParameter = Added;

    table(Shown, 4) = SchemeDefault;
    table(Shown, 5) = "MinB", table(Shown, 6) = "CW", table(Shown, 7) = "MiddleG";
    table(Shown, 8) = "Linear", table(Shown, 9) = "MaxR";

    const int colOffset = 1, rowOffset = 1;
    data.Allocate(cols, rows);
    data.NCols = cols, data.NRows = rows;
    for (int p : {Shown, Added}) {
      data.CellHeader(p, Time, 0) = -1;
      data.CellHeader(p, Time, 8) = 9;
      data.CellHeader(p, Time, 12) = colOffset, data.CellHeader(p, Time, 13) = colOffset + cols - 1;
      data.CellHeader(p, Time, 14) = rowOffset, data.CellHeader(p, Time, 15) = rowOffset + rows - 1;
    }
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= cols; ++c) {
        grid.GridPoints(c, r, 1) = static_cast<float>(Bottom + r * latStep);
        grid.GridPoints(c, r, 2) = static_cast<float>(Left + c * lonStep);
        const double smooth = std::sin(c * 0.05) * std::cos(r * 0.07);
        data.CellGrid(Shown, Time, c, r) = static_cast<int16_t>(450 + 350 * smooth);
        data.CellGrid(Added, Time, c, r) = static_cast<int16_t>(4500 + 2500 * smooth);
      }
    sel.CurrentParameter = Shown;
    sel.CurTimeIndex = Time;
    sel.SeeParameter = QStringLiteral("Thermal Strength");
  }
};

} // namespace kelvara::bench
