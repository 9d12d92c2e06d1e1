/*
 * Drives SetSeeMapText and MapComboClick and compares the hook names recorded in calls, so the
 * order and number of steps in a map change are checked together. The selector, the bar and
 * previousMap are shared state: a test sets them first, and the call then either reloads the map
 * or finds it already shown. Some tests replace a hook to look at that state in the middle of a
 * change.
 */
#include "SelectorFixture.h"

#include "mainwindow/MapChoice.h"

namespace kelvara::test {
namespace {

class MapChoiceTest : public SelectorFixture {
protected:
  void SetUp() override {
    // MapComboClick chooses by position in this list: 0 is Mifflin, 1 is Ridge.
    bar.MapCombo.Items = QStringList{"Mifflin", "Ridge"};
    sel.CurrentMapName = "Mifflin";
  }
};

TEST_F(MapChoiceTest, FirstActivationRunsTheMapChangeOnce) {
  // SeeMap is not set yet, so naming the current map still counts as a change.
  SetSeeMapText(ctx, sel.CurrentMapName);
  EXPECT_EQ(calls, QStringList({"oktoclear", "readmapini", "loadmap(false)", "SetFormScale",
                                "setcoords", "BlankMapMargins", "ReadBinData:Today", "optionson",
                                "Allgrey", "ApplyShowing(0)", "RedrawZizadez", "ApplyShowing(3)",
                                "HighlightShowing(3)", "HideShowButtons(false)"}));
  // No stored date was added, so reading Today ends in this message.
  EXPECT_EQ(dialogs.Texts(), QStringList({"There is no data on this computer for this map for Today"}));
  EXPECT_EQ(bar.DateCombo.Items, QStringList({"Today", "Yesterday"}));
  EXPECT_FALSE(bar.BusyPointer);

  // A later activation with the selector already showing the map reloads nothing.
  calls.clear();
  SetSeeMapText(ctx, sel.CurrentMapName);
  EXPECT_TRUE(calls.isEmpty());
}

TEST_F(MapChoiceTest, ChoosingTheShownMapReloadsNothing) {
  sel.SeeMap = "Mifflin";
  bar.MapCombo.Visible = true;
  MapComboClick(ctx, 0);
  EXPECT_TRUE(calls.isEmpty());
  EXPECT_FALSE(bar.MapCombo.Visible);
  EXPECT_FALSE(bar.BusyPointer);
  EXPECT_EQ(previousMap, "Mifflin");
}

TEST_F(MapChoiceTest, AnotherMapIsLoadedWithTodaysData) {
  sel.SeeMap = "Mifflin";
  sel.SeeDate = "Thu_Apr_15_2010";
  previousMap = "Mifflin";
  storedDates << "Today";
  bool listsEmptyAfterLoad = false;
  ctx.hooks.loadmap = [&](bool) {
    calls << "loadmap";
    // Filled during the load, so finding the list empty in setcoords proves it was cleared between
    // the two steps.
    bar.ParameterCombo.Items = QStringList{"stale"};
  };
  ctx.hooks.setcoords = [&] {
    calls << "setcoords";
    listsEmptyAfterLoad = bar.ParameterCombo.Items.isEmpty();
  };
  // Offered while the old map is still current, so a Yes saves into the old map's scales.
  QString currentWhenAsked;
  ctx.hooks.oktoclear = [&] {
    // Only the first call counts; a later one could already see the new name.
    if (currentWhenAsked.isEmpty())
      currentWhenAsked = sel.CurrentMapName;
  };
  MapComboClick(ctx, 1);
  EXPECT_EQ(currentWhenAsked, "Mifflin");
  EXPECT_EQ(sel.CurrentMapName, "Ridge");
  EXPECT_EQ(sel.SeeMap, "Ridge");
  EXPECT_EQ(previousMap, "Mifflin");
  EXPECT_TRUE(listsEmptyAfterLoad);
  EXPECT_EQ(sel.SeeDate, "Today");
  EXPECT_EQ(sel.LastDateText, "Today");
  EXPECT_EQ(calls.filter("ReadBinData"), QStringList({"ReadBinData:Today"}));
  EXPECT_EQ(data.NColsLoaded, 5);
  EXPECT_TRUE(dialogs.History().empty());
}

TEST_F(MapChoiceTest, SettingsFallbackNestsOneLevelAndLoadsTheDateOnce) {
  int reads = 0;
  ctx.hooks.readmapini = [&] {
    calls << "readmapini:" + sel.CurrentMapName;
    if (++reads == 1) { // "Mifflin.ini" is missing: fall back to "Ridge"
      sel.CurrentMapName = "Ridge";
      // Suppressed, the nested call runs setcoords but leaves the date to the outer call, hence
      // two setcoords and one ReadBinData.
      sel.SuppressCombos = true;
      SetSeeMapText(ctx, "Ridge");
      sel.SuppressCombos = false;
    }
  };
  storedDates << "Today";
  SetSeeMapText(ctx, "Mifflin");
  EXPECT_EQ(calls.filter("readmapini"), QStringList({"readmapini:Mifflin", "readmapini:Ridge"}));
  EXPECT_EQ(calls.filter("setcoords").size(), 2);
  EXPECT_EQ(calls.filter("ReadBinData"), QStringList({"ReadBinData:Today"}));
  EXPECT_EQ(sel.SeeMap, "Ridge");
}

TEST_F(MapChoiceTest, SuppressedMapChangeSkipsTheDate) {
  sel.SuppressCombos = true;
  SetSeeMapText(ctx, "Ridge");
  EXPECT_TRUE(calls.contains("setcoords"));
  EXPECT_TRUE(calls.filter("ReadBinData").isEmpty());
  EXPECT_TRUE(sel.SeeDate.isEmpty());
}

} // namespace
} // namespace kelvara::test
