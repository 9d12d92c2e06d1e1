#include "mapview/PainterLabels.h"

#include <algorithm>

namespace kelvara {

const PainterLabels::Label &PainterLabels::Get(int value, Canvas &canvas, bool bold) {
  // Checked before the label is looked up, since the label handed out last must stay valid
  // until the next call.
  if (bytes_ > MaxBytes) {
    labels_.clear();
    bytes_ = 0;
  }
  auto it = labels_.find(value);
  if (it == labels_.end()) {
    if (labels_.size() >= MaxLabels) {
      labels_.clear();
      bytes_ = 0;
    }
    it = labels_.try_emplace(value).first;
    it->second.text = QString::number(value);
  }
  Label &label = it->second;
  if (label.measuredIn != redraw_) {
    canvas.SetFontBold(bold);
    label.width = canvas.TextWidth(label.text);
    label.height = canvas.TextHeight(label.text);
    if (!canvas.StampIsCurrent(label.stamp)) {
      bytes_ -= std::min(bytes_, label.stamp.Bytes());
      label.stamp = canvas.MakeTextStamp(label.text);
      bytes_ += label.stamp.Bytes();
    }
    label.measuredIn = redraw_;
  }
  return label;
}

} // namespace kelvara
