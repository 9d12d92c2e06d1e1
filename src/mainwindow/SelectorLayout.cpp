#include "mainwindow/SelectorLayout.h"

#include "mainwindow/SelectorBarModel.h"

#include <algorithm>
#include <cmath>

namespace kelvara {

namespace {

// The boxes and buttons of the bar, without its lists.
constexpr BarControl SelectorBarModel::*BarControls[] = {
    &SelectorBarModel::SeeMap,        &SelectorBarModel::MapComboList,
    &SelectorBarModel::SeeDate,       &SelectorBarModel::DateComboList,
    &SelectorBarModel::SeeParameter,  &SelectorBarModel::ParameterComboList,
    &SelectorBarModel::SeeTime,       &SelectorBarModel::TimeComboList,
    &SelectorBarModel::Fcst,          &SelectorBarModel::PrevTime,
    &SelectorBarModel::NextTime,      &SelectorBarModel::slideron,
    &SelectorBarModel::optionson};

// Every list is 14 lines of the window's font plus 5 %, under its button, from its text box's
// left edge, and `widthFactor` times as wide as text box and button together.
void PlaceSelector(BarControl &box, BarControl &button, BarList &list, double left,
                   double widthFactor, double lineHeight) {
  box.Left = left;
  button.Left = box.Left + box.Width;
  list.Left = box.Left;
  list.Top = button.Top + button.Height;
  list.Width = (box.Width + button.Width) * widthFactor;
  list.Height = lineHeight * 1.05 * 14;
}

} // namespace

void setButtonlefts(SelectorBarModel &bar, double scaleWidth) {
  bar.SeeMap.Top = 0;
  bar.DateComboList.Top = 0;
  bar.SeeDate.Top = 0;
  bar.SeeParameter.Top = 0;
  bar.ParameterComboList.Top = 0;
  bar.TimeComboList.Top = 0;
  // The time box sits a tenth of its height above the top edge: its bold text then lines up
  // with the other boxes' text.
  bar.SeeTime.Top = -0.1 * bar.SeeTime.Height;

  const double line = bar.sample.Height;
  PlaceSelector(bar.SeeMap, bar.MapComboList, bar.MapCombo, 0, 1.4, line);
  PlaceSelector(bar.SeeDate, bar.DateComboList, bar.DateCombo,
                bar.MapComboList.Left + bar.MapComboList.Width, 1.3, line);
  PlaceSelector(bar.SeeParameter, bar.ParameterComboList, bar.ParameterCombo,
                bar.DateComboList.Left + bar.DateComboList.Width, 1.05, line);
  PlaceSelector(bar.SeeTime, bar.TimeComboList, bar.TimeCombo,
                bar.ParameterComboList.Left + bar.ParameterComboList.Width, 1.0, line);

  bar.Fcst.Left = bar.TimeComboList.Left + bar.TimeComboList.Width;
  bar.PrevTime.Left = bar.Fcst.Left + bar.Fcst.Width;
  bar.NextTime.Left = bar.PrevTime.Left + bar.PrevTime.Width;

  if (scaleWidth > 800) {
    bar.slideron.Left = bar.NextTime.Left + bar.NextTime.Width;
  } else {
    bar.slideron.Left = 0;
    bar.slideron.Top = bar.SeeMap.Height;
    bar.optionson.Top = bar.slideron.Top;
  }
  bar.optionson.Left = bar.slideron.Left + bar.slideron.Width;
}

int BarBottom(const SelectorBarModel &bar) {
  double bottom = 0;
  for (BarControl SelectorBarModel::*c : BarControls)
    bottom = std::max(bottom, (bar.*c).Top + (bar.*c).Height);
  return static_cast<int>(std::ceil(bottom));
}

QList<QRect> BarPlaces(const SelectorBarModel &bar) {
  QList<QRect> places;
  for (BarControl SelectorBarModel::*c : BarControls) {
    const BarControl &control = bar.*c;
    places.append(QRect(static_cast<int>(std::lround(control.Left)),
                        static_cast<int>(std::lround(control.Top)),
                        static_cast<int>(std::lround(control.Width)),
                        static_cast<int>(std::lround(control.Height))));
  }
  return places;
}

} // namespace kelvara
