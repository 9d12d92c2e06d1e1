/*
 * Checks the selector bar on its model alone, without widgets. The layout tests call
 * setButtonlefts for one width after another and compare the positions it leaves in the model. The
 * list tests open and close the drop-down lists and switch the busy line on and off, then look at
 * the Visible flags. Several tests use one model for many steps, so anything left over from an
 * earlier step would show.
 */
#include "mainwindow/SelectorBarModel.h"
#include "mainwindow/SelectorLayout.h"
#include "mainwindow/SelectorLists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace kelvara::test {
namespace {

// Each left edge is the previous one plus a width: the date box at 116.8 plus 128 puts the
// parameter box at 244.8, and 144 more puts the time box at 388.8.
TEST(SelectorLayout, SelectorsSideBySideWithListsUnderTheirButtons) {
  SelectorBarModel bar;
  setButtonlefts(bar, 1200);
  EXPECT_DOUBLE_EQ(bar.SeeMap.Left, 0);
  EXPECT_DOUBLE_EQ(bar.MapComboList.Left, 93.6);
  EXPECT_DOUBLE_EQ(bar.SeeDate.Left, 116.8);
  EXPECT_DOUBLE_EQ(bar.SeeParameter.Left, 244.8);
  EXPECT_DOUBLE_EQ(bar.SeeTime.Left, 388.8);
  // The time box is raised by a tenth of the row height, 22.4.
  EXPECT_DOUBLE_EQ(bar.SeeTime.Top, -2.24);
  EXPECT_DOUBLE_EQ(bar.Fcst.Left, 467.2);
  EXPECT_DOUBLE_EQ(bar.PrevTime.Left, 492.2);
  EXPECT_DOUBLE_EQ(bar.NextTime.Left, 561.2);

  struct Case {
    BarList *list;
    double left, width;
  };
  // Three lists are wider than their selectors by a factor of their own: the map list is 116.8 *
  // 1.4 = 163.52 wide. The time list keeps its selector's 78.4.
  for (const Case &c : {Case{&bar.MapCombo, 0, 116.8 * 1.4}, Case{&bar.DateCombo, 116.8, 128 * 1.3},
                        Case{&bar.ParameterCombo, 244.8, 144 * 1.05},
                        Case{&bar.TimeCombo, 388.8, 78.4}}) {
    EXPECT_DOUBLE_EQ(c.list->Left, c.left);
    EXPECT_NEAR(c.list->Width, c.width, 1e-9);
    EXPECT_DOUBLE_EQ(c.list->Top, 21.6);
    EXPECT_DOUBLE_EQ(c.list->Height, 16 * 1.05 * 14);
  }
}

// The switch comes between 800 and 801. On one row the first window button starts at 630.2, right
// after the time-step buttons; on the second row it starts at 0.
TEST(SelectorLayout, NarrowWindowPutsTheWindowButtonsOnASecondRowAndAWideOneBackOnTheFirst) {
  SelectorBarModel bar;
  setButtonlefts(bar, 800);
  EXPECT_DOUBLE_EQ(bar.slideron.Left, 0);
  EXPECT_DOUBLE_EQ(bar.slideron.Top, 22.4);
  EXPECT_DOUBLE_EQ(bar.optionson.Top, 22.4);
  EXPECT_DOUBLE_EQ(bar.optionson.Left, 68.8);

  // Widened again: the bar is back on one row.
  setButtonlefts(bar, 801);
  EXPECT_DOUBLE_EQ(bar.slideron.Left, 630.2);
  EXPECT_DOUBLE_EQ(bar.slideron.Top, 0);
  EXPECT_DOUBLE_EQ(bar.optionson.Top, 0);
  EXPECT_DOUBLE_EQ(bar.optionson.Left, 699);
}

// However narrow the window, down to the narrowest the bar allows, every box and button lies
// whole inside it and apart from the others, on as few rows as the widths need, and every list
// opens whole inside it under its own button.
TEST(SelectorLayout, EveryControlLiesWholeAndApartAtEveryWidth) {
  struct Case {
    double width;
    int rows;
  };
  // One model goes through all the widths, and the narrowest comes again after the widest, so a
  // row or position not reset would be caught.
  SelectorBarModel bar;
  const double narrowest = NarrowestBarWidth(bar);
  EXPECT_DOUBLE_EQ(narrowest, 166.4) << "the two window buttons side by side";
  // The widths lie around the points where controls stop fitting. At 453 the four selectors, 467.2
  // together, are too wide for one row; 629 and 631 lie on either side of 630.2, where the
  // time-step buttons end; 800 and 801 lie on either side of the switch to one row.
  const Case cases[] = {{narrowest, 6}, {200, 6}, {300, 4}, {453, 2}, {629, 2},
                        {631, 2},       {800, 2}, {801, 1}, {1200, 1}, {narrowest, 6}};
  // Sums such as 93.6 + 23.2 are not exact in binary, so edges that just touch may differ by a
  // rounding error.
  constexpr double Fuzz = 1e-9;
  for (const Case &c : cases) {
    setButtonlefts(bar, c.width);
    const std::string where = "at width " + std::to_string(c.width);
    const BarControl *controls[] = {&bar.SeeMap,       &bar.MapComboList, &bar.SeeDate,
                                    &bar.DateComboList, &bar.SeeParameter, &bar.ParameterComboList,
                                    &bar.SeeTime,      &bar.TimeComboList, &bar.Fcst,
                                    &bar.PrevTime,     &bar.NextTime,     &bar.slideron,
                                    &bar.optionson};
    for (const BarControl *a : controls) {
      EXPECT_GE(a->Left, -Fuzz) << where;
      EXPECT_LE(a->Left + a->Width, c.width + Fuzz) << where;
      // Only the time box may reach above the window's top edge, by a tenth of its height.
      EXPECT_GE(a->Top, a == &bar.SeeTime ? -0.1 * a->Height - Fuzz : -Fuzz) << where;
      for (const BarControl *b : controls) {
        // Two controls are apart when one ends before the other begins, either across or down. A
        // control compared with itself passes.
        const bool apart = a == b || a->Left + a->Width <= b->Left + Fuzz ||
                           b->Left + b->Width <= a->Left + Fuzz ||
                           a->Top + a->Height <= b->Top + Fuzz ||
                           b->Top + b->Height <= a->Top + Fuzz;
        EXPECT_TRUE(apart) << where << ": a control at " << a->Left << "," << a->Top
                           << " overlaps one at " << b->Left << "," << b->Top;
      }
    }
    // The bottom is rounded up to a whole number: one row of 22.4 gives 23 and six rows, 134.4,
    // give 135. Taking off Fuzz first keeps a rounding error just above a whole number from adding
    // one more.
    EXPECT_EQ(BarBottom(bar), static_cast<int>(std::ceil(c.rows * 22.4 - Fuzz))) << where;
    for (BarSelector s : {BarSelector::Map, BarSelector::Date, BarSelector::Parameter,
                          BarSelector::Time}) {
      // A list can be wider than its selector, so it may have to move left to stay inside: the
      // date list's 128 * 1.3 = 166.4 is as wide as the narrowest bar.
      const BarList &list = bar.List(s);
      EXPECT_GE(list.Left, 0) << where;
      EXPECT_LE(list.Left + list.Width, c.width + Fuzz) << where;
      EXPECT_DOUBLE_EQ(list.Top, bar.DropButton(s).Top + bar.DropButton(s).Height) << where;
    }
  }
}

TEST(SelectorLists, OneListOpenAtATime) {
  SelectorBarModel bar;
  ToggleList(bar, BarSelector::Parameter);
  EXPECT_TRUE(bar.ParameterCombo.Visible);
  // Opening a second list closes the first; toggling the same list again closes it.
  ToggleList(bar, BarSelector::Date);
  EXPECT_TRUE(bar.DateCombo.Visible);
  EXPECT_FALSE(bar.ParameterCombo.Visible);
  ToggleList(bar, BarSelector::Date);
  EXPECT_FALSE(bar.DateCombo.Visible);

  // Over a selector's own box its list stays open; over another's it closes.
  ToggleList(bar, BarSelector::Time);
  SelectorMouseMove(bar, BarSelector::Time);
  EXPECT_TRUE(bar.TimeCombo.Visible);
  SelectorMouseMove(bar, BarSelector::Map);
  EXPECT_FALSE(bar.TimeCombo.Visible);

  // CombosOff closes only the first open list.
  bar.MapCombo.Visible = bar.TimeCombo.Visible = true;
  CombosOff(bar);
  EXPECT_FALSE(bar.MapCombo.Visible);
  EXPECT_TRUE(bar.TimeCombo.Visible);
}

// Switching the line on twice needs only one PwaitOFF to end it.
TEST(SelectorLists, BusyLineIsNotCounted) {
  SelectorBarModel bar;
  bar.GetForecast.Visible = true;
  bar.DateCombo.Visible = true;
  int repaints = 0;
  // The callback runs while the line is already visible and the bar not yet hidden, so both flags
  // are checked from inside it.
  PwaitON(bar, [&] {
    ++repaints;
    EXPECT_TRUE(bar.Pwait.Visible);
    EXPECT_TRUE(bar.SeeMap.Visible) << "the line is painted before the bar goes";
  });
  // The line is already on, so this call comes with an empty callback and must change nothing.
  PwaitON(bar, {});
  EXPECT_EQ(repaints, 1);
  for (const BarControl *c : {&bar.SeeMap, &bar.SeeTime, &bar.NextTime, &bar.optionson,
                              &bar.GetForecast, &bar.ReloadSnap})
    EXPECT_FALSE(c->Visible);
  EXPECT_FALSE(bar.DateCombo.Visible);

  // The bar's controls come back, but what PwaitON hid for good, the forecast button and the open
  // list, does not.
  PwaitOFF(bar);
  EXPECT_FALSE(bar.Pwait.Visible);
  for (const BarControl *c : {&bar.SeeMap, &bar.SeeTime, &bar.NextTime, &bar.optionson,
                              &bar.Fcst, &bar.ReloadSnap})
    EXPECT_TRUE(c->Visible);
  EXPECT_FALSE(bar.GetForecast.Visible) << "the availability grid decides that button";
  EXPECT_FALSE(bar.DateCombo.Visible) << "lists stay closed";
}

} // namespace
} // namespace kelvara::test
