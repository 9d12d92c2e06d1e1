/*
 * Shows the day-file buttons, the snapshot list and the notes window according to the shared
 * state. Clicks and keys go to the viewer's Snapshots() or Notes(), and afterHandler, when set,
 * runs next; the handlers here do not call Refresh themselves, so the caller's afterHandler has to
 * bring the widgets up to date. PlaceSnapshotList only writes the wanted position into the state,
 * and PlaceFile1 later turns it into the list's real geometry.
 */
#include "mainwindow/ui/DayFilesViews.h"

#include "mainwindow/AppState.h"
#include "mainwindow/ForecastViewer.h"
#include "mainwindow/SelectorLayout.h"
#include "mainwindow/WindowFit.h"
#include "mainwindow/ui/Comments.h"
#include "mapview/ui/MapOptionsFrame.h"
#include "platform/ui/DropListKeys.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace kelvara {

namespace {

// The part of `w` that its parents leave in sight (a frame that scrolls hides some of its
// contents), in `client`'s coordinates; empty when none is.
QRect ShownPlace(const QWidget &w, const QWidget &client) {
  // This covers a hidden parent too, since isVisible() is true only when the parents up to the
  // window are shown.
  if (!w.isVisible())
    return {};
  // Starts with the whole widget and cuts it to each parent below client: a widget from y 190 to
  // 220 in a parent that ends at 200 keeps 10 pixels of height. mapTo needs client to be an
  // ancestor of w.
  QRect place(w.mapTo(&client, QPoint(0, 0)), w.size());
  for (const QWidget *p = w.parentWidget(); p && p != &client; p = p->parentWidget())
    place &= QRect(p->mapTo(&client, QPoint(0, 0)), p->size());
  return place;
}

} // namespace

DayFilesViews::DayFilesViews(QWidget &client, MapOptionsFrame &options, AppState &state,
                             ForecastViewer &viewer, std::function<void()> afterHandler)
    : QObject(&client), state_(state), viewer_(viewer), afterHandler_(std::move(afterHandler)) {
  auto *row = new QWidget(&options);
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  saveSnap_ = new QPushButton(QStringLiteral("Save Snapshot"), row);
  saveSnap_->setToolTip(QStringLiteral("Save all the data downloaded so far in its own file so "
                                       "you can view what was available at a certain time."));
  reloadSnap_ = new QPushButton(QStringLiteral("Reload Snapshot"), row);
  rtb_ = new QPushButton(QStringLiteral("Notes on the day"), row);
  for (QPushButton *b : {saveSnap_, reloadSnap_, rtb_})
    layout->addWidget(b);
  options.AddCommand(row);

  file1_ = new QListWidget(&client);
  file1_->hide();
  comments_ = new Comments(viewer.Notes(), client.window());

  const auto after = [this] {
    if (afterHandler_)
      afterHandler_();
  };
  connect(saveSnap_, &QPushButton::clicked, this, [this, after] {
    viewer_.Snapshots().SaveSnap_Click();
    after();
  });
  connect(reloadSnap_, &QPushButton::clicked, this, [this, after] {
    viewer_.Snapshots().ReloadSnap_Click();
    after();
  });
  connect(file1_, &QListWidget::itemClicked, this, [this, after](QListWidgetItem *item) {
    viewer_.Snapshots().File1_Click(file1_->row(item));
    after();
  });
  // Keyboard picks take the same File1_Click path as mouse picks.
  new DropListKeys(
      *file1_,
      [this, after](int picked) {
        viewer_.Snapshots().File1_Click(picked);
        after();
      },
      [this, after] {
        viewer_.Snapshots().ReloadSnap_Click(); // the button's second press: closes the list
        after();
      },
      *reloadSnap_);
  connect(rtb_, &QPushButton::clicked, this, [this, after] {
    viewer_.Notes().RTB_Click();
    after();
  });
  connect(comments_, &Comments::Closed, this, after);
  // The frame moved or changed its size under an open list.
  options.installEventFilter(this);
}

void DayFilesViews::PlaceSnapshotList(int clientWidth) {
  SnapshotList &list = state_.snapshots.File1;
  list.Top = 0;
  // A client 1000 wide and a list 400 wide give 300. A list wider than the client gives a negative
  // Left.
  list.Left = (clientWidth - list.Width) / 2;
}

void DayFilesViews::Refresh() {
  saveSnap_->setVisible(state_.bar.SaveSnap.Visible);
  reloadSnap_->setVisible(state_.bar.ReloadSnap.Visible);

  const SnapshotList &list = state_.snapshots.File1;
  {
    // Refilling and selecting from code must not reach listeners as if the user had done it.
    const QSignalBlocker quiet(file1_);
    const bool refilled = ShowItems(*file1_, list.Items);
    // While the list is open the pilot's arrow keys own the highlight.
    if (refilled || list.ListIndex != shownListIndex_)
      file1_->setCurrentRow(list.ListIndex);
    // Keeping the state's index, not the widget's row, protects the user's highlight: if ListIndex
    // is still 2 and the arrows have moved to row 4, a Refresh that does not refill leaves row 4
    // alone.
    shownListIndex_ = list.ListIndex;
  }
  // Read before setVisible below changes it, so the focus is taken only by the Refresh that opens
  // the list.
  const bool opening = list.Visible && file1_->isHidden();
  if (list.Visible)
    PlaceFile1();
  file1_->setVisible(list.Visible);
  if (list.Visible)
    file1_->raise();
  if (opening) {
    // Like the selector lists: the pilot picks with the arrows and Return, or leaves with Esc.
    const QSignalBlocker quiet(file1_);
    // A ListIndex of -1 becomes row 0, which gives the arrow keys a starting point.
    file1_->setCurrentRow(std::max(0, list.ListIndex));
    file1_->setFocus(Qt::PopupFocusReason);
  }

  comments_->Refresh();
}

void DayFilesViews::PlaceFile1() {
  const SnapshotList &list = state_.snapshots.File1;
  const QWidget &client = *file1_->parentWidget();
  const QRect wanted(int(list.Left), int(list.Top), int(list.Width), int(list.Height));
  // The last argument is the visible part of the whole button row, not of the one button, and is
  // empty while the row is out of sight.
  file1_->setGeometry(SnapshotListPlace(wanted, client.size(), BarPlaces(state_.bar),
                                        ShownPlace(*reloadSnap_->parentWidget(), client)));
}

bool DayFilesViews::eventFilter(QObject *watched, QEvent *event) {
  // The event is only observed: the base class's result is returned, so the frame still handles
  // its own move or resize.
  if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && file1_->isVisible())
    PlaceFile1();
  return QObject::eventFilter(watched, event);
}

} // namespace kelvara
