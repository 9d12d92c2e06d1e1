#include "datastore/DataSet.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace kelvara {

void DataSet::Allocate(int cols, int rows) {
  if (cols < 0 || rows < 0 || cols > GridCols || rows > GridRows)
    throw std::out_of_range("data window of " + std::to_string(cols) + " x " +
                            std::to_string(rows) + " points does not fit the model grid");
  std::fill(cellHeader_.begin(), cellHeader_.end(), std::int16_t{0});
  allocCols_ = cols;
  allocRows_ = rows;
  colStride_ = std::size_t(cols) + 1;
  rowStride_ = std::size_t(rows) + 1;
  // assign() keeps the capacity, so reloading a window of the same size does not reallocate.
  cellGrid_.assign(std::size_t(ParmDim) * TimeDim * colStride_ * rowStride_, 0);
}

} // namespace kelvara
