#include "mainwindow/ui/Program.h"

#include "mainwindow/AppState.h"
#include "mainwindow/ForecastViewer.h"
#include "mainwindow/ui/CaptureCommands.h"
#include "mainwindow/ui/Filesform.h"
#include "mainwindow/ui/ForecastViews.h"
#include "mainwindow/ui/Loading.h"
#include "mainwindow/ui/RefreshingDialogs.h"
#include "mainwindow/ui/SoundingCommands.h"
#include "platform/Browser.h"
#include "platform/Clock.h"
#include "platform/Screen.h"
#include "platform/ui/ProgramApplication.h"
#include "platform/ui/QtDialogs.h"

#include <QApplication>
#include <QPixmap>

namespace kelvara {

int RunProgram(const QString &programFolder) {
  // Closing the help window must not end the program; the main window's close does.
  QApplication::setQuitOnLastWindowClosed(false);

  AppState state;
  SystemClock clock;
  QtDialogs boxes;
  RefreshingDialogs dialogs(boxes);

  ForecastViewer viewer(state, dialogs, clock);
  Filesform main(state, dialogs, clock, programFolder);
  ForecastViews views(main, state, viewer);
  dialogs.BeforeShow = [&views] { views.Refresh(); };
  DesktopBrowser browser;
  SoundingCommands soundings(state, dialogs, browser, clock, &main);
  soundings.BindMenu(viewer.Interaction().hooks, state.mouse);
  QtScreen screen;
  CaptureCommands capture(main, views, state, viewer, screen);
  Loading splash(QPixmap(programFolder + SplashFileName), main);
  splash.show();

  // An end during a download run: the run's waits return at once from then on, so it stops at
  // its next step and gives up the file under way, as when the window closes during a run.
  auto *app = qobject_cast<ProgramApplication *>(QCoreApplication::instance());
  if (app)
    app->StopWork = [&state, &main] {
      state.run.StopDownloads = true;
      if (state.run.RunInProgress && main.CloseDuringRun)
        main.CloseDuringRun();
    };
  const int status = QApplication::exec();
  if (app)
    app->StopWork = nullptr;
  return status;
}

} // namespace kelvara
