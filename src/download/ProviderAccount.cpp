#include "download/ProviderAccount.h"

#include "datastore/ProgramSettings.h"
#include "datastore/TextHelpers.h"
#include "platform/Dialogs.h"

namespace kelvara {

void DrZarnClick(ProgramSettings &settings, Dialogs &dialogs,
                 const std::function<void()> &putprogramini) {
  const QString title = QStringLiteral("Dr. Zarn Registration Info");
  const auto save = [&] {
    if (putprogramini)
      putprogramini();
  };

  const std::optional<QString> user = dialogs.Input(
      QStringLiteral("Please input your Dr. Zarn User name. (case sensitive)"), title,
      settings.UserId);
  if (user && !TrimBlanks(*user).isEmpty()) {
    settings.UserId = TrimBlanks(*user);
    save();
  }

  const std::optional<QString> password = dialogs.MaskedInput(
      QStringLiteral("Please input your Dr. Zarn Password. (case sensitive)"), title,
      QString(settings.UserPassword.size(), QLatin1Char('*')));
  // The mask left in place keeps the password; a password cannot hold "*" for that reason.
  if (password && !TrimBlanks(*password).isEmpty() && !password->contains(QLatin1Char('*'))) {
    settings.UserPassword = TrimBlanks(*password);
    save();
  }
}

} // namespace kelvara
