/*
 * Wraps another Dialogs and applies the secret mask to messages and prompts before passing them
 * on; the user's answers come back unchanged.
 */
#pragma once

#include "download/RequestUrl.h"
#include "platform/Dialogs.h"

namespace kelvara {

// Shows every text of the download path with the password masked, whatever a reply echoed.
class MaskingDialogs : public Dialogs {
public:
  MaskingDialogs(Dialogs &inner, const SecretMask &mask) : inner_(inner), mask_(mask) {}

  MsgResult Message(const MessageRequest &request) override {
    // The request is const, so the mask goes onto a copy, which keeps the caller's text and
    // carries the other members along.
    MessageRequest masked = request;
    masked.text = mask_.Apply(request.text);
    masked.detail = mask_.Apply(request.detail);
    return inner_.Message(masked);
  }
  using Dialogs::Message;
  std::optional<QString> Input(const QString &prompt, const QString &title,
                               const QString &defaultText) override {
    return inner_.Input(mask_.Apply(prompt), title, defaultText);
  }
  std::optional<QString> MaskedInput(const QString &prompt, const QString &title,
                                     const QString &defaultText) override {
    return inner_.MaskedInput(mask_.Apply(prompt), title, defaultText);
  }

private:
  // Both are borrowed references, so the dialogs and the mask must outlive this wrapper.
  Dialogs &inner_;
  const SecretMask &mask_;
};

} // namespace kelvara
