/*
 * Places windows and frames by plain arithmetic on sizes and rectangles, holding no state, with
 * sizes kept to at least one pixel even where no room is left.
 */
#include "mainwindow/WindowFit.h"

#include <algorithm>

namespace kelvara {

QSize FittedWindowSize(QSize wanted, QMargins frame, QSize available) {
  const int width = available.width() - frame.left() - frame.right();
  const int height = available.height() - frame.top() - frame.bottom();
  return {std::clamp(width, 1, wanted.width()), std::clamp(height, 1, wanted.height())};
}

// With a client height of 600, 80 reserved and a natural height of 500, centring gives top 50,
// which is moved down to 80.
QRect CentredFrame(QSize natural, QSize client, int reserved) {
  const int width = std::clamp(natural.width(), 1, std::max(1, client.width()));
  const int height = std::clamp(natural.height(), 1, std::max(1, client.height() - reserved));
  const int left = std::max(0, (client.width() - width) / 2);
  const int top = std::max(reserved, (client.height() - height) / 2);
  return {left, top, width, height};
}

QRect SnapshotListPlace(QRect wanted, QSize client, const QList<QRect> &bar, QRect buttonRow) {
  // Size is cut before position, because the limits of the move depend on it.
  wanted.setWidth(std::clamp(wanted.width(), 1, std::max(1, client.width())));
  wanted.setHeight(std::clamp(wanted.height(), 1, std::max(1, client.height())));
  wanted.moveTo(std::clamp(wanted.left(), 0, std::max(0, client.width() - wanted.width())),
                std::clamp(wanted.top(), 0, std::max(0, client.height() - wanted.height())));
  int barBottom = 0;
  bool covers = wanted.intersects(buttonRow);
  for (const QRect &control : bar) {
    // QRect's bottom() is the last row inside, so one more is the first free row.
    barBottom = std::max(barBottom, control.bottom() + 1);
    covers = covers || wanted.intersects(control);
  }
  if (!covers)
    return wanted;

  // A gap, so that the list's edge is not read as part of the row above it.
  constexpr int Gap = 2;
  const bool button = !buttonRow.isEmpty();
  const int below = button ? std::max(barBottom, buttonRow.bottom() + 1) + Gap : barBottom + Gap;
  const int roomBelow = client.height() - below;
  const int aboveTop = barBottom + Gap;
  const int roomAbove = button ? buttonRow.top() - Gap - aboveTop : 0;
  const int height = wanted.height();
  // For a list 150 high, a client 400 high, a bar ending at 60 and a button row from 300 to 329,
  // 68 pixels remain below and 236 above, so it goes above with its top at 148.
  if (roomBelow >= height || roomBelow >= roomAbove)
    return {wanted.left(), below, wanted.width(), std::clamp(roomBelow, 1, height)};
  const int above = std::min(roomAbove, height);
  return {wanted.left(), buttonRow.top() - Gap - above, wanted.width(), above};
}

} // namespace kelvara
