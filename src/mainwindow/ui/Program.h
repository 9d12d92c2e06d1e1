#pragma once

#include <QString>

namespace kelvara {

// The whole program over its folder: the main window with its views and services, the splash
// that starts it, and the event loop until the program ends. Needs a ProgramApplication, whose
// notify() ends the program where a handler throws ProgramEnd. Returns the exit status.
int RunProgram(const QString &programFolder);

} // namespace kelvara
