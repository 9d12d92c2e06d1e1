#pragma once

#include <QStaticText>
#include <QString>
#include <unordered_map>

namespace kelvara {

class Canvas;

// Label texts of whole-numbered values with their measured size. The texts stay for the run;
// sizes are measured once per redraw (NewRedraw), in the canvas font current at that moment, so
// one cache serves one font style.
class PainterLabels {
public:
  struct Label {
    QString text;
    QStaticText laidOut; // the text laid out once, for drawing it many times
    double width = 0;  // user units
    double height = 0; // user units
    unsigned measuredIn = 0;
  };

  void NewRedraw() { ++redraw_; }
  const Label &Get(int value, const Canvas &canvas);

private:
  std::unordered_map<int, Label> labels_;
  unsigned redraw_ = 1;
};

} // namespace kelvara
