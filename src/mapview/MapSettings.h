#pragma once

#include <QPoint>
#include <QStringList>

namespace kelvara {

struct MapContext;
struct MapState;
struct WindowMetrics;

// The largest values the map options take, typed or read from a map's settings file. Larger
// ones draw nothing useful: circles or rings beyond the map, numbers that take minutes to draw
// and gigabytes to hold, pens wider than the picture.
inline constexpr double LargestCircleDiameterKm = 1000;
inline constexpr double LargestTpDiameterMiles = 100;
inline constexpr double LargestTpFontSize = 200;
// The values' labels are bounded as the turnpoint numbers are: both are text on the map.
inline constexpr double LargestDataFontSize = LargestTpFontSize;
inline constexpr double LargestHomeRingSpacingMiles = 1000;
inline constexpr double LargestRingDrawWidth = 100;

// Reads the current map's settings file (falling back to the first map that has one when it
// cannot be opened), repairs what old files lack, and reads the map's colour scales and
// turnpoints. Ends the program (ProgramEnd) when no map has a settings file. Settings the file
// holds that cannot be used (corners that place no map, sizes beyond the map options' bounds)
// are named in one message with the file; a size gets its usual value and is saved, and the
// map's other settings are used as read.
void readmapini(MapContext &ctx);

// Writes the current map's settings file from the state; false when it could not be written.
bool putmapini(MapContext &ctx);

// Loads the map's bitmap into the picture box and places it in the main window. A missing or
// unreadable bitmap gets a message and a blank picture of the map's reference size, so the
// forecast can still be shown.
void loadmap(MapContext &ctx, bool forcesize);

// Places the picture box in the middle of the window, a little below the selector bar: where a
// map with no saved place is shown.
void PlacePictureCentred(MapContext &ctx);

// Places the picture box for the window's present size: centred while the map has no saved
// place, else at the saved place (MapX, MapY) as PlaceWithinReach shows it. The saved place is
// left as it is: only a drag, a capture or an import changes it.
void PlacePictureInWindow(MapContext &ctx);

// The window has a new size: the picture box takes its place for it, and the window bounds
// follow. Nothing is repainted.
void FollowWindowSize(MapContext &ctx);

// However far the picture is dragged, this much of it stays inside the window so that it can be
// grabbed again.
inline constexpr int KeptInsidePixels = 50;
// The left (or top) of a picture `outerSize` pixels across, moved as little as needed to keep
// KeptInsidePixels of it between `windowStart` and `windowEnd`.
int PlaceKeptInWindow(double place, int outerSize, double windowStart, double windowEnd);
// Where the picture box lies for a wanted left and top: there when a drag in this window can
// leave it there, else moved as little as needed to keep a part of it to grab inside the window
// and below the selector bar. Both a drag and the saved place take this bound.
QPoint PlaceWithinReach(double left, double top, const MapState &state,
                        const WindowMetrics &window);

// Loads the map's bitmap into the picture box again, wiping what was drawn, and keeps the
// picture's user scale. A bitmap that cannot be read gets a message and a blank picture.
void ReloadMapPicture(MapContext &ctx);

} // namespace kelvara
