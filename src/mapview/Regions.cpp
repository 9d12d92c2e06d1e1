/*
 * Rebuilds the map's region list from typed text, cutting one comma field off the front at a time;
 * a refused code is reported and the later ones are still tried.
 */
#include "mapview/Regions.h"

#include "datastore/Tables.h"
#include "datastore/TextHelpers.h"
#include "mapview/MapState.h"
#include "platform/Dialogs.h"

namespace kelvara {

bool SetRegions(MapState &state, Dialogs &dialogs, const QString &inrstr) {
  state.RegionListCount = 0;
  bool result = false;
  bool refused = false;
  QString rest = inrstr;
  while (!rest.isEmpty()) {
    result = true;
    const QString code = NextCommaField(rest).toUpper();
    if (code.isEmpty())
      continue;
    if (RegionNumber(code) == 0) {
      dialogs.Message(code + QStringLiteral(" is not a valid region"));
      refused = true;
    } else if (state.RegionListCount >= 2) {
      dialogs.Message(QStringLiteral("Can only have 1 region on a map at this time"));
      refused = true;
    } else {
      // The count is raised first, so the first accepted code lands in slot 1.
      state.RegionList[++state.RegionListCount] = code;
    }
  }
  return result && !refused;
}

} // namespace kelvara
