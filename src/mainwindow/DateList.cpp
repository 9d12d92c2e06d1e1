#include "mainwindow/DateList.h"

#include "datastore/DataSet.h"
#include "datastore/DataSetFile.h"
#include "datastore/DateNames.h"
#include "datastore/FileHelpers.h"
#include "datastore/Selection.h"
#include "datastore/Tables.h"
#include "datastore/TextHelpers.h"
#include "mainwindow/SelectorBarModel.h"
#include "mainwindow/SelectorContext.h"
#include "platform/Clock.h"


namespace kelvara {

namespace {

const QString Today = QStringLiteral("Today");
const QString Yesterday = QStringLiteral("Yesterday");

// The region's stored data sets, by name as the folder holds them: only names the data sets'
// name rule makes, so that a copy beside a day's file never becomes a date of its own. Ordinal
// order is ascending date within one region.
QStringList StoredDataSets(const QString &folder, const QString &regionCode) {
  return DataSetFilesWhere(folder, [&regionCode](const DataSetNameParts &parts) {
    return parts.regionCode == regionCode;
  });
}

void SelectDay(Selection &sel, const QDateTime &day) {
  sel.CurDate = day.date().toString(QStringLiteral("yyMMdd"));
  sel.SelMonth = static_cast<int>(LeadingNumber(sel.CurDate.mid(2, 2)));
  sel.SelDay = static_cast<int>(LeadingNumber(sel.CurDate.mid(4, 2)));
  sel.SelYear = 2000 + static_cast<int>(LeadingNumber(sel.CurDate.mid(0, 2)));
  sel.SelWeekday = day.date().dayOfWeek() % 7 + 1; // Qt counts from Monday, we from Sunday
}

} // namespace

QString DateComboText(const QString &dataSetFileName) {
  const qsizetype q = dataSetFileName.indexOf(QLatin1Char('_')); // -1 when there is none
  return dataSetFileName.mid(q + 8, 10) + QStringLiteral("_20") + dataSetFileName.mid(q + 1, 2);
}

void SetDateCombo(SelectorContext &ctx) {
  Selection &sel = ctx.sel;
  const QString shown = sel.SeeDate;

  BarList &list = ctx.bar.DateCombo;
  list.Items = QStringList{Today, Yesterday};
  list.ListIndex = -1;

  const bool knownRegion = sel.CurRegion >= 1 && sel.CurRegion <= RegionCount;
  const QString code = knownRegion ? ctx.tables.RegionTable(sel.CurRegion, 1) : QString();
  const QString folder = DataSetFolder(ctx.AppDir);
  ctx.dates.DataSetFiles = StoredDataSets(folder, code);

  for (const QString &name : std::as_const(ctx.dates.DataSetFiles)) {
    const QString label = DateComboText(name);
    // A day stored under two windows (another map of the region, or a refused file beside the
    // good one) is one day to pick: the loader finds its files by the day, not by the entry.
    // The names are sorted, so a day's files stand together.
    if (list.Items.size() > 2 && list.Items.last().startsWith(label))
      continue;
    const QString note = folder + code + name.mid(code.size(), 8) + label + QStringLiteral(".rtf");
    list.Items.append(FileExists(note) ? label + QLatin1Char('*') : label);
  }

  sel.SuppressCombos = true;
  sel.SeeDate = shown;
  sel.LastDateText = sel.SeeDate;
  ctx.data.NColsLoaded = ctx.data.NCols;
  ctx.data.NRowsLoaded = ctx.data.NRows;
  sel.SuppressCombos = false;
}

void DateFromDateCombo(SelectorContext &ctx) {
  Selection &sel = ctx.sel;
  const QString &text = sel.SeeDate;
  if (text == Today) {
    SelectDay(sel, ctx.clock.Now());
    return;
  }
  if (text == Yesterday) {
    SelectDay(sel, ctx.clock.Now().addDays(-1));
    return;
  }
  QString label = text;
  if (label.endsWith(QLatin1Char('*')))
    label.chop(1);
  sel.SelYear = 2000 + static_cast<int>(LeadingNumber(label.right(2)));
  sel.SelMonth = MonthNumber(label.mid(4, 3));
  sel.SelDay = static_cast<int>(LeadingNumber(label.mid(8, 2)));
  sel.SelWeekday = DayNumber(label.left(3));
}

int MonthNumber(const QString &text) {
  static const QStringList names{"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                 "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const qsizetype i = names.indexOf(text.toUpper());
  return i < 0 ? 0 : static_cast<int>(i) + 1;
}

} // namespace kelvara
