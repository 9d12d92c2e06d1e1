/*
 * Turns a typed task line into a table of points, a distance and an overlay for the map.
 * ComputeTask fills the TaskState that PlaceTaskOverlay later reads, so it has to run first. The
 * overlay is recalculated from scratch on each call and depends on the picture's current scale.
 * Points, circles and legs are all numbered from 1.
 */
#include "mapview/TaskComputation.h"

#include "datastore/TextHelpers.h"
#include "mapview/TurnpointState.h"
#include "mapview/Turnpoints.h"
#include "platform/Canvas.h"

#include <algorithm>
#include <cmath>

namespace kelvara {

// Validity, count and distance are reset first, so an early return cannot leave those of the
// previous task behind.
void ComputeTask(TaskState &task, const TurnpointTable &turnpoints) {
  task.TaskValid = false;
  task.TaskPointCount = 0;
  task.TaskDistance = 0;
  const QString &line = task.TaskLine;
  if (line.contains(QLatin1String(",,")) || line.contains(QLatin1String(",TDT,"), Qt::CaseInsensitive))
    return;
  const int count = FieldCount(line);
  task.TaskPointCount = count;
  // The count is already stored here even when it exceeds the table, which is why PlaceTaskOverlay
  // limits its loop.
  if (count < 2 || count > TaskTablePoints)
    return;

  bool missing = false;
  for (int i = 1; i <= count; ++i) {
    const QString field = *GetField(line, i);
    TaskPoint &point = task.TaskTable[static_cast<size_t>(i)];
    // For the field "23-10" the number is 23 and the radius 10 miles. When several rows share a
    // number, the first one is used.
    point.Number = LeadingNumber(field);
    point.RadiusMiles = LeadingNumber(GetFieldAfterDash(line, i).value_or(QString()));
    const auto &rows = turnpoints.Rows;
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const TurnpointRow &row) {
      return row.Number == point.Number;
    });
    if (found == rows.end()) {
      missing = true;
      // An unknown number does not end the loop; the remaining points are still looked up and the
      // task is refused at the end.
      continue;
    }
    point.Lat = found->Lat;
    point.Lon = found->Lon;
    point.Elevation = found->Elevation;
  }

  double km = 0;
  for (int i = 2; i <= count; ++i) {
    const TaskPoint &a = task.TaskTable[static_cast<size_t>(i)];
    const TaskPoint &b = task.TaskTable[static_cast<size_t>(i - 1)];
    km += DistanceKm(a.Lat, a.Lon, b.Lat, b.Lon);
  }
  // Converts kilometres to miles by way of feet, then takes off the first and last radii. With 100
  // km between centres and radii of 5 and 1, that is 62.14 - 6 = 56.14 miles. Large radii can make
  // it negative.
  task.TaskDistance = km * 3280.8 / 5280 - task.TaskTable[1].RadiusMiles -
                      task.TaskTable[static_cast<size_t>(count)].RadiusMiles;
  task.TaskForm.CenterDistance = FormatTaskDistance(task.TaskDistance);
  task.TaskValid = !missing;
}

QString FormatTaskDistance(double miles) {
  if (!std::isfinite(miles))
    return QStringLiteral(".");
  // Rounding comes before the split into whole and decimal, so a carry reaches the whole part:
  // 12.96 gives 130 tenths and "13.". A value of -0.04 gives 0 tenths and so loses its sign.
  const double tenths = std::round(std::abs(miles) * 10); // halves away from zero
  const double whole = std::floor(tenths / 10);
  const int decimal = static_cast<int>(tenths - whole * 10);
  QString text = tenths != 0 && miles < 0 ? QStringLiteral("-") : QString();
  if (whole > 0)
    text += QString::number(whole, 'f', 0);
  text += QLatin1Char('.');
  if (decimal > 0)
    text += QString::number(decimal);
  return text;
}

void PlaceTaskOverlay(TaskState &task, const Canvas &map) {
  TaskOverlay &overlay = task.Overlay;
  // Everything is hidden first, so circles and legs of a longer earlier task disappear, also when
  // there is no picture.
  for (auto &c : overlay.c)
    c.Visible = false;
  for (auto &l : overlay.l)
    l.Visible = false;
  if (!map.HasPicture())
    return;
  // Absolute values, because a scale that runs upwards or leftwards has a negative extent.
  const double pixelsPerUnitX = std::abs(map.PixelWidth() / map.ScaleWidth());
  const double pixelsPerUnitY = std::abs(map.PixelHeight() / map.ScaleHeight());
  const int n = task.TaskPointCount;
  for (int i = 1; i <= std::min(n, TaskTablePoints); ++i) {
    const TaskPoint &point = task.TaskTable[static_cast<size_t>(i)];
    const QPointF centre = map.ToPixel(point.Lon, point.Lat);
    if (i <= TaskCircles) {
      const auto r = static_cast<float>(MilesToPictureLon(point.RadiusMiles, map));
      // The shape's box is 2r wide and 2r high in the picture's own units; the circle is the
      // largest that fits it.
      auto &c = overlay.c[static_cast<size_t>(i)];
      c.Visible = true;
      c.CentreX = centre.x();
      c.CentreY = centre.y();
      // With 800 pixels per unit across and 1000 down, a radius of 0.1 units becomes 80 pixels.
      c.Radius = std::abs(r) * std::min(pixelsPerUnitX, pixelsPerUnitY);
    }
    // A leg joins a point to the next one, so the last point starts none.
    if (i < n && i <= TaskLegs) {
      const TaskPoint &next = task.TaskTable[static_cast<size_t>(i + 1)];
      const QPointF end = map.ToPixel(next.Lon, next.Lat);
      auto &l = overlay.l[static_cast<size_t>(i)];
      l.Visible = true;
      l.X1 = centre.x();
      l.Y1 = centre.y();
      l.X2 = end.x();
      l.Y2 = end.y();
    }
  }
}

} // namespace kelvara
