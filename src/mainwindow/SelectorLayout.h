#pragma once

#include <QList>
#include <QRect>

namespace kelvara {

struct SelectorBarModel;

// Lays the selector bar out along the window's top edge, `scaleWidth` units wide. Only positions
// and the lists' sizes change; the boxes and buttons keep their widths. A window wider than 800
// units has the whole bar on one row; a window of 800 units or less puts "Show Colors" and
// "Show Map Options" on a second row; a window too narrow for the first row wraps it, a selector
// with its button (or the two time steps) moving whole to the next row, so that no control is
// cut at the window's right edge.
void setButtonlefts(SelectorBarModel &bar, double scaleWidth);

// The narrowest window in which the bar lies whole: as wide as the widest of the controls that
// stay side by side.
double NarrowestBarWidth(const SelectorBarModel &bar);

// The lowest edge of the bar's boxes and buttons (not its lists), in whole pixels: what lies
// over the window below it stays clear of the bar.
int BarBottom(const SelectorBarModel &bar);

// The places of the bar's boxes and buttons (not its lists), in whole pixels as the widgets show
// them, whether shown now or hidden while the program is busy.
QList<QRect> BarPlaces(const SelectorBarModel &bar);

} // namespace kelvara
