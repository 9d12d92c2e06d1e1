/*
 * Drives the grid operations through an AvailabilityContext and checks what they leave in the
 * cells and buttons, the saved look masks and the selection flags. Each test calls LoadMap to set
 * region and range and apply look 0, then fakes received data in the cell headers, moves the clock
 * or calls a click handler, and reads the grid back. Stored headers and clock changes reach the
 * grid through a repaint, so RefreshParmTimes usually sits between setup and checks. The hooks
 * record requests to show controls or save settings instead of carrying them out.
 */
#include "AvailabilityFixture.h"

#include "download/AvailabilityGridOps.h"
#include "download/AvailabilityPrediction.h"

namespace kelvara::test {
namespace {

// The window of this region is time rows 4 to 16, so rows 1 to 3 start hidden.
constexpr int Region21z = 1; // CANV
// The window of this region is time rows 1 to 13, so rows 14 to 16 start hidden.
constexpr int Region18z = 8; // NE

// One test loads two maps into the same grid, so LoadMap has to bring back the rows and columns
// that the previous map left hidden.
class Grid : public AvailabilityFixture {
protected:
  // A map's settings were just read: range 1..16, buttons shown, the first look applied.
  void LoadMap(int region, const QString &columns = QString(), const QString &timeRows = QString()) {
    sel.CurRegion = region;
    // ApplyShowing(ctx, 0) below reads slot 0, so the masks must be in place before it. The other
    // slots are left alone, which lets a test fill them before loading.
    map.ShowingColMask[0] = columns;
    map.ShowingRowMask[0] = timeRows;
    rows.FirstTimeRow = 1;
    rows.LastTimeRow = 16;
    HideShowButtons(ctx, true);
    ApplyShowing(ctx, 0);
  }
  // Character t - 1 stands for time row t, so a string starting with "0001" has rows 1 to 3
  // hidden. The length is 16 whatever range is current.
  QString ShownRows(int p) const {
    QString s;
    for (int t = 1; t <= 16; ++t)
      s += avail.grid.CellShown(p, t) ? QLatin1Char('1') : QLatin1Char('0');
    return s;
  }
};

// Each status gets its own row of parameter 2, so one repaint covers the whole table of cases.
TEST_F(Grid, RepaintColoursEveryStatus) {
  LoadMap(Region18z);
  struct Case {
    int status;
    const char *caption;
    CellColour colour;
  } const cases[] = {
      {1, "T", CellColour::Red}, {2, "P", CellColour::Red},     {3, "M", CellColour::Red},
      {4, "D", CellColour::Red}, {5, "SW", CellColour::Red},    {6, "na", CellColour::Orange},
      {-1, "12hr", CellColour::Green}, {0, "", CellColour::ButtonFace},
  };
  int t = 1;
  for (const Case &c : cases) {
    // The rows differ in status alone, so it has to choose the caption: -1 takes the period at
    // index 8 (12 gives "12hr"), 5 takes the region at index 9 (3 gives "SW"), and the others use
    // neither.
    data.CellHeader(2, t, 0) = static_cast<int16_t>(c.status);
    data.CellHeader(2, t, 8) = 12;
    data.CellHeader(2, t, 9) = 3;
    ++t;
  }
  RefreshParmTimes(ctx);
  t = 1;
  for (const Case &c : cases) {
    EXPECT_EQ(grid().Forcast(2, t).Caption, c.caption) << c.status;
    EXPECT_EQ(grid().Forcast(2, t).BackColor, c.colour) << c.status;
    EXPECT_FALSE(grid().Forcast(2, t).ToolTipText.isEmpty());
    EXPECT_FALSE(grid().Ptime(2, t).ToolTipText.isEmpty());
    ++t;
  }
}

TEST_F(Grid, StoredCellsAreCountedAndRecentOnesBold) {
  LoadMap(Region18z);
  const QDateTime now = clock.Now();
  // Ten minutes old is bold and twenty is not; a receipt time ten minutes ahead of the clock still
  // counts as recent.
  Store(1, 5, 12, now.addSecs(-10 * 60));
  Store(1, 6, 12, now.addSecs(-20 * 60));
  Store(1, 7, 12, now.addSecs(10 * 60));
  Store(6, 5, 12);  // wind speed: not counted
  Store(7, 5, 12);  // wind direction: counted though never shown
  Store(11, 5, 12); // cloudbase: not counted
  Store(3, 14, 12); // outside the "18z" range once it is narrowed
  // Two toggles leave column 15 as it was, but the first one narrows the range from 1..16 to
  // 1..13, which drops the cell stored in row 14 from the count.
  ToggleColumn(ctx, 15);
  ToggleColumn(ctx, 15);
  RefreshParmTimes(ctx);
  EXPECT_TRUE(grid().Forcast(1, 5).FontBold);
  EXPECT_FALSE(grid().Forcast(1, 6).FontBold);
  EXPECT_TRUE(grid().Forcast(1, 7).FontBold);
  // Parameter 1 in rows 5, 6 and 7 and parameter 7 in row 5 make the four.
  EXPECT_EQ(grid().NumDownloaded, 4);
  // 13 rows of the 14 parameters but 11.
  EXPECT_EQ(grid().NumBMs, "182 Zizadezs in set and 4 downloaded");
}

TEST_F(Grid, GetYellowDataFollowsVisibleYellowCellsAndTheBusyLine) {
  LoadMap(Region18z);
  SetLocalTime(13, 0); // 17:00 Zulu: 6-hour forecasts up to 21z are due
  RefreshParmTimes(ctx);
  EXPECT_TRUE(getForecastVisible);
  EXPECT_TRUE(uDateVisible);
  EXPECT_TRUE(sel.MoreDataAny);

  // The hook captures busy by reference, so later assignments change what the grid sees. While it
  // returns true the offer to fetch is withdrawn, but uDate stays visible.
  bool busy = true;
  ctx.hooks.PwaitVisible = [&] { return busy; };
  RefreshParmTimes(ctx);
  EXPECT_FALSE(getForecastVisible);
  EXPECT_TRUE(uDateVisible);

  // Every yellow cell hidden: nothing to offer, though MoreDataAny still tells of them.
  busy = false;
  for (int p = 1; p <= 15; ++p)
    HSColClick(ctx, p);
  EXPECT_FALSE(getForecastVisible);
  EXPECT_TRUE(sel.MoreDataAny);
}

// With every cell a download fetches (published hours, every parameter but 11) stored as its
// final 6-hour forecast, nothing is left to fetch: no yellow box, no "Get Yellow Data", and
// nothing keeps the date change from the "All" look.
TEST_F(Grid, AWholeDayFetchedLeavesNothingYellow) {
  LoadMap(Region18z);
  SetLocalTime(23, 0);
  for (int p = 1; p <= 15; ++p)
    for (int t = 1; t <= 16; ++t)
      if (p != 11 && avail.AvailTable.Published(t))
        Store(p, t, 6, clock.Now().addSecs(-3600));
  RefreshParmTimes(ctx);
  // This loop also visits parameter 11 and the unpublished hours, which hold no data and must stay
  // free of yellow all the same.
  for (int p = 1; p <= 15; ++p)
    for (int t = 1; t <= 16; ++t)
      EXPECT_NE(grid().Ptime(p, t).BackColor, CellColour::Yellow) << p << " " << t;
  EXPECT_FALSE(getForecastVisible);
  EXPECT_FALSE(sel.MoreDataAny);
}

TEST_F(Grid, FirstParameterToggleNarrowsTheRangeToTheRegionsWindow) {
  struct Case {
    int region;
    int first, last;
    const char *rowsAfterLoad;
  } const cases[] = {
      {Region21z, 4, 16, "0001111111111111"},
      {Region18z, 1, 13, "1111111111111000"},
  };
  for (const Case &c : cases) {
    LoadMap(c.region);
    // Loading hides the rows outside the window but keeps the range at 1..16, which is why the row
    // mask saved here has 16 characters.
    EXPECT_EQ(rows.FirstTimeRow, 1);
    EXPECT_EQ(rows.LastTimeRow, 16);
    EXPECT_EQ(ShownRows(4), c.rowsAfterLoad);
    SaveShowing(ctx);
    EXPECT_EQ(map.ShowingRowMask[0].size(), 16) << c.region;

    // The toggle narrows the range before the masks are saved, so the row mask shrinks to 13
    // characters and its first one now stands for FirstTimeRow: row 4 for Region21z, row 1 for
    // Region18z. The column mask keeps one character per parameter, with the 0 in fourth place.
    HSColClick(ctx, 4);
    EXPECT_EQ(rows.FirstTimeRow, c.first);
    EXPECT_EQ(rows.LastTimeRow, c.last);
    EXPECT_EQ(ShownRows(4), "0000000000000000");
    EXPECT_EQ(map.ShowingColMask[0], "111011111111111");
    EXPECT_EQ(map.ShowingRowMask[0], "1111111111111") << c.region;

    // Shown again: back come only the rows whose button reads "Hide", never those outside.
    HSRowClick(ctx, 9);
    HSColClick(ctx, 4);
    EXPECT_EQ(ShownRows(4), c.region == Region21z ? "0001111101111111" : "1111111101111000");
    // One save per click: column, row, column. LoadMap and SaveShowing add none, and the list is
    // cleared because both cases share one fixture.
    EXPECT_EQ(calls.count("putmapini"), 3);
    calls.clear();
  }
}

TEST_F(Grid, LooksApplyTheirMasksAndIgnoreWhatTheyDoNotCover) {
  map.ShowingColMask[1] = QStringLiteral("0x1");   // hides parameter 1 only
  map.ShowingRowMask[1] = QStringLiteral("10");    // hides the range's second row
  LoadMap(Region18z, QStringLiteral("111111111111111"), QString());
  // Both masks are shorter than the grid. Parameters and rows without a character of their own
  // stay shown, and so does parameter 2, whose character is neither 0 nor 1.
  showingClick(ctx, 1);
  EXPECT_EQ(grid().LookSel, 1);
  EXPECT_EQ(ShownRows(1), "0000000000000000");
  EXPECT_EQ(ShownRows(2), "1011111111111000");
  EXPECT_EQ(grid().HSCol[2].Caption, "Hide");
  EXPECT_EQ(grid().showing[1].BackColor, CellColour::White);
  EXPECT_EQ(grid().showing[0].BackColor, CellColour::LightCyan);
  EXPECT_TRUE(grid().showing[1].Value);

  // A look button selected while the program applies a look is no user's choice.
  grid().ApplyingShowing = true;
  showingClick(ctx, 2);
  EXPECT_EQ(grid().LookSel, 1);
}

TEST_F(Grid, AllLookShowsEveryRowUntilTheFirstParameterToggle) {
  LoadMap(Region21z);
  showingClick(ctx, 3);
  EXPECT_EQ(grid().LookSel, 3);
  // Rows 1 to 3 lie outside the window of Region21z, so sixteen ones mean that this look overrides
  // the window.
  EXPECT_EQ(ShownRows(5), "1111111111111111");
  EXPECT_FALSE(grid().HSCol[5].Visible);
  EXPECT_FALSE(grid().HSRow[8].Visible);
  EXPECT_FALSE(grid().Showall.Visible);
  EXPECT_EQ(map.ShowingColMask[3], "111111111111111");
  EXPECT_EQ(grid().showing[3].BackColor, CellColour::White);
  RefreshParmTimes(ctx);
  EXPECT_EQ(ShownRows(5), "1111111111111111");
}

TEST_F(Grid, ShowAllOnADateWithoutDataChangesCaptionsOnly) {
  LoadMap(Region18z);
  HSColClick(ctx, 3);
  sel.DateNotDownloaded = true;
  // With DateNotDownloaded set, the click updates the caption and the saved mask while the cells
  // stay hidden; the repaint after the flag is cleared then shows the column.
  ShowallClick(ctx);
  EXPECT_EQ(grid().HSCol[3].Caption, "Hide");
  EXPECT_EQ(ShownRows(3), "0000000000000000");
  EXPECT_EQ(map.ShowingColMask[0], "111111111111111");
  sel.DateNotDownloaded = false;
  RefreshParmTimes(ctx);
  EXPECT_EQ(ShownRows(3), "1111111111111000");
}

TEST_F(Grid, AllgreyBlanksTheRangeAndLeavesTheBoxesAlone) {
  LoadMap(Region18z);
  Store(2, 2, 12);
  data.CellHeader(2, 3, 0) = 6;
  SetLocalTime(13, 0);
  RefreshParmTimes(ctx);
  // Hiding column 2 also narrows the range to 1..13, hence the bound of the loop below.
  HSColClick(ctx, 2);
  Allgrey(ctx);
  for (int t = 1; t <= 13; ++t) {
    EXPECT_EQ(grid().Forcast(2, t).BackColor, CellColour::ButtonFace);
    EXPECT_TRUE(grid().Forcast(2, t).Caption.isEmpty());
    // Forcast cells become visible even in a hidden column, while the Ptime boxes stay hidden
    // there. Only the colour of the boxes is reset, as column 1 shows.
    EXPECT_TRUE(grid().Forcast(2, t).Visible);
    EXPECT_FALSE(grid().Ptime(2, t).Visible);
    EXPECT_EQ(grid().Ptime(1, t).BackColor, CellColour::ButtonFace);
  }
}

TEST_F(Grid, TicksOfWindDirectionFollowWindSpeed) {
  LoadMap(Region18z);
  // The new tick value must be stored before ptimeClick runs, because the handler passes on the
  // value it finds to parameter 7.
  grid().Ptime(6, 4).Value = ClickedTick(grid().Ptime(6, 4).Value);
  ptimeClick(ctx, CellIndex(6, 4));
  EXPECT_EQ(grid().Ptime(7, 4).Value, 1);
  EXPECT_EQ(ClickedTick(2), 0);

  // All ticked, then all cleared; parameter 7's hidden boxes end like parameter 6's.
  AllallClick(ctx);
  for (int t = 1; t <= 16; ++t)
    EXPECT_EQ(grid().Ptime(7, t).Value, grid().Ptime(6, t).Value) << t;
  EXPECT_EQ(grid().Ptime(1, 1).Value, 1);
  // The range is still 1..16 here, so it is being hidden, not being out of range, that keeps this
  // box unticked.
  EXPECT_EQ(grid().Ptime(1, 14).Value, 0); // hidden row outside the window
  AllallClick(ctx);
  EXPECT_EQ(grid().Ptime(1, 1).Value, 0);
}

TEST_F(Grid, OptionsButtonOpensAndClosesTheFrame) {
  LoadMap(Region18z);
  ctx.hooks.TodayWhenDateEmpty = [this] { calls << "Today"; };
  // Closing the frame is left to this hook, so the substitute has to clear Visible itself for the
  // check below.
  ctx.hooks.hideoptionsClick = [this] {
    calls << "hideoptions";
    map.MapOptions.Visible = false;
  };
  optionsonClick(ctx);
  EXPECT_TRUE(map.MapOptions.Visible);
  EXPECT_EQ(grid().optionsonCaption, "Hide Data Grid");
  optionsonClick(ctx);
  EXPECT_FALSE(map.MapOptions.Visible);
  EXPECT_EQ(grid().optionsonCaption, "Show Data Grid");
  EXPECT_EQ(calls, QStringList({"Today", "hideoptions"}));
}

TEST_F(Grid, WithoutADataSetTheRepaintOnlyClearsTheFlags) {
  LoadMap(Region18z);
  SetLocalTime(13, 0);
  RefreshParmTimes(ctx);
  const QString before = grid().NumBMs;
  // Zero columns stands for no data set: the repaint clears the flags raised at 13:00 and returns
  // with the count text as it was.
  data.NCols = 0;
  RefreshParmTimes(ctx);
  EXPECT_FALSE(getForecastVisible);
  EXPECT_FALSE(sel.MoreDataAny);
  EXPECT_EQ(grid().NumBMs, before);
}

} // namespace
} // namespace kelvara::test
