#pragma once

#include "platform/Dialogs.h"

#include <QStringList>
#include <deque>
#include <functional>

namespace kelvara {

// Answers dialogs from a queue filled by a test and records every text shown.
// A dialog with no queued answer is recorded in Unexpected() and answered with the box's default
// button (an input box: cancelled), so a test fixture can fail on it.
class ScriptedDialogs : public Dialogs {
public:
  struct Shown {
    enum class Kind { Message, Input, MaskedInput } kind;
    QString text; // message text or input prompt
    QString title;
    MsgButtons buttons = MsgButtons::Ok;
    MsgDefault defaultButton = MsgDefault::First;
    QString defaultText; // an input box's default answer
    QString detail;      // a message's text to copy
  };

  void AnswerMessage(MsgResult result) { answers_.push_back({true, result, false, {}}); }
  void AnswerInput(QString text) {
    answers_.push_back({false, MsgResult::Ok, false, std::move(text)});
  }
  void CancelInput() { answers_.push_back({false, MsgResult::Cancel, true, {}}); }

  MsgResult Message(const MessageRequest &request) override;
  using Dialogs::Message;
  std::optional<QString> Input(const QString &prompt, const QString &title,
                               const QString &defaultText) override;
  std::optional<QString> MaskedInput(const QString &prompt, const QString &title,
                                     const QString &defaultText) override;

  // Called as each box opens, before it is answered: a real box runs the event loop while the
  // user reads it, and a test can look at the window as the user sees it then.
  std::function<void(const Shown &)> WhileShown;

  const std::vector<Shown> &History() const { return history_; }
  QStringList Texts() const;
  const QStringList &Unexpected() const { return unexpected_; }
  bool AllAnswersUsed() const { return answers_.empty(); }
  void Clear() {
    history_.clear();
    unexpected_.clear();
    answers_.clear();
  }

private:
  struct Answer {
    bool forMessage;
    MsgResult result;
    bool cancelled;
    QString text;
  };
  void Showing(Shown box);
  std::optional<QString> NextInput(Shown::Kind kind, const QString &prompt, const QString &title,
                                   const QString &defaultText);

  std::deque<Answer> answers_;
  std::vector<Shown> history_;
  QStringList unexpected_;
};

// The result a box gives when its default button is taken.
MsgResult DefaultResult(MsgButtons buttons, MsgDefault defaultButton);

} // namespace kelvara
