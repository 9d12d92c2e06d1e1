#pragma once

#include <functional>

namespace kelvara {

class Dialogs;
struct ProgramSettings;

// The provider account dialog behind "Dr. Zarn Registration Info": asks for the user name, then
// for the password in a masked box whose default is one "*" per character of the current
// password. Each accepted answer is saved at once through `putprogramini`; an empty answer, a
// cancel, or a password answer that still holds a "*" changes nothing.
void DrZarnClick(ProgramSettings &settings, Dialogs &dialogs,
                 const std::function<void()> &putprogramini);

} // namespace kelvara
