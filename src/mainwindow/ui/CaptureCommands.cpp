/*
 * Fills the capture's context with hooks that act on the main window, the bar's state and the
 * viewer, and sends window events the other way into the capture's handlers. Key presses, window
 * state changes and the map button go through Run, which refreshes the views after the handler.
 * Timer ticks and client resizes call their handlers directly, without that refresh.
 */
#include "mainwindow/ui/CaptureCommands.h"

#include "download/AvailabilityGridOps.h"
#include "mainwindow/AppState.h"
#include "mainwindow/ForecastViewer.h"
#include "mainwindow/TimeLists.h"
#include "mainwindow/ui/Filesform.h"
#include "mainwindow/ui/ForecastViews.h"
#include "mapview/ui/MapOptionsFrame.h"
#include "mapview/ui/MapPictureWidget.h"

namespace kelvara {

CaptureCommands::CaptureCommands(Filesform &window, ForecastViews &views, AppState &state,
                                 ForecastViewer &viewer, Screen &screen)
    : QObject(&window), window_(window), views_(views),
      ctx_{viewer.Map(), state.capture, state.tables, screen, state.MainCaption, {}} {
  timer2_.setInterval(100);
  connect(&timer2_, &QTimer::timeout, this, [this] { Timer2_Timer(ctx_); });

  CaptureHooks &h = ctx_.hooks;
  // Minimized is tested first because Qt can hold the maximised flag along with the minimised one;
  // with both set the answer is Minimized. Full screen counts as maximised.
  h.WindowState = [this] {
    const Qt::WindowStates s = window_.windowState();
    if (s & Qt::WindowMinimized)
      return WindowShow::Minimized;
    if (s & (Qt::WindowMaximized | Qt::WindowFullScreen))
      return WindowShow::Maximized;
    return WindowShow::Normal;
  };
  h.ShowNormal = [this] { window_.showNormal(); };
  h.ShowMaximized = [this] { window_.showMaximized(); };
  h.ShrinkToTitleBar = [this] {
    // One row of client area rather than none: the window system unmaps a window of height 0,
    // and the title bar has to stay where the user can click it.
    window_.setMinimumSize(0, 0);
    // resize() is held to the minimum size, which is why that is cleared first.
    window_.resize(window_.width(), 1);
    window_.move(0, 0);
  };
  h.SetCaption = [this](const QString &caption) { window_.setWindowTitle(caption); };
  // A repeated true begins the 100 ms interval anew, because start() restarts a running QTimer.
  h.Timer2Changed = [this](bool on) {
    if (on)
      timer2_.start();
    else
      timer2_.stop();
  };
  // Capturing the reference parameter binds to the AppState itself, so the hook stays valid after
  // the constructor returns, for as long as the AppState lives.
  h.OptionsButtonVisible = [&state] { return state.bar.optionson.Visible; };
  h.hideoptions = [&viewer] { viewer.Interaction().hideoptions(); };
  h.optionson = [&viewer] { optionsonClick(viewer.Availability()); };
  h.Allall = [&viewer] { AllallClick(viewer.Availability()); };
  h.MapListChanged = [&state] { state.bar.MapCombo.Items = state.map.MapCombo; };
  h.SetParmTimeCombos = [&viewer](const QString &parameter, const QString &time) {
    SetParmTimeCombos(viewer.Selectors(), parameter, time);
  };

  h.ShowPicture = [this] { views_.MapPicture().Refresh(); };
  // The maximise that shows the photograph lands after it was asked for, while the new map's
  // questions are open.
  connect(&views, &ForecastViews::ClientResized, this, [this] { PlaceGrabbedPicture(ctx_); });

  window.KeyPress = [this](int keyAscii) { Run([&] { Filesform_KeyPress(ctx_, keyAscii); }); };
  window.WindowStateChanged = [this] {
    Run([&] { Filesform_Resize(ctx_, ctx_.hooks.WindowState()); });
  };
  connect(&views.MapOptions(), &MapOptionsFrame::GetMapClicked, this, &CaptureCommands::GetMap);
}

void CaptureCommands::GetMap() {
  Run([&] { getmap_Click(ctx_); });
}

// A handler that throws skips the refresh.
void CaptureCommands::Run(const std::function<void()> &handler) {
  handler();
  views_.Refresh();
}

} // namespace kelvara
