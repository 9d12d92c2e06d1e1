#include "mainwindow/AppState.h"
#include "mainwindow/ForecastViewer.h"
#include "mainwindow/Startup.h"
#include "mainwindow/ui/CaptureCommands.h"
#include "mainwindow/ui/Filesform.h"
#include "mainwindow/ui/ForecastViews.h"
#include "mainwindow/ui/Loading.h"
#include "mainwindow/ui/RefreshingDialogs.h"
#include "mainwindow/ui/SoundingCommands.h"
#include "platform/Browser.h"
#include "platform/Screen.h"
#include "platform/Clock.h"
#include "platform/ui/QtDialogs.h"

#include <QApplication>
#include <QPixmap>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kelvara"));
  // Closing the help window must not end the program; the main window's close does.
  QApplication::setQuitOnLastWindowClosed(false);

  kelvara::AppState state;
  kelvara::SystemClock clock;
  kelvara::QtDialogs boxes;
  kelvara::RefreshingDialogs dialogs(boxes);
  const QString programFolder = kelvara::NormaliseAppDir(QCoreApplication::applicationDirPath());

  kelvara::ForecastViewer viewer(state, dialogs, clock);
  kelvara::Filesform main(state, dialogs, clock, programFolder);
  kelvara::ForecastViews views(main, state, viewer);
  dialogs.BeforeShow = [&views] { views.Refresh(); };
  kelvara::DesktopBrowser browser;
  kelvara::SoundingCommands soundings(state, dialogs, browser, clock, &main);
  soundings.BindMenu(viewer.Interaction().hooks, state.mouse);
  kelvara::QtScreen screen;
  kelvara::CaptureCommands capture(main, views, state, viewer, screen);
  kelvara::Loading splash(QPixmap(programFolder + kelvara::SplashFileName), main);
  splash.show();
  return app.exec();
}
