#include "platform/ui/QtDialogs.h"

#include "platform/InputText.h"

#include <QAbstractButton>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <vector>

namespace kelvara {

namespace {

struct ButtonChoice {
  QMessageBox::StandardButton button;
  MsgResult result;
};

std::vector<ButtonChoice> ButtonsOf(MsgButtons buttons) {
  using B = QMessageBox;
  switch (buttons) {
  case MsgButtons::Ok: return {{B::Ok, MsgResult::Ok}};
  case MsgButtons::OkCancel: return {{B::Ok, MsgResult::Ok}, {B::Cancel, MsgResult::Cancel}};
  case MsgButtons::YesNo: return {{B::Yes, MsgResult::Yes}, {B::No, MsgResult::No}};
  case MsgButtons::YesNoCancel:
    return {{B::Yes, MsgResult::Yes}, {B::No, MsgResult::No}, {B::Cancel, MsgResult::Cancel}};
  case MsgButtons::RetryCancel:
    return {{B::Retry, MsgResult::Retry}, {B::Cancel, MsgResult::Cancel}};
  case MsgButtons::AbortRetryIgnore:
    return {{B::Abort, MsgResult::Abort}, {B::Retry, MsgResult::Retry},
            {B::Ignore, MsgResult::Ignore}};
  }
  return {{B::Ok, MsgResult::Ok}};
}

QMessageBox::Icon IconOf(MsgIcon icon) {
  switch (icon) {
  case MsgIcon::Critical: return QMessageBox::Critical;
  case MsgIcon::Question: return QMessageBox::Question;
  case MsgIcon::Exclamation: return QMessageBox::Warning;
  case MsgIcon::Information: return QMessageBox::Information;
  case MsgIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

std::optional<QString> AskText(QWidget *parent, const QString &prompt, const QString &title,
                               const QString &defaultText, QLineEdit::EchoMode echo) {
  bool ok = false;
  const QString text = QInputDialog::getText(parent, title, prompt, echo, defaultText, &ok);
  if (!ok)
    return std::nullopt;
  return InputBoxText(text);
}

} // namespace

MsgResult QtDialogs::Message(const MessageRequest &request) {
  QMessageBox box(IconOf(request.icon), request.title, request.text, QMessageBox::NoButton,
                  parent_);
  // Messages name addresses and files for the pilot to use elsewhere: their text can be copied.
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);
  if (!request.detail.isEmpty()) {
    // The box's details pane wraps a long address anywhere, where the message's own text would
    // cut it off; it is opened at once, since the detail is what the pilot needs.
    box.setDetailedText(request.detail);
    for (QAbstractButton *button : box.findChildren<QAbstractButton *>())
      if (box.buttonRole(button) == QMessageBox::ActionRole)
        button->click();
  }
  const auto choices = ButtonsOf(request.buttons);
  QMessageBox::StandardButtons all;
  for (const auto &c : choices)
    all |= c.button;
  box.setStandardButtons(all);
  const size_t def = std::min<size_t>(static_cast<size_t>(request.defaultButton), choices.size() - 1);
  box.setDefaultButton(choices[def].button);
  const int pressed = box.exec();
  for (const auto &c : choices)
    if (pressed == c.button)
      return c.result;
  // Closed with the window's close box: the answer of the box's Cancel (or its only) button.
  return choices.back().result;
}

std::optional<QString> QtDialogs::Input(const QString &prompt, const QString &title,
                                        const QString &defaultText) {
  return AskText(parent_, prompt, title, defaultText, QLineEdit::Normal);
}

std::optional<QString> QtDialogs::MaskedInput(const QString &prompt, const QString &title,
                                              const QString &defaultText) {
  return AskText(parent_, prompt, title, defaultText, QLineEdit::Password);
}

} // namespace kelvara
