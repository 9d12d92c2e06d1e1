/*
 * Builds a small forecast with values that follow simple formulas and saves it with the program's
 * own data-set code, so that tests know what each cell should hold. The place asked for is turned
 * into the nearest model-grid point, a window of 9 by 7 cells is laid around it, and headers and
 * cells are filled before the file is written.
 */
#include "SampleDataSet.h"

#include "datastore/Constants.h"
#include "datastore/DataSet.h"
#include "datastore/DataSetFile.h"
#include "datastore/DataSetHooks.h"
#include "datastore/ModelGrid.h"
#include "datastore/Selection.h"
#include "datastore/Tables.h"
#include "platform/ScriptedDialogs.h"

#include <QDir>
#include <cmath>
#include <stdexcept>

namespace kelvara::test {

// Cell (1, 1) gives 250 and (9, 7) gives 630. Values can repeat: (1, 5) and (2, 1) both give 290.
int SampleThermalStrength(int col, int row) { return 200 + 40 * col + 10 * row; }

GridPoint NearestGridPoint(const ModelGrid &grid, double latDegrees, double lonDegrees) {
  const double lat = latDegrees * Pi / 180;
  const double lon = lonDegrees * Pi / 180;
  GridPoint nearest;
  double best = 1e9;
  for (int r = 1; r <= GridRows; ++r)
    for (int c = 1; c <= GridCols; ++c) {
      // Angles are in radians. The longitude difference is shrunk by the cosine of the latitude,
      // because meridians draw together away from the equator: at 60 degrees it counts half.
      const double d = std::hypot(grid.GridPoints(c, r, 1) - lat,
                                  (grid.GridPoints(c, r, 2) - lon) * std::cos(lat));
      // On a tie the point found first stays, so the lower row wins, then the lower column.
      if (d < best) {
        best = d;
        nearest = {c, r};
      }
    }
  return nearest;
}

SampleDataSet StoreSampleDataSet(const QString &appDir, const Tables &tables,
                                 const ModelGrid &grid, QDate day, double latDegrees,
                                 double lonDegrees, int utcOffsetHours) {
  const GridPoint centre = NearestGridPoint(grid, latDegrees, lonDegrees);

  SampleDataSet out;
  out.cols = 9;
  out.rows = 7;
  // The centre becomes window column 5 and row 4: a centre at column 100 gives columns 96 to 104.
  // It needs at least four columns and three rows before it to keep the window's start at 1 or
  // above.
  out.firstCol = centre.col - 4;
  out.firstRow = centre.row - 3;

  constexpr int NeRegion = 8;
  DataSet data;
  data.Allocate(out.cols, out.rows);
  data.NCols = out.cols;
  data.NRows = out.rows;
  // Qt counts Monday as 1 and Sunday as 7; this makes Sunday 1 and Saturday 7, so a Tuesday
  // becomes 3.
  const int weekday = day.dayOfWeek() % 7 + 1;
  for (int p : {1, 3}) {
    for (int zulu : {15, 18, 21}) {
      const int t = TimeindexFromZuluTime(zulu);
      // Adding 24 before the remainder keeps the local hour from going negative: 3z at -5 would
      // give 22, and 15z at -5 gives 10.
      const int items[] = {-1, p, zulu, day.month(), day.day(), day.year(), weekday,
                           (zulu + utcOffsetHours + 24) % 24, zulu - 12, NeRegion, 12, 0,
                           out.firstCol, out.firstCol + out.cols - 1, out.firstRow,
                           out.firstRow + out.rows - 1};
      for (int i = 0; i < 16; ++i)
        data.CellHeader(p, t, i) = static_cast<int16_t>(items[i]);
      // Thermal Strength equals SampleThermalStrength only at 15z; 18z adds 15 and 21z adds 30.
      // The other parameter depends on the column alone, from 3150 to 4350.
      for (int c = 1; c <= out.cols; ++c)
        for (int r = 1; r <= out.rows; ++r)
          data.CellGrid(p, t, c, r) = static_cast<int16_t>(
              p == 1 ? SampleThermalStrength(c, r) + 5 * (zulu - 15) : 3000 + 150 * c);
    }
  }
  data.DataChanged = true;

  Selection sel;
  sel.CurRegion = NeRegion;
  sel.SelYear = day.year();
  sel.SelMonth = day.month();
  sel.SelDay = day.day();
  sel.SelWeekday = weekday;
  QDir().mkpath(DataSetFolder(appDir));
  ScriptedDialogs dialogs;
  // Throws, so that no test goes on without its data.
  if (!SaveDataSetFile(data, sel, tables, appDir, dialogs, DataSetHooks{}))
    throw std::runtime_error("the sample data set could not be saved");
  out.fileName = DataSetFileName(DataSetStem(tables, NeRegion, sel.SelYear, sel.SelMonth,
                                             sel.SelDay, sel.SelWeekday),
                                 out.cols, out.rows);
  return out;
}

} // namespace kelvara::test
