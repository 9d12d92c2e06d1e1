#pragma once

#include <QString>

namespace kelvara {

struct SelectorContext;
struct Tables;

// Local hour of a Zulu hour, wrapped into 0..23.
int MakeLocalTime(int zuluHour, double utcOffset);
// "Midnight", "9:00a", "Noon", "3:00p".
QString LocalTimeDesc(int localHour);
// The Zulu hour 0..23 that a time list entry names.
int ZuluHourOfSeeTime(const QString &seeTime, double utcOffset);
// Caption of the availability grid's time box of time row 1..16: "7a", "12p", "1p" ... Not
// wrapped into a day, so a large offset gives "0a", "-1a" or "13p".
QString TimeBoxCaption(int timeRow, double utcOffset);
// Parameter 1..15 whose display name is `name`; 0 when none is.
int ParmIndexOfSeeParameter(const Tables &tables, const QString &name);

// Refills the parameter and time lists from the loaded data set and selects a parameter and a
// forecast hour: the wanted parameter `Inparmstr` (else the shown one) at the Zulu hour that
// `Intime` starts with (else the shown time, else the first or last hour with data). Also
// re-captions the grid's time boxes. True when a parameter and hour are selected.
//
// With an empty `Inparmstr` and a data set loaded, the lists are refilled with the shown
// parameter (or the first that has data) at the shown hour (or its first hour with data), so
// that a loaded day can always be browsed.
bool SetParmTimeCombos(SelectorContext &ctx, const QString &Inparmstr, const QString &Intime);

// Only re-captions the grid's time boxes and empties both lists: for the map change, when the
// data set in memory still belongs to the map being left.
void ClearParmTimeCombos(SelectorContext &ctx);

// No data set of the selected day is in memory: the lists stay empty, and the boxes name what
// the day would show first once fetched, parameter 1 (or the one named) at the region's time
// mark. Boxes that already name a parameter and an hour keep them.
void NameDayWithoutData(SelectorContext &ctx);

// The colour window's two parameter labels.
void setcellcolorlabels(SelectorContext &ctx);

// The user picked entry `index` of the parameter list / time list.
void ParameterComboClick(SelectorContext &ctx, int index);
void TimeComboClick(SelectorContext &ctx, int index);

} // namespace kelvara
