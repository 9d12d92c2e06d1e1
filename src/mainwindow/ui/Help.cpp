#include "mainwindow/ui/Help.h"

#include "mainwindow/HelpText.h"

#include "platform/ui/WindowPlacement.h"

#include <QTextEdit>
#include <QVBoxLayout>

namespace kelvara {

Help::Help(const QString &appDir, Dialogs &dialogs, QWidget *parent)
    : QWidget(parent, OwnedWindow), text_(new QTextEdit(this)) {
  setWindowTitle(QStringLiteral("Help"));
  CloseOnEscape(*this);
  setAttribute(Qt::WA_DeleteOnClose);
  text_->setReadOnly(true);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(text_);
  LoadHelpText(appDir, *text_->document(), dialogs);
  // Loading leaves the cursor behind the last word; the pilot starts reading at the top.
  text_->moveCursor(QTextCursor::Start);
  resize(720, 640);
}

void Help::Centre() { PlaceOver(*this, *this, CentreOn::Screen); }

} // namespace kelvara
