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

// Controls that stay side by side on one row: a selector's box and its button (the time
// selector with the forecast period beside it), the two time steps, the two window buttons.
constexpr BarControl SelectorBarModel::*MapGroup[] = {&SelectorBarModel::SeeMap,
                                                      &SelectorBarModel::MapComboList};
constexpr BarControl SelectorBarModel::*DateGroup[] = {&SelectorBarModel::SeeDate,
                                                       &SelectorBarModel::DateComboList};
constexpr BarControl SelectorBarModel::*ParameterGroup[] = {&SelectorBarModel::SeeParameter,
                                                            &SelectorBarModel::ParameterComboList};
constexpr BarControl SelectorBarModel::*TimeGroup[] = {
    &SelectorBarModel::SeeTime, &SelectorBarModel::TimeComboList, &SelectorBarModel::Fcst};
constexpr BarControl SelectorBarModel::*StepGroup[] = {&SelectorBarModel::PrevTime,
                                                       &SelectorBarModel::NextTime};
constexpr BarControl SelectorBarModel::*WindowGroup[] = {&SelectorBarModel::slideron,
                                                         &SelectorBarModel::optionson};

template <size_t N>
double GroupWidth(const SelectorBarModel &bar, BarControl SelectorBarModel::*const (&group)[N]) {
  double width = 0;
  for (BarControl SelectorBarModel::*c : group)
    width += (bar.*c).Width;
  return width;
}

// Places the groups left to right, each on the row where it fits whole, else at the start of
// the next row.
class RowFlow {
public:
  RowFlow(SelectorBarModel &bar, double scaleWidth) : bar_(bar), width_(scaleWidth) {}

  template <size_t N>
  void Place(BarControl SelectorBarModel::*const (&group)[N], bool newRow = false) {
    if (newRow || (left_ > 0 && left_ + GroupWidth(bar_, group) > width_)) {
      ++row_;
      left_ = 0;
    }
    const double top = row_ * bar_.SeeMap.Height;
    for (BarControl SelectorBarModel::*c : group) {
      BarControl &control = bar_.*c;
      control.Left = left_;
      control.Top = top;
      left_ += control.Width;
    }
  }
  int Row() const { return row_; }

private:
  SelectorBarModel &bar_;
  double width_;
  double left_ = 0;
  int row_ = 0;
};

// Every list is 14 lines of the window's font plus 5 %, under its button, from its text box's
// left edge, and `widthFactor` times as wide as text box and button together. A list that would
// reach past the window's right edge moves left just enough to lie whole in it.
void PlaceList(const BarControl &box, const BarControl &button, BarList &list, double widthFactor,
               double lineHeight, double scaleWidth) {
  list.Width = (box.Width + button.Width) * widthFactor;
  list.Height = lineHeight * 1.05 * 14;
  list.Left = std::max(0.0, std::min(box.Left, scaleWidth - list.Width));
  list.Top = button.Top + button.Height;
}

} // namespace

void setButtonlefts(SelectorBarModel &bar, double scaleWidth) {
  RowFlow flow(bar, scaleWidth);
  flow.Place(MapGroup);
  flow.Place(DateGroup);
  flow.Place(ParameterGroup);
  flow.Place(TimeGroup);
  flow.Place(StepGroup);
  // A window of 800 units or less has no room for the window buttons beside the others: they
  // start a second row. A wider window has them on the first row, the bar back on one row.
  flow.Place(WindowGroup, flow.Row() == 0 && scaleWidth <= 800);
  // The time box sits a tenth of its height above its row's top: its bold text then lines up
  // with the other boxes' text. Below the first row that would reach into the row above.
  if (bar.SeeTime.Top == 0)
    bar.SeeTime.Top = -0.1 * bar.SeeTime.Height;

  const double line = bar.sample.Height;
  PlaceList(bar.SeeMap, bar.MapComboList, bar.MapCombo, 1.4, line, scaleWidth);
  PlaceList(bar.SeeDate, bar.DateComboList, bar.DateCombo, 1.3, line, scaleWidth);
  PlaceList(bar.SeeParameter, bar.ParameterComboList, bar.ParameterCombo, 1.05, line, scaleWidth);
  PlaceList(bar.SeeTime, bar.TimeComboList, bar.TimeCombo, 1.0, line, scaleWidth);
}

double NarrowestBarWidth(const SelectorBarModel &bar) {
  return std::max({GroupWidth(bar, MapGroup), GroupWidth(bar, DateGroup),
                   GroupWidth(bar, ParameterGroup), GroupWidth(bar, TimeGroup),
                   GroupWidth(bar, StepGroup), GroupWidth(bar, WindowGroup)});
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
