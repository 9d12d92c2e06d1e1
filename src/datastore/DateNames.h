#pragma once

#include <QString>

namespace kelvara {

// English three-letter names, whatever the locale: they are part of stored file names.
QString DayAbbrev(int weekday); // 1 "Sun" .. 7 "Sat"; an empty text for any other number
QString MonthAbbrev(int month); // 1 "Jan" .. 12 "Dec"; an empty text for any other number
int DayNumber(const QString &name); // "SUN" 1 .. "SAT" 7, case ignored; 0 for any other text

} // namespace kelvara
