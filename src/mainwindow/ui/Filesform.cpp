#include "mainwindow/ui/Filesform.h"

#include "mainwindow/AppState.h"
#include "mainwindow/WindowFit.h"
#include "mainwindow/ui/Help.h"
#include "platform/ProgramEnd.h"
#include "platform/ui/ProgramApplication.h"
#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QWindow>

namespace kelvara {

Filesform::Filesform(AppState &state, Dialogs &dialogs, const Clock &clock, QString programFolder,
                     QWidget *parent)
    : QMainWindow(parent), state_(state), dialogs_(dialogs), clock_(clock),
      programFolder_(std::move(programFolder)) {
  setWindowTitle(Caption());
  // The map and the selector bar take this place once they are built.
  auto *central = new QWidget(this);
  central->setObjectName(QStringLiteral("mapArea"));
  central->setAutoFillBackground(true);
  setCentralWidget(central);
  resize(DesignedSize);

  // Keys reach the window before the control that has the focus.
  qApp->installEventFilter(this);
}

Filesform::~Filesform() {
  if (qApp)
    qApp->removeEventFilter(this);
  delete help_.data();
}

QString Filesform::Caption() { return QStringLiteral("Kelvara - soaring forecasts for glider pilots"); }

bool Filesform::ShowFirstTime() {
  if (starting_)
    return false; // a tick during a question of the start-up itself
  if (!started_) {
    // Before the start-up places the map in the window.
    FitToScreen();
    // An end of the program leaves here by its exception (the splash timer's delivery ends it).
    const QScopedValueRollback<bool> starting(starting_, true);
    RunStartup(state_, programFolder_, windowTitle(), dialogs_, clock_, startupHooks);
    started_ = true;
  }
  show();
  activateWindow();
  // Without a window manager (a virtual X server) no activation arrives on its own.
  if (!isActiveWindow())
    Activate();
  return true;
}

void Filesform::FitToScreen() {
  const QScreen *s = screen();
  if (!s)
    return;
  const QRect area = s->availableGeometry();
  const QSize fitted = FittedWindowSize(DesignedSize, TypicalFrame, area.size());
  if (fitted == size())
    return;
  resize(fitted);
  move(area.topLeft());
}

void Filesform::Activate() {
  const float twipsPerPixel = 1440.0f / static_cast<float>(logicalDpiX());
  if (!RunActivation(state_, twipsPerPixel, activationHooks))
    throw ProgramEnd(QStringLiteral("The import window ended the program"), 0);
}

void Filesform::changeEvent(QEvent *event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && started_)
    Activate();
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && WindowStateChanged)
    WindowStateChanged();
}

void Filesform::ShowHelp() {
  if (!help_) {
    help_ = new Help(state_.AppDir, dialogs_, this); // a missing help text ends the program
    help_->Centre();
  }
  // Activated on its first show too: a window manager gives a tool window no keys by itself, and
  // Esc must close the help the pilot has just opened.
  help_->show();
  help_->raise();
  help_->activateWindow();
}

void Filesform::GiveFocusHome() {
  if (focusHome_ && focusHome_->isVisible()) {
    focusHome_->setFocus(Qt::OtherFocusReason);
  } else if (QWidget *focus = focusWidget()) {
    // Without a map the window itself takes the keys.
    focus->clearFocus();
  }
}

void Filesform::Hiding(QWidget &widget) {
  if (widget.window() == this) {
    // focusWidget() is the window's own record, kept while another window (a question) is
    // active; the focus comes back to it when this window is active again.
    QWidget *focus = focusWidget();
    if (&widget != this && focus && (focus == &widget || widget.isAncestorOf(focus)))
      GiveFocusHome();
    return;
  }
  // One of the program's own windows (not a question or a menu) closes while the pilot is in it:
  // the pilot is back on the map. Hidden while the pilot is in another window or another program,
  // it leaves the keys where they are and the main window where it is.
  const Qt::WindowType type = widget.windowType();
  if (!widget.isWindow() || (type != Qt::Window && type != Qt::Tool) || shutDown_ || !isVisible())
    return;
  // QApplication forgets a window as the active one as it hides; the window system's focus
  // stays on it until the window system moves it.
  const QWindow *handle = widget.windowHandle();
  if (!handle || QGuiApplication::focusWindow() != handle)
    return;
  activateWindow();
  GiveFocusHome();
}

bool Filesform::eventFilter(QObject *watched, QEvent *event) {
  if (!watched->isWidgetType())
    return false;
  if (event->type() == QEvent::Hide && !event->spontaneous()) {
    Hiding(*static_cast<QWidget *>(watched));
    return false;
  }
  if (event->type() != QEvent::KeyPress)
    return false;
  // The event travels up from the focused control to its parents; act on it once. A key whose
  // action opened a box has moved the focus meanwhile, so on its way on up it may meet the focus
  // again: the application knows it as the press already acted on.
  if (ProgramApplication::ActedOnKeyPress(event))
    return false;
  auto *target = static_cast<QWidget *>(watched);
  QWidget *focus = QApplication::focusWidget();
  if (target->window() != this || target != (focus ? focus : this))
    return false;
  if (target != this && !target->isVisibleTo(this)) {
    // A key must never act on a control the pilot cannot see; it goes to the map instead.
    GiveFocusHome();
    QWidget *home = QApplication::focusWidget();
    QCoreApplication::sendEvent(home && home != target ? home : this, event);
    return true;
  }
  ProgramApplication::MarkActedOnKeyPress(event);
  auto *key = static_cast<QKeyEvent *>(event);
  // The corners of a map capture; passed on afterwards, like every other key the window sees.
  if (KeyPress && (key->text() == QLatin1String("1") || key->text() == QLatin1String("2")))
    KeyPress(key->text().at(0).unicode());
  switch (key->key()) {
  case Qt::Key_Escape:
    // Asks a running download to stop; pressed while none runs, the next run forgets it.
    state_.run.StopDownloads = true;
    return false;
  case Qt::Key_F1:
    ShowHelp();
    return true;
  case Qt::Key_Left:
    if (PrevTime)
      PrevTime();
    return false;
  case Qt::Key_Right:
    if (NextTime)
      NextTime();
    return false;
  default:
    return false;
  }
}

void Filesform::closeEvent(QCloseEvent *event) {
  if (state_.run.RunInProgress) {
    // The run stops after the file under way; its closing steps save the day, then the window
    // closes (the run calls close() again once it has ended).
    state_.run.CloseRequested = true;
    if (CloseDuringRun)
      CloseDuringRun();
    event->ignore();
    return;
  }
  Shutdown();
  event->accept();
  // Every window closes with the main one.
  if (help_)
    help_->close();
  QCoreApplication::quit();
}

void Filesform::Shutdown() {
  if (shutDown_ || !started_)
    return;
  shutDown_ = true;
  RunShutdown(state_, dialogs_, shutdownHooks);
}

} // namespace kelvara
