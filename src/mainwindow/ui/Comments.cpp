/*
 * Keeps the notes window in step with the NotesOfTheDay object. Refresh shows or hides the window
 * only when the two disagree, so repeated calls neither move it nor take the focus again.
 */
#include "mainwindow/ui/Comments.h"

#include "mainwindow/NotesOfTheDay.h"
#include "platform/ui/WindowPlacement.h"

#include <QCloseEvent>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kelvara {

Comments::Comments(NotesOfTheDay &notes, QWidget *parent)
    : QWidget(parent, OwnedWindow), notes_(notes), text_(new QTextEdit(this)) {
  CloseOnEscape(*this);
  // The editor works on the notes' own document, so typing changes the note directly with no
  // copying back.
  text_->setDocument(&notes.Document());
  text_->setAcceptRichText(true);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(text_);
  resize(480, 320);
}

void Comments::Refresh() {
  setWindowTitle(notes_.Caption());
  if (notes_.Visible() && !isVisible()) {
    if (parentWidget())
      PlaceOver(*this, *parentWidget());
    show();
    raise();
    activateWindow();
  } else if (!notes_.Visible() && isVisible()) {
    hide();
  }
}

void Comments::closeEvent(QCloseEvent *event) {
  if (!notes_.Unload()) {
    event->ignore();
    return;
  }
  event->accept();
  emit Closed();
}

} // namespace kelvara
