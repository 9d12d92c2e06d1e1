#pragma once

#include <QMargins>
#include <QSize>

namespace kelvara {

// The size the main window opens at: `wanted` where the screen's available area holds it with its
// frame, else as much of it as fits, so that the title bar and the window's edges stay reachable.
QSize FittedWindowSize(QSize wanted, QMargins frame, QSize available);

// What a window manager's frame usually adds before the real frame is known (title bar on top).
inline constexpr QMargins TypicalFrame{8, 32, 8, 8};

} // namespace kelvara
