#pragma once

#include "datastore/Constants.h"
#include "datastore/FileHelpers.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

namespace kelvara {

// The one forecast data set of the run: per parameter and forecast time a status record
// (`CellHeader`) and a grid of values (`CellGrid`) over the data window of the model grid,
// together with the values the last parsed forecast header left behind.
//
// Dimensions follow the stored layout: parameter 0..15, time index 0..16, item 0..22 and
// column 0..NCols, row 0..NRows; index 0 of every dimension carries nothing but exists, so the
// 1-based indexes of the stored files can be used as they are.
//
// The grid is sized by Allocate(), not by NCols/NRows: a header probe overwrites NCols/NRows
// without touching the stored values, so the accessors index with the allocated size.
struct DataSet {
  static constexpr int ParmDim = ParmCount + 1; // 16
  static constexpr int TimeDim = TimeCount + 1; // 17
  static constexpr int ItemDim = 23;
  static constexpr int ItemsUsed = 22; // items 0..21 are stored

  DataSet() : cellHeader_(std::size_t(ParmDim) * TimeDim * ItemDim, 0) { Allocate(0, 0); }

  // Zeroes every status record and sizes the grid for a window of cols x rows points, all 0.
  // What is allocated is a day not stored yet: SourceFile is emptied.
  // Throws std::out_of_range for a window outside 0..GridCols x 0..GridRows, so that a damaged
  // header can never make the program allocate beyond the model grid.
  void Allocate(int cols, int rows);

  // Allocate for a caller that then writes every value of parameters 1..filledParms and time
  // indexes 1..filledTimes at columns and rows from 1 (a loader walking a stored file): those
  // are left as they happen to be, everything else is 0, as after Allocate. Spares the loader
  // zeroing tens of megabytes it is about to overwrite.
  void AllocateToFill(int cols, int rows, int filledParms, int filledTimes);

  std::int16_t &CellHeader(int parameter, int timeIndex, int item) {
    return cellHeader_[HeaderIndex(parameter, timeIndex, item)];
  }
  std::int16_t CellHeader(int parameter, int timeIndex, int item) const {
    return cellHeader_[HeaderIndex(parameter, timeIndex, item)];
  }
  std::int16_t &CellGrid(int parameter, int timeIndex, int col, int row) {
    return cellGrid_[GridIndex(parameter, timeIndex, col, row)];
  }
  std::int16_t CellGrid(int parameter, int timeIndex, int col, int row) const {
    return cellGrid_[GridIndex(parameter, timeIndex, col, row)];
  }

  // The window the grid was allocated for (what CellGrid may be indexed with).
  int AllocatedCols() const { return allocCols_; }
  int AllocatedRows() const { return allocRows_; }

  // Rows 0..AllocatedRows() of one column lie next to each other: the stored files keep the
  // same order, so whole columns can be copied at once.
  std::int16_t *GridColumn(int parameter, int timeIndex, int col) {
    return &cellGrid_[GridIndex(parameter, timeIndex, col, 0)];
  }
  const std::int16_t *GridColumn(int parameter, int timeIndex, int col) const {
    return &cellGrid_[GridIndex(parameter, timeIndex, col, 0)];
  }
  const std::int16_t *HeaderRecord(int parameter, int timeIndex) const {
    return &cellHeader_[HeaderIndex(parameter, timeIndex, 0)];
  }
  std::int16_t *HeaderRecord(int parameter, int timeIndex) {
    return &cellHeader_[HeaderIndex(parameter, timeIndex, 0)];
  }

  // Size of the current data window; both 0 while no data set is loaded.
  int NCols = 0;
  int NRows = 0;
  // Size of the data set last loaded, so that a date change or header probe can restore it.
  int NColsLoaded = 0;
  int NRowsLoaded = 0;
  // First model-grid column/row of the data window (1-based): CellGrid(p, t, c, r) lies at
  // model-grid column CellColOffset + c - 1, row CellRowOffset + r - 1.
  int CellColOffset = 0;
  int CellRowOffset = 0;

  bool DataChanged = false; // holds data not yet saved
  bool NoDataRead = false;  // the last date change found no stored data set
  int YearOverride = 0;     // when not 0, the year under which the next save files the data set
  // The stored file (name inside the data-set folder) the data set was loaded from or last saved
  // to; empty for a day not stored yet. A save writes back to it and to no other file.
  QString SourceFile;
  // SourceFile as this run last read or wrote it: a save first checks that the file is still that
  // one, since another program (or a sync tool) may have stored cells in it since.
  std::optional<FileStamp> SourceStamp;
  // The window the provider sent for region ProviderRegion in the last date probe that named
  // one (0 until then): of a day stored under several windows, that window's file is the day.
  int ProviderRegion = 0;
  int ProviderCols = 0;
  int ProviderRows = 0;
  // Stored files (full paths) the loader refused as damaged in this run. What is left in them may
  // be all the pilot has of some cells, so a save that would replace one moves it aside first.
  QStringList DamagedFiles;

  // The last parsed forecast header; HeaderText is empty when the parse was refused and
  // HeaderError says why a header was refused or incomplete.
  QString HeaderText;
  QString HeaderError;
  double HdrValidLST = 0; // valid hour, local time
  double HdrFcst = 0;     // forecast period in hours
  int HdrSpare = 0;       // spare item of the status record, always 0
  int HdrRegion = 0;      // region number 1..9; 0 ("empty") for a code not in RegionTable
  int IndexsValue2 = 0;   // last model-grid column of the window
  std::int32_t IndexsValue4 = 0; // last model-grid row of the window
  double HdrAnalZ = 0;    // analysis hour, Zulu

private:
  void SetWindow(int cols, int rows);

  static std::size_t HeaderIndex(int parameter, int timeIndex, int item) {
    return (std::size_t(parameter) * TimeDim + std::size_t(timeIndex)) * ItemDim + std::size_t(item);
  }
  std::size_t GridIndex(int parameter, int timeIndex, int col, int row) const {
    return ((std::size_t(parameter) * TimeDim + std::size_t(timeIndex)) * colStride_ +
            std::size_t(col)) * rowStride_ + std::size_t(row);
  }

  std::vector<std::int16_t> cellHeader_;
  std::vector<std::int16_t> cellGrid_;
  int allocCols_ = 0;
  int allocRows_ = 0;
  std::size_t colStride_ = 1; // allocCols_ + 1
  std::size_t rowStride_ = 1; // allocRows_ + 1
};

// A plain value that a test can copy and compare: the tools that save and load it (the
// compressor) belong to that code, not to the data set.
static_assert(std::is_copy_constructible_v<DataSet> && std::is_copy_assignable_v<DataSet>);

} // namespace kelvara
