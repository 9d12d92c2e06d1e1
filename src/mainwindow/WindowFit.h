#pragma once

#include <QList>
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

// Where the snapshot list lies in a client area of `client` size. It must leave the selector bar
// (`bar`, its controls' places) and the row of the button that opens and closes it (`buttonRow`,
// empty while that button is not on screen) uncovered, or the pilot could neither change the
// selection nor close the list. `wanted` (the top centre), kept inside the client area, where
// that covers neither; else just below the button's row, or below the bar when the button is not
// shown; else, when the room there is smaller than the list, the larger of that room and the room
// between the bar and the button's row. Horizontally as wanted; only the height is cut to the room.
QRect SnapshotListPlace(QRect wanted, QSize client, const QList<QRect> &bar, QRect buttonRow);

} // namespace kelvara
