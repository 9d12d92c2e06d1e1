/*
 * Supplies the maintenance modes with their data: the text lines written at a grid point and the
 * records of the thermals overlay. ReadThermals parses the whole file into a local list and hands
 * it to the modes only at the end, so a file that fails half way leaves no partial records to
 * draw.
 */
#include "mapview/MaintenanceModes.h"

#include "datastore/Constants.h"
#include "datastore/TextHelpers.h"

#include <QFile>
#include <QLocale>

namespace kelvara {

namespace {

// Rounds before the text is made: 0.5 radians is 28.64789 degrees, scaled to 286478.9, rounded to
// 286479 and divided back to 28.6479.
QString Degrees4(double radians) {
  return NumberText(RoundHalfEven(radians * 180 / Pi * 10000) / 10000, 10);
}

} // namespace

std::array<QString, 5> DotLabels(const DotPoint &point, const QString &parameterName, int zuluHour,
                                 double utcOffset) {
  return {QString::number(point.x) + QLatin1Char('=') + Degrees4(point.lon),
          QString::number(point.y) + QLatin1Char('=') + Degrees4(point.lat),
          parameterName.left(10) + QLatin1Char('=') + QString::number(point.value),
          QString::number(zuluHour) + QStringLiteral("z or ") + NumberText(zuluHour + utcOffset) +
              QStringLiteral(" local"),
          NumberText(point.modelElevation)};
}

std::optional<QString> ReadThermals(const QString &appDir, MaintenanceModes &modes) {
  modes.LesznoRecords.clear();
  modes.LesznoCount = 0;
  const QString path = appDir + QStringLiteral("thermals.txt");
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    return path + QStringLiteral(" cannot be read: ") + file.errorString();

  std::vector<std::array<float, 5>> records;
  file.readLine(); // a heading
  int lineNumber = 1;
  const QLocale c = QLocale::c();
  while (!file.atEnd()) {
    QString line = QString::fromLatin1(file.readLine());
    ++lineNumber;
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
      line.chop(1);
    if (line.trimmed().isEmpty())
      continue;
    // Tested after the blank-line check, so empty lines behind the last permitted record do no
    // harm.
    if (records.size() == MaxThermalRecords)
      return path + QStringLiteral(" holds more than %1 records").arg(MaxThermalRecords);
    std::array<float, 5> record{};
    for (float &field : record) {
      const QString text = NextTabField(line).trimmed();
      bool ok = false;
      field = c.toFloat(text, &ok);
      // The arguments are filled into the literal before the path is joined on, and the field's
      // text goes in last, so percent signs in either are not taken for placeholders.
      if (!ok)
        return path + QStringLiteral(", line %1: \"%2\" is not a number").arg(lineNumber).arg(text);
    }
    records.push_back(record);
  }
  modes.LesznoRecords = std::move(records);
  modes.LesznoCount = int(modes.LesznoRecords.size());
  return std::nullopt;
}

} // namespace kelvara
