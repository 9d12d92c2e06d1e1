/*
 * Turns the tab-separated text of the availability file into minutes after midnight. The file's
 * bytes go to a parser that splits them into lines, and a field reader converts each time and
 * reports a bad one by nullopt alone. The parser adds the line and field number to that, and the
 * outer function puts the result into the message it shows before throwing. A table is handed on
 * only when all its fields were accepted, so no caller sees a half-filled one.
 */
#include "download/AvailabilityTable.h"

#include "datastore/TextHelpers.h"
#include "platform/Dialogs.h"
#include "platform/ProgramEnd.h"

#include <QDir>
#include <QFile>

namespace kelvara {

namespace {

int Digit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : -1; }

} // namespace

std::optional<int> ParseAvailabilityTime(const QString &field) {
  const QString text = field.trimmed();
  if (text.isEmpty())
    return 0;
  const qsizetype colon = text.indexOf(QLatin1Char(':'));
  // One or two characters before the colon and exactly two after it: "9:05" passes with its colon
  // at 1 and size 4, "9:5" fails. This also keeps the reads behind the colon inside the text.
  if (colon < 1 || colon > 2 || text.size() != colon + 3)
    return std::nullopt;
  int hours = 0;
  for (qsizetype i = 0; i < colon; ++i) {
    const int d = Digit(text[i]);
    if (d < 0)
      return std::nullopt;
    hours = 10 * hours + d;
  }
  const int tens = Digit(text[colon + 1]);
  const int ones = Digit(text[colon + 2]);
  if (tens < 0 || ones < 0 || hours > 23 || tens > 5)
    return std::nullopt;
  // "17:45" gives 60 * 17 + 10 * 4 + 5 = 1065.
  return 60 * hours + 10 * tens + ones;
}

std::optional<AvailabilityTimes> ParseAvailability(const QByteArray &text, QString &error) {
  QList<QByteArray> lines = text.split('\n');
  // A final line break ends the last line; it does not start another one.
  if (!lines.isEmpty() && lines.last().isEmpty())
    lines.removeLast();
  if (lines.size() < 1 + AvailabilityTimes::Rows) {
    error = QStringLiteral("it has %1 lines where 8 are needed").arg(lines.size());
    return std::nullopt;
  }
  AvailabilityTimes table;
  for (int row = 1; row <= AvailabilityTimes::Rows; ++row) {
    QByteArray bytes = lines[row];
    if (bytes.endsWith('\r'))
      bytes.chop(1);
    QString line = QString::fromLatin1(bytes);
    NextTabField(line); // the period's label
    for (int t = 1; t <= 16; ++t) {
      const QString field = NextTabField(line);
      const std::optional<int> minutes = ParseAvailabilityTime(field);
      if (!minutes) {
        // The field goes in last, because a "%1" inside it would be taken as a place marker by a
        // later arg().
        error = QStringLiteral("line %1, time field %2 (\"%3\") is not a time of day as h:mm")
                    .arg(row + 1)
                    .arg(t)
                    .arg(field);
        return std::nullopt;
      }
      table.minutes[static_cast<size_t>(row)][static_cast<size_t>(t)] = *minutes;
    }
  }
  return table;
}

AvailabilityTimes ReadAvailability(const QString &appDir, Dialogs &dialogs) {
  const QString path = appDir + AvailabilityFileName;
  QFile file(path);
  QString problem;
  std::optional<AvailabilityTimes> table;
  if (!file.open(QIODevice::ReadOnly)) {
    problem = QStringLiteral("is missing or cannot be read");
  } else {
    QString error;
    table = ParseAvailability(file.readAll(), error);
    if (!table)
      problem = QStringLiteral("is damaged: ") + error;
  }
  if (table)
    return *table;
  // One arg() call fills all three places in a single pass, so percent signs in the path or the
  // problem stay as they are.
  const QString message =
      QStringLiteral("The availability table \"%1\" %2 (%3). Kelvara cannot start without it; "
                     "please install it again.")
          .arg(AvailabilityFileName, problem, QDir::toNativeSeparators(path));
  dialogs.Message(message, MsgButtons::Ok, QStringLiteral("Kelvara"), MsgIcon::Critical);
  throw ProgramEnd(message);
}

} // namespace kelvara
