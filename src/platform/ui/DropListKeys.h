#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

class QListWidget;
class QWidget;

namespace kelvara {

// The keys of a list that a button opens over the window, the same for every such list: the
// arrows, Home, End and the page keys move the highlight (the list's own handling), Return or
// Enter picks the highlighted entry as a click does, and Esc closes the list with no change.
// Once either has closed the list, the keyboard is back on the button that opened it, so that
// the next Tab goes on from there and Space opens the list again.
class DropListKeys : public QObject {
  Q_OBJECT
public:
  // `pick` gets the highlighted row; `close` closes the list; `opener` opened it. Owned by the
  // list.
  DropListKeys(QListWidget &list, std::function<void(int row)> pick, std::function<void()> close,
               QWidget &opener);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  QListWidget &list_;
  std::function<void(int)> pick_;
  std::function<void()> close_;
  QPointer<QWidget> opener_;
};

// Puts `items` into such a list unless it already shows exactly them, so that an open list is not
// emptied and refilled under the pilot's highlight on every refresh. True when it was refilled.
bool ShowItems(QListWidget &list, const QStringList &items);

} // namespace kelvara
