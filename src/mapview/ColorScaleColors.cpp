#include "mapview/ColorScaleColors.h"

#include "mapview/ColorScaleLetters.h"

#include <algorithm>
#include <cmath>

namespace kelvara {

namespace {

struct WalkStart {
  int channel; // 1 red, 2 green, 3 blue
  int step;    // subtracted from the channel each step
};

// Where a walk starts changing, by start colour and direction.
std::optional<WalkStart> StartOfWalk(const PureColor &start, bool clockwise) {
  const QString letter = ColorLetter(start.r, start.g, start.b);
  if (letter.isEmpty())
    return std::nullopt;
  switch (letter.at(0).toLatin1()) {
  case 'R': return clockwise ? WalkStart{3, -1} : WalkStart{2, -1};
  case 'G': return clockwise ? WalkStart{1, -1} : WalkStart{3, -1};
  case 'B': return clockwise ? WalkStart{2, -1} : WalkStart{1, -1};
  case 'C': return clockwise ? WalkStart{3, +1} : WalkStart{2, +1};
  case 'M': return clockwise ? WalkStart{1, +1} : WalkStart{3, +1};
  case 'Y': return clockwise ? WalkStart{2, +1} : WalkStart{1, +1};
  default: return std::nullopt; // K and W lie off the hue circle
  }
}

bool SameColor(const HueColor &a, const PureColor &b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}

HueColor ToHue(const PureColor &c) {
  return {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
          static_cast<std::uint8_t>(c.b)};
}

// Walks one segment; false when the walk cannot be made and the segment is to be blended
// linearly. The path of a segment that is not walked is left as it was.
bool WalkSegment(ColorScaleState &state, int segment, const PureColor &start,
                 const PureColor &end, bool clockwise) {
  auto &path = state.HuePaths[segment];
  const PureColor black{0, 0, 0};
  // Entry 0 is black while the end is tested, so an end in K stops the walk at once, whatever
  // the start.
  if (end == black) {
    path[0] = ToHue(start);
    state.HuePathSteps[segment] = 0;
    return true;
  }
  const std::optional<WalkStart> first = StartOfWalk(start, clockwise);
  const PureColor white{255, 255, 255};
  if (!first || end == white)
    return false;

  const int sign = clockwise ? -1 : +1;
  int channel = first->channel;
  int step = first->step;
  int c[4] = {0, start.r, start.g, start.b};
  path[0] = HueColor{};
  int n = 1;
  while (!SameColor(path[n - 1], end)) {
    if (n > HuePathMaxStep)
      return false; // cannot happen between two hues (at most 1530 steps); never overrun
    c[channel] -= step;
    if (c[channel] == 0 || c[channel] == 255) {
      channel -= sign;
      if (channel == 4)
        channel = 1;
      else if (channel == 0)
        channel = 3;
      step = -step;
    }
    path[n] = {static_cast<std::uint8_t>(c[1]), static_cast<std::uint8_t>(c[2]),
               static_cast<std::uint8_t>(c[3])};
    ++n;
  }
  state.HuePathSteps[segment] = n - 1;
  path[0] = ToHue(start);
  return true;
}

void MakeSegment(ColorScaleState &state, int segment, const QString &gradient,
                 const PureColor &start, const PureColor &end) {
  const GradientKind kind = ParseGradient(gradient);
  state.Segment[segment] = SegmentMode::Linear;
  if (kind == GradientKind::Linear)
    return;
  if (WalkSegment(state, segment, start, end, kind == GradientKind::Cw))
    state.Segment[segment] = SegmentMode::HueWalk;
  else
    state.HuePathSteps[segment] = 0;
}

} // namespace

GradientKind ParseGradient(const QString &gradient) {
  const QString g = gradient.trimmed();
  if (g.compare(QLatin1String("CW"), Qt::CaseInsensitive) == 0)
    return GradientKind::Cw;
  if (g.compare(QLatin1String("CCW"), Qt::CaseInsensitive) == 0)
    return GradientKind::Ccw;
  return GradientKind::Linear;
}

void MakeHuePaths(ColorScaleState &state) {
  state.HuePathSteps[1] = 0;
  state.HuePathSteps[2] = 0;
  const PureColor minColor{state.MinR, state.MinG, state.MinB};
  const PureColor midColor{state.MidR, state.MidG, state.MidB};
  const PureColor maxColor{state.MaxR, state.MaxG, state.MaxB};
  MakeSegment(state, 1, state.LowGradient, minColor, midColor);
  MakeSegment(state, 2, state.HighGradient, midColor, maxColor);
}

int ColorOfValue(const ColorScaleState &s, double value) {
  if (value <= s.LoValue)
    return ColorNumber(s.MinR, s.MinG, s.MinB);
  if (value >= s.HiValue)
    return ColorNumber(s.MaxR, s.MaxG, s.MaxB);

  int segment;
  double from, to;
  int r0, g0, b0, r1, g1, b1;
  if (value <= s.MidValue) {
    segment = 1;
    from = s.LoValue, to = s.MidValue;
    r0 = s.MinR, g0 = s.MinG, b0 = s.MinB, r1 = s.MidR, g1 = s.MidG, b1 = s.MidB;
  } else {
    segment = 2;
    from = s.MidValue, to = s.HiValue;
    r0 = s.MidR, g0 = s.MidG, b0 = s.MidB, r1 = s.MaxR, g1 = s.MaxG, b1 = s.MaxB;
  }
  // 0 < t <= 1 here: the tests above keep the value strictly inside the outer pointers, so the
  // segment has a width. Single precision, as the scale has always been computed.
  const float t = static_cast<float>((value - from) / (to - from));

  if (s.Segment[segment] == SegmentMode::HueWalk) {
    const int steps = s.HuePathSteps[segment];
    const int k = std::clamp(static_cast<int>(std::floor(steps * t)), 0, steps);
    const HueColor &c = s.HuePaths[segment][k];
    return ColorNumber(c.r, c.g, c.b);
  }
  // Blended in single precision like t; halves go to the even neighbour (the default rounding
  // mode of nearbyint).
  auto blend = [t](int a, int b) {
    return static_cast<int>(std::nearbyint(static_cast<float>(a) + static_cast<float>(b - a) * t));
  };
  return ColorNumber(blend(r0, r1), blend(g0, g1), blend(b0, b1));
}

} // namespace kelvara
