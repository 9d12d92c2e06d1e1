#pragma once

#include "datastore/Constants.h"

#include <QString>
#include <array>

namespace kelvara {

// The fixed lookup tables of the program: the 15 forecast parameters and the 9 regions.
// Filled once at start-up by setparmdata/setregiondata and read everywhere.
struct Tables {
  // Column 1 display name, 2 the provider's file code ("Param=" of a header), 3 the map title
  // with units. Parameter 1..15; column 0 stays empty.
  const QString &ParmTable(int parameter, int column) const { return parms[parameter][column]; }
  // Column 1 region code, 2 the time mark ("21z" or "18z"). Region 1..9.
  const QString &RegionTable(int region, int column) const { return regions[region][column]; }

  std::array<std::array<QString, 4>, ParmCount + 1> parms;
  std::array<std::array<QString, 3>, RegionCount + 1> regions;
};

void setparmdata(Tables &tables);
void setregiondata(Tables &tables);

// "Empty" results are 0 for numbers and an empty text for texts, as the stored records and the
// comparisons of the callers treat them.

// Time index 1..16 of a Zulu hour (12..23 -> 1..12, 0..3 -> 13..16); 0 for every other hour.
int TimeindexFromZuluTime(int inval);

// Region number 1..9 of a code, case ignored; 0 for a code that names no region.
int RegionNumber(const QString &code);

// The code of region 1..9, "?" for 0, an empty text for any other number.
QString RegionCode(int region);

} // namespace kelvara
