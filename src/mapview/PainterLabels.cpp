#include "mapview/PainterLabels.h"

#include "platform/Canvas.h"

namespace kelvara {

const PainterLabels::Label &PainterLabels::Get(int value, const Canvas &canvas) {
  auto [it, inserted] = labels_.try_emplace(value);
  Label &label = it->second;
  if (inserted) {
    label.text = QString::number(value);
    label.laidOut.setText(label.text);
    label.laidOut.setTextFormat(Qt::PlainText);
    label.laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
  }
  if (label.measuredIn != redraw_) {
    label.width = canvas.TextWidth(label.text);
    label.height = canvas.TextHeight(label.text);
    label.measuredIn = redraw_;
  }
  return label;
}

} // namespace kelvara
