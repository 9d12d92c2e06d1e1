#pragma once

#include "mainwindow/Soundings.h"
#include "mainwindow/ui/SoundOptionsWindow.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace kelvara {

class Browser;
class Clock;
class Dialogs;
struct AppState;
struct MapInteractionHooks;
struct MapMouseState;

// The three sounding items of the map's right-click menu, joined to the run's state, the browser
// and the options window. The menu calls them with the point it remembered at the right click.
class SoundingCommands : public QObject {
  Q_OBJECT
public:
  SoundingCommands(AppState &state, Dialogs &dialogs, Browser &browser, const Clock &clock,
                   QWidget *owner);
  ~SoundingCommands() override;

  void SoundingForThisTime(SoundingPlace place) { Soundings(ctx_, place, false); }
  void SoundingsForWholeDay(SoundingPlace place) { Soundings(ctx_, place, true); }
  void ShowOptions();
  // The sounding items of the map's right-click menu, on the point the right click left.
  void BindMenu(MapInteractionHooks &menu, const MapMouseState &mouse);

  SoundingContext &Context() { return ctx_; }
  SoundOptionsWindow *OptionsWindow() const { return window_; }

private:
  SoundingContext ctx_;
  QPointer<SoundOptionsWindow> window_;
};

} // namespace kelvara
