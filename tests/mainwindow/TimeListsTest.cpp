/*
 * Checks how Zulu hours become local hour names and row captions, how names read back, and how the
 * parameter and hour lists are filled from cells that hold data. The first tests call the
 * conversions directly. The later ones go through the fixture's context, whose selection, rows,
 * bar and colours SetParmTimeCombos changes together. Such a test stores cells, asks for a
 * parameter and an hour, and reads which were chosen. A click picks by position, so the lists have
 * to be filled before it.
 */
#include "SelectorFixture.h"

#include "datastore/UtcOffset.h"
#include "mainwindow/TimeLists.h"

namespace kelvara::test {
namespace {

TEST(LocalTimeNames, NamesWrapAndReadBack) {
  struct Case {
    int localHour;
    const char *name;
  };
  for (const Case &c : {Case{0, "Midnight"}, Case{1, "1:00a"}, Case{11, "11:00a"}, Case{12, "Noon"},
                        Case{13, "1:00p"}, Case{23, "11:00p"}})
    EXPECT_EQ(LocalTimeDesc(c.localHour), QString::fromLatin1(c.name)) << c.localHour;

  // The sum of Zulu hour and offset is brought back into 0 to 23 by one day: 2 - 5 = -3 becomes
  // 21, and 22 + 3 = 25 becomes 1.
  EXPECT_EQ(MakeLocalTime(2, -5), 21);
  EXPECT_EQ(MakeLocalTime(21, -5), 16);
  EXPECT_EQ(MakeLocalTime(22, 3), 1);

  struct Back {
    const char *seeTime;
    double offset;
    int zulu;
  };
  // Reading back subtracts the offset and wraps: 11:00p is 23, and 23 + 5 = 28 becomes 4. A text
  // that is no hour name counts as hour 0, so "x" at -5 gives 5, just as Midnight does.
  for (const Back &c : {Back{"Midnight", -5, 5}, Back{"Noon", -5, 17}, Back{"11:00p", -5, 4},
                        Back{"4:00p", -5, 21}, Back{"9:00a", 0, 9}, Back{"1:00a", 3, 22},
                        Back{"", 0, 0}, Back{"x", -5, 5}})
    EXPECT_EQ(ZuluHourOfSeeTime(QString::fromLatin1(c.seeTime), c.offset), c.zulu)
        << c.seeTime << " at offset " << c.offset;
}

// Row t stands for Zulu hour 11 + t, counted on past midnight, and its caption is that hour plus
// the offset. From 12 on it ends in p, and 12 is taken off anything above 12, so row 16 at offset
// 0 is 27 and reads 15p. Below zero the sign stays.
TEST(TimeBoxCaptions, FollowTheOffsetWithoutWrapping) {
  auto captions = [](double offset) {
    QStringList out;
    for (int t = 1; t <= 16; ++t)
      out << TimeBoxCaption(t, offset);
    return out.join(' ');
  };
  EXPECT_EQ(captions(-5), "7a 8a 9a 10a 11a 12p 1p 2p 3p 4p 5p 6p 7p 8p 9p 10p");
  EXPECT_EQ(captions(-8), "4a 5a 6a 7a 8a 9a 10a 11a 12p 1p 2p 3p 4p 5p 6p 7p");
  EXPECT_EQ(captions(0), "12p 1p 2p 3p 4p 5p 6p 7p 8p 9p 10p 11p 12p 13p 14p 15p");
  EXPECT_EQ(TimeBoxCaption(1, -12), "0a");
  EXPECT_EQ(TimeBoxCaption(1, -13), "-1a");
}

// Every offset a map may hold (the world's time zones) names each Zulu hour by one local hour
// of the day, and that name reads back as the same Zulu hour: the wraps into the day need no
// more than one turn.
TEST(LocalTimeNames, EveryTimeZoneNamesEachHourOnceAndReadsItBack) {
  for (int offset = LowestUtcOffset; offset <= HighestUtcOffset; ++offset) {
    QStringList names;
    for (int zulu = 0; zulu <= 23; ++zulu) {
      const int local = MakeLocalTime(zulu, offset);
      ASSERT_GE(local, 0) << "Zulu " << zulu << " at offset " << offset;
      ASSERT_LE(local, 23) << "Zulu " << zulu << " at offset " << offset;
      names << LocalTimeDesc(local);
      EXPECT_EQ(ZuluHourOfSeeTime(names.last(), offset), zulu) << "at offset " << offset;
    }
    // A repeated name would leave fewer than 24, so this catches two Zulu hours that share one
    // local hour.
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 24) << "at offset " << offset;
  }
  // The two ends of the range: 23 + 14 = 37 less 24 is 13, and 0 - 12 = -12 plus 24 is 12.
  EXPECT_EQ(MakeLocalTime(23, HighestUtcOffset), 13);
  EXPECT_EQ(MakeLocalTime(0, LowestUtcOffset), 12);
}

class TimeListsTest : public SelectorFixture {
protected:
  // Thermal Strength at 18z, 21z and 0z, Eastern time.
  void ThermalsAt18_21_0() {
    sel.UtcOffset = -5;
    Store(1, 18, 6);
    Store(1, 21, 9);
    Store(1, 0, 12);
    // The grid size counts as a loaded day; with NCols at 0 a refill by an empty name leaves both
    // lists empty.
    data.NCols = data.NRows = 3;
  }
};

TEST_F(TimeListsTest, WantedParameterAndHour) {
  ThermalsAt18_21_0();
  Store(3, 15);
  colors.ColorScheme = SchemeUser;

  ASSERT_TRUE(SetParmTimeCombos(ctx, "Thermal Strength", "21z"));
  EXPECT_EQ(bar.ParameterCombo.Items, QStringList({"Thermal Strength", "Critical Height"}));
  // Critical Height's 15z would read 10:00a and is missing here: the hours come from the chosen
  // parameter alone, while the parameter list takes in data at other hours.
  EXPECT_EQ(bar.TimeCombo.Items, QStringList({"1:00p", "4:00p", "7:00p"}));
  EXPECT_EQ(sel.SeeParameter, "Thermal Strength");
  EXPECT_EQ(sel.CurrentParameter, 1);
  EXPECT_EQ(sel.SeeTime, "4:00p");
  EXPECT_EQ(sel.CurrentZuluHour, 21);
  // Index 1 is 12z, so 21z is 21 - 11 = 10. Hours after midnight count on, which puts 0z at 13 and
  // 3z at 16.
  EXPECT_EQ(sel.CurTimeIndex, 10);
  EXPECT_EQ(sel.Fcst, "9hr");
  EXPECT_TRUE(bar.Fcst.Visible);
  EXPECT_TRUE(colors.ColorScheme.isEmpty());
  EXPECT_FALSE(sel.SuppressCombos);
  EXPECT_EQ(rows.TimeCaption[1], "7a");
  EXPECT_EQ(colors.Window.Datasc[1].Caption, "Thermal Strength");
}

// Thermal Strength has nothing at 15z, so the shown hour is tried next, then the last in the list.
// 3:00p is 20z, also without data, and gives way to 7:00p. Last means last by time index, which is
// why 0z comes after 21z.
TEST_F(TimeListsTest, HourWithoutDataFallsBackToShownThenLast) {
  ThermalsAt18_21_0();
  struct Case {
    const char *shownBefore;
    const char *expected;
    int zulu;
    int timeIndex;
  };
  for (const Case &c : {Case{"4:00p", "4:00p", 21, 10}, Case{"3:00p", "7:00p", 0, 13},
                        Case{"", "7:00p", 0, 13}}) {
    sel.SeeParameter = "Thermal Strength";
    sel.SeeTime = c.shownBefore;
    ASSERT_TRUE(SetParmTimeCombos(ctx, "Thermal Strength", "15z"));
    EXPECT_EQ(sel.SeeTime, c.expected) << "shown before: " << c.shownBefore;
    EXPECT_EQ(sel.CurrentZuluHour, c.zulu);
    EXPECT_EQ(sel.CurTimeIndex, c.timeIndex);
    EXPECT_EQ(sel.Fcst, sel.CurrentZuluHour == 0 ? "12hr" : "9hr");
  }
  // No hour asked for: the first hour with data.
  ASSERT_TRUE(SetParmTimeCombos(ctx, "Thermal Strength", ""));
  // The shown 7:00p has data too, but an empty hour does not keep it when a parameter is named.
  EXPECT_EQ(sel.SeeTime, "1:00p");
  EXPECT_EQ(sel.CurTimeIndex, 7);
}

TEST_F(TimeListsTest, OnlyParametersWithDataInsideTheWindowAreListed) {
  ThermalsAt18_21_0();
  rows.FirstTimeRow = 4;
  rows.LastTimeRow = 16;
  Store(2, 12); // BL Top only at 12z, row 1: outside the window
  Store(15, 3);
  ASSERT_TRUE(SetParmTimeCombos(ctx, "Thermal Strength", "21z"));
  EXPECT_EQ(bar.ParameterCombo.Items, QStringList({"Thermal Strength", "OD Potential"}));
  // The call still succeeds, because the shown Thermal Strength takes the place of the parameter
  // that was asked for.
  EXPECT_TRUE(SetParmTimeCombos(ctx, "BL Top", "12z"));
  EXPECT_EQ(sel.CurrentParameter, 1) << "BL Top has no data in the window";
  EXPECT_TRUE(rows.TimeCaption[1].isEmpty()) << "rows outside the window keep their caption";
}

// The parameter falls back in the same way as the hour: first the wanted name, then the shown one.
// The call returns false when neither has data.
TEST_F(TimeListsTest, UnknownNameKeepsTheShownParameter) {
  ThermalsAt18_21_0();
  Store(4, 21);
  sel.SeeParameter = "Height Variability";
  sel.SeeTime = "4:00p";
  ASSERT_TRUE(SetParmTimeCombos(ctx, "No Such Parameter", "21z"));
  EXPECT_EQ(sel.CurrentParameter, 4);
  EXPECT_EQ(bar.TimeCombo.Items, QStringList({"4:00p"}));

  // Neither wanted nor shown has data: nothing is selected and the texts stay.
  sel.SeeParameter = "Wind Speed";
  sel.CurrentParameter = 6;
  EXPECT_FALSE(SetParmTimeCombos(ctx, "No Such Parameter", "21z"));
  EXPECT_EQ(sel.SeeParameter, "Wind Speed");
  EXPECT_EQ(sel.CurrentParameter, 6);
  EXPECT_TRUE(bar.TimeCombo.Items.isEmpty());
}

TEST_F(TimeListsTest, UtcOffsetZeroCaptionsGridButWrapsListNames) {
  sel.UtcOffset = 0;
  Store(1, 23);
  Store(1, 0);
  ASSERT_TRUE(SetParmTimeCombos(ctx, "Thermal Strength", "0z"));
  // The list runs by time index, 12 for 23z and 13 for 0z, so Midnight follows 11:00p.
  EXPECT_EQ(bar.TimeCombo.Items, QStringList({"11:00p", "Midnight"}));
  EXPECT_EQ(sel.SeeTime, "Midnight");
  EXPECT_EQ(rows.TimeCaption[13], "12p");
  EXPECT_EQ(rows.TimeCaption[16], "15p");
}

TEST_F(TimeListsTest, EmptyNameRefillsOnlyWhileADataSetIsLoaded) {
  ThermalsAt18_21_0();
  Store(3, 0);
  sel.SeeParameter = "Critical Height";
  sel.SeeTime = "7:00p";
  sel.CurrentZuluHour = 0;

  // A day is loaded: the lists are refilled and the shown parameter and hour stay.
  ASSERT_TRUE(SetParmTimeCombos(ctx, "", ""));
  EXPECT_EQ(bar.ParameterCombo.Items, QStringList({"Thermal Strength", "Critical Height"}));
  EXPECT_EQ(sel.CurrentParameter, 3);
  EXPECT_EQ(sel.SeeTime, "7:00p");

  // A shown parameter the day lacks: its first parameter at its first hour.
  sel.SeeParameter = "CAPE";
  // Thermal Strength does have data at the shown 7:00p, but once the parameter itself is replaced
  // the hour starts again at the first one.
  sel.CurrentZuluHour = 15;
  ASSERT_TRUE(SetParmTimeCombos(ctx, "", ""));
  EXPECT_EQ(sel.CurrentParameter, 1);
  EXPECT_EQ(sel.SeeTime, "1:00p");

  // Nothing loaded (NCols 0): only the captions change, the lists are empty, the texts stay.
  data.NCols = 0;
  // A changed offset makes the rebuilt captions visible: row 1 is 12z, and 12 - 8 gives 4a.
  sel.UtcOffset = -8;
  EXPECT_FALSE(SetParmTimeCombos(ctx, "", ""));
  EXPECT_TRUE(bar.ParameterCombo.Items.isEmpty());
  EXPECT_TRUE(bar.TimeCombo.Items.isEmpty());
  EXPECT_EQ(sel.SeeTime, "1:00p");
  EXPECT_EQ(rows.TimeCaption[1], "4a");

  // The map change empties the lists whatever is in memory.
  data.NCols = 3;
  ClearParmTimeCombos(ctx);
  EXPECT_TRUE(bar.ParameterCombo.Items.isEmpty());
}

TEST_F(TimeListsTest, PickingAParameterKeepsTheHourWhereItCan) {
  ThermalsAt18_21_0();
  Store(15, 21, 6);
  Store(15, 3, 15);
  ASSERT_TRUE(SetParmTimeCombos(ctx, "Thermal Strength", "21z"));
  map.MapOptions.Visible = true;
  colors.ColorScheme = SchemeDefault;
  calls.clear();

  bar.ParameterCombo.Visible = true;
  // Positions refer to the filtered list, not to parameter numbers: OD Potential is parameter 15
  // but second in the list here.
  ParameterComboClick(ctx, bar.ParameterCombo.Items.indexOf("OD Potential"));
  EXPECT_EQ(sel.CurrentParameter, 15);
  EXPECT_EQ(sel.SeeParameter, "OD Potential");
  EXPECT_EQ(sel.SeeTime, "4:00p");
  EXPECT_EQ(sel.Fcst, "6hr");
  EXPECT_EQ(bar.TimeCombo.Items, QStringList({"4:00p", "10:00p"}));
  EXPECT_FALSE(bar.ParameterCombo.Visible);
  EXPECT_FALSE(map.MapOptions.Visible);
  EXPECT_TRUE(colors.Window.Visible);
  // The comparison covers order as well: the redraw comes last, after the controls have been
  // switched.
  EXPECT_EQ(calls, QStringList({"oktoclear", "optionson", "slideron", "RedrawZizadez"}));

  // Back to Thermal Strength with 3z shown: it has no data then, so its last hour.
  ASSERT_EQ(bar.TimeCombo.Items.size(), 2);
  // Position 1 is 10:00p, which at -5 is 3z, an hour Thermal Strength lacks.
  TimeComboClick(ctx, 1);
  EXPECT_EQ(sel.CurrentZuluHour, 3);
  EXPECT_EQ(sel.CurTimeIndex, 16);
  ParameterComboClick(ctx, 0);
  EXPECT_EQ(sel.SeeTime, "7:00p");
  EXPECT_EQ(sel.CurrentZuluHour, 0);
}

TEST_F(TimeListsTest, ColourWindowLabels) {
  struct Case {
    int parameter;
    int added;
    const char *second;
  };
  // Parameter 6 takes Direction as its second label even though 3 is added. For parameter 1 the
  // added one supplies the label, and 0 or 99, which name no parameter, leave it empty.
  for (const Case &c : {Case{6, 3, "Direction"}, Case{1, 3, "Critical Height"}, Case{1, 0, ""},
                        Case{1, 99, ""}}) {
    sel.SeeParameter = tables.ParmTable(c.parameter, 1);
    sel.CurrentParameter = c.parameter;
    map.AddedParameter = c.added;
    setcellcolorlabels(ctx);
    EXPECT_EQ(colors.Window.Datasc[1].Caption, sel.SeeParameter);
    EXPECT_EQ(colors.Window.Datasc[2].Caption, QString::fromLatin1(c.second)) << c.parameter;
  }
}

TEST_F(TimeListsTest, SuppressCombosKeepsTheListHandlersQuiet) {
  ThermalsAt18_21_0();
  ASSERT_TRUE(SetParmTimeCombos(ctx, "Thermal Strength", "21z"));
  calls.clear();
  sel.SuppressCombos = true;
  // Position 0 of the hour list is 1:00p, so a handler that acted would move the selection away
  // from 4:00p and 21z.
  ParameterComboClick(ctx, 0);
  TimeComboClick(ctx, 0);
  EXPECT_TRUE(calls.isEmpty());
  EXPECT_EQ(sel.SeeTime, "4:00p");
  EXPECT_EQ(sel.CurrentZuluHour, 21);
}

} // namespace
} // namespace kelvara::test
