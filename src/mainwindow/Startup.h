#pragma once

#include <QString>
#include <functional>

namespace kelvara {

class Clock;
class Dialogs;
struct AppState;

// The start-up steps that other subsystems own. Each is called at its place in the sequence;
// an empty one is skipped.
struct StartupHooks {
  std::function<void()> AllocateTaskTable;                       // task table
  std::function<void(const QString &)> SetGetForecastTooltip;    // "Get Yellow Data" button
  std::function<void()> ReadAvailabilityTable;                   // needs AppDir
  std::function<void()> AllocatePresets;                         // availability show/hide looks
  std::function<void()> BuildTables;                             // region and parameter tables
  std::function<void()> BuildMapList;                            // map list, imports waiting maps
  std::function<void()> PlaceSnapshotList;                       // snapshot list at the top
  std::function<void()> LoadModelGrid;                           // RUC20.bin
  std::function<float()> FirstPointerHalfWidth;                  // colour-scale pointer 1, twips
};

// The main window's steps on each activation that other subsystems own.
struct ActivationHooks {
  std::function<void()> ReallocateDataSetFiles;
  std::function<void()> LayoutSelectorBar;
  std::function<void()> PlaceBusyLineAndOptions;
  std::function<void()> MapSelectorChanged; // the map change, run when SeeMap's text changed
};

// The shutdown steps that other subsystems own.
struct ShutdownHooks {
  std::function<bool()> MapOptionsVisible;
  std::function<void()> HideMapOptions;       // saves the map's .bin and .ini
  std::function<void()> OfferToKeepColourScheme;
  std::function<void()> CloseNotes; // files an open note of the day
};

inline const QString SoundingFileName = QStringLiteral("SoundingURL.txt");
// The lock that makes a program folder one running program's; the stem is one the program keeps
// for itself (ProgramKeepsName), so no map can take the name.
inline const QString FolderLockFileName = QStringLiteral("program.lock");
inline const QString GetForecastTooltip = QStringLiteral(
    "If you think that you should see more yellow data to retrieve at any time, increase the "
    "'Minutes before ideal time'.  Since 6hr forecasts are the shortest, they will never go yellow.");

// The program folder with exactly one trailing "/" (a folder that already ends in one keeps it).
QString NormaliseAppDir(const QString &folder);

// The first line of SoundingURL.txt. A missing, unreadable or empty file shows a message that
// names it and ends the program (ProgramEnd).
QString ReadSoundingTemplate(const QString &appDir, Dialogs &dialogs);

// Takes the program folder (AppDir) for this run: two programs on one folder would each write
// their own image of the same day's file, program.ini and the map's files over the other's. A lock
// left by a program that ended without releasing it (a crash) is taken over. When another running
// program holds it, shows a message that says so and ends the program (ProgramEnd) before any
// file is written. A folder that cannot hold the lock at all is left to the messages of the files
// that then cannot be written.
void TakeProgramFolder(AppState &state, Dialogs &dialogs);

// The main window's start-up: fills the state, takes the program folder (TakeProgramFolder), reads program.ini (which may ask for the account)
// and calls the hooks in order. Throws ProgramEnd, after its message, when the program cannot run.
void RunStartup(AppState &state, const QString &programFolder, const QString &caption,
                Dialogs &dialogs, const Clock &clock, const StartupHooks &hooks);

// One activation of the main window. False when the program is ending and nothing was done.
bool RunActivation(AppState &state, float twipsPerPixel, const ActivationHooks &hooks);

// Closing the main window: saves program.ini, closes the map options (saving the map's files)
// and offers to keep an edited colour scheme. Whatever happens, the shutdown goes on; a save
// that fails says so first.
void RunShutdown(AppState &state, Dialogs &dialogs, const ShutdownHooks &hooks);

} // namespace kelvara
