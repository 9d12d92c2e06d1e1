/*
 * Builds data-set file names and reads them back through the same two functions, so both
 * directions follow one rule. Parsing splits a name by pattern, turns its words into numbers,
 * rebuilds the whole name from those and accepts it only if the result equals the input. An
 * unknown month or weekday becomes 0, which yields an empty word, so the comparison rejects it
 * too.
 */
#include "datastore/DataSetName.h"

#include "datastore/DateNames.h"
#include "datastore/Tables.h"

#include <QRegularExpression>

namespace kelvara {

namespace {

QString TwoDigits(int value) { return QString::number(value).rightJustified(2, QLatin1Char('0')); }

int MonthOf(const QString &abbrev) {
  for (int m = 1; m <= 12; ++m)
    if (MonthAbbrev(m) == abbrev)
      return m;
  return 0;
}

} // namespace

QString DataSetStem(const QString &regionCode, int year, int month, int day, int weekday) {
  // The double remainder keeps the result in 0..99 even for a negative year: 2010 gives 10, -1
  // gives 99.
  return regionCode + QLatin1Char('_') + TwoDigits(((year % 100) + 100) % 100) + TwoDigits(month) +
         TwoDigits(day) + QLatin1Char('_') + DayAbbrev(weekday) + QLatin1Char('_') +
         MonthAbbrev(month) + QLatin1Char('_') + TwoDigits(day);
}

QString DataSetFileName(const QString &stem, int cols, int rows) {
  return stem + QLatin1Char('_') + QString::number(cols) + QStringLiteral("C_") +
         QString::number(rows) + QStringLiteral("R.zzd");
}

std::optional<DataSetNameParts> ParseDataSetFileName(const QString &name) {
  // Only picks the name apart; whether it is a data set's name is settled by making it again.
  static const QRegularExpression shape(QStringLiteral(
      "^([A-Za-z0-9]+)_([0-9]{2})([0-9]{2})([0-9]{2})_([^_/]{3})_([^_/]{3})_([0-9]{2})_"
      "([0-9]{1,6})C_([0-9]{1,6})R\\.zzd$"));
  const QRegularExpressionMatch m = shape.match(name);
  if (!m.hasMatch())
    return std::nullopt;
  DataSetNameParts parts;
  parts.regionCode = m.captured(1);
  parts.year = 2000 + m.captured(2).toInt();
  // The month comes from its word, not its digits; "100415" with "May" is rebuilt as "100515" and
  // refused.
  parts.month = MonthOf(m.captured(6));
  parts.day = m.captured(7).toInt();
  parts.weekday = DayNumber(m.captured(5));
  // Six digits at most always fit an int. A leading zero is lost here, so "091R" comes back as
  // "91R" and fails below.
  parts.cols = m.captured(8).toInt();
  parts.rows = m.captured(9).toInt();
  parts.stem = DataSetStem(parts.regionCode, parts.year, parts.month, parts.day, parts.weekday);
  const int region = RegionNumber(parts.regionCode);
  if (region == 0 || RegionCode(region) != parts.regionCode ||
      DataSetFileName(parts.stem, parts.cols, parts.rows) != name)
    return std::nullopt;
  return parts;
}

} // namespace kelvara
