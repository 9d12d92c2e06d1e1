#pragma once

#include <functional>

namespace kelvara {

class Dialogs;
struct ProgramSettings;

// The provider account dialog behind "Dr. Zarn Registration Info": asks for the user name, then
// for the password in a masked box whose default is one "*" per character of the current
// password. What was accepted is saved through `putprogramini` once both questions are done; an
// empty answer, a cancel, or the mask left in place changes nothing. A user name program.ini could not keep as
// typed (UserIdProblem), or a new password holding a "*", gets a message naming the character
// and the question again.
void DrZarnClick(ProgramSettings &settings, Dialogs &dialogs,
                 const std::function<void()> &putprogramini);

} // namespace kelvara
