#pragma once

#include <QDate>
#include <QString>

namespace kelvara {
struct ModelGrid;
struct Tables;
} // namespace kelvara

namespace kelvara::test {

// What StoreSampleDataSet wrote.
struct SampleDataSet {
  QString fileName;     // inside "Zizadez Data/"
  int firstCol = 0;     // model-grid column of window column 1
  int firstRow = 0;     // model-grid row of window row 1
  int cols = 0, rows = 0;
};

// Stores, with the program's own data-set code, a small data set of region NE for `day`: a window
// of the model grid centred on the point nearest (latDegrees, lonDegrees), with "Thermal
// Strength" and "Critical Height" at 15z, 18z and 21z, valid hours in local time for
// `utcOffsetHours`. Thermal Strength at window column c, row r is 200 + 40 c + 10 r.
SampleDataSet StoreSampleDataSet(const QString &appDir, const Tables &tables,
                                 const ModelGrid &grid, QDate day, double latDegrees,
                                 double lonDegrees, int utcOffsetHours);

int SampleThermalStrength(int col, int row);

// The model-grid point (column, row) nearest to (latDegrees, lonDegrees).
struct GridPoint {
  int col = 1, row = 1;
};
GridPoint NearestGridPoint(const ModelGrid &grid, double latDegrees, double lonDegrees);

} // namespace kelvara::test
