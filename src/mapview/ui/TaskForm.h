#pragma once

#include "mapview/TurnpointState.h"

#include <QWidget>

class QLineEdit;

namespace kelvara {

// The window "Task Settings": the accepted task line and its distance. It has no commands of its
// own; editing its boxes changes nothing.
class TaskForm : public QWidget {
  Q_OBJECT
public:
  explicit TaskForm(TaskState::Form &model, QWidget *parent = nullptr);

  // Shows the model's texts; hides the window when the model says it is closed.
  void Refresh();
  // Opens the window, raised and with the focus.
  void ShowWithFocus();

  QLineEdit &TaskText() { return *taskText_; }
  QLineEdit &CenterDistance() { return *centerDistance_; }

protected:
  void closeEvent(QCloseEvent *event) override;

private:
  TaskState::Form &model_;
  QLineEdit *taskText_;
  QLineEdit *centerDistance_;
};

} // namespace kelvara
