#pragma once

#include <QString>

namespace kelvara {

class Clock;
class Dialogs;
class SecretBox;
struct ProgramSettings;
struct Selection;

// AppDir & "program.ini".
QString ProgramIniPath(const QString &appDir);

// Reads program.ini into the settings and the selection (current map, date, parameter and hour).
// On a first start (no file) sets the defaults, taking the first map picture of the folder; asks
// for a missing user id and password; saves the file when anything was defaulted or asked, or
// when the password was found in the clear. Ends the program (message, then ProgramEnd) when a
// first start finds no map picture, or when an existing file cannot be read.
void readprogramini(const QString &appDir, ProgramSettings &settings, Selection &selection,
                    Dialogs &dialogs, const SecretBox &secrets, const Clock &clock);

// Replaces program.ini with its 13 lines from the current values, the password sealed.
// The old file stays intact unless the new one is completely written; false when it could not be.
bool putprogramini(const QString &appDir, const ProgramSettings &settings,
                   const Selection &selection, const SecretBox &secrets);

} // namespace kelvara
