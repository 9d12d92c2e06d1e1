#include "mapview/ColorScaleEngine.h"

#include "datastore/Constants.h"
#include "datastore/Selection.h"
#include "datastore/TextHelpers.h"
#include "mapview/ColorScaleColors.h"
#include "mapview/ColorScaleLetters.h"
#include "mapview/PainterState.h"
#include "mapview/ScaleTable.h"

namespace kelvara {

namespace {

// The colour named by the spec's last character, or `previous` when that is not a letter.
PureColor SpecColor(const QString &spec, const PureColor &previous) {
  if (spec.isEmpty())
    return previous;
  return ColorOfLetter(spec.back()).value_or(previous);
}

} // namespace

bool AskToAdjustPointers(int parameter) {
  switch (parameter) {
  case 1: case 2: case 3: case 4: case 6: case 7: case 11: case 13: return true;
  default: return false;
  }
}

ColorScaleEngine::ColorScaleEngine(ColorScaleState &state, ScaleTable &scaleTable,
                                   const Selection &selection, const PainterState &painter,
                                   ColorScaleFileHooks hooks)
    : state_(state), scaleTable_(scaleTable), selection_(selection), painter_(painter),
      hooks_(std::move(hooks)) {}

int ColorScaleEngine::Parameter() const { return selection_.CurrentParameter; }

const QString &ColorScaleEngine::Column(int column) const {
  static const QString none;
  const int p = Parameter();
  if (p < 1 || p > ParmCount)
    return none;
  return scaleTable_(p, column);
}

void ColorScaleEngine::SetColorScheme() {
  ColorScaleState &s = state_;
  if (!s.ColorScheme.isEmpty()) {
    LoadColorScheme();
    MakeHuePaths();
    return;
  }
  const QString suffix = AskToAdjustPointers(Parameter())
                             ? QStringLiteral("(Please adjust pointers to suit)")
                             : QString();
  if (!Column(10).isEmpty() && Column(4) == SchemeUser) {
    s.ColorScheme = SchemeUser;
    s.SavedSchemeName = SchemeUser;
    s.Window.Caption = QStringLiteral(" User Defined Color Scheme ");
  } else {
    s.ColorScheme = SchemeDefault;
    s.SavedSchemeName = SchemeDefault;
    s.Window.Caption = QStringLiteral(" Dr. Zarns Default Color Scheme ") + suffix;
  }
  LoadColorScheme();
  MakeHuePaths();
  SetRevertButtons();
  s.ScalesSaved = true;
  s.ScalesEdited = false;
  s.UnsavedUserKept = false;
}

void ColorScaleEngine::LoadColorScheme() {
  ColorScaleState &s = state_;
  if (s.ColorScheme == SchemeDefault) {
    s.MinSpec = Column(5), s.LowGradient = Column(6), s.MidSpec = Column(7);
    s.HighGradient = Column(8), s.MaxSpec = Column(9);
  } else if (s.ColorScheme == SchemeUser) {
    s.MinSpec = Column(10), s.LowGradient = Column(11), s.MidSpec = Column(12);
    s.HighGradient = Column(13), s.MaxSpec = Column(14);
  } else if (s.ColorScheme == SchemeUnsavedUser) {
    s.MinSpec = s.UnsavedMinSpec, s.LowGradient = s.UnsavedLowGradient;
    s.MidSpec = s.UnsavedMidSpec, s.HighGradient = s.UnsavedHighGradient;
    s.MaxSpec = s.UnsavedMaxSpec;
  }

  // Before the values below are recomputed, so the buttons see the previous load's values.
  SetRevertButtons();

  const double minValue = painter_.MinValue;
  const double maxValue = painter_.MaxValue;
  if (s.MidSpec.startsWith(QLatin1String("Middle")))
    s.MidValue = (minValue + maxValue) / 2;
  else
    s.MidValue = FiniteLeadingNumber(s.MidSpec);
  // With a fixed Middle that the data do not reach, an automatic outer pointer keeps this
  // distance from it instead of collapsing onto it.
  const double band = 0.15 * (s.MidValue - minValue);
  if (s.MinSpec.startsWith(QLatin1String("Min")))
    s.LoValue = minValue < s.MidValue - band ? minValue : s.MidValue - band;
  else
    s.LoValue = FiniteLeadingNumber(s.MinSpec);
  if (s.MaxSpec.startsWith(QLatin1String("Max")))
    s.HiValue = maxValue > s.MidValue + band ? maxValue : s.MidValue + band;
  else
    s.HiValue = FiniteLeadingNumber(s.MaxSpec);
  s.PointerValuesLoaded = true;

  const PureColor minColor = SpecColor(s.MinSpec, PureColor{0, 0, 0});
  const PureColor midColor = SpecColor(s.MidSpec, minColor);
  const PureColor maxColor = SpecColor(s.MaxSpec, midColor);
  s.MinR = minColor.r, s.MinG = minColor.g, s.MinB = minColor.b;
  s.MidR = midColor.r, s.MidG = midColor.g, s.MidB = midColor.b;
  s.MaxR = maxColor.r, s.MaxG = maxColor.g, s.MaxB = maxColor.b;
}

void ColorScaleEngine::MakeHuePaths() { kelvara::MakeHuePaths(state_); }

int ColorScaleEngine::ColorOfValue(double value) const {
  return kelvara::ColorOfValue(state_, value);
}

void ColorScaleEngine::SetRevertButtons() {
  ColorScaleState &s = state_;
  if (s.SettingRevertButtons)
    return;
  s.SettingRevertButtons = true;
  struct Reset {
    bool &flag;
    ~Reset() { flag = false; }
  } reset{s.SettingRevertButtons};

  ColorScaleWindowModel &w = s.Window;
  const bool savedUserExists = !Column(10).isEmpty();
  if (s.ColorScheme == SchemeUser) {
    w.reverttoDrZarns.Visible = true;
    w.Reverttounsaveduser.Visible = s.UnsavedUserKept;
    w.reverttosaveduser.Visible = false;
  } else if (s.ColorScheme == SchemeDefault) {
    w.reverttoDrZarns.Visible = false;
    w.Reverttounsaveduser.Visible = s.UnsavedUserKept;
    w.reverttosaveduser.Visible = savedUserExists;
  } else if (s.ColorScheme == SchemeUnsavedUser) {
    w.reverttoDrZarns.Visible = true;
    w.Reverttounsaveduser.Visible = false;
    w.reverttosaveduser.Visible = savedUserExists;
  }

  // An empty scale row loads as three zero pointers: set the parameter up from the template and
  // store it in the map's file. Automatic pointers on data that are 0 everywhere in the window
  // (no CAPE on a winter day) give the same values from a row that is not empty; that row is
  // left alone, or a calm day would overwrite the map's scales. The values may still be the
  // previous parameter's (this runs before a load recomputes them), so the row's own pointers
  // must give zeros too.
  const bool followsData = s.MinSpec.startsWith(QLatin1String("Min")) ||
                           s.MidSpec.startsWith(QLatin1String("Middle")) ||
                           s.MaxSpec.startsWith(QLatin1String("Max"));
  const bool rowGivesZeros = FiniteLeadingNumber(s.MinSpec) == 0 &&
                             FiniteLeadingNumber(s.MidSpec) == 0 &&
                             FiniteLeadingNumber(s.MaxSpec) == 0;
  const bool parameterShown = Parameter() >= 1 && Parameter() <= ParmCount;
  if (parameterShown && s.PointerValuesLoaded && s.LoValue == 0 && s.MidValue == 0 &&
      s.HiValue == 0 && !followsData && rowGivesZeros) {
    if (hooks_.ReadDefaultScale)
      hooks_.ReadDefaultScale();
    if (hooks_.WriteMapScales)
      hooks_.WriteMapScales();
    LoadColorScheme();
    MakeHuePaths();
    LayoutColorScale();
  }
}

} // namespace kelvara
