#pragma once

#include "mapview/ColorScaleState.h"

namespace kelvara {

// Recomputes the hue walks of the CW and CCW segments from the pointer colours and gradients.
// A segment that cannot be walked (a "W" end, which the walk never reaches, or a start colour
// off the hue circle that does not end in "K") and a gradient other than CW or CCW are
// coloured linearly instead.
void MakeHuePaths(ColorScaleState &state);

// The colour number (red + 256 x green + 65536 x blue) of a value on the active scale. Reads
// only; one table look-up for a hue-walk segment.
int ColorOfValue(const ColorScaleState &state, double value);

// Whether a gradient text asks for a walk round the hue circle, and in which direction.
enum class GradientKind { Linear, Cw, Ccw };
GradientKind ParseGradient(const QString &gradient);

} // namespace kelvara
