#pragma once

#include "mainwindow/Startup.h"
#include "mainwindow/ui/Help.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>

namespace kelvara {

class Clock;
class Dialogs;
struct AppState;

// The main window. It wires the life cycle (start-up on its first show, activation, shutdown on
// close) to the headless steps of Startup.h, and sees the keys of all its controls first. It
// runs under a ProgramApplication, which ends the program where a step throws ProgramEnd and
// tells one key press from the next.
class Filesform : public QMainWindow {
  Q_OBJECT
public:
  Filesform(AppState &state, Dialogs &dialogs, const Clock &clock, QString programFolder,
            QWidget *parent = nullptr);
  ~Filesform() override;

  // Runs the start-up once, then shows the window. False during a question of the start-up
  // itself; a start-up that ends the program throws ProgramEnd.
  bool ShowFirstTime();
  bool Starting() const { return starting_; }
  bool Started() const { return started_; }

  void ShowHelp();
  Help *HelpWindow() const { return help_; }

  // Where the keyboard focus goes when the control or frame that had it is hidden, and when one
  // of the program's own windows closes: the map, where the window's keys act.
  void SetFocusHome(QWidget *home) { focusHome_ = home; }

  // Steps that other subsystems own; they set these as they are built.
  StartupHooks startupHooks;
  ActivationHooks activationHooks;
  ShutdownHooks shutdownHooks;
  std::function<void()> PrevTime; // Left arrow
  std::function<void()> NextTime; // Right arrow
  // The characters "1" and "2" typed anywhere in the window: the corners of a map capture.
  std::function<void(int keyAscii)> KeyPress;
  // The window was maximised, minimised or restored.
  std::function<void()> WindowStateChanged;
  // A close while a download run is going: the transfer under way is given up, so the run's
  // closing steps and the shutdown follow at once rather than after a silent server's time-out.
  std::function<void()> CloseDuringRun;

  static QString Caption();

  // One activation's work (also run on each window activation). Throws ProgramEnd once the
  // import window has ended the program.
  void Activate();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void changeEvent(QEvent *event) override;
  void closeEvent(QCloseEvent *event) override;

private:
  static constexpr QSize DesignedSize{1200, 860};

  void Shutdown();
  // A screen smaller than the window gets a window that fits it, at its top-left corner.
  void FitToScreen();
  // A control or window is being hidden: the focus must not stay behind on it.
  void Hiding(QWidget &widget);
  void GiveFocusHome();

  AppState &state_;
  Dialogs &dialogs_;
  const Clock &clock_;
  QString programFolder_;
  QPointer<Help> help_;
  QPointer<QWidget> focusHome_;
  bool starting_ = false;
  bool started_ = false;
  bool shutDown_ = false;
};

} // namespace kelvara
