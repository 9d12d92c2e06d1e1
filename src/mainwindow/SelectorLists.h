#pragma once

#include "mainwindow/SelectorBarModel.h"

#include <functional>

namespace kelvara {

// At most one of the four lists is open. These are the bar's own handlers for opening and closing
// them, and the busy state that hides the whole bar.

// Hides the open list: the first visible of map, date, parameter and time list, and only that one.
void CombosOff(SelectorBarModel &bar);

// A click on a selector's drop-down button or on its text box: closes its list when open, else
// closes the open one and opens it.
void ToggleList(SelectorBarModel &bar, BarSelector which);

// The mouse over a selector's text box closes the other three selectors' lists, not its own.
void SelectorMouseMove(SelectorBarModel &bar, BarSelector over);

void buttonsoff(SelectorBarModel &bar);
// Shows the bar again, but neither the lists nor "Get Yellow Data", whose visibility the
// availability grid decides.
void buttonson(SelectorBarModel &bar);

// The busy line. Not counted: the first PwaitOFF ends the busy state however many PwaitON came
// before. `repaintNow` puts the line on screen at once, because the caller goes on working
// without yielding to the event loop; it may be empty.
void PwaitON(SelectorBarModel &bar, const std::function<void()> &repaintNow);
void PwaitOFF(SelectorBarModel &bar);

} // namespace kelvara
