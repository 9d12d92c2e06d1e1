#pragma once

#include <QString>
#include <array>
#include <vector>

namespace kelvara {

// One turnpoint of the current map's .dat file. Angles are radians, south and west negative.
struct TurnpointRow {
  double Number = 0;
  double Lat = 0;
  double Lon = 0;
  double Elevation = 0; // as written in the file; not used for drawing
  QString Attributes;   // upper case
  QString Name;         // upper case
  // Kept beside the angles so that the hover search, run on every mouse move, needs one cosine
  // per turnpoint instead of three.
  double SinLat = 0;
  double CosLat = 1;
};

// The current map's turnpoints in file order (row i of the table is Rows[i - 1]); rebuilt after
// every read or write of the map's settings.
struct TurnpointTable {
  std::vector<TurnpointRow> Rows;
  int HomeTurnpoint = 0; // row number 1.. of the home turnpoint, 0 = none
  int TurnpointCount() const { return static_cast<int>(Rows.size()); }
};

inline constexpr int TaskTablePoints = 20;
inline constexpr int TaskCircles = 17; // overlay circles c(1)..c(17)
inline constexpr int TaskLegs = 16;    // overlay legs l(1)..l(16)

struct TaskPoint {
  double Number = 0;
  double Lat = 0; // radians
  double Lon = 0; // radians
  double Elevation = 0;
  double RadiusMiles = 0;
};

// The task's cylinders and legs as they lie over the map picture, in picture pixels. They are
// not part of the picture: repaints and saved pictures leave them out, and they move only when
// a task is drawn again.
struct TaskOverlay {
  struct Circle {
    bool Visible = false;
    double CentreX = 0, CentreY = 0, Radius = 0; // pixels
  };
  struct Leg {
    bool Visible = false;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0; // pixels
  };
  std::array<Circle, TaskCircles + 1> c{}; // element 0 is never shown
  std::array<Leg, TaskLegs + 1> l{};       // element 0 is never shown
  // The map whose picture the pixels above belong to; over any other map they mean nothing.
  QString Map;
};

// The task the pilot typed and what was made of it.
struct TaskState {
  QString TaskLine;
  std::array<TaskPoint, TaskTablePoints + 1> TaskTable{}; // points 1..20; 0 unused
  int TaskPointCount = 0;
  double TaskDistance = 0; // miles between the first and last cylinders
  bool TaskValid = false;
  TaskOverlay Overlay;

  // The window "Task Settings": its two boxes and whether it is open.
  struct Form {
    bool Visible = false;
    QString TaskText;
    QString CenterDistance;
  } TaskForm;
};

} // namespace kelvara
