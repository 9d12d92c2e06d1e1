/*
 * Holds the parameter and region rows as compile-time constants and copies them into a Tables,
 * moving each from its 0-based row to the 1-based number used elsewhere. The region lookups read
 * the constants directly, so they give right answers even before a Tables is filled. The time
 * lookup is plain arithmetic and needs no table.
 */
#include "datastore/Tables.h"

namespace kelvara {

namespace {

struct ParmRow {
  const char *name;
  const char *code;
  const char *title;
};

// The `S` and `N` marks in two titles switch the map title to superscript and back.
constexpr ParmRow ParmRows[ParmCount] = {
    {"Thermal Strength", "wfpm", "Thermal Updraft Velocity W* [fpm]"},
    {"BL Top", "hft", "BL Top (TI=0) Height [x1000 ftMSL]"},
    {"Critical Height", "hwcritft", "Hcrit Height [x1000 ftMSL]"},
    {"Height Variability", "htift", "Thermal Height Variability [x1000 ft]"},
    {"B/S Ratio", "woustar", "Buoyancy/Shear Ratio [B/S]"},
    {"Wind Speed", "blwindkt", "BL Windspeed [kt]"},
    {"Wind Direction", "blwinddeg", "BL Wind Direction [degTrue]"},
    {"Max BL Convergence", "wblmaxkt", "BL Max. Up/Down Motion [x10`S`-2`N`kt]"},
    {"Max BL RH", "maxblrh", "BL Max. Relative Humidity [%]"},
    {"Cumulus Potential", "zsfclcldifft", "Cumulus Potential [x1000 ft]"},
    {"Cumulus Cloudbase", "zsfclclft", "Cumulus Cloudbase [x1000 ftMSL]"},
    {"CAPE", "cape", "CAPE [J/kg]"},
    {"BL Depth", "dft", "BL Depth [x1000 ft]"},
    {"Surface Heating", "qswm2", "Surface Heating [w/m`S`2`N`]"},
    {"OD Potential", "zblcldifft", "OverDevelopment Potential [x1000 ft]"},
};

struct RegionRow {
  const char *code;
  const char *timeMark;
};

// The position sets the region number: CANV is 1, SE is 9. Moving a row changes what RegionNumber
// and RegionCode return.
constexpr RegionRow RegionRows[RegionCount] = {
    {"CANV", "21z"}, {"NW", "21z"}, {"SW", "21z"}, {"GP", "21z"}, {"OKTX", "18z"},
    {"NC", "18z"},   {"SC", "18z"}, {"NE", "18z"}, {"SE", "18z"},
};

} // namespace

void setparmdata(Tables &tables) {
  for (int p = 1; p <= ParmCount; ++p) {
    const ParmRow &row = ParmRows[p - 1];
    // The empty text fills column 0, so that name, code and title land in columns 1 to 3 as
    // ParmTable expects.
    tables.parms[p] = {QString(), QString::fromLatin1(row.name), QString::fromLatin1(row.code),
                       QString::fromLatin1(row.title)};
  }
}

void setregiondata(Tables &tables) {
  for (int r = 1; r <= RegionCount; ++r)
    tables.regions[r] = {QString(), QString::fromLatin1(RegionRows[r - 1].code),
                         QString::fromLatin1(RegionRows[r - 1].timeMark)};
}

int TimeindexFromZuluTime(int inval) {
  if (inval >= 12 && inval <= 23)
    return inval - 11;
  // Carries on from 23z, which gives 12: 0z gives 13.
  if (inval >= 0 && inval <= 3)
    return inval + 13;
  return 0;
}

int RegionNumber(const QString &code) {
  // Upper-casing the input alone is enough because the table's codes are all capitals. Blanks are
  // not trimmed, so " NW" gives 0.
  const QString upper = code.toUpper();
  for (int r = 1; r <= RegionCount; ++r)
    if (upper == QLatin1String(RegionRows[r - 1].code))
      return r;
  return 0;
}

QString RegionCode(int region) {
  if (region == 0)
    return QStringLiteral("?");
  if (region >= 1 && region <= RegionCount)
    return QString::fromLatin1(RegionRows[region - 1].code);
  return QString();
}

} // namespace kelvara
