#include "mainwindow/Snapshots.h"

#include "datastore/DataSet.h"
#include "datastore/DataSetFile.h"
#include "datastore/FileCopy.h"
#include "datastore/FileHelpers.h"
#include "mainwindow/AppState.h"
#include "platform/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <utility>

namespace kelvara {

namespace {

QDateTime LastModified(const QString &path) { return QFileInfo(path).lastModified(); }

// A snapshot put back keeps the time of the state it holds: snapshots are named by that time,
// and "Reload Snapshot" knows the loaded state by it. But of a day stored under several windows
// the loader takes the file written last, so a file of another window written since would be
// shown in its place, now and at every later start. The file put back is made just newer than
// the day's other files, and only when it is not already.
void MakeNewestOfDay(const QString &folder, const QString &name) {
  QDateTime newest;
  for (const QString &other : DataSetFilesOfDay(folder, ParseDataSetFileName(name)->stem))
    if (other != name)
      newest = std::max(newest, LastModified(folder + other));
  if (!newest.isValid() || LastModified(folder + name) > newest)
    return;
  // Whole seconds, as the snapshot names count them. Should the time not take, the snapshot is
  // still back in its file; only the choice among the day's windows stays as it was.
  const timespec times[2] = {{0, UTIME_OMIT}, {time_t(newest.toSecsSinceEpoch() + 1), 0}};
  ::utimensat(AT_FDCWD, QFile::encodeName(folder + name).constData(), times, 0);
}

} // namespace

QString MakeOK(const QDateTime &modified) {
  const QDate d = modified.date();
  const QTime t = modified.time();
  return QString::asprintf("%02d-%02d-%04d_%02d~%02d~%02d", d.month(), d.day(), d.year(),
                           t.hour(), t.minute(), t.second());
}

QString SnapshotStem(AppState &state) {
  Selection &sel = state.selection;
  const DataSet &data = state.dataSet;
  if (data.YearOverride != 0)
    sel.SelYear = data.YearOverride;
  const QString dayStem = DataSetStem(state.tables, sel);
  // The day's data is the file it was read from, whatever other files of the day lie beside it.
  const std::optional<DataSetNameParts> source = ParseDataSetFileName(data.SourceFile);
  QString name = source && source->stem == dayStem
                     ? data.SourceFile
                     : DataSetFileName(dayStem, data.NCols, data.NRows);
  name.chop(3); // "zzd"
  return name;
}

std::optional<QString> SnapshotSource(const QString &snapshotName) {
  const qsizetype snap = snapshotName.lastIndexOf(QStringLiteral(".snap"));
  if (snap < 0)
    return std::nullopt;
  const QString dataSet = snapshotName.left(snap + 1) + QStringLiteral("zzd");
  const QString stamp = snapshotName.mid(snap + 5);
  // Read back as the numbers it was made of, so that no time zone rule can shift them.
  const QDateTime time(QDate::fromString(stamp.left(10), QStringLiteral("MM-dd-yyyy")),
                       QTime::fromString(stamp.mid(10), QStringLiteral("_HH~mm~ss")), Qt::UTC);
  if (!ParseDataSetFileName(dataSet) || !time.isValid() || MakeOK(time) != stamp)
    return std::nullopt;
  return dataSet;
}

SnapshotCommands::SnapshotCommands(AppState &state, Dialogs &dialogs, SnapshotHooks hooks_)
    : hooks(std::move(hooks_)), state_(state), dialogs_(dialogs) {}

void SnapshotCommands::SaveSnap_Click() {
  const QString stem = SnapshotStem(state_);
  const QString folder = DataSetFolder(state_.AppDir);
  const QString dataSetPath = folder + stem + QStringLiteral("zzd");
  if (!FileExists(dataSetPath))
    return;
  const bool silent = state_.snapshots.SnapSilent;
  const QString name = folder + stem + QStringLiteral("snap") + MakeOK(LastModified(dataSetPath));
  if (FileExists(name)) {
    if (!silent)
      dialogs_.Message(QStringLiteral("Already saved this snapshot as ") + name);
    return;
  }
  if (const auto error = CopyFileKeepingTime(dataSetPath, name)) {
    dialogs_.Message(QStringLiteral("Could not save the snapshot ") + name + QStringLiteral(" (") +
                     *error + QStringLiteral(")."));
    return;
  }
  if (!silent)
    dialogs_.Message(QStringLiteral("Saved as ") + name);
}

void SnapshotCommands::ReloadSnap_Click() {
  SnapshotState &snap = state_.snapshots;
  if (snap.File1.Visible) {
    snap.File1.Visible = false;
    return;
  }
  const QString stem = SnapshotStem(state_);
  const QString folder = DataSetFolder(state_.AppDir);
  // With no data set of the day loaded the stem names no window; when the day's file was refused
  // as damaged, its snapshots are those of that file's window, and one of them can replace it.
  const bool loaded = state_.dataSet.NCols > 0 && state_.dataSet.NRows > 0;
  QStringList patterns{stem + QStringLiteral("snap*")};
  if (!loaded) {
    const QStringList refused =
        RefusedFilesOfDay(state_.dataSet, folder, DataSetStem(state_.tables, state_.selection));
    for (const QString &path : refused)
      patterns << QFileInfo(path).fileName().chopped(3) + QStringLiteral("snap*");
  }
  QStringList names;
  // A copy of a snapshot ("... (copy)", a sync tool's conflict copy) is none of the day's.
  const QStringList found = QDir(folder).entryList(patterns, QDir::Files, QDir::Name);
  for (const QString &name : found)
    if (SnapshotSource(name))
      names.append(name);
  snap.File1.Items = names;
  snap.File1.ListIndex = -1;
  if (names.isEmpty()) {
    dialogs_.Message(QStringLiteral("No previous snapshots saved"));
    return;
  }
  if (names.size() == 1 && loaded) {
    snap.SnapListSilent = true;
    File1_Click(0);
    snap.SnapListSilent = false;
    const QString current = stem + QStringLiteral("snap") +
                            MakeOK(LastModified(folder + stem + QStringLiteral("zzd")));
    if (names.front() == current) {
      dialogs_.Message(QStringLiteral(
          "There is only one saved snapshot and it is the same as what is currently loaded"));
      return;
    }
  }
  snap.SnapSilent = true;
  SaveSnap_Click();
  snap.SnapSilent = false;
  snap.File1.Visible = true;
}

void SnapshotCommands::File1_Click(int index) {
  SnapshotState &snap = state_.snapshots;
  if (index < 0 || index >= snap.File1.Items.size())
    return;
  snap.File1.ListIndex = index;
  if (snap.SnapListSilent)
    return;
  if (hooks.DownloadRunning && hooks.DownloadRunning()) {
    dialogs_.Message(QStringLiteral("A download is in progress. Please reload the snapshot when "
                                    "it has finished."));
    return;
  }
  const QString picked = snap.File1.Items.at(index);
  const std::optional<QString> source = SnapshotSource(picked);
  if (!source)
    return; // not a name this list can hold
  const QString &target = *source;
  const QString folder = DataSetFolder(state_.AppDir);
  // A refused day file is kept aside before the snapshot takes its place.
  std::optional<QString> error =
      KeepDamagedFiles(state_.dataSet, folder, ParseDataSetFileName(target)->stem);
  if (!error)
    error = CopyFileKeepingTime(folder + picked, folder + target);
  if (error) {
    dialogs_.Message(QStringLiteral("Could not reload the snapshot ") + folder + picked +
                     QStringLiteral(" (") + *error +
                     QStringLiteral("). The stored data set was left as it was."));
    return;
  }
  MakeNewestOfDay(folder, target);
  // The day has data now, also where the date change had found none: the grid the loader
  // repaints shows it as stored, and a download that follows adds to it rather than starting the
  // day afresh over the file just put back. Should the snapshot be refused too, nothing changed.
  const bool noDataRead = std::exchange(state_.dataSet.NoDataRead, false);
  const bool notDownloaded = std::exchange(state_.selection.DateNotDownloaded, false);
  if (hooks.ReadBinData && !hooks.ReadBinData()) {
    state_.dataSet.NoDataRead = noDataRead;
    state_.selection.DateNotDownloaded = notDownloaded;
  }
  snap.File1.Visible = false;
}

} // namespace kelvara
