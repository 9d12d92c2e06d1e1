/*
 * Loads the help file into the caller's document and treats failure as fatal, using one text for
 * both the message and the exception.
 */
#include "mainwindow/HelpText.h"

#include "platform/Dialogs.h"
#include "platform/ProgramEnd.h"
#include "platform/Rtf.h"

#include <QDir>
#include <QTextDocument>

namespace kelvara {

void LoadHelpText(const QString &appDir, QTextDocument &document, Dialogs &dialogs) {
  QString error;
  if (LoadRtfFile(appDir + HelpFileName, document, &error))
    return;
  // One arg() call fills all three places, so a "%1" inside a path or error is not substituted
  // again.
  const QString text =
      QStringLiteral("The help text \"%1\" is missing or damaged in %2. Kelvara cannot go on "
                     "without it; please install it again.\n\n%3")
          .arg(HelpFileName, QDir::toNativeSeparators(appDir), error);
  dialogs.Message(text, MsgButtons::Ok, QStringLiteral("Kelvara"), MsgIcon::Critical);
  throw ProgramEnd(text);
}

} // namespace kelvara
