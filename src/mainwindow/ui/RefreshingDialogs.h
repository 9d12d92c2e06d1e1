#pragma once

#include "platform/Dialogs.h"

#include <functional>

namespace kelvara {

// Puts the windows up to date before each message or input box. A handler changes the state
// the views render, and a box it opens half-way runs its own event loop: without this the
// window behind the box would show the state from before the handler began.
class RefreshingDialogs : public Dialogs {
public:
  explicit RefreshingDialogs(Dialogs &inner) : inner_(inner) {}

  std::function<void()> BeforeShow;

  MsgResult Message(const MessageRequest &request) override {
    Refresh();
    return inner_.Message(request);
  }
  using Dialogs::Message;
  std::optional<QString> Input(const QString &prompt, const QString &title,
                               const QString &defaultText) override {
    Refresh();
    return inner_.Input(prompt, title, defaultText);
  }
  std::optional<QString> MaskedInput(const QString &prompt, const QString &title,
                                     const QString &defaultText) override {
    Refresh();
    return inner_.MaskedInput(prompt, title, defaultText);
  }

private:
  void Refresh() const {
    if (BeforeShow)
      BeforeShow();
  }

  Dialogs &inner_;
};

} // namespace kelvara
