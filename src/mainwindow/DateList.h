#pragma once

#include <QString>

namespace kelvara {

struct SelectorContext;

// The date list: "Today", "Yesterday" and every stored data set of the current map's region,
// oldest first, each marked "*" when a note of that day exists. Rebuilding it keeps the date
// shown and loads nothing.
void SetDateCombo(SelectorContext &ctx);

// "Thu_Apr_15_2010" for "NW_100415_Thu_Apr_15_51C_51R.zzd".
QString DateComboText(const QString &dataSetFileName);

// Reads the date selector's text into the selected date (SelYear, SelMonth, SelDay, SelWeekday).
// "Today" and "Yesterday" also set CurDate; a label, with or without the note mark, does not.
void DateFromDateCombo(SelectorContext &ctx);

// 1..12 for "JAN".."DEC" in any case; 0 for any other text.
int MonthNumber(const QString &text);

} // namespace kelvara
