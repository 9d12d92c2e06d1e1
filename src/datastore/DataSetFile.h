#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelvara {

class Dialogs;
struct DataSet;
struct DataSetHooks;
struct Selection;
struct Tables;

// The folder of the stored data sets inside the program folder, ending in "/". An existing
// folder whose name differs only in case is used as it is.
QString DataSetFolder(const QString &appDir);

// "NW_100415_Thu_Apr_15": region code, date, weekday and month names. Every data set of that
// region and day starts with it, whatever its window.
QString DataSetStem(const Tables &tables, int region, int year, int month, int day, int weekday);
// The same for the map's region and the selected date.
QString DataSetStem(const Tables &tables, const Selection &selection);

// The stem followed by "_<cols>C_<rows>R.zzd".
QString DataSetFileName(const QString &stem, int cols, int rows);

// The part of a data set's file name before its window ("NW_100415_Thu_Apr_15_"): the same for
// every file of that region and day. Empty when the name holds no window.
QString DataSetDayStem(const QString &name);

// The files of the day `dayStem` (as DataSetDayStem gives it) in `folder` that the loader
// refused as damaged in this run and that are still there, full paths.
QStringList RefusedFilesOfDay(const DataSet &dataSet, const QString &folder,
                              const QString &dayStem);

// Before a file of the day `stem` is written into `folder` (a save, a snapshot's return): moves
// each file of that day the loader refused as damaged aside, as "<name>.damaged" (or
// ".damaged2" ...), so that what is left in it is kept and the loader no longer finds it. Returns
// why a move failed; the write must then not go ahead.
std::optional<QString> KeepDamagedFiles(DataSet &dataSet, const QString &folder,
                                        const QString &stem);

// The bytes of a .zzd file for the data set's allocated window (16-byte header, zlib body).
QByteArray DataSetFileBytes(const DataSet &dataSet);

// Saves the data set when it holds unsaved data, under the current region and selected date
// (or YearOverride). The old file of the same name is replaced only once the new one is
// completely written; files of that day the loader refused as damaged are first moved aside
// (KeepDamagedFiles).
// Returns false when a write failed; the message has then been shown and the data set still
// counts as unsaved.
bool SaveDataSetFile(DataSet &dataSet, Selection &selection, const Tables &tables,
                     const QString &appDir, Dialogs &dialogs, const DataSetHooks &hooks);

// Decodes .zzd bytes (either layout) for a window of cols x rows into `dataSet`; the body must be
// exactly as long as that window and the file's counts need. Returns why the bytes were refused,
// or nothing when they were loaded; a refused file leaves `dataSet` as it was.
std::optional<QString> DecodeDataSetFile(const QByteArray &bytes, int cols, int rows,
                                         DataSet &dataSet);

// Loads the stored data set `name` (a file name inside the data-set folder); its window comes
// from the name. A missing or damaged file is refused with a message and leaves the data set's
// values as they were; a damaged one is noted in DamagedFiles, and the message names the copy a
// later save keeps of it. The result tells whether it was loaded.
bool LoadDataSetFile(DataSet &dataSet, const QString &appDir, const QString &name,
                     Dialogs &dialogs);

// Loads the first stored data set of the current region and selected date that is not refused
// (each refused one has its message and is noted in DamagedFiles) and brings the selectors and
// map up to date. False when none is stored or every one was refused.
bool ReadBinData(DataSet &dataSet, Selection &selection, const Tables &tables,
                 const QString &appDir, Dialogs &dialogs, const DataSetHooks &hooks);

} // namespace kelvara
