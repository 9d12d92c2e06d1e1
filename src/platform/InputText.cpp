/*
 * Copies the text one UTF-16 unit at a time, dropping three Unicode categories and keeping the
 * rest in order.
 */
#include "platform/InputText.h"

namespace kelvara {

QString InputBoxText(const QString &typed) {
  QString out;
  out.reserve(typed.size());
  for (const QChar c : typed) {
    const QChar::Category category = c.category();
    if (category == QChar::Other_Control || category == QChar::Separator_Line ||
        category == QChar::Separator_Paragraph)
      continue;
    out += c;
  }
  return out;
}

} // namespace kelvara
