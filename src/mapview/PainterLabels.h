#pragma once

#include "platform/Canvas.h"

#include <QString>
#include <unordered_map>

namespace kelvara {

// Label texts of whole-numbered values with their measured size and their stamp. Sizes are
// measured once per redraw (NewRedraw) in the canvas font current at that moment; a stamp is
// printed again only when the font or text colour changed. One cache serves one font style.
class PainterLabels {
public:
  struct Label {
    QString text;
    double width = 0;  // user units
    double height = 0; // user units
    Canvas::TextStamp stamp;
    unsigned measuredIn = 0;
  };

  void NewRedraw() { ++redraw_; }
  // The label of a value in the canvas font with the given boldness; the canvas font is switched
  // only when the label has to be measured.
  const Label &Get(int value, Canvas &canvas, bool bold);

  // Values of a 16-bit grid could make tens of thousands of distinct labels; past this many the
  // cache starts afresh rather than keep them all.
  static constexpr std::size_t MaxLabels = 4096;
  // Stamps of a large font hold far more than those of a small one; past this many bytes the
  // cache starts afresh as well. It may go over by the label handed out last.
  static constexpr std::size_t MaxBytes = 16u << 20;
  std::size_t Bytes() const { return bytes_; }

private:
  std::unordered_map<int, Label> labels_;
  std::size_t bytes_ = 0; // held by the stamps
  unsigned redraw_ = 1;
};

} // namespace kelvara
