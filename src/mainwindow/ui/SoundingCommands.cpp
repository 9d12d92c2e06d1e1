/*
 * Connects the map's sounding menu items to the sounding functions through one shared ctx_, and
 * creates the options window at its first use. The save callback in ctx_ refers to state and
 * dialogs, so both must outlive this object.
 */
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
           [&state, &dialogs] {
             SaveProgramIni(state.AppDir, state.settings, state.selection, state.secrets, dialogs);
           }} {}

// The window works on ctx_ and must go before it. If its parent deleted it earlier, the QPointer
// is null and the delete does nothing.
SoundingCommands::~SoundingCommands() { delete window_.data(); }

void SoundingCommands::BindMenu(MapInteractionHooks &menu, const MapMouseState &mouse) {
  // The point is read when an item is picked, not when the menu is bound.
  const auto place = [&mouse] { return SoundingPlace{mouse.ClickLat, mouse.ClickLon}; };
  menu.mnuSounding = [this, place] { SoundingForThisTime(place()); };
  menu.mnuSoundingsDay = [this, place] { SoundingsForWholeDay(place()); };
  menu.mnuSoundingOptions = [this] { ShowOptions(); };
}

void SoundingCommands::ShowOptions() {
  auto *owner = qobject_cast<QWidget *>(parent());
  // A window of its own, modeless so the map stays usable beside it, that stays above the main
  // window: a click on the map must not bury it.
  if (!window_)
    window_ = new SoundOptionsWindow(ctx_, owner ? owner->window() : nullptr);
  // Read before anything can show the window: one already open keeps the place the user gave it.
  const bool opening = window_->isHidden();
  mnuSoundingOptions_Click(ctx_);
  if (opening && owner)
    PlaceOver(*window_, *owner);
  window_->Refresh();
  window_->raise();
  window_->activateWindow();
}

} // namespace kelvara
