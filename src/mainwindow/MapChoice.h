#pragma once

#include <QString>

namespace kelvara {

struct SelectorContext;

// Writes the map selector's text; a changed text runs the map change. The activation of the
// main window calls it with CurrentMapName.
void SetSeeMapText(SelectorContext &ctx, const QString &text);

// The user picked entry `index` of the map list.
void MapComboClick(SelectorContext &ctx, int index);

// The map change: the map's settings, picture and geo-reference, the date list of its region,
// then today's data set. Entered with SuppressCombos set (the settings reader falling back to
// another map from inside a map change), it leaves the date to the enclosing change, so the
// nesting is one level deep and the date is loaded once.
void SeeMapChange(SelectorContext &ctx);

} // namespace kelvara
