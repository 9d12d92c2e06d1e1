#pragma once

namespace kelvara {

struct SelectorContext;

// Previous/next entry of the time list, as the buttons "Prev Time" and "Next Time" and the
// Left and Right keys do it. A time shown that is not in the list counts as one past its end.
void NextTimeClick(SelectorContext &ctx);
void PrevTimeClick(SelectorContext &ctx);

} // namespace kelvara
