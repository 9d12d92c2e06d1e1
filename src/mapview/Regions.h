#pragma once

#include <QString>

namespace kelvara {

class Dialogs;
struct MapState;

// Checks a comma-separated list of region codes and fills RegionList (upper case). A refused code
// gets its message and makes the answer false; an empty text is false without a message.
bool SetRegions(MapState &state, Dialogs &dialogs, const QString &inrstr);

} // namespace kelvara
