#pragma once

#include <QWidget>
#include <array>

class QLineEdit;
class QRadioButton;

namespace kelvara {

struct SoundingContext;

// The modeless window "Sounding Options": renders the options model and passes its events to
// the sounding commands, which save program.ini at each change.
class SoundOptionsWindow : public QWidget {
  Q_OBJECT
public:
  explicit SoundOptionsWindow(SoundingContext &ctx, QWidget *parent = nullptr);

  // Shows the model's values and visibility.
  void Refresh();

  QLineEdit &HoursBox() { return *hl_; }
  QLineEdit &StartBox() { return *zh_; }
  QLineEdit &UserSourceBox() { return *userSource_; }
  QRadioButton &ModelButton(int index) { return *model_.at(static_cast<size_t>(index)); }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void closeEvent(QCloseEvent *event) override;

private:
  SoundingContext &ctx_;
  QLineEdit *hl_;
  QLineEdit *zh_;
  std::array<QRadioButton *, 4> model_{};
  QLineEdit *userSource_;
};

} // namespace kelvara
