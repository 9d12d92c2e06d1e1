#include "platform/ScriptedDialogs.h"

#include "platform/InputText.h"

namespace kelvara {

MsgResult DefaultResult(MsgButtons buttons, MsgDefault defaultButton) {
  const int index = static_cast<int>(defaultButton);
  auto pick = [index](std::initializer_list<MsgResult> list) {
    const int i = std::min<int>(index, static_cast<int>(list.size()) - 1);
    return *(list.begin() + i);
  };
  switch (buttons) {
  case MsgButtons::Ok: return MsgResult::Ok;
  case MsgButtons::OkCancel: return pick({MsgResult::Ok, MsgResult::Cancel});
  case MsgButtons::YesNo: return pick({MsgResult::Yes, MsgResult::No});
  case MsgButtons::YesNoCancel: return pick({MsgResult::Yes, MsgResult::No, MsgResult::Cancel});
  case MsgButtons::RetryCancel: return pick({MsgResult::Retry, MsgResult::Cancel});
  case MsgButtons::AbortRetryIgnore:
    return pick({MsgResult::Abort, MsgResult::Retry, MsgResult::Ignore});
  }
  return MsgResult::Ok;
}

void ScriptedDialogs::Showing(Shown box) {
  // A copy: the callback may open another box, and the history can move in memory under a
  // reference into it.
  if (WhileShown)
    WhileShown(box);
}

MsgResult ScriptedDialogs::Message(const MessageRequest &request) {
  history_.push_back({Shown::Kind::Message, request.text, request.title, request.buttons,
                      request.defaultButton, {}, request.detail});
  Showing(history_.back());
  if (!answers_.empty() && answers_.front().forMessage) {
    const MsgResult r = answers_.front().result;
    answers_.pop_front();
    return r;
  }
  // A plain OK box needs no scripted answer: it can only be acknowledged.
  if (request.buttons != MsgButtons::Ok)
    unexpected_ << request.text;
  return DefaultResult(request.buttons, request.defaultButton);
}

std::optional<QString> ScriptedDialogs::NextInput(Shown::Kind kind, const QString &prompt,
                                                  const QString &title,
                                                  const QString &defaultText) {
  history_.push_back(
      {kind, prompt, title, MsgButtons::OkCancel, MsgDefault::First, defaultText, {}});
  Showing(history_.back());
  if (!answers_.empty() && !answers_.front().forMessage) {
    Answer a = std::move(answers_.front());
    answers_.pop_front();
    if (a.cancelled)
      return std::nullopt;
    // The answer stands for what the user typed, so it reaches the program as a real input
    // box would hand it over.
    return InputBoxText(a.text);
  }
  unexpected_ << prompt;
  return std::nullopt;
}

std::optional<QString> ScriptedDialogs::Input(const QString &prompt, const QString &title,
                                              const QString &defaultText) {
  return NextInput(Shown::Kind::Input, prompt, title, defaultText);
}

std::optional<QString> ScriptedDialogs::MaskedInput(const QString &prompt, const QString &title,
                                                    const QString &defaultText) {
  return NextInput(Shown::Kind::MaskedInput, prompt, title, defaultText);
}

QStringList ScriptedDialogs::Texts() const {
  QStringList out;
  for (const auto &s : history_)
    out << s.text;
  return out;
}

} // namespace kelvara
