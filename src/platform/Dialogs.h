#pragma once

#include <QString>
#include <optional>

namespace kelvara {

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgResult { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

// Which of the box's buttons has the focus: the first, second or third in the order above.
enum class MsgDefault { First, Second, Third };

struct MessageRequest {
  QString text;
  QString title = QStringLiteral("Kelvara");
  MsgButtons buttons = MsgButtons::Ok;
  MsgIcon icon = MsgIcon::None;
  MsgDefault defaultButton = MsgDefault::First;
  // Text for the pilot to take elsewhere (an address to open by hand): shown whole in a box of
  // its own beneath the message, where it wraps however long it is and can be copied.
  QString detail;
};

// Every message box and input box of the program goes through this interface, so that a test can
// answer them from a script and see every text the program showed.
class Dialogs {
public:
  virtual ~Dialogs() = default;

  virtual MsgResult Message(const MessageRequest &request) = 0;

  MsgResult Message(const QString &text, MsgButtons buttons = MsgButtons::Ok,
                    const QString &title = QStringLiteral("Kelvara"), MsgIcon icon = MsgIcon::None,
                    MsgDefault defaultButton = MsgDefault::First) {
    return Message(MessageRequest{text, title, buttons, icon, defaultButton, {}});
  }

  // An input box: the typed answer, or nullopt when the user cancelled.
  virtual std::optional<QString> Input(const QString &prompt, const QString &title,
                                       const QString &defaultText) = 0;

  // The same with the typed characters hidden (passwords).
  virtual std::optional<QString> MaskedInput(const QString &prompt, const QString &title,
                                             const QString &defaultText) = 0;
};

} // namespace kelvara
