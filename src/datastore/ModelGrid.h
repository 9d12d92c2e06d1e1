#pragma once

#include "datastore/Constants.h"

#include <cstddef>
#include <vector>

namespace kelvara {

// `GridPoints` of the provider's model grid: for each column 1..GridCols, row 1..GridRows and
// plane 1..5 one single-precision value.
//   plane 1: latitude, radians
//   plane 2: longitude, radians (negative west)
//   plane 3: elevation in the forecast model, feet (-1: no value)
//   plane 4: mean of the fine elevation samples around the point, feet (-1: no sample)
//   plane 5: spread of those samples, feet (-1: no sample)
// Stored plane by plane, row by row, column fastest: the order of RUC20.bin's payload.
struct ModelGrid {
  static constexpr int PlaneCount = 5;
  static constexpr std::size_t PlaneSize = std::size_t(GridCols) * GridRows; // 67725 values
  static constexpr std::size_t ValueCount = PlaneSize * PlaneCount;           // 338625 values

  ModelGrid() : points(ValueCount, 0.0f) {}

  float GridPoints(int col, int row, int plane) const { return points[Index(col, row, plane)]; }
  float &GridPoints(int col, int row, int plane) { return points[Index(col, row, plane)]; }

  static std::size_t Index(int col, int row, int plane) {
    return std::size_t(plane - 1) * PlaneSize + std::size_t(row - 1) * GridCols + std::size_t(col - 1);
  }

  std::vector<float> points;
};

} // namespace kelvara
