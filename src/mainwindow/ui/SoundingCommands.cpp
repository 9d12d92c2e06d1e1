#include "mainwindow/ui/SoundingCommands.h"

#include "datastore/ProgramIni.h"
#include "mainwindow/AppState.h"
#include "mainwindow/ui/SoundOptionsWindow.h"
#include "mapview/MapInteraction.h"
#include "mapview/MapMouseState.h"
#include "platform/ui/WindowPlacement.h"

namespace kelvara {

SoundingCommands::SoundingCommands(AppState &state, Dialogs &dialogs, Browser &browser,
                                   const Clock &clock, QWidget *owner)
    : QObject(owner),
      ctx_{state.SoundingTemplate, state.selection, state.settings, state.soundOptions, dialogs,
           browser, clock,
           [&state] {
             putprogramini(state.AppDir, state.settings, state.selection, state.secrets);
           }} {}

SoundingCommands::~SoundingCommands() { delete window_.data(); }

void SoundingCommands::BindMenu(MapInteractionHooks &menu, const MapMouseState &mouse) {
  const auto place = [&mouse] { return SoundingPlace{mouse.ClickLat, mouse.ClickLon}; };
  menu.mnuSounding = [this, place] { SoundingForThisTime(place()); };
  menu.mnuSoundingsDay = [this, place] { SoundingsForWholeDay(place()); };
  menu.mnuSoundingOptions = [this] { ShowOptions(); };
}

void SoundingCommands::ShowOptions() {
  // A window of its own (not a child of the main window), so the map stays usable beside it.
  if (!window_)
    window_ = new SoundOptionsWindow(ctx_);
  const bool opening = window_->isHidden();
  mnuSoundingOptions_Click(ctx_);
  if (opening)
    if (const auto *owner = qobject_cast<const QWidget *>(parent()))
      PlaceOver(*window_, *owner);
  window_->Refresh();
  window_->raise();
  window_->activateWindow();
}

} // namespace kelvara
