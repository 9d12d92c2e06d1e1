#include "mainwindow/WindowFit.h"

#include <algorithm>

namespace kelvara {

QSize FittedWindowSize(QSize wanted, QMargins frame, QSize available) {
  const int width = available.width() - frame.left() - frame.right();
  const int height = available.height() - frame.top() - frame.bottom();
  return {std::clamp(width, 1, wanted.width()), std::clamp(height, 1, wanted.height())};
}

} // namespace kelvara
