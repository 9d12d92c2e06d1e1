#pragma once

#include <QString>
#include <optional>

namespace kelvara {

// The name rule of a stored data set, in one place: the save makes its names here, and the
// loader, the date list, the snapshots and the damaged-file move read names back here.
//
// A day's file is exactly "<stem>_<cols>C_<rows>R.zzd", the stem being "NW_100415_Thu_Apr_15"
// (region code, yymmdd, weekday and month names, two-digit day) and the window written as plain
// decimal numbers. The program folder is shared with the pilot's own tools, so a file manager's
// "... (copy).zzd", an "-old" or "_091R" name, or a sync tool's conflict copy is never a data
// set: what the rule does not make exactly, it does not read.

// "NW_100415_Thu_Apr_15" for a region code and a date; the year is written by its last two
// digits.
QString DataSetStem(const QString &regionCode, int year, int month, int day, int weekday);

// "<stem>_<cols>C_<rows>R.zzd".
QString DataSetFileName(const QString &stem, int cols, int rows);

struct DataSetNameParts {
  QString stem;       // "NW_100415_Thu_Apr_15"
  QString regionCode; // "NW"
  int year = 0;       // 2000 + the two digits of the name
  int month = 0;
  int day = 0;
  int weekday = 0; // 1 (Sunday)..7
  int cols = 0;
  int rows = 0;
};

// The parts of a file name (without folder) that DataSetFileName makes exactly from a stem that
// DataSetStem makes for one of the nine regions; nothing for any other name, case included.
std::optional<DataSetNameParts> ParseDataSetFileName(const QString &name);

} // namespace kelvara
