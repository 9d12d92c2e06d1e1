#pragma once

namespace kelvara {

struct AvailabilityContext;

// The availability grid's operations and click handlers. Each works on the grid model in
// ctx.avail.grid; the widget renders the model afterwards.

// Repaints every cell of the time range: visibility, status colours and captions, predictions,
// counters, "Get Yellow Data" and the `NumBMs` line.
void RefreshParmTimes(AvailabilityContext &ctx);

// Shows or hides the Hide/Show buttons; showing them also shows every cell of the range, except
// the three rows outside the region's time window.
void HideShowButtons(AvailabilityContext &ctx, bool show);

// Makes `look` (0..3) the chosen look, brings the grid to its masks and repaints.
void ApplyShowing(AvailabilityContext &ctx, int look);
void HighlightShowing(AvailabilityContext &ctx, int look);

// Flip one parameter's (1..15) or time row's (1..16) Hide/Show state. The first ToggleColumn
// after a map's settings were read narrows the range to the region's time window.
void ToggleColumn(AvailabilityContext &ctx, int parameter);
void ToggleRow(AvailabilityContext &ctx, int timeRow);

// Stores the current Hide/Show state as the masks of the chosen look.
void SaveShowing(AvailabilityContext &ctx);

// Resets the cells of the range to blank (button face, no caption, labels visible).
void Allgrey(AvailabilityContext &ctx);

// Click handlers.
void HSColClick(AvailabilityContext &ctx, int parameter);
void HSRowClick(AvailabilityContext &ctx, int timeRow);
void ShowallClick(AvailabilityContext &ctx);
void showingClick(AvailabilityContext &ctx, int look);
// After the user changed the tick of box `index`: parameter 7's box follows parameter 6's.
void ptimeClick(AvailabilityContext &ctx, int index);
// The tick a user's click gives a box that holds `value` (a greyed box is cleared).
int ClickedTick(int value);
// Ticks all visible boxes of the range, or clears them all when none is clear.
void AllallClick(AvailabilityContext &ctx);
// Opens or closes the frame "Map Options" with the grid.
void optionsonClick(AvailabilityContext &ctx);

} // namespace kelvara
