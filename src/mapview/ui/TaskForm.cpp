/*
 * Shows the task text and centre distance of a model owned elsewhere. Texts flow only from the
 * model to the boxes, through Refresh; closing the window writes back its visibility.
 */
#include "mapview/ui/TaskForm.h"

#include "platform/ui/WindowPlacement.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace kelvara {

TaskForm::TaskForm(TaskState::Form &model, QWidget *parent)
    : QWidget(parent, OwnedWindow), model_(model), taskText_(new QLineEdit(this)),
      centerDistance_(new QLineEdit(this)) {
  setWindowTitle(QStringLiteral("Task Settings"));
  CloseOnEscape(*this);
  auto *layout = new QFormLayout(this);
  layout->addRow(taskText_);
  layout->addRow(new QLabel(QStringLiteral("Center Distance :"), this), centerDistance_);
  taskText_->setMinimumWidth(260);
}

void TaskForm::Refresh() {
  taskText_->setText(model_.TaskText);
  centerDistance_->setText(model_.CenterDistance);
  // Refresh can hide the window but does not open it; ShowWithFocus does that.
  if (!model_.Visible)
    hide();
}

void TaskForm::ShowWithFocus() {
  Refresh();
  show();
  raise();
  activateWindow();
}

void TaskForm::closeEvent(QCloseEvent *event) {
  model_.Visible = false;
  event->accept();
}

} // namespace kelvara
