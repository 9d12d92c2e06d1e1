#include "download/ProviderAccount.h"

#include "datastore/ProgramIni.h"
#include "datastore/ProgramSettings.h"
#include "datastore/TextHelpers.h"
#include "platform/Dialogs.h"

namespace kelvara {

void DrZarnClick(ProgramSettings &settings, Dialogs &dialogs,
                 const std::function<void()> &putprogramini) {
  const QString title = QStringLiteral("Dr. Zarn Registration Info");
  bool changed = false;

  // An ID that program.ini could not give back as typed is refused here, naming what it cannot
  // hold, rather than sent in this run and sent cut short after the next start.
  QString shownUser = settings.UserId;
  for (;;) {
    const std::optional<QString> user = dialogs.Input(
        QStringLiteral("Please input your Dr. Zarn User name. (case sensitive)"), title,
        shownUser);
    if (!user || TrimBlanks(*user).isEmpty())
      break;
    const QString typed = TrimBlanks(*user);
    if (const QString problem = UserIdProblem(typed); !problem.isEmpty()) {
      dialogs.Message(problem, MsgButtons::Ok, title);
      shownUser = typed;
      continue;
    }
    settings.UserId = typed;
    changed = true;
    break;
  }

  // The password is stored sealed, which keeps any text. Only the mask left in place, one "*"
  // per character of the current password, keeps the old one; any other answer holding a "*"
  // cannot be told from an edited mask, so it is refused rather than dropped without a word.
  const QString mask(settings.UserPassword.size(), QLatin1Char('*'));
  for (;;) {
    const std::optional<QString> password = dialogs.MaskedInput(
        QStringLiteral("Please input your Dr. Zarn Password. (case sensitive)"), title, mask);
    if (!password || TrimBlanks(*password).isEmpty() || *password == mask)
      break;
    if (password->contains(QLatin1Char('*'))) {
      dialogs.Message(QStringLiteral("A new password cannot hold * (the box shows your present "
                                     "password as one * per character). Please type it again."),
                      MsgButtons::Ok, title);
      continue;
    }
    settings.UserPassword = TrimBlanks(*password);
    changed = true;
    break;
  }

  // One save when the questions are done: a program.ini that cannot be written is then named in
  // one message, not once after each answer.
  if (changed && putprogramini)
    putprogramini();
}

} // namespace kelvara
