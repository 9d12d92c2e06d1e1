/*
 * Paints the shown forecast cell as coloured, labelled circles on the map picture. A full redraw
 * stores the cell's grid offsets in the shared data set, measures the value range inside the main
 * window, has the colour scheme chosen and then paints. Painting on its own reuses the offsets and
 * scheme already stored, so they must belong to the shown cell. Each paint that gets past the
 * empty-parameter check ends with the white margins and then the turnpoints, whichever mode drew
 * the points.
 */
#include "mapview/Painter.h"

#include "datastore/Constants.h"
#include "datastore/DataSet.h"
#include "datastore/ModelGrid.h"
#include "datastore/Selection.h"
#include "datastore/TextHelpers.h"
#include "mapview/ColorScaleEngine.h"
#include "mapview/ColorScaleLetters.h"
#include "mapview/MapState.h"
#include "mapview/PainterState.h"
#include "platform/Dialogs.h"

#include <algorithm>
#include <cmath>

namespace kelvara {

namespace {

constexpr int WindDirectionParameter = 7;
constexpr int WindSpeedParameter = 6;

const QString TooLargeMessage = QStringLiteral(
    "This map is too large to create an autoredraw image and you will have to click on the map "
    "to refresh circles that disappear");

} // namespace

// For parameter 2, 250 / 100 = 2.5 goes to 2 and gives 200, while 350 gives 400.
double RoundForParm(double value, int parameter) {
  double step;
  switch (parameter) {
  case 1: case 7: step = 10; break;
  case 2: case 3: case 4: case 11: case 13: step = 100; break;
  default: return value;
  }
  return RoundHalfEven(value / step) * step;
}

// Everything but the hooks is kept by reference, so those objects must outlive the painter.
ForecastPainter::ForecastPainter(Selection &selection, DataSet &dataSet, const ModelGrid &grid,
                                 MapState &map, ColorScaleEngine &colors, PainterState &state,
                                 Dialogs &dialogs, PainterHooks hooks)
    : sel_(selection), data_(dataSet), grid_(grid), map_(map), colors_(colors), state_(state),
      dialogs_(dialogs), hooks_(std::move(hooks)) {}

// The offsets come from data_, not from the cell's header, so they must already be those of the
// shown cell; RedrawZizadez stores them before it calls this.
bool ForecastPainter::ShownWindow(Window &w) const {
  const int p = sel_.CurrentParameter;
  const int t = sel_.CurTimeIndex;
  if (p < 1 || p > ParmCount || t < 1 || t > TimeCount)
    return false;
  // A cell without data has a data window of zeros, which lies outside the model grid.
  if (data_.CellHeader(p, t, 0) != -1)
    return false;
  const int colOffset = data_.CellColOffset;
  const int rowOffset = data_.CellRowOffset;
  // Column c stands for model-grid column offset + c - 1. With an offset of -2 the first usable
  // column is 2 + 2 = 4, which maps to -2 + 4 - 1 = 1; the upper limit maps to GridCols in the
  // same way. Rows follow the same rule.
  w.firstCol = std::max(1, 2 - colOffset);
  w.lastCol = std::min({data_.NCols, data_.AllocatedCols(), GridCols - colOffset + 1});
  w.firstRow = std::max(1, 2 - rowOffset);
  w.lastRow = std::min({data_.NRows, data_.AllocatedRows(), GridRows - rowOffset + 1});
  return w.firstCol <= w.lastCol && w.firstRow <= w.lastRow;
}

void ForecastPainter::RedrawZizadez() {
  if (sel_.SeeParameter.isEmpty())
    return;
  const int p = sel_.CurrentParameter;
  const int t = sel_.CurTimeIndex;
  const bool validCell = p >= 1 && p <= ParmCount && t >= 1 && t <= TimeCount;
  if (validCell && data_.CellHeader(p, t, 0) == -1)
    sel_.Fcst = TrimBlanks(QString::number(data_.CellHeader(p, t, 8))) + QStringLiteral("hr");
  else
    sel_.Fcst.clear(); // no forecast period to show for a cell without data

  // These must be stored before ShownWindow and the loops below, which turn cell columns and rows
  // into model-grid indices with them.
  if (validCell) {
    data_.CellColOffset = data_.CellHeader(p, t, 12);
    state_.IndexsValue2 = data_.CellHeader(p, t, 13);
    data_.CellRowOffset = data_.CellHeader(p, t, 14);
    state_.IndexsValue4 = data_.CellHeader(p, t, 15);
  }

  // The limits start reversed so that the first value replaces both. When no point lies in the
  // window they stay so, and ValueRange becomes -100000 - 1000000 = -1100000.
  int minValue = 1000000;
  int maxValue = -100000;
  Window w;
  if (ShownWindow(w)) {
    const double radius = map_.CircleRadius;
    // The bottom margin lies half a radius inside the window, the others a radius outside.
    const double top = map_.WindowTopLat + radius;
    const double bottom = map_.WindowBottomLat + radius / 2;
    const double right = map_.WindowRightLon + radius;
    const double left = map_.WindowLeftLon - radius;
    for (int r = w.firstRow; r <= w.lastRow; ++r) {
      const int y = data_.CellRowOffset + r - 1;
      for (int c = w.firstCol; c <= w.lastCol; ++c) {
        const int x = data_.CellColOffset + c - 1;
        const double lat = grid_.GridPoints(x, y, 1);
        const double lon = grid_.GridPoints(x, y, 2);
        if (lat < top && lat > bottom && lon < right && lon > left) {
          const int v = data_.CellGrid(p, t, c, r);
          if (v < minValue)
            minValue = v;
          if (v > maxValue)
            maxValue = v;
        }
      }
    }
  }
  state_.MinValue = minValue;
  state_.MaxValue = maxValue;
  state_.ValueRange = static_cast<double>(maxValue) - minValue;

  // The scheme has to be settled before DrawCircles asks for the colour of each value.
  colors_.SetColorScheme();
  DrawCircles();
  if (colors_.State().Window.Visible)
    colors_.LayoutColorScale();
  // Set last, so the name of the map drawn before is not overwritten until this redraw is done.
  state_.PreviousMapName = sel_.CurrentMapName;
}

// The thermals take precedence over dots and elevations, and those over the forecast. Thermals
// carry their own positions, so they alone can be drawn with no parameter chosen. An unplaced map
// gets no forecast circles.
void ForecastPainter::DrawCircles() {
  const MaintenanceModes &modes = state_.Maintenance;
  if (sel_.SeeParameter.isEmpty() && !modes.LesznoMode)
    return;
  Canvas &m = map_.map;
  const int p = sel_.CurrentParameter;
  const int t = sel_.CurTimeIndex;

  Window w;
  if (modes.LesznoMode) {
    DrawThermals();
  } else if ((modes.DotsMode || modes.TopoHgts == 1) && m.HasPicture() && ShownWindow(w)) {
    if (modes.DotsMode)
      DrawDots(w);
    else
      DrawElevations(w);
  } else if (m.HasPicture() && ShownWindow(w) && !map_.Unplaced()) {
    m.SetFilled(true);
    m.SetFontName(QStringLiteral("arial"));
    m.SetFontSize(map_.DataFontsize);
    m.SetDrawWidth(1);
    m.SetForeColor(Qt::black); // the window-text colour
    // Label sizes are in user units, so a new font size or map scale makes the old ones wrong.
    // Bold and plain text need separate caches because a cache is looked up by value alone.
    boldLabels_.NewRedraw();
    plainLabels_.NewRedraw();

    const bool windMarks = p == WindSpeedParameter;
    const int added = map_.AddedParameter;
    const bool secondLabel = !windMarks && added >= 1 && added <= ParmCount && added != p &&
                             data_.CellHeader(added, t, 0) == -1;
    // A single label straddles the point. With two, the first moves up to 0.9 of its height above
    // the point and the second starts at 0.1, mostly below it.
    const double lift = secondLabel ? 0.9 : 0.5;
    bool directionSeen = false;

    const double radius = map_.CircleRadius;
    // These limits follow the picture, not the main window as in RedrawZizadez, so a circle
    // outside the window can have a value beyond MinValue or MaxValue.
    const double top = map_.ViewTop + radius;
    const double bottom = map_.ViewBottom + radius / 2;
    const double right = map_.ViewRight + radius;
    const double left = map_.ViewLeft - radius;
    const QColor black(Qt::black);

    for (int r = w.firstRow; r <= w.lastRow; ++r) {
      const int y = data_.CellRowOffset + r - 1;
      for (int c = w.firstCol; c <= w.lastCol; ++c) {
        const int x = data_.CellColOffset + c - 1;
        const double lat = grid_.GridPoints(x, y, 1);
        const double lon = grid_.GridPoints(x, y, 2);
        if (!(lat < top && lat > bottom && lon < right && lon > left))
          continue;
        const int v = data_.CellGrid(p, t, c, r);

        // The colour comes from the exact value and only the label is rounded: for parameter 2,
        // 149 is labelled 100 but coloured as 149.
        const QColor k = ColorFromNumber(colors_.ColorOfValue(v));
        m.SetFillColor(k);
        m.Circle(lon, lat, radius, k);

        const auto &label = boldLabels_.Get(static_cast<int>(RoundForParm(v, p)), m, true);
        m.Stamp(lon - label.width / 2, lat + lift * label.height, label.stamp);

        if (windMarks) {
          const double a = data_.CellGrid(WindDirectionParameter, t, c, r) * Pi / 180;
          // A direction of 0 is missing data until some point of this pass had a real one.
          if (a != 0 || directionSeen) {
            directionSeen = true;
            // The angle runs clockwise from north. For 90 degrees dx is 0.6 of the radius and dy
            // about 0, so the small dot lies east of the centre and the large one west.
            const double dx = 0.6 * radius * std::sin(a);
            const double dy = 0.6 * radius * std::cos(a);
            m.SetFillColor(black);
            m.Circle(lon + dx, lat + dy, 0.1 * radius, black);
            m.Circle(lon - dx, lat - dy, 0.2 * radius, black);
          }
        }

        if (secondLabel) {
          const int v2 = data_.CellGrid(added, t, c, r);
          const auto &second =
              plainLabels_.Get(static_cast<int>(RoundForParm(v2, added)), m, false);
          m.Stamp(lon - second.width / 2, lat + 0.1 * second.height, second.stamp);
        }
      }
    }
    // The font as the last label left it (labels switch it only when measuring).
    m.SetFontBold(!secondLabel);
  }

  // Must follow the circles, since those near the edge of the reference rectangle spill over it
  // and the white strips cover the excess.
  BlankMapMargins();
  if (hooks_.DrawTurnpoints)
    hooks_.DrawTurnpoints();
}

void ForecastPainter::BlankMapMargins() {
  if (map_.Unplaced())
    return;
  Canvas &m = map_.map;
  const double left = m.ScaleLeft();
  const double right = left + m.ScaleWidth();
  const double top = m.ScaleTop();
  // Latitude falls going down the picture, so ScaleHeight is negative and bottom is the smaller
  // number.
  const double bottom = top + m.ScaleHeight();
  struct Strip {
    double x1, y1, x2, y2;
  };
  const Strip strips[] = {
      {left, bottom, right, map_.ImageBottom},
      {left, map_.ImageTop, right, top},
      {left, top, map_.ImageLeft, bottom},
      {right, top, map_.ImageRight, bottom},
  };
  const QColor white(Qt::white);
  for (const Strip &s : strips) {
    if (m.Box(s.x1, s.y1, s.x2, s.y2, white, true))
      continue;
    // The picture cannot be kept: say so once, then paint without keeping it.
    if (m.AutoRedraw()) {
      dialogs_.Message(TooLargeMessage);
      m.SetAutoRedraw(false);
    }
    // Paints the failed strip again. Later strips that fail find AutoRedraw off, so the message is
    // not repeated.
    m.Box(s.x1, s.y1, s.x2, s.y2, white, true);
  }
}

} // namespace kelvara
