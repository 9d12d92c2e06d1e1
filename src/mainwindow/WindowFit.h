#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

namespace kelvara {

// The size the main window opens at: `wanted` where the screen's available area holds it with its
// frame, else as much of it as fits, so that the title bar and the window's edges stay reachable.
QSize FittedWindowSize(QSize wanted, QMargins frame, QSize available);

// Where a frame of `natural` size lies over a client area of `client` size whose top `reserved`
// pixels hold the selector bar: centred in the client area, moved down where that would put it
// under the bar, and no larger than the room below the bar.
QRect CentredFrame(QSize natural, QSize client, int reserved);

} // namespace kelvara
