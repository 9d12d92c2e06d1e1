#pragma once

#include "mapview/ColorScaleWindowModel.h"

#include <QString>
#include <array>
#include <cstdint>

namespace kelvara {

inline const QString SchemeDefault = QStringLiteral("Du Zorad Default");
inline const QString SchemeUser = QStringLiteral("User Defined");
inline const QString SchemeUnsavedUser = QStringLiteral("Unsaved User Defined");

// How a segment of the scale is coloured, decided when the hue walks are made so that the
// per-circle colour look-up does not compare texts.
enum class SegmentMode : std::uint8_t {
  Linear,  // straight blend of the two pointer colours
  HueWalk, // a precomputed CW or CCW walk round the hue circle
};

// One step of a hue walk.
struct HueColor {
  std::uint8_t r = 0, g = 0, b = 0;
};

// Room for steps 0..1550 of each segment's walk.
inline constexpr int HuePathMaxStep = 1550;

// The colour scale of the shown parameter: the active scheme, its pointers, the hue walks, the
// bar geometry and the colour-scale window's model. One instance lives for the whole run; the
// colour-scale engine, its window and the map's colour-scale files read and write it.
struct ColorScaleState {
  // The active scheme: "Du Zorad Default", "User Defined", "Unsaved User Defined", or empty so
  // that the next redraw chooses afresh. SavedSchemeName is the scheme the map's file holds in
  // use for the shown parameter.
  QString ColorScheme;
  QString SavedSchemeName;

  // Edit state of the shown scheme.
  bool ScalesEdited = false;    // changed since chosen, reverted to the stored scheme or saved
  bool ScalesSaved = false;     // the scale shown is the one the map's file holds
  bool UnsavedUserKept = false; // the unsaved slots hold the user's last changes

  // Colour specs and gradients in use.
  QString MinSpec, MidSpec, MaxSpec;
  QString LowGradient, HighGradient;

  // Values at the Min, Middle and Max pointers, in the parameter's units.
  double LoValue = 0, MidValue = 0, HiValue = 0;
  // The pointer values have been computed at least once (before that they are "empty").
  bool PointerValuesLoaded = false;

  // The three pointer colours, each channel 0 or 255.
  int MinR = 0, MinG = 0, MinB = 0;
  int MidR = 0, MidG = 0, MidB = 0;
  int MaxR = 0, MaxG = 0, MaxB = 0;

  // The unsaved user scheme, written by the colour-scale window's commands.
  QString UnsavedMinSpec, UnsavedMidSpec, UnsavedMaxSpec;
  QString UnsavedLowGradient, UnsavedHighGradient;
  std::array<QString, 4> UnsavedBogTexts; // 1..3

  // Hue walks of segments 1 (Min to Middle) and 2 (Middle to Max); index 0 is unused.
  std::array<std::array<HueColor, HuePathMaxStep + 1>, 3> HuePaths{};
  std::array<int, 3> HuePathSteps{};
  std::array<SegmentMode, 3> Segment{SegmentMode::Linear, SegmentMode::Linear, SegmentMode::Linear};

  // HuePath(channel 0..2 = red, green, blue; segment 1..2; step 0..1550).
  int HuePath(int channel, int segment, int step) const {
    const HueColor &c = HuePaths.at(segment).at(step);
    return channel == 0 ? c.r : channel == 1 ? c.g : c.b;
  }

  // Bar geometry, twips of the colour-scale window.
  double BarMinValue = 0, BarMaxValue = 0;
  float BarLeft = 0, BarRight = 0, BarWidth = 0;
  // Offsets from the bar's left edge of: 0 the data minimum, 1..3 the pointers, 4 the data
  // maximum.
  std::array<float, 5> PointerX{};
  // Half the signed length of pointer 1's top edge as designed (negative: the edge is drawn
  // from right to left).
  float PointerOffset = 0;

  // Set while the revert buttons are being set up, whose template set-up reloads the scheme,
  // which would otherwise call back into the set-up.
  bool SettingRevertButtons = false;

  ColorScaleWindowModel Window;
  ColorPickerModel Colors;

  // The window's commands.
  // The last colour picked; the letter is empty while the picker waits.
  QString PickedColorLetter;
  int PickedRed = 0, PickedGreen = 0, PickedBlue = 0;
  int SelectedPointer = 1; // the pointer under the last press on a pointer, 1..3
  bool PointerDragging = false;
  // Where the press that began a drag was, and where the pointers' parts were then (index 1..3),
  // twips of the window.
  double PtrDragStartX = 0;
  std::array<double, 4> PtrStartBogLeft{};
  std::array<double, 4> PtrStartP1X1{}, PtrStartP1X2{}, PtrStartP2X1{}, PtrStartP2X2{};
  std::array<double, 4> PtrStartP3X1{}, PtrStartP3X2{}, PtrStartP4X1{}, PtrStartP4X2{};
  // The press point inside the window for moving it, twips.
  double WinDragStartX = 0, WinDragStartY = 0;

  ColorScaleState() {
    PointerOffset = static_cast<float>((Window.p1[1].X2 - Window.p1[1].X1) / 2);
  }
  ColorScaleState(const ColorScaleState &) = delete;
  ColorScaleState &operator=(const ColorScaleState &) = delete;
};

} // namespace kelvara
