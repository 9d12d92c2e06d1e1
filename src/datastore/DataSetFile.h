#pragma once

#include "datastore/DataSetName.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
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

// The stored data sets in `folder` whose name parts `wanted` accepts, by name in ascending
// (ordinal) order: only names the name rule makes (DataSetName.h), whatever else the folder
// holds.
QStringList DataSetFilesWhere(const QString &folder,
                              const std::function<bool(const DataSetNameParts &)> &wanted);

// The stored files of the day `stem` in `folder`, as DataSetFilesWhere gives them.
QStringList DataSetFilesOfDay(const QString &folder, const QString &stem);

// The files of the day `stem` in `folder` that the loader refused as damaged in this run and
// that are still there, full paths.
QStringList RefusedFilesOfDay(const DataSet &dataSet, const QString &folder, const QString &stem);

// Before a file of the day `stem` is written into `folder` (a save, a snapshot's return): moves
// each file of that day the loader refused as damaged aside, as "<name>.damaged" (or
// ".damaged2" ...), so that what is left in it is kept and the loader no longer finds it. Returns
// why a move failed; the write must then not go ahead.
std::optional<QString> KeepDamagedFiles(DataSet &dataSet, const QString &folder,
                                        const QString &stem);

// The bytes of a .zzd file for the data set's allocated window (16-byte header, zlib body).
QByteArray DataSetFileBytes(const DataSet &dataSet);

// Saves the data set when it holds unsaved data: back to the file it was loaded from, or, for a
// day not stored yet, under the name of the current region, selected date (or YearOverride) and
// its window. The old file is replaced only once the new one is completely written; files of
// that day the loader refused as damaged are first moved aside (KeepDamagedFiles). A file there
// that is not the one this run read or wrote (another program or a sync tool stored cells in it
// since) is read again first, and its cells that this run did not replace are taken in and kept;
// one that cannot be read is never replaced. A successful save makes the written file the data
// set's SourceFile.
// Returns false when a write failed; the message has then been shown and the data set still
// counts as unsaved.
bool SaveDataSetFile(DataSet &dataSet, Selection &selection, const Tables &tables,
                     const QString &appDir, Dialogs &dialogs, const DataSetHooks &hooks);

// Decodes .zzd bytes (either layout) of the file `name` into `dataSet`; the body must be exactly
// as long as the name's window and the file's counts need, and every cell with data must be of
// the name's day and window. Returns why the bytes were refused, or nothing when they were
// loaded; a refused file leaves `dataSet` as it was.
std::optional<QString> DecodeDataSetFile(const QByteArray &bytes, const DataSetNameParts &name,
                                         DataSet &dataSet);

// Loads the stored data set `name` (a file name inside the data-set folder, as the name rule
// makes it); its window comes from the name, and it becomes the data set's SourceFile. A missing
// or damaged file is refused with a message and leaves the data set's values as they were; a
// damaged one is noted in DamagedFiles, and the message names the copy a later save keeps of it.
// The result tells whether it was loaded.
bool LoadDataSetFile(DataSet &dataSet, const QString &appDir, const QString &name,
                     Dialogs &dialogs);

// Loads the stored data set of the current region and selected date and brings the selectors
// and map up to date. Of a day stored under several windows, the file of the window the provider
// last sent for the region comes first, then the files by when they were written, the newest
// first; the first that is not refused is loaded (each refused one has its message and is noted
// in DamagedFiles). False when none is stored or every one was refused.
bool ReadBinData(DataSet &dataSet, Selection &selection, const Tables &tables,
                 const QString &appDir, Dialogs &dialogs, const DataSetHooks &hooks);

enum class ProviderWindowDay {
  Kept,      // the data set in memory already is the day's file of that window
  Loaded,    // that window's file of the day was loaded and shown in its place
  NotStored, // the day has no file of that window (or a damaged one): it counts as not stored
  Refused,   // nothing was switched: the day in memory could not be saved, or that window's file
             // could not be read; the message has named the file, and no batch may run
};

// A date probe found that the provider now sends the map's region under a window of cols x rows
// points. That window's file is the selected day's data from now on: it is loaded when the data
// set in memory is another window's file of the day, and when there is none the day counts as
// not stored (NoDataRead), so that the first file received starts it afresh. Unsaved cells of
// another window's file of the day are saved to that file first; no other file is written. The
// window is remembered for the next ReadBinData of the region.
ProviderWindowDay AdoptProviderWindow(DataSet &dataSet, Selection &selection, const Tables &tables,
                                      const QString &appDir, Dialogs &dialogs,
                                      const DataSetHooks &hooks, int cols, int rows);

} // namespace kelvara
