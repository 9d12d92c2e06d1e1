#include "mainwindow/WindowFit.h"

#include <algorithm>

namespace kelvara {

QSize FittedWindowSize(QSize wanted, QMargins frame, QSize available) {
  const int width = available.width() - frame.left() - frame.right();
  const int height = available.height() - frame.top() - frame.bottom();
  return {std::clamp(width, 1, wanted.width()), std::clamp(height, 1, wanted.height())};
}

QRect CentredFrame(QSize natural, QSize client, int reserved) {
  const int width = std::clamp(natural.width(), 1, std::max(1, client.width()));
  const int height = std::clamp(natural.height(), 1, std::max(1, client.height() - reserved));
  const int left = std::max(0, (client.width() - width) / 2);
  const int top = std::max(reserved, (client.height() - height) / 2);
  return {left, top, width, height};
}

} // namespace kelvara
