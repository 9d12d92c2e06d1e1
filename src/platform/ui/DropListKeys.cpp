/*
 * Gives a list its pick and close keys through an event filter on the list, and refills a list
 * only when its entries differ.
 */
#include "platform/ui/DropListKeys.h"

#include <QKeyEvent>
#include <QListWidget>

namespace kelvara {

DropListKeys::DropListKeys(QListWidget &list, std::function<void(int row)> pick,
                           std::function<void()> close, QWidget &opener)
    : QObject(&list), list_(list), pick_(std::move(pick)), close_(std::move(close)),
      opener_(&opener) {
  list_.installEventFilter(this);
}

bool DropListKeys::eventFilter(QObject *watched, QEvent *event) {
  if (watched != &list_ || event->type() != QEvent::KeyPress)
    return QObject::eventFilter(watched, event);
  const auto &key = *static_cast<QKeyEvent *>(event);
  // Enter on the number pad carries KeypadModifier, so that one is let through; with Shift, Ctrl
  // or Alt held the key goes to the list as usual.
  if (key.modifiers() & ~Qt::KeypadModifier)
    return false;
  switch (key.key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
    if (const int row = list_.currentRow(); row >= 0 && pick_)
      pick_(row);
    break;
  case Qt::Key_Escape:
    if (close_)
      close_();
    break;
  default:
    return false;
  }
  // Hiding the list has sent the keyboard elsewhere (the main window sends it to the map); a list
  // that is still open keeps it.
  if (list_.isHidden() && opener_ && opener_->isVisible())
    opener_->setFocus(Qt::OtherFocusReason);
  // Return and Escape end here even when no row was current or no callback was set, so the list
  // does not handle them too.
  return true;
}

bool ShowItems(QListWidget &list, const QStringList &items) {
  // Comparing the counts first keeps both indexes in range in the loop.
  bool same = list.count() == items.size();
  for (int r = 0; same && r < list.count(); ++r)
    same = list.item(r)->text() == items[r];
  if (same)
    return false;
  list.clear();
  list.addItems(items);
  return true;
}

} // namespace kelvara
