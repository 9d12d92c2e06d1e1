#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace kelvara {

// The painter's maintenance modes, switched from the hidden maintenance controls.
struct MaintenanceModes {
  bool DotsMode = false;   // only while "Dots and LatLons to bmp" paints
  bool LesznoMode = false; // only while the thermals overlay paints
  int TopoHgts = 0;        // 1: every redraw paints the elevation differences
  // "thermals.txt": per record a class value, two unused numbers, latitude and longitude in
  // degrees (negative west).
  std::vector<std::array<float, 5>> LesznoRecords;
  int LesznoCount = 0;
};

inline constexpr int MaxThermalRecords = 4000;

// The five lines the dots mode writes above grid point (x, y): column and longitude, row and
// latitude (degrees to 4 decimals), the parameter's name cut to 10 characters with the value as
// stored, the Zulu and local hour, and the model elevation.
struct DotPoint {
  int x = 0, y = 0;
  double lon = 0, lat = 0; // radians
  int value = 0;
  float modelElevation = 0;
};
std::array<QString, 5> DotLabels(const DotPoint &point, const QString &parameterName, int zuluHour,
                                 double utcOffset);

// Reads appDir + "thermals.txt" into the records. On a missing file, a field that is not a
// number or more than 4000 records, returns why and leaves the records empty, so that nothing
// is drawn.
std::optional<QString> ReadThermals(const QString &appDir, MaintenanceModes &modes);

} // namespace kelvara
