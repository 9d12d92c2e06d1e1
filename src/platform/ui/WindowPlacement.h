#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <Qt>

class QWidget;

namespace kelvara {

// A window of the program's own that belongs to the main window: a tool window, made with the
// main window as its parent, which window managers keep above the main window (X11 marks a
// tool window, not a plain one, as transient for its parent), with a title bar and a close box.
inline constexpr Qt::WindowFlags OwnedWindow = Qt::Tool | Qt::WindowTitleHint |
                                               Qt::WindowSystemMenuHint |
                                               Qt::WindowCloseButtonHint;

// Escape, pressed anywhere in `window` while it is the active window, closes it as its close box
// does (its closeEvent may still refuse).
void CloseOnEscape(QWidget &window);

// What a window manager's frame usually adds before the real frame is known (title bar on top).
inline constexpr QMargins TypicalFrame{8, 32, 8, 8};

// `wanted` moved, and cut down to `area`'s size where it is larger, so that it lies whole inside
// `area`. A rectangle that already fits keeps its place.
QRect KeptInside(QRect wanted, const QRect &area);

// Where a window of outer size `outer` opens: centred over `over`, then kept inside `area`.
QRect PlacedOver(QSize outer, const QRect &over, const QRect &area);

// Where a window of outer size `outer`, which may be larger than `area`, opens: centred over
// `over`, then whole inside `area` along each axis where it fits there, else whole on `screen`
// (which holds `area`: a panel may take the rest) where it fits there, else from `area`'s top or
// left edge, so that its title bar stays in reach.
QRect PlacedWhole(QSize outer, const QRect &over, const QRect &area, const QRect &screen);

enum class CentreOn { Owner, Screen };

// Places a window of its own (not yet shown, or shown again) over the window of `owner`, or in
// the middle of the owner's screen, whole inside the screen's available area: a window larger
// than that area is made smaller, down to its minimum size, and placed by the size it then has. A
// window that was never shown is measured with a typical
// frame, since the real one is known only once the window manager has framed it.
void PlaceOver(QWidget &window, const QWidget &owner, CentreOn centre = CentreOn::Owner);

} // namespace kelvara
