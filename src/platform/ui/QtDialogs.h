/*
 * Declares the Dialogs implementation that opens real boxes, each over the parent window set at
 * that moment.
 */
#pragma once

#include "platform/Dialogs.h"

class QWidget;

namespace kelvara {

// Dialogs shown as real Qt message and input boxes.
class QtDialogs : public Dialogs {
public:
  explicit QtDialogs(QWidget *parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget *parent) { parent_ = parent; }

  MsgResult Message(const MessageRequest &request) override;
  using Dialogs::Message;
  std::optional<QString> Input(const QString &prompt, const QString &title,
                               const QString &defaultText) override;
  std::optional<QString> MaskedInput(const QString &prompt, const QString &title,
                                     const QString &defaultText) override;

private:
  // Not owned: it must outlive its use here or be replaced through SetParent first. Null opens
  // boxes without a parent.
  QWidget *parent_;
};

} // namespace kelvara
