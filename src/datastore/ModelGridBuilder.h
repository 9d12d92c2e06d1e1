#pragma once

#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace kelvara {

class Dialogs;
class ElevationTiles;
struct ModelGrid;

inline constexpr double FeetPerMetre = 3.2808;

// Calls into the window while the builder runs.
struct ModelGridBuildHooks {
  std::function<void()> PwaitON;
  std::function<void()> PwaitOFF;
  std::function<void(const QString &)> ShowBusyText; // the busy line's text, shown at once
};

// The rectangle of fine samples around one model-grid point: 1-based sample columns counted
// east from 140 W across both tile columns (1..9600), sample rows counted south from 90 N
// across both tile rows (1..12000).
struct SampleWindow {
  int cW = 0, cE = 0, gN = 0, gS = 0;
};

// The part of a window that lies in one tile: records and sample columns of that tile, already
// cut to the tile (a part that lies outside it is empty: first > last).
struct TilePart {
  int tile = 0;
  int firstRecord = 0, lastRecord = 0;
  int firstCol = 0, lastCol = 0;
  bool Empty() const { return firstRecord > lastRecord || firstCol > lastCol; }
};

// The window of the interior point (col, row): halfway to the neighbouring points.
SampleWindow WindowOf(const ModelGrid &grid, int col, int row);

// The window's parts in tile order 1..4; samples outside all four tiles are in none.
std::array<TilePart, 4> SplitWindow(const SampleWindow &window);

// A sample in metres as whole feet; ocean counts as 0.
int SampleFeet(int metres);

// Mean (rounded down) and spread (rounded, halves to even) of the window's samples in feet,
// from their count, their sum in single precision and the sum of their squares; -1 and -1 when
// the window had no sample.
std::pair<float, float> ElevationSummary(int count, float sum, double sumOfSquares);

// Reads the numbers of a fixed-field text (8 characters a number, 15 to a line, one line-end
// character after each line). Nothing when the text is not exactly that long.
std::optional<std::vector<double>> FixedFieldNumbers(const QByteArray &text, int count);

inline constexpr qint64 FixedFieldTextBytes(int count) {
  return qint64(count) * 8 + (count + 14) / 15;
}

// Planes 4 and 5 of every interior point from the tiles: each record band is read once. Border
// points are left as they are in `out`. `progress` gets the number of points done every 100
// points. False when a tile could not be read.
bool ComputeElevations(const ModelGrid &positions, ElevationTiles &tiles, ModelGrid &out,
                       const std::function<void(int)> &progress = {});

// "Make RUC Binary": rebuilds appDir + "RUC20.bin" from RUC20kmlatlon.txt, 20kmtopo.txt and the
// four tiles, and puts the new planes 4 and 5 into `grid`. Every input is checked first; on any
// failure a message says why and both the file and `grid` stay as they were. `tiles` stands in
// for the tile files when given. True when the file was written.
bool makeRUCbin(const QString &appDir, ModelGrid &grid, Dialogs &dialogs,
                const ModelGridBuildHooks &hooks, ElevationTiles *tiles = nullptr);

} // namespace kelvara
