// The whole program in its own process with a scripted pilot at the keyboard, for the tests that
// need the process itself: how it ends, with which exit status, and that it never aborts.
//
//   kelvara_pilot <program folder> [key ...]
//
// The pilot prints the text of every box that opens and answers it with Escape (its Cancel, its
// No or its only button). Once the main window is up and no box is open, it types the keys named
// on the command line (as QKeySequence names them: "F1", "Right", "2"), one at a time.

#include "mainwindow/Startup.h"
#include "mainwindow/ui/Program.h"
#include "platform/ui/ProgramApplication.h"

#include <QInputDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

namespace {

void Say(const QString &line) {
  std::printf("%s\n", line.toUtf8().constData());
  std::fflush(stdout);
}

void Type(QWidget &target, QKeyCombination key, const QString &text) {
  QKeyEvent press(QEvent::KeyPress, key.key(), key.keyboardModifiers(), text);
  QCoreApplication::sendEvent(&target, &press);
  QKeyEvent release(QEvent::KeyRelease, key.key(), key.keyboardModifiers(), text);
  QCoreApplication::sendEvent(&target, &release);
}

QWidget *MainWindow() {
  for (QWidget *w : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow *>(w) && w->isVisible())
      return w;
  return nullptr;
}

} // namespace

int main(int argc, char **argv) {
  kelvara::ProgramApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() < 2) {
    Say(QStringLiteral("usage: kelvara_pilot <program folder> [key ...]"));
    return 2;
  }
  QStringList keys = args.mid(2);

  QTimer pilot;
  pilot.setInterval(20);
  QObject::connect(&pilot, &QTimer::timeout, [&keys] {
    if (QWidget *modal = QApplication::activeModalWidget()) {
      if (const auto *box = qobject_cast<QMessageBox *>(modal))
        Say(QStringLiteral("box: ") + box->text());
      else if (const auto *input = qobject_cast<QInputDialog *>(modal))
        Say(QStringLiteral("input: ") + input->labelText());
      else
        Say(QStringLiteral("window: ") + modal->windowTitle());
      QWidget *focus = modal->focusWidget();
      Type(focus ? *focus : *modal, QKeyCombination(Qt::Key_Escape), QStringLiteral("\x1b"));
      return;
    }
    QWidget *main = MainWindow();
    if (keys.isEmpty() || !main)
      return;
    const QString name = keys.takeFirst();
    const QKeySequence sequence = QKeySequence::fromString(name);
    if (sequence.isEmpty()) {
      Say(QStringLiteral("unknown key: ") + name);
      return;
    }
    Say(QStringLiteral("key: ") + name);
    // Typed from the event queue, not from this timer's own tick: a box that the key opens runs
    // an event loop, and a timer never ticks inside its own tick, so the pilot could not answer.
    QMetaObject::invokeMethod(
        main,
        [main, key = sequence[0], text = name.size() == 1 ? name : QString()] {
          QWidget *focus = QApplication::focusWidget();
          Type(focus && focus->window() == main ? *focus : *main, key, text);
        },
        Qt::QueuedConnection);
  });
  pilot.start();

  return kelvara::RunProgram(kelvara::NormaliseAppDir(args[1]));
}
