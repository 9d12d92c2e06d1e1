/*
 * Lowers a font's point size until the text's measured width fits.
 */
#include "platform/ui/FitText.h"

#include <QFontMetrics>

namespace kelvara {

QFont FittedFont(QFont font, const QString &text, int room) {
  // A font sized in pixels reports -1 here and is returned unchanged.
  while (font.pointSizeF() > 6 && QFontMetrics(font).horizontalAdvance(text) > room)
    font.setPointSizeF(font.pointSizeF() - 0.5);
  return font;
}

} // namespace kelvara
