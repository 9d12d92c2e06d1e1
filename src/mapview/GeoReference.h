#pragma once

#include <QString>

namespace kelvara {

struct MapContext;
struct MapState;
struct WindowMetrics;

inline constexpr double PoleToPoleKm = 20015.1;
inline constexpr double KmPerDegree = 111.195;
inline constexpr double FeetPerKm = 3280.8;

// Degrees that can place a map: finite, latitudes within 90 and longitudes within 180 either way.
bool IsLatitudeDegrees(double degrees);
bool IsLongitudeDegrees(double degrees);
// Reference points further from the picture than this name no pixel of it: no picture the
// program can load is nearly this large.
inline constexpr double LargestPixelPosition = 100000;
bool IsPixelPosition(double pixels);

// Whether two corners in degrees can place a map: latitudes and longitudes, the corners apart in
// each (on one line of latitude or longitude the map would have no height or width).
bool CornersPlaceAMap(double topLat, double leftLon, double bottomLat, double rightLon);

// The resolution label: feet per pixel as a whole number, a blank, degrees of latitude per
// pixel with up to five decimals. Empty while the two reference rows coincide.
QString ResolutionText(double topLatRadians, double bottomLatRadians, double topRowPixels,
                       double bottomRowPixels);

// Width of a data circle of radius cradiusKm in radians of longitude at the picture's centre
// latitude, taken from the picture box's user scale.
void setcwidth(MapState &state, double cradiusKm);

// Turns the reference points (View* in radians) into the picture's edges, sets the picture
// box's user scale, the circle width and the window bounds. The picture must be loaded.
void ComputeGeoReference(MapState &state, const WindowMetrics &window);

// The latitudes and longitudes at the main window's edges over the picture, whose top-left
// corner lies at (-MapLeft, -MapTop) in picture pixels: where the picture box is shown.
void SetWindowBounds(MapState &state, const WindowMetrics &window);

// The whole geo-reference step of a map change: the computation above, then the grid ticks and
// the turnpoints.
bool setcoords(MapContext &ctx);

} // namespace kelvara
