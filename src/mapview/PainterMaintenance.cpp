/*
 * Draws the maintenance pictures that take the place of the forecast: grid dots, elevation
 * differences and thermals. The click handlers only set a mode in the shared painter state and
 * start a paint; DrawCircles then picks the matching routine here. The dots and thermals modes
 * last for one paint, while the elevation mode stays on for later redraws until it is unticked.
 * Dots and elevations walk the shown grid window, but thermals are placed by the coordinates in
 * their records.
 */
#include "mapview/Painter.h"

#include "datastore/Constants.h"
#include "datastore/DataSet.h"
#include "datastore/ModelGrid.h"
#include "datastore/Selection.h"
#include "datastore/TextHelpers.h"
#include "mapview/MapState.h"
#include "mapview/PainterState.h"
#include "platform/Dialogs.h"

#include <algorithm>
#include <cmath>

namespace kelvara {

namespace {

constexpr double DotsFontPoints = 5.5;
// About 0.095 degrees. Being fixed, the dots do not follow the map's circle diameter.
constexpr double DotRadius = 0.00165;     // radians of longitude
constexpr double DotCentreRadius = 0.00004;
// Values from 20 up to but not including 80 are not drawn at all.
constexpr float ThermalWeakBelow = 20;
constexpr float ThermalStrongFrom = 80;

// Text whose top edge lies `lift` text heights above (lat), centred on lon.
void PrintCentred(Canvas &m, double lon, double lat, double lift, const QString &text) {
  // The size is measured in the canvas font of the moment, so callers set the font first. A lift
  // of 0.5 centres the text on lat; a negative one puts it wholly below.
  const double height = m.TextHeight(text);
  m.Print(lon - m.TextWidth(text) / 2, lat + lift * height, text);
}

// The sign is dropped, so -1100 and 1100 are both green. The caller passes whole hundreds, which
// makes 500 the largest blue difference.
QColor DifferenceColor(int feet) {
  const int a = std::abs(feet);
  if (a < 600)
    return QColor(0, 0, 255);
  if (a < 1100)
    return QColor(0, 255, 255);
  if (a < 1600)
    return QColor(0, 255, 0);
  if (a < 2100)
    return QColor(255, 255, 0);
  return QColor(255, 0, 0);
}

} // namespace

double ForecastPainter::Lon(int col, int row) const { return grid_.GridPoints(col, row, 2); }
double ForecastPainter::Lat(int col, int row) const { return grid_.GridPoints(col, row, 1); }

// Paints with the offsets already stored, without a full redraw. The mode is reset at once, so the
// next redraw shows the forecast again.
void ForecastPainter::Dotsonly_Click() {
  if (maintenanceHooks_.ClearDrawings)
    maintenanceHooks_.ClearDrawings();
  state_.Maintenance.DotsMode = true;
  DrawCircles();
  state_.Maintenance.DotsMode = false;
}

// The old drawing is wiped when ticking and unticking alike, so forecast and elevations never mix.
// The mode must be set before the redraw, which reads it in DrawCircles.
void ForecastPainter::TopoHgts_Click(bool ticked) {
  state_.Maintenance.TopoHgts = ticked ? 1 : 0;
  if (maintenanceHooks_.ClearDrawings)
    maintenanceHooks_.ClearDrawings();
  RedrawZizadez();
}

// A failed read returns before anything is wiped, so the present picture stays; DrawThermals does
// the wiping.
void ForecastPainter::LesznoThermals_Click(const QString &appDir) {
  if (const auto error = ReadThermals(appDir, state_.Maintenance)) {
    dialogs_.Message(QStringLiteral("The thermals were not drawn: ") + *error + QLatin1Char('.'));
    return;
  }
  state_.Maintenance.LesznoMode = true;
  DrawCircles();
  state_.Maintenance.LesznoMode = false;
}

// Defined in this source file, so only code here can call it with a new kind of draw. The limits
// match those of DrawCircles, which keeps these drawings on the same points as the forecast.
template <class Draw>
void ForecastPainter::ForEachShownPoint(const Window &w, Draw &&draw) const {
  const double radius = map_.CircleRadius;
  const double top = map_.ViewTop + radius;
  const double bottom = map_.ViewBottom + radius / 2;
  const double right = map_.ViewRight + radius;
  const double left = map_.ViewLeft - radius;
  for (int r = w.firstRow; r <= w.lastRow; ++r) {
    const int y = data_.CellRowOffset + r - 1;
    for (int c = w.firstCol; c <= w.lastCol; ++c) {
      const int x = data_.CellColOffset + c - 1;
      const double lat = Lat(x, y);
      const double lon = Lon(x, y);
      if (lat < top && lat > bottom && lon < right && lon > left)
        draw(c, r, x, y, lon, lat);
    }
  }
}

void ForecastPainter::DrawDots(const Window &w) {
  Canvas &m = map_.map;
  const int p = sel_.CurrentParameter;
  const int t = sel_.CurTimeIndex;
  m.SetFilled(true);
  m.SetFontName(QStringLiteral("arial"));
  m.SetFontSize(DotsFontPoints);
  m.SetFontBold(false);
  m.SetDrawWidth(1);
  m.SetForeColor(Qt::black);

  const int zulu = maintenanceHooks_.ZuluHourOfSeeTime ? maintenanceHooks_.ZuluHourOfSeeTime()
                                                       : sel_.CurrentZuluHour;
  const QColor white(Qt::white);
  const QColor red(255, 0, 0);

  ForEachShownPoint(w, [&](int c, int r, int x, int y, double lon, double lat) {
    m.SetFillColor(white);
    m.Circle(lon, lat, DotRadius, white);
    m.SetFillColor(red);
    m.Circle(lon, lat, DotCentreRadius, red);
    const auto lines = DotLabels({x, y, lon, lat, data_.CellGrid(p, t, c, r),
                                  grid_.GridPoints(x, y, 3)},
                                 sel_.SeeParameter, zulu, sel_.UtcOffset);
    // The five lines are one text height apart, their tops running from 1.9 heights above the
    // point to 2.1 below it.
    for (int k = 1; k <= 5; ++k)
      PrintCentred(m, lon, lat, 2.9 - k, lines[std::size_t(k - 1)]);
  });
}

void ForecastPainter::DrawElevations(const Window &w) {
  Canvas &m = map_.map;
  m.SetFilled(true);
  m.SetFontName(QStringLiteral("arial"));
  m.SetFontSize(map_.DataFontsize);
  m.SetDrawWidth(1);
  m.SetForeColor(Qt::black);

  const double radius = map_.CircleRadius;
  const QColor black(Qt::black);

  ForEachShownPoint(w, [&](int, int, int x, int y, double lon, double lat) {
    const float model = grid_.GridPoints(x, y, 3);
    const float terrain = grid_.GridPoints(x, y, 4);
    // Parameter 2 is passed only for its rounding to hundreds, whatever parameter is shown. Model
    // 1250 over terrain 900 gives 350, which rounds to 400.
    const int d = static_cast<int>(RoundForParm(model - terrain, 2));
    const QColor k = DifferenceColor(d);
    m.SetFilled(true);
    m.SetFillColor(k);
    m.Circle(lon, lat, radius, k);

    m.SetFontBold(true);
    PrintCentred(m, lon, lat, 1.2, NumberText(terrain));
    PrintCentred(m, lon, lat, 0.4, QString::number(d));
    m.SetFontBold(false);
    PrintCentred(m, lon, lat, -0.3, NumberText(model));

    // The cell reaches halfway to the neighbours; on the grid's border the point itself
    // stands in for the missing neighbour.
    const int west = std::max(x - 1, 1), east = std::min(x + 1, GridCols);
    const int south = std::max(y - 1, 1), north = std::min(y + 1, GridRows);
    // In column 1 west is 1 too, so the left edge is (lon + lon) / 2 = lon and only the eastern
    // half is outlined.
    m.Box((Lon(west, y) + lon) / 2, (Lat(x, south) + lat) / 2, (Lon(east, y) + lon) / 2,
          (Lat(x, north) + lat) / 2, black, false);
  });
  m.SetFilled(true);
}

void ForecastPainter::DrawThermals() {
  Canvas &m = map_.map;
  if (maintenanceHooks_.ClearDrawings)
    maintenanceHooks_.ClearDrawings();
  if (!m.HasPicture())
    return;
  m.SetFilled(true);
  const double radius = map_.CircleRadius;
  const double radiusPixels = std::abs(radius / m.UnitsPerPixelX());
  const QColor yellow(255, 255, 0), red(255, 0, 0), black(Qt::black);
  const auto &records = state_.Maintenance.LesznoRecords;
  // Runs from the last record to the first, so earlier records are painted over later ones. The
  // order also decides which yellow circles find red beneath them.
  for (auto it = records.rbegin(); it != records.rend(); ++it) {
    const float value = (*it)[0];
    if (!(value < ThermalWeakBelow || value >= ThermalStrongFrom))
      continue;
    const double lon = (*it)[4] * Pi / 180;
    const double lat = (*it)[3] * Pi / 180;
    const QPointF centre = m.ToPixel(lon, lat);
    // A record whose circle misses the picture is neither looked at nor drawn.
    if (!(centre.x() > -radiusPixels && centre.x() < m.PixelWidth() + radiusPixels &&
          centre.y() > -radiusPixels && centre.y() < m.PixelHeight() + radiusPixels))
      continue;
    // A weak thermal whose centre falls on a red pixel turns black. A red circle drawn later over
    // a yellow one simply covers it. Centres outside the picture have no pixel to test, so those
    // circles stay yellow.
    QColor k = value < ThermalWeakBelow ? yellow : red;
    if (k == yellow && centre.x() >= 0 && centre.y() >= 0 && centre.x() < m.PixelWidth() &&
        centre.y() < m.PixelHeight() && m.PixelAt(lon, lat) == red.rgb())
      k = black;
    m.SetFillColor(k);
    m.Circle(lon, lat, radius, k);
  }
}

} // namespace kelvara
