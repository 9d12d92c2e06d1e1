#pragma once

#include <QList>
#include <QRect>

namespace kelvara {

struct SelectorBarModel;

// Lays the selector bar out along the window's top edge. Only positions and the lists' sizes
// change; the boxes and buttons keep their widths. A window of 800 units or less puts
// "Show Colors" and "Show Map Options" on a second row.
void setButtonlefts(SelectorBarModel &bar, double scaleWidth);

// The lowest edge of the bar's boxes and buttons (not its lists), in whole pixels: what lies
// over the window below it stays clear of the bar.
int BarBottom(const SelectorBarModel &bar);

// The places of the bar's boxes and buttons (not its lists), in whole pixels as the widgets show
// them, whether shown now or hidden while the program is busy.
QList<QRect> BarPlaces(const SelectorBarModel &bar);

} // namespace kelvara
