#include "mainwindow/Startup.h"

#include "datastore/DataSetFile.h"
#include "datastore/ProgramIni.h"
#include "datastore/TextHelpers.h"
#include "download/UnzipTempFolder.h"
#include "mainwindow/AppState.h"
#include "mainwindow/SampleMap.h"
#include "platform/Dialogs.h"
#include "platform/FileReplace.h"
#include "platform/ProgramEnd.h"

#include <QDir>
#include <QFile>

namespace kelvara {

namespace {

template <typename Hook, typename... Args> void Call(const Hook &hook, Args &&...args) {
  if (hook)
    hook(std::forward<Args>(args)...);
}

// Colour-scale pointer 1's top edge as the colour-scale window lays it out runs from x = 756 to
// x = 396 twips; used while no colour-scale window model answers for it.
constexpr float LaidOutPointerHalfWidth = (396.0f - 756.0f) / 2;

} // namespace

QString NormaliseAppDir(const QString &folder) {
  QString dir = QDir::fromNativeSeparators(folder);
  if (!dir.endsWith(QLatin1Char('/')))
    dir += QLatin1Char('/');
  return dir;
}

QString ReadSoundingTemplate(const QString &appDir, Dialogs &dialogs) {
  const QString path = appDir + SoundingFileName;
  QFile file(path);
  QString firstLine;
  QString problem;
  if (!file.open(QIODevice::ReadOnly)) {
    problem = QStringLiteral("is missing or cannot be read");
  } else {
    QByteArray line = file.readLine();
    line.remove(0, ByteOrderMarkLength(line)); // an editor's mark is no part of the address
    while (line.endsWith('\n') || line.endsWith('\r'))
      line.chop(1);
    firstLine = QString::fromUtf8(line);
    if (firstLine.trimmed().isEmpty())
      problem = QStringLiteral("is empty");
  }
  if (problem.isEmpty())
    return firstLine;
  const QString text =
      QStringLiteral("The sounding address file \"%1\" %2 (%3). Kelvara cannot start without it; "
                     "please install it again.")
          .arg(SoundingFileName, problem, QDir::toNativeSeparators(path));
  dialogs.Message(text, MsgButtons::Ok, QStringLiteral("Kelvara"), MsgIcon::Critical);
  throw ProgramEnd(text);
}

void TakeProgramFolder(AppState &state, Dialogs &dialogs) {
  const QString path = state.AppDir + FolderLockFileName;
  if (state.FolderLock && state.FolderLock->fileName() == path)
    return;
  auto lock = std::make_unique<QLockFile>(path);
  // Age alone never makes it stale: a program may run for days. Only a holder that is gone does.
  lock->setStaleLockTime(0);
  if (lock->tryLock(0)) {
    state.FolderLock = std::move(lock);
    return;
  }
  if (lock->error() != QLockFile::LockFailedError)
    return;
  qint64 pid = 0;
  QString host;
  QString application;
  const bool known = lock->getLockInfo(&pid, &host, &application);
  const QString text =
      QStringLiteral("Kelvara is already running on the program folder %1%2. Only one Kelvara at "
                     "a time can use a program folder, so this one ends without changing any of "
                     "its files.")
          .arg(QDir::toNativeSeparators(state.AppDir),
               known ? QStringLiteral(" (process %1)").arg(pid) : QString());
  dialogs.Message(text, MsgButtons::Ok, QStringLiteral("Kelvara"), MsgIcon::Critical);
  throw ProgramEnd(text);
}

void RunStartup(AppState &state, const QString &programFolder, const QString &caption,
                Dialogs &dialogs, const Clock &clock, const StartupHooks &hooks) {
  Call(hooks.AllocateTaskTable);
  Call(hooks.SetGetForecastTooltip, GetForecastTooltip);
  state.AppDir = NormaliseAppDir(programFolder);
  TakeProgramFolder(state, dialogs);
  Call(hooks.ReadAvailabilityTable);
  state.CirclesState = QStringLiteral("Hide Circles");
  state.SoundingTemplate = ReadSoundingTemplate(state.AppDir, dialogs);
  Call(hooks.AllocatePresets);
  state.UnzipTempFolder = state.AppDir + QStringLiteral("UnZipTemp");
  // Usually there already; a transfer cut short by the end of the program left its part file.
  PrepareUnzipTemp(state.AppDir, state.UnzipTempFolder);
  // A write cut short by a kill left its temporary file beside the file it was to replace. Only
  // names of the program's own rule go: whatever else lies there is the pilot's.
  RemoveLeftTemporaryFiles(state.AppDir);
  RemoveLeftTemporaryFiles(DataSetFolder(state.AppDir));
  // Pi is the fixed constant of datastore/Constants.h: nothing to set at run time.
  readprogramini(state.AppDir, state.settings, state.selection, dialogs, state.secrets, clock);
  RenameSampleMap(state.AppDir);
  Call(hooks.BuildTables);
  Call(hooks.BuildMapList);
  state.MainCaption = caption;
  Call(hooks.PlaceSnapshotList);
  Call(hooks.LoadModelGrid);
  state.PointerOffset =
      hooks.FirstPointerHalfWidth ? hooks.FirstPointerHalfWidth() : LaidOutPointerHalfWidth;
}

bool RunActivation(AppState &state, float twipsPerPixel, const ActivationHooks &hooks) {
  if (state.EndingProgram)
    return false;
  Call(hooks.ReallocateDataSetFiles);
  Call(hooks.LayoutSelectorBar);
  state.FormScale = twipsPerPixel;
  Call(hooks.PlaceBusyLineAndOptions);
  Selection &sel = state.selection;
  // No map named (program.ini without one, or naming none) opens the first map that has a
  // settings file, through the settings reader's fallback, rather than no map at all.
  if (sel.SeeMap != sel.CurrentMapName || sel.CurrentMapName.isEmpty()) {
    sel.SeeMap = sel.CurrentMapName;
    Call(hooks.MapSelectorChanged);
  }
  return true;
}

void RunShutdown(AppState &state, Dialogs &dialogs, const ShutdownHooks &hooks) {
  SaveProgramIni(state.AppDir, state.settings, state.selection, state.secrets, dialogs);
  Call(hooks.CloseNotes);
  if (hooks.MapOptionsVisible && hooks.MapOptionsVisible())
    Call(hooks.HideMapOptions);
  Call(hooks.OfferToKeepColourScheme);
}

} // namespace kelvara
