#include "mapview/PainterLabels.h"

namespace kelvara {

const PainterLabels::Label &PainterLabels::Get(int value, Canvas &canvas, bool bold) {
  auto it = labels_.find(value);
  if (it == labels_.end()) {
    if (labels_.size() >= MaxLabels)
      labels_.clear();
    it = labels_.try_emplace(value).first;
    it->second.text = QString::number(value);
  }
  Label &label = it->second;
  if (label.measuredIn != redraw_) {
    canvas.SetFontBold(bold);
    label.width = canvas.TextWidth(label.text);
    label.height = canvas.TextHeight(label.text);
    if (!canvas.StampIsCurrent(label.stamp))
      label.stamp = canvas.MakeTextStamp(label.text);
    label.measuredIn = redraw_;
  }
  return label;
}

} // namespace kelvara
