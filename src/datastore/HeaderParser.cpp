/*
 * Cuts the four header lines off a forecast text and spreads their values over the data set and
 * the selection. Values are looked up by key through GetWord, which reports a failure in
 * HeaderError but never clears it on success. Parsing goes on after a failed lookup, so the values
 * are filled in regardless and a later failure replaces the message of an earlier one. Only a text
 * with too few lines or an unknown parameter ends the work early, with HeaderText emptied.
 */
#include "datastore/HeaderParser.h"

#include "datastore/DataSet.h"
#include "datastore/DateNames.h"
#include "datastore/Selection.h"
#include "datastore/Tables.h"
#include "datastore/TextHelpers.h"
#include "platform/Dialogs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kelvara {

namespace {

constexpr QChar Blank = QLatin1Char(' ');

// Window bounds are stored as 32-bit integers; a wild header value saturates instead of
// overflowing.
std::int32_t RoundToInt32(double value) {
  const double rounded = RoundHalfEven(value);
  if (std::isnan(rounded))
    return 0;
  // Both limits are exact as doubles, so the cast stays in range: 3e9 becomes 2147483647. NaN is
  // dealt with first because clamp would pass it on, and casting it is undefined.
  return static_cast<std::int32_t>(std::clamp(rounded, -2147483648.0, 2147483647.0));
}

double WordNumber(DataSet &dataSet, const char *key, int n) {
  return LeadingNumber(GetWord(dataSet, QLatin1String(key), n));
}

// Hours come as "18" or as "1800".
double Hour(double value) { return value > 24 ? value / 100 : value; }

} // namespace

QString GetWord(DataSet &dataSet, const QString &key, int n) {
  const qsizetype at = dataSet.HeaderText.indexOf(key);
  if (at < 0) {
    dataSet.HeaderError = QStringLiteral("No ") + key + QStringLiteral(" in header");
    return QString();
  }
  QString s = TrimBlanks(dataSet.HeaderText.mid(at + key.size()));
  // Each skip drops everything up to and including the next blank, so two blanks in a row
  // hold an empty word, and a short line lends its words from the next one.
  for (int skip = 1; skip < n; ++skip) {
    const qsizetype blank = s.indexOf(Blank);
    if (blank < 0) {
      dataSet.HeaderError = QStringLiteral("No word #") + QString::number(n) +
                            QStringLiteral(" after ") + key;
      return QString();
    }
    s.remove(0, blank + 1);
  }
  QString word = NextWord(s);
  // Only blanks part words, so the last word of a line runs on into the next line: "15\nFcst=" is
  // cut back to "15" here.
  const qsizetype lf = word.indexOf(QLatin1Char('\n'));
  if (lf >= 0)
    word.truncate(lf);
  return word;
}

void GetHeaderDataFromText(QString &ReplyText, DataSet &dataSet, Selection &selection,
                           const Tables &tables, Dialogs &dialogs) {
  dataSet.HeaderError.clear();

  qsizetype lf = -1;
  // With fewer than four line feeds the function returns before ReplyText is touched.
  for (int count = 0; count < 4; ++count) {
    lf = ReplyText.indexOf(QLatin1Char('\n'), lf + 1);
    if (lf < 0) {
      dataSet.HeaderError = QStringLiteral("Not 4 CRs in data");
      dataSet.HeaderText.clear();
      return;
    }
  }
  dataSet.HeaderText = ReplyText.left(lf + 1);
  // From here on ReplyText has lost its header even if the header is refused below, so the same
  // text cannot be parsed a second time.
  ReplyText.remove(0, lf + 1);

  const QString code = GetWord(dataSet, QStringLiteral("Param="), 1);
  int parameter = 0;
  // Stops at the first match. The test for an empty code keeps a missing "Param=" from matching a
  // blank table entry.
  for (int p = 1; p <= ParmCount && parameter == 0; ++p)
    if (tables.ParmTable(p, 2) == code && !code.isEmpty())
      parameter = p;
  if (parameter == 0) {
    dialogs.Message(QStringLiteral("Can't determine what Zizadez file this is: (Dr Zarn has likely "
                                   "changed the name of this parameter in the data files, a program "
                                   "update must be done) ") +
                    dataSet.HeaderText);
    dataSet.HeaderError = QStringLiteral("Strange parameter found: ") + code;
    dataSet.HeaderText.clear();
    return;
  }
  selection.CurrentParameter = parameter;

  // 1800 becomes 18, while 24 stays as it is. 1830 becomes 18.3, which is rounded for the
  // selection; HdrValidLST below keeps its fraction.
  selection.CurrentZuluHour = RoundToInt16(Hour(WordNumber(dataSet, "ValidZ=", 1)));
  dataSet.HdrValidLST = Hour(WordNumber(dataSet, "ValidLST=", 1));

  // The words after "Day=" are year, month, day and weekday, in that order.
  selection.SelWeekday = DayNumber(GetWord(dataSet, QStringLiteral("Day="), 4));
  selection.SelDay = RoundToInt16(WordNumber(dataSet, "Day=", 3));
  selection.SelMonth = RoundToInt16(WordNumber(dataSet, "Day=", 2));
  selection.SelYear = RoundToInt16(WordNumber(dataSet, "Day=", 1));

  dataSet.HdrFcst = WordNumber(dataSet, "Fcst=", 1);
  dataSet.HdrSpare = 0;
  dataSet.HdrRegion = RegionNumber(GetWord(dataSet, QStringLiteral("Subgrid="), 1));

  // The earlier error is set aside so that an empty HeaderError after the four reads means that
  // "Indexs=" itself was complete. It is put back if so; otherwise the new error stands.
  const QString errorBeforeIndexs = dataSet.HeaderError;
  dataSet.HeaderError.clear();
  dataSet.CellColOffset = RoundToInt32(WordNumber(dataSet, "Indexs=", 1));
  dataSet.IndexsValue2 = RoundToInt32(WordNumber(dataSet, "Indexs=", 2));
  dataSet.CellRowOffset = RoundToInt32(WordNumber(dataSet, "Indexs=", 3));
  dataSet.IndexsValue4 = RoundToInt32(WordNumber(dataSet, "Indexs=", 4));
  const bool indexsRead = dataSet.HeaderError.isEmpty();
  if (indexsRead)
    dataSet.HeaderError = errorBeforeIndexs;

  dataSet.HdrAnalZ = WordNumber(dataSet, "AnalZ=", 1);

  // Both ends belong to the window, so 5 to 10 makes 6 columns. The sum is done in 64 bits because
  // saturated bounds can lie 4294967295 apart.
  const std::int64_t cols = std::int64_t(dataSet.IndexsValue2) - dataSet.CellColOffset + 1;
  const std::int64_t rows = std::int64_t(dataSet.IndexsValue4) - dataSet.CellRowOffset + 1;
  // A window that is empty, reversed or reaches outside the model grid would have the intake
  // allocate and index outside the grid: the header is refused and the window left empty.
  const bool windowFits = dataSet.CellColOffset >= 1 && dataSet.IndexsValue2 <= GridCols &&
                          dataSet.CellRowOffset >= 1 && dataSet.IndexsValue4 <= GridRows &&
                          cols >= 1 && rows >= 1;
  if (windowFits) {
    dataSet.NCols = static_cast<int>(cols);
    dataSet.NRows = static_cast<int>(rows);
  } else {
    // Only the counts are zeroed; the offsets keep the refused values, which the message quotes.
    // If "Indexs=" could not be read, the message about that is kept instead.
    dataSet.NCols = 0;
    dataSet.NRows = 0;
    if (indexsRead)
      dataSet.HeaderError = QStringLiteral("Data window outside the model grid: Indexs= ") +
                            QString::number(dataSet.CellColOffset) + Blank +
                            QString::number(dataSet.IndexsValue2) + Blank +
                            QString::number(dataSet.CellRowOffset) + Blank +
                            QString::number(dataSet.IndexsValue4);
  }

  // Index 1 is 12Z and the count wraps at midnight: 23 gives 12, 0 gives -11 and so 13, and 11
  // gives 0 and so 24. It is set even when the window was refused.
  int timeIndex = RoundToInt16(selection.CurrentZuluHour - 11);
  if (timeIndex < 1)
    timeIndex += 24;
  selection.CurTimeIndex = timeIndex;
}

} // namespace kelvara
