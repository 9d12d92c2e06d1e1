#pragma once

#include <QString>

namespace kelvara {

class Canvas;
struct TaskState;
struct TurnpointTable;

// Parses TaskLine against the turnpoints: fills the task table, TaskPointCount, TaskDistance
// (miles between the first and last cylinders), TaskValid and the form's distance text. A task
// is refused for ",," or ",TDT,", fewer than two points, more points than the table holds, or
// a turnpoint number the table lacks.
void ComputeTask(TaskState &task, const TurnpointTable &turnpoints);

// "###.#": one decimal, no zero before the point, a point alone for zero ("12.", ".5", ".").
QString FormatTaskDistance(double miles);

// Lays the cylinders and legs of the current task over the picture (pixels of `map`) and hides
// every other element of the overlay.
void PlaceTaskOverlay(TaskState &task, const Canvas &map);

} // namespace kelvara
