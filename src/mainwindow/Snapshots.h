#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kelvara {

class Dialogs;
struct AppState;

// The snapshot list `File1`: the file names (without folder) of the day's snapshots, shown at
// the top centre of the main window while the user picks one. Positions are in the main
// window's scale units (pixels).
struct SnapshotList {
  bool Visible = false;
  QStringList Items;
  int ListIndex = -1;
  double Left = 0;
  double Top = 0;
  double Width = 440; // a snapshot's whole name
  double Height = 140;
};

struct SnapshotState {
  SnapshotList File1;
  bool SnapSilent = false;     // "Reload Snapshot" saves the current state without a message
  bool SnapListSilent = false; // a selection made by code loads nothing
};

struct SnapshotHooks {
  // Loads and draws the stored data set of the current region and selected date.
  std::function<bool()> ReadBinData;
  // A download run is storing into the data set; replacing its file now would lose what the run
  // saves or mix the two.
  std::function<bool()> DownloadRunning;
};

// The modification time as "MM-DD-YYYY_HH~MM~SS", built from its numbers: it is part of stored
// file names and must not follow the locale's date format.
QString MakeOK(const QDateTime &modified);

// The data-set file of the current region and selected date without its "zzd"
// ("NW_100415_Thu_Apr_15_51C_51R."): the file the data set was read from, or the name of its
// window. Applies YearOverride to SelYear, as saving does.
QString SnapshotStem(AppState &state);

// The data-set file a snapshot was copied from, for a name made exactly as "Save Snapshot" makes
// it (the data set's name without "zzd", "snap" and the MakeOK stamp); nothing for any other.
std::optional<QString> SnapshotSource(const QString &snapshotName);

// "Save Snapshot", "Reload Snapshot" and the snapshot list. User-interface thread only.
class SnapshotCommands {
public:
  SnapshotCommands(AppState &state, Dialogs &dialogs, SnapshotHooks hooks = {});

  void SaveSnap_Click();
  // Opens the list of the day's snapshots, or closes it when it is open.
  void ReloadSnap_Click();
  // Puts the listed snapshot `index` back as the day's data set and shows it.
  void File1_Click(int index);

  SnapshotHooks hooks;

private:
  AppState &state_;
  Dialogs &dialogs_;
};

} // namespace kelvara
