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

// What program.ini cannot give back exactly as it was written, of a text value (a map name, the
// user id): its reader cuts a value at the line's first "'" (a comment) and trims its outer
// blanks, the file keeps one byte per letter (Latin-1, as a Windows program's settings are, so
// that other readers of the file still understand it), and a line break would end the line.
// Such a value is refused where it is entered, and a map by such a name is no map.
struct IniTextProblem {
  enum class Kind { None, ControlCharacter, Apostrophe, OuterBlank, ForeignLetters };
  Kind kind = Kind::None;
  QString letters; // ForeignLetters: each such letter once, in order, apart by blanks
};
IniTextProblem ProgramIniTextProblem(const QString &value);
inline bool ProgramIniKeeps(const QString &value) {
  return ProgramIniTextProblem(value).kind == IniTextProblem::Kind::None;
}

// Why a typed user id (outer blanks already removed) cannot be kept, naming what program.ini
// cannot hold, for the pilot to type it again; empty when it can.
QString UserIdProblem(const QString &userId);

// Reads program.ini into the settings and the selection (current map, date, parameter and hour).
// On a first start (no file) sets the defaults, taking the first map picture of the folder; a key
// missing from an existing file takes the first start's value where it has one (the margin, the
// interval, the sounding day). Values that cannot be used as written are named in one message:
// a map name that names no map (MapStemProblem), which leaves the choice of map to the map
// change, a text value cut at a "'" inside it (the cut password is asked for again), and a number
// that is used otherwise than written (out of its setting's range, rounded, or no number or more
// than one); each is used as the reader makes it out, and saved so. Asks for
// a missing user id and password; saves the file (SaveProgramIni) when anything was defaulted or
// asked, or when the password was found in the clear. Ends the program (message, then ProgramEnd) when a
// first start finds no map picture, or when an existing file cannot be read.
void readprogramini(const QString &appDir, ProgramSettings &settings, Selection &selection,
                    Dialogs &dialogs, const SecretBox &secrets, const Clock &clock);

// Replaces program.ini with its 13 lines from the current values, the password sealed.
// The old file stays intact unless the new one is completely written; false when it could not be,
// with the reason in `error` when given.
bool putprogramini(const QString &appDir, const ProgramSettings &settings,
                   const Selection &selection, const SecretBox &secrets,
                   QString *error = nullptr);

// putprogramini for the program's own saves: when the file cannot be written, one message names
// it and the reason (a new account, the map and date at shutdown would otherwise be lost without
// a word). False then.
bool SaveProgramIni(const QString &appDir, const ProgramSettings &settings,
                    const Selection &selection, const SecretBox &secrets, Dialogs &dialogs);

} // namespace kelvara
