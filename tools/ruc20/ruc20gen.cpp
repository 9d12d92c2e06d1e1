// Writes the shipped model-grid file RUC20.bin and the grid's coordinate text from the grid's
// definition (see NOTES.md). Usage: ruc20gen <folder for RUC20.bin> <folder for the text>
#include "LambertGrid.h"
#include "LatLonText.h"

#include "datastore/Constants.h"
#include "datastore/ModelGrid.h"
#include "datastore/ModelGridFile.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <cstdio>
#include <exception>
#include <vector>

using namespace kelvara;

// Exits with 2 for a wrong argument count, 1 when the projection or either file fails, and 0 once
// both files are written.
int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <folder for RUC20.bin> <folder for RUC20kmlatlon.txt>\n", argv[0]);
    return 2;
  }
  try {
    const tools::LambertGrid lambert{tools::LambertGridDefinition{}};
    ModelGrid grid;
    std::vector<double> latitudes, longitudes;
    latitudes.reserve(ModelGrid::PlaneSize);
    longitudes.reserve(ModelGrid::PlaneSize);
    // Rows run outermost, so both vectors fill west to east along a row and then row by row
    // northwards; the coordinate text takes its order from this loop.
    for (int row = 1; row <= GridRows; ++row)
      for (int col = 1; col <= GridCols; ++col) {
        const tools::LatLonDegrees p = lambert.Point(col, row);
        latitudes.push_back(p.latitude);
        longitudes.push_back(p.longitude);
        // The grid holds radians as floats in planes 1 and 2, while the vectors keep
        // double-precision degrees for the text.
        grid.GridPoints(col, row, 1) = static_cast<float>(p.latitude * Pi / 180);
        grid.GridPoints(col, row, 2) = static_cast<float>(p.longitude * Pi / 180);
        // No elevation source is available: "no value" in all three elevation planes.
        for (int plane = 3; plane <= 5; ++plane)
          grid.GridPoints(col, row, plane) = -1.0f;
      }

    const QString binPath = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/RUC20.bin");
    if (const auto error = WriteModelGridFile(binPath, grid)) {
      std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(binPath), qPrintable(*error));
      return 1;
    }

    // The text gives all latitudes first, then all longitudes in the same point order, with no
    // separator between the two runs.
    std::vector<double> numbers = latitudes;
    numbers.insert(numbers.end(), longitudes.begin(), longitudes.end());
    const QString textPath = QString::fromLocal8Bit(argv[2]) + QStringLiteral("/RUC20kmlatlon.txt");
    QSaveFile text(textPath);
    const QByteArray bytes = tools::FixedFieldText(numbers);
    // QSaveFile replaces the target only at commit(), so a failed write leaves an earlier text in
    // place; RUC20.bin has already been written by then.
    if (!text.open(QIODevice::WriteOnly) || text.write(bytes) != bytes.size() || !text.commit()) {
      std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(textPath), qPrintable(text.errorString()));
      return 1;
    }

    // Corners come from the projection again, not from the written files.
    const auto corner = [&](int col, int row) {
      const tools::LatLonDegrees p = lambert.Point(col, row);
      std::printf("  column %3d, row %3d: %10.5f N %11.5f E\n", col, row, p.latitude, p.longitude);
    };
    std::printf("wrote %s and %s; corners:\n", qPrintable(binPath), qPrintable(textPath));
    corner(1, 1);
    corner(GridCols, 1);
    corner(1, GridRows);
    corner(GridCols, GridRows);
    return 0;
  } catch (const std::exception &e) {
    std::fprintf(stderr, "ruc20gen: %s\n", e.what());
    return 1;
  }
}
