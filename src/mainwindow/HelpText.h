#pragma once

#include <QString>

class QTextDocument;

namespace kelvara {

class Dialogs;

inline const QString HelpFileName = QStringLiteral("Du Zorad Help Detailed.rtf");

// Loads the help text into `document`. A missing or damaged file shows a message that names it
// and ends the program (ProgramEnd).
void LoadHelpText(const QString &appDir, QTextDocument &document, Dialogs &dialogs);

} // namespace kelvara
