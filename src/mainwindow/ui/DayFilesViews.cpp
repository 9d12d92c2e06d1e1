#include "mainwindow/ui/DayFilesViews.h"

#include "mainwindow/AppState.h"
#include "mainwindow/ForecastViewer.h"
#include "mainwindow/ui/Comments.h"
#include "mapview/ui/MapOptionsFrame.h"
#include "platform/ui/WindowPlacement.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace kelvara {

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
  connect(rtb_, &QPushButton::clicked, this, [this, after] {
    viewer_.Notes().RTB_Click();
    after();
  });
  connect(comments_, &Comments::Closed, this, after);
}

void DayFilesViews::PlaceSnapshotList(int clientWidth) {
  SnapshotList &list = state_.snapshots.File1;
  list.Top = 0;
  list.Left = (clientWidth - list.Width) / 2;
}

void DayFilesViews::Refresh() {
  saveSnap_->setVisible(state_.bar.SaveSnap.Visible);
  reloadSnap_->setVisible(state_.bar.ReloadSnap.Visible);

  const SnapshotList &list = state_.snapshots.File1;
  {
    const QSignalBlocker quiet(file1_);
    QStringList shown;
    for (int i = 0; i < file1_->count(); ++i)
      shown << file1_->item(i)->text();
    if (shown != list.Items) {
      file1_->clear();
      file1_->addItems(list.Items);
    }
    file1_->setCurrentRow(list.ListIndex);
  }
  // Whole inside the window, however small it is.
  const QRect place(int(list.Left), int(list.Top), int(list.Width), int(list.Height));
  file1_->setGeometry(KeptInside(place, file1_->parentWidget()->rect()));
  file1_->setVisible(list.Visible);
  if (list.Visible)
    file1_->raise();

  comments_->Refresh();
}

} // namespace kelvara
