#pragma once

#include <QString>
#include <array>

namespace kelvara {

inline constexpr int ScaleColumns = 18;

// The current map's colour scales: row p (1..15) is line p of the map's .sca file, columns 0..17
// as in that file. Row 0 carries nothing.
struct ScaleTable {
  std::array<std::array<QString, ScaleColumns>, 16> rows;

  QString &operator()(int parameter, int column) { return rows.at(parameter).at(column); }
  const QString &operator()(int parameter, int column) const {
    return rows.at(parameter).at(column);
  }
};

} // namespace kelvara
