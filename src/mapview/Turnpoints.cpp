#include "mapview/Turnpoints.h"

#include "datastore/Constants.h"
#include "datastore/FileHelpers.h"
#include "datastore/TextHelpers.h"
#include "mapview/GeoReference.h"
#include "mapview/MapIniFormat.h"
#include "mapview/TurnpointState.h"
#include "platform/Canvas.h"
#include "platform/Dialogs.h"

#include <QFile>
#include <algorithm>
#include <cmath>

namespace kelvara {

namespace {

constexpr double KmPerRadian = KmPerDegree * 180 / Pi;

// Distance from the cosine of the arc. The cosine is clamped because rounding can push it just
// past +-1, and the arc comes from atan2 so that points 90 degrees or more apart get their true
// distance; wherever the plain arctangent of tan = sqrt(1 - c^2) / c is defined it is the same.
double ArcKm(double c) {
  if (c > 0.99999999999999)
    return 0;
  c = std::clamp(c, -1.0, 1.0);
  return std::atan2(std::sqrt(1 - c * c), c) * KmPerRadian;
}

bool LatitudeInRange(double radians) { return std::isfinite(radians) && std::abs(radians) <= Pi / 2; }
bool LongitudeInRange(double radians) { return std::isfinite(radians) && std::abs(radians) <= Pi; }

double AngleFromText(const QString &text, int degreeChars, QChar negativeLetter) {
  if (text.isEmpty())
    return NoAngle;
  const double degrees = LeadingNumber(text.left(degreeChars));
  const double minutes = LeadingNumber(text.mid(degreeChars + 1, 6));
  const double sign = text.back() == negativeLetter ? -1 : 1;
  return (degrees + minutes / 60) * sign * Pi / 180;
}

bool IsTurnpointLine(const QString &line) {
  if (LeadingNumber(line) == 0)
    return false;
  const std::optional<QString> attributes = GetField(line, 5);
  if (!attributes)
    return false;
  const QString upper = attributes->toUpper();
  return upper.contains(QLatin1Char('T')) || upper.contains(QLatin1Char('S')) ||
         upper.contains(QLatin1Char('F'));
}

} // namespace

std::optional<QString> GetField(const QString &text, int n) {
  if (n < 1)
    n = 1;
  qsizetype start = 0;
  for (int field = 1;; ++field) {
    const qsizetype comma = text.indexOf(QLatin1Char(','), start);
    if (comma < 0) {
      // The appended comma closes a last field that has none of its own.
      if (field == n && !text.endsWith(QLatin1Char(',')))
        return text.mid(start);
      return std::nullopt;
    }
    if (field == n)
      return text.mid(start, comma - start);
    start = comma + 1;
  }
}

std::optional<QString> GetFieldAfterDash(const QString &text, int n) {
  const std::optional<QString> field = GetField(text, n);
  if (!field)
    return std::nullopt;
  const qsizetype dash = field->indexOf(QLatin1Char('-'));
  if (dash < 0)
    return std::nullopt;
  return field->mid(dash + 1);
}

int FieldCount(const QString &text) {
  const auto commas = static_cast<int>(text.count(QLatin1Char(',')));
  return text.endsWith(QLatin1Char(',')) ? commas : commas + 1;
}

double LatFromText(const QString &text) { return AngleFromText(text, 2, QLatin1Char('S')); }
double LonFromText(const QString &text) { return AngleFromText(text, 3, QLatin1Char('W')); }

double DistanceKm(double lat1, double lon1, double lat2, double lon2) {
  return ArcKm(std::cos(lat1) * std::cos(lat2) * std::cos(lon2 - lon1) +
               std::sin(lat1) * std::sin(lat2));
}

double MilesToPictureLon(double miles, const Canvas &map) {
  const double middleLat = map.ScaleTop() + map.ScaleHeight() / 2;
  return miles * MilesToKm / (PoleToPoleKm / Pi) / std::cos(middleLat);
}

void ReadTurnpoints(const QString &path, TurnpointTable &table, Dialogs &dialogs) {
  table.Rows.clear();
  table.HomeTurnpoint = 0;
  if (!FileExists(path))
    return;
  QByteArray bytes;
  for (int attempt = 1;; ++attempt) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
      bytes = file.readAll();
      break;
    }
    if (attempt == 2)
      return;
    dialogs.Message(QStringLiteral("No file by this name ") + path);
  }

  for (const QString &line : SplitTextLines(bytes)) {
    if (!IsTurnpointLine(line))
      continue;
    TurnpointRow row;
    row.Number = LeadingNumber(*GetField(line, 1));
    row.Lat = LatFromText(GetField(line, 2).value_or(QString()));
    row.Lon = LonFromText(GetField(line, 3).value_or(QString()));
    // A turnpoint without a usable place would be drawn and measured far off the map.
    if (!LatitudeInRange(row.Lat) || !LongitudeInRange(row.Lon))
      continue;
    row.Elevation = LeadingNumber(GetField(line, 4).value_or(QString()));
    row.Attributes = GetField(line, 5)->toUpper();
    row.Name = GetField(line, 6).value_or(QString()).toUpper();
    row.SinLat = std::sin(row.Lat);
    row.CosLat = std::cos(row.Lat);
    table.Rows.push_back(std::move(row));
    if (table.Rows.back().Attributes.contains(QLatin1Char('H')))
      table.HomeTurnpoint = table.TurnpointCount();
  }
}

int TurnpointNear(const TurnpointTable &table, double lat, double lon, double rangeKm) {
  if (!(rangeKm > 0))
    return 0;
  const double sinLat = std::sin(lat), cosLat = std::cos(lat);
  // A great circle is never shorter than the difference in latitude, so most turnpoints are
  // ruled out without a cosine. The margin keeps a point right at the range to the full test.
  const double latitudeReach = rangeKm / KmPerRadian * (1 + 1e-9) + 1e-12;
  const int count = table.TurnpointCount();
  for (int i = 0; i < count; ++i) {
    const TurnpointRow &tp = table.Rows[static_cast<size_t>(i)];
    if (std::abs(tp.Lat - lat) > latitudeReach)
      continue;
    const double c = cosLat * tp.CosLat * std::cos(tp.Lon - lon) + sinLat * tp.SinLat;
    if (ArcKm(c) < rangeKm)
      return i + 1;
  }
  return 0;
}

} // namespace kelvara
