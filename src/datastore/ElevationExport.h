#pragma once

#include <QByteArray>
#include <QString>

namespace kelvara {

class Dialogs;
struct ModelGrid;

// What an elevation export holds at each point.
enum class ElevationGrid {
  Average,          // plane 4: mean of the fine samples
  StandardDeviation, // plane 5: their spread
  ModelMinusAverage, // plane 3 - plane 4
};

// One export in the provider's older forecast text layout, for columns x1..x2 and rows y1..y2
// (1-based, inside the model grid), every line ended by LF.
QByteArray ElevationExportText(const ModelGrid &grid, ElevationGrid kind, int x1, int x2, int y1,
                               int y2);

// "Zarns Elev": asks for the window and writes the three exports into the program folder. A
// Cancel or a window that is not whole numbers inside the grid writes nothing. True when all
// three files were written.
bool ZarnElev_Click(const QString &appDir, const ModelGrid &grid, Dialogs &dialogs);

} // namespace kelvara
