#pragma once

#include "platform/ScriptedDialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

namespace kelvara::test {

// Each scripted box also stands on the screen as a real modal box over `window` while it is
// answered: it takes the activation and the keyboard, and closes once it has them, so that the
// handler that opened it goes on while the window has not got the keyboard back yet, as on a
// desktop.
inline void OpenRealBoxes(ScriptedDialogs &dialogs, QWidget &window) {
  dialogs.WhileShown = [&window](const ScriptedDialogs::Shown &shown) {
    QMessageBox box(QMessageBox::NoIcon, shown.title, shown.text, QMessageBox::Ok, &window);
    QElapsedTimer open;
    open.start();
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, &box, [&] {
      if (QApplication::activeWindow() == &box || open.elapsed() > 2000)
        box.done(QMessageBox::Ok);
    });
    answer.start();
    box.exec();
  };
}

} // namespace kelvara::test
