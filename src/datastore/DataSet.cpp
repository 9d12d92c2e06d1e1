#include "datastore/DataSet.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace kelvara {

void DataSet::SetWindow(int cols, int rows) {
  if (cols < 0 || rows < 0 || cols > GridCols || rows > GridRows)
    throw std::out_of_range("data window of " + std::to_string(cols) + " x " +
                            std::to_string(rows) + " points does not fit the model grid");
  std::fill(cellHeader_.begin(), cellHeader_.end(), std::int16_t{0});
  SourceFile.clear();
  allocCols_ = cols;
  allocRows_ = rows;
  colStride_ = std::size_t(cols) + 1;
  rowStride_ = std::size_t(rows) + 1;
}

void DataSet::Allocate(int cols, int rows) {
  SetWindow(cols, rows);
  // assign() keeps the capacity, so reloading a window of the same size does not reallocate.
  cellGrid_.assign(std::size_t(ParmDim) * TimeDim * colStride_ * rowStride_, 0);
}

void DataSet::AllocateToFill(int cols, int rows, int filledParms, int filledTimes) {
  SetWindow(cols, rows);
  const std::size_t slab = colStride_ * rowStride_;
  const std::size_t size = std::size_t(ParmDim) * TimeDim * slab;
  // Within the capacity resize() keeps the old values (the caller overwrites them); beyond it,
  // growing would copy them first, which a fresh zeroed grid spares.
  if (size > cellGrid_.capacity())
    cellGrid_ = std::vector<std::int16_t>(size);
  else
    cellGrid_.resize(size);
  for (int p = 0; p < ParmDim; ++p)
    for (int t = 0; t < TimeDim; ++t) {
      std::int16_t *values = &cellGrid_[GridIndex(p, t, 0, 0)];
      if (p < 1 || p > filledParms || t < 1 || t > filledTimes) {
        std::fill(values, values + slab, std::int16_t{0});
        continue;
      }
      std::fill(values, values + rowStride_, std::int16_t{0}); // column 0
      for (std::size_t c = 1; c < colStride_; ++c)
        values[c * rowStride_] = 0; // row 0
    }
}

} // namespace kelvara
