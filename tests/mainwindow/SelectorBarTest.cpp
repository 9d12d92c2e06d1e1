#include "mainwindow/SelectorBarModel.h"
#include "mainwindow/SelectorLayout.h"
#include "mainwindow/SelectorLists.h"

#include <gtest/gtest.h>

namespace kelvara::test {
namespace {

TEST(SelectorLayout, SelectorsSideBySideWithListsUnderTheirButtons) {
  SelectorBarModel bar;
  setButtonlefts(bar, 1200);
  EXPECT_DOUBLE_EQ(bar.SeeMap.Left, 0);
  EXPECT_DOUBLE_EQ(bar.MapComboList.Left, 93.6);
  EXPECT_DOUBLE_EQ(bar.SeeDate.Left, 116.8);
  EXPECT_DOUBLE_EQ(bar.SeeParameter.Left, 244.8);
  EXPECT_DOUBLE_EQ(bar.SeeTime.Left, 388.8);
  EXPECT_DOUBLE_EQ(bar.SeeTime.Top, -2.24);
  EXPECT_DOUBLE_EQ(bar.Fcst.Left, 467.2);
  EXPECT_DOUBLE_EQ(bar.PrevTime.Left, 492.2);
  EXPECT_DOUBLE_EQ(bar.NextTime.Left, 561.2);

  struct Case {
    BarList *list;
    double left, width;
  };
  for (const Case &c : {Case{&bar.MapCombo, 0, 116.8 * 1.4}, Case{&bar.DateCombo, 116.8, 128 * 1.3},
                        Case{&bar.ParameterCombo, 244.8, 144 * 1.05},
                        Case{&bar.TimeCombo, 388.8, 78.4}}) {
    EXPECT_DOUBLE_EQ(c.list->Left, c.left);
    EXPECT_NEAR(c.list->Width, c.width, 1e-9);
    EXPECT_DOUBLE_EQ(c.list->Top, 21.6);
    EXPECT_DOUBLE_EQ(c.list->Height, 16 * 1.05 * 14);
  }
}

TEST(SelectorLayout, NarrowWindowPutsTheWindowButtonsOnASecondRow) {
  SelectorBarModel wide;
  wide.slideron.Top = 3;
  wide.optionson.Top = 4;
  setButtonlefts(wide, 801);
  EXPECT_DOUBLE_EQ(wide.slideron.Left, 630.2);
  EXPECT_DOUBLE_EQ(wide.slideron.Top, 3) << "a wide window keeps the buttons' height";
  EXPECT_DOUBLE_EQ(wide.optionson.Top, 4);
  EXPECT_DOUBLE_EQ(wide.optionson.Left, 699);

  SelectorBarModel narrow;
  setButtonlefts(narrow, 800);
  EXPECT_DOUBLE_EQ(narrow.slideron.Left, 0);
  EXPECT_DOUBLE_EQ(narrow.slideron.Top, 22.4);
  EXPECT_DOUBLE_EQ(narrow.optionson.Top, 22.4);
  EXPECT_DOUBLE_EQ(narrow.optionson.Left, 68.8);
}

TEST(SelectorLists, OneListOpenAtATime) {
  SelectorBarModel bar;
  ToggleList(bar, BarSelector::Parameter);
  EXPECT_TRUE(bar.ParameterCombo.Visible);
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

TEST(SelectorLists, BusyLineIsNotCounted) {
  SelectorBarModel bar;
  bar.GetForecast.Visible = true;
  bar.DateCombo.Visible = true;
  int repaints = 0;
  PwaitON(bar, [&] {
    ++repaints;
    EXPECT_TRUE(bar.Pwait.Visible);
    EXPECT_TRUE(bar.SeeMap.Visible) << "the line is painted before the bar goes";
  });
  PwaitON(bar, {});
  EXPECT_EQ(repaints, 1);
  for (const BarControl *c : {&bar.SeeMap, &bar.SeeTime, &bar.NextTime, &bar.optionson,
                              &bar.GetForecast, &bar.ReloadSnap})
    EXPECT_FALSE(c->Visible);
  EXPECT_FALSE(bar.DateCombo.Visible);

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
