#pragma once

#include <QString>

namespace kelvara {

struct SelectorContext;

// Writes the date selector's text; a changed text runs the date change, as a typed or picked
// text would.
void SetSeeDateText(SelectorContext &ctx, const QString &text);

// The user picked entry `index` of the date list: the change is handled completely (messages
// included) before the list closes.
void DateComboClick(SelectorContext &ctx, int index);

// The date change: loads the stored data set of the selected date and draws it. For "Today" and
// "Yesterday" it opens the availability grid and offers to download yellow cells; a date
// without data is refused and the previous one comes back. Does nothing while SuppressCombos
// is set.
void SeeDateChange(SelectorContext &ctx);

} // namespace kelvara
