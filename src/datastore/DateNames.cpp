/*
 * Translates between numbers and fixed English abbreviations through two tables, counting from 1
 * so that a search can return 0 for no match.
 */
#include "datastore/DateNames.h"

namespace kelvara {

namespace {
constexpr const char *DayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char *MonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
} // namespace

QString DayAbbrev(int weekday) {
  // Also keeps the index inside the table: 7 reads entry 6, while 0 would read before the first.
  if (weekday < 1 || weekday > 7)
    return QString();
  return QString::fromLatin1(DayNames[weekday - 1]);
}

QString MonthAbbrev(int month) {
  if (month < 1 || month > 12)
    return QString();
  return QString::fromLatin1(MonthNames[month - 1]);
}

int DayNumber(const QString &name) {
  for (int d = 1; d <= 7; ++d)
    if (name.compare(QLatin1String(DayNames[d - 1]), Qt::CaseInsensitive) == 0)
      return d;
  return 0;
}

} // namespace kelvara
