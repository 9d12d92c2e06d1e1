#pragma once

#include <QString>

namespace kelvara {

// Qt asks for the user's runtime folder (XDG_RUNTIME_DIR) while the application starts, and
// warns on the terminal when no login session has set it: a virtual X server, su, a shell over
// ssh. This sets it, as a session would, to a private folder of the user's: the session's own
// folder "<uid>" under /run/user when there is one, otherwise "runtime-<user>" in the temporary
// folder (the folder Qt falls back to itself), made with mode 0700. A folder that is not the
// user's own plain folder is never used: the variable then stays unset, and Qt warns as before.
// Call it before the application object is built; a variable already set is left alone.
void SetRuntimeDirWhenUnset();

// The folder SetRuntimeDirWhenUnset uses, made or given mode 0700 as needed; empty when neither
// is safe to use. `sessionRoot` holds the sessions' folders ("/run/user"), which are never made
// here; `temp` is the temporary folder.
QString PrivateRuntimeDir(const QString &sessionRoot, const QString &temp);

} // namespace kelvara
