#pragma once

#include <QString>
#include <optional>

namespace kelvara {

struct MapContext;

// The corners a map description gives for its picture, degrees (east and north positive).
struct MapDescription {
  float LeftLon = 0, TopLat = 0, RightLon = 0, BottomLat = 0;
};

// The first line of a ".mds" file: an ignored field, then left longitude, top latitude, right
// longitude and bottom latitude, each followed by a comma. Nothing when a comma is missing or
// the left longitude lies east of 0.
std::optional<MapDescription> ParseMapDescription(const QString &firstLine);

// Rebuilds the map list (MapState::MapCombo) from the bitmaps of the program folder, importing
// every bitmap that waits beside a map description. The last map imported becomes current.
void SetMapCombo(MapContext &ctx);

// Turns the bitmap `stem`.bmp with its description `stem`.mds into a map of its own; false when
// the description is bad or the stem cannot name a map (MapNameProblem; the current map is then
// as before, and the files are left as they are).
bool ImportMapDescription(MapContext &ctx, const QString &stem);

} // namespace kelvara
