#pragma once

#include "mapview/ColorScaleState.h"

#include <functional>

namespace kelvara {

struct ScaleTable;
struct Selection;
struct PainterState;

// Calls into the colour-scale files (the map's .sca and the template), made when an empty scale
// row is set up from the template.
struct ColorScaleFileHooks {
  std::function<void()> ReadDefaultScale; // default columns of the shown parameter from the template
  std::function<void()> WriteMapScales;   // the whole table to the map's .sca file
};

// Parameters whose default pointers depend on the flying site.
bool AskToAdjustPointers(int parameter);

// The colour-scale engine: chooses and loads the shown parameter's scheme, gives the colour of
// a value and lays out and paints the colour-scale window's model. Runs on the user-interface
// thread; holds references to the run's state and owns none of it.
class ColorScaleEngine {
public:
  ColorScaleEngine(ColorScaleState &state, ScaleTable &scaleTable, const Selection &selection,
                   const PainterState &painter, ColorScaleFileHooks hooks = {});

  // Chooses the scheme when none is active (and then resets the edit flags), loads it and makes
  // its hue walks.
  void SetColorScheme();
  // Turns the active scheme's texts into pointer values and colours.
  void LoadColorScheme();
  void MakeHuePaths();
  int ColorOfValue(double value) const;
  // Places bar, pointers and captions of the window model, then paints the bar.
  void LayoutColorScale();
  void DrawColorBar();
  // PointerX(0..4) from the values and the bar's ends; the gradient labels spanned between the
  // pointers.
  void PositionPointers();
  void SpanGradientLabels();
  // Shows or hides the three revert buttons; sets an empty scale row up from the template.
  void SetRevertButtons();

  ColorScaleState &State() { return state_; }
  const ColorScaleState &State() const { return state_; }

private:
  const QString &Column(int column) const; // of the shown parameter's row; empty when none is shown
  int Parameter() const;

  ColorScaleState &state_;
  ScaleTable &scaleTable_;
  const Selection &selection_;
  const PainterState &painter_;
  ColorScaleFileHooks hooks_;
};

} // namespace kelvara
