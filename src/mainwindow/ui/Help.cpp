#include "mainwindow/ui/Help.h"

#include "mainwindow/HelpText.h"

#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kelvara {

Help::Help(const QString &appDir, Dialogs &dialogs, QWidget *parent)
    : QWidget(parent, Qt::Window), text_(new QTextEdit(this)) {
  setWindowTitle(QStringLiteral("Help"));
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

void Help::Centre() {
  const QScreen *s = screen();
  if (!s)
    return;
  const QRect area = s->geometry();
  const QSize outer = frameGeometry().size();
  move(area.left() + std::max(0, (area.width() - outer.width()) / 2),
       area.top() + std::max(0, (area.height() - outer.height()) / 2));
}

} // namespace kelvara
