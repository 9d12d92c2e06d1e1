#pragma once

#include <QString>
#include <optional>

namespace kelvara {

class Dialogs;
class Canvas;
struct TurnpointTable;

// Field n (1-based; 0 counts as 1) of a comma-separated text: a text not ending in "," gets one
// appended, and the fields are the texts in front of each comma. nullopt when there are fewer.
std::optional<QString> GetField(const QString &text, int n);
// The part of field n after its first "-"; nullopt when the field is missing or has no "-".
std::optional<QString> GetFieldAfterDash(const QString &text, int n);
// Number of fields of a text by the rule above.
int FieldCount(const QString &text);

inline constexpr double NoAngle = -1000; // what the two readers give for an empty text

// "DD?MM.MMMN": radians, negative when the last character is "S" (upper case only).
double LatFromText(const QString &text);
// "DDD?MM.MMMW": radians, negative when the last character is "W" (upper case only).
double LonFromText(const QString &text);

// Great-circle distance in km on the sphere of 111.195 km per degree. Points less than about a
// metre apart are 0 km apart.
double DistanceKm(double lat1Radians, double lon1Radians, double lat2Radians, double lon2Radians);

inline constexpr double MilesToKm = 5280 / 3280.8; // feet per mile over feet per km

// A length on the ground as a horizontal length on the map picture: radians of arc stretched by
// 1 / cos of the picture's middle latitude, the unit of every ring, disc and cylinder radius.
double MilesToPictureLon(double miles, const Canvas &map);

// Rebuilds the table from the .dat file at `path`. A missing file leaves the table empty; a file
// that cannot be read is reported and tried once more.
void ReadTurnpoints(const QString &path, TurnpointTable &table, Dialogs &dialogs);

// The first turnpoint in table order lying less than `rangeKm` from the point, or 0.
int TurnpointNear(const TurnpointTable &table, double latRadians, double lonRadians,
                  double rangeKm);

} // namespace kelvara
