/*
 * Opens and closes the selector bar's drop-down lists and hides the whole bar while the program is
 * busy. Everything works by setting Visible flags in the shared bar model. ToggleList relies on
 * CombosOff to keep a single list open, and the busy calls wrap buttonsoff and buttonson.
 */
#include "mainwindow/SelectorLists.h"

#include <array>

namespace kelvara {

namespace {
// The order here is the order in which CombosOff looks for an open list.
constexpr std::array<BarSelector, 4> AllSelectors{BarSelector::Map, BarSelector::Date,
                                                  BarSelector::Parameter, BarSelector::Time};
} // namespace

void CombosOff(SelectorBarModel &bar) {
  for (BarSelector s : AllSelectors) {
    BarList &list = bar.List(s);
    if (list.Visible) {
      list.Visible = false;
      return;
    }
  }
}

void ToggleList(SelectorBarModel &bar, BarSelector which) {
  BarList &list = bar.List(which);
  if (list.Visible) {
    list.Visible = false;
    return;
  }
  // With the date list open, a click on the time selector hides the date list here, then shows the
  // time list.
  CombosOff(bar);
  list.Visible = true;
}

void SelectorMouseMove(SelectorBarModel &bar, BarSelector over) {
  for (BarSelector s : AllSelectors)
    if (s != over)
      bar.List(s).Visible = false;
}

void buttonsoff(SelectorBarModel &bar) {
  // The casts give the braced list one element type, which its deduction requires.
  for (BarControl *c : {static_cast<BarControl *>(&bar.MapCombo), &bar.SeeMap, &bar.MapComboList,
                        static_cast<BarControl *>(&bar.DateCombo), &bar.SeeDate, &bar.DateComboList,
                        static_cast<BarControl *>(&bar.ParameterCombo), &bar.SeeParameter,
                        &bar.ParameterComboList, static_cast<BarControl *>(&bar.TimeCombo),
                        &bar.SeeTime, &bar.TimeComboList, &bar.PrevTime, &bar.NextTime,
                        &bar.slideron, &bar.optionson, &bar.getmap, &bar.Fcst, &bar.GetForecast,
                        &bar.SaveSnap, &bar.ReloadSnap})
    c->Visible = false;
}

void buttonson(SelectorBarModel &bar) {
  for (BarControl *c : {&bar.SeeMap, &bar.MapComboList, &bar.SeeDate, &bar.DateComboList,
                        &bar.SeeParameter, &bar.ParameterComboList, &bar.SeeTime,
                        &bar.TimeComboList, &bar.PrevTime, &bar.NextTime, &bar.slideron,
                        &bar.optionson, &bar.getmap, &bar.Fcst, &bar.SaveSnap, &bar.ReloadSnap})
    c->Visible = true;
}

void PwaitON(SelectorBarModel &bar, const std::function<void()> &repaintNow) {
  bar.Pwait.Visible = true;
  // Pwait is already visible here, so the immediate repaint includes it.
  if (repaintNow)
    repaintNow();
  buttonsoff(bar);
}

void PwaitOFF(SelectorBarModel &bar) {
  bar.Pwait.Visible = false;
  buttonson(bar);
}

} // namespace kelvara
