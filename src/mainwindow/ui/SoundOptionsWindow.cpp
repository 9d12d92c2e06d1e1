/*
 * Builds the options window and keeps it a mirror of ctx_.options. A click or typed text goes to
 * its sounding handler first, and Refresh then copies the model back into the widgets, so what the
 * user sees is what the handler accepted. Visibility is part of the model too: Refresh shows or
 * hides the window by it.
 */
#include "mainwindow/ui/SoundOptionsWindow.h"

#include "mainwindow/Soundings.h"
#include "platform/ui/WindowPlacement.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kelvara {

SoundOptionsWindow::SoundOptionsWindow(SoundingContext &ctx, QWidget *parent)
    : QWidget(parent, OwnedWindow), ctx_(ctx), hl_(new QLineEdit), zh_(new QLineEdit),
      userSource_(new QLineEdit) {
  setWindowTitle(QStringLiteral("Sounding Options"));
  CloseOnEscape(*this);
  auto *day = new QGroupBox(QStringLiteral("Day Options"));
  auto *dayLayout = new QFormLayout(day);
  dayLayout->addRow(QStringLiteral("Hours to load"), hl_);
  dayLayout->addRow(QStringLiteral("Zulu Start Time"), zh_);
  // The two boxes change only through the question a click on them asks.
  for (QLineEdit *box : {hl_, zh_}) {
    box->setReadOnly(true);
    box->installEventFilter(this);
  }

  auto *models = new QGroupBox(QStringLiteral("Model"));
  auto *modelLayout = new QVBoxLayout(models);
  const QString captions[] = {QStringLiteral("RUC2"), QStringLiteral("Maps"),
                              QStringLiteral("RAOB"), QStringLiteral("User txt")};
  for (int i = 0; i < 4; ++i) {
    auto *button = new QRadioButton(captions[i]);
    model_[static_cast<size_t>(i)] = button;
    modelLayout->addWidget(button);
    // clicked comes from the user alone, so the setChecked calls in Refresh cannot run Model_Click
    // again.
    connect(button, &QRadioButton::clicked, this, [this, i] {
      Model_Click(ctx_, i);
      Refresh();
    });
  }
  modelLayout->addWidget(userSource_);
  // Only typing counts as a change; filling the box from the settings does not save anything.
  connect(userSource_, &QLineEdit::textEdited, this, [this](const QString &text) {
    UserSource_Change(ctx_, text);
    if (ctx_.options.UserSource != text) // refused: the box shows the text kept
      Refresh();
  });

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(day);
  layout->addWidget(models);
  Refresh();
}

void SoundOptionsWindow::Refresh() {
  const SoundOptionsModel &o = ctx_.options;
  hl_->setText(o.Hl);
  zh_->setText(o.Zh);
  for (int i = 0; i < 4; ++i) {
    // Qt ignores unchecking the checked button of such a group; the old one goes out when the new
    // one is checked, so the order of the loop does not matter.
    const QSignalBlocker quiet(model_[static_cast<size_t>(i)]);
    model_[static_cast<size_t>(i)]->setChecked(o.Model == i);
  }
  // Setting equal text would still move the cursor to the end while the user types in the middle.
  if (userSource_->text() != o.UserSource)
    userSource_->setText(o.UserSource);
  setVisible(o.Visible);
}

bool SoundOptionsWindow::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == hl_) {
      Hl_Click(ctx_);
      Refresh();
    } else if (watched == zh_) {
      Zh_Click(ctx_);
      Refresh();
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Without clearing the flag, the next Refresh would show the closed window again.
void SoundOptionsWindow::closeEvent(QCloseEvent *event) {
  ctx_.options.Visible = false;
  event->accept();
}

} // namespace kelvara
