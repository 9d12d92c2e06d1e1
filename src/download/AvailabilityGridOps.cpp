/*
 * Keeps the availability grid's model in step with the user's Hide/Show choices, the chosen look
 * and the downloaded cells. The captions of the row and column buttons hold the state: "Hide"
 * means shown now, "Show" means hidden now. Click handlers change captions, SaveShowing turns them
 * into mask strings for the look in grid.LookSel, and RefreshParmTimes turns captions and cell
 * headers into visibility, colours and counters. ApplyShowing goes the other way, from masks to
 * captions. Row loops follow the range in ctx.rows, which ToggleColumn can narrow, so the range
 * may differ after a toggle.
 */
#include "download/AvailabilityGridOps.h"

#include "datastore/DataSet.h"
#include "datastore/Selection.h"
#include "datastore/Tables.h"
#include "download/AvailabilityContext.h"
#include "download/AvailabilityGrid.h"
#include "download/AvailabilityPrediction.h"
#include "download/GridTimeRows.h"
#include "mapview/MapContext.h"
#include "mapview/MapState.h"

#include <algorithm>
#include <cstdlib>

namespace kelvara {

namespace {

const QString Hide = QStringLiteral("Hide");
const QString Show = QStringLiteral("Show");

// Value of header item 0 for a cell whose data is stored; 1 to 6 are the codes painted red or
// orange below.
constexpr int DataStored = -1;

// Clamping keeps the row a valid index into the sixteen time rows even when ctx.rows holds 0 or a
// larger number. If the first row ends up above the last, the loops simply do nothing.
int FirstRow(const AvailabilityContext &ctx) { return std::clamp(ctx.rows.FirstTimeRow, 1, 16); }
int LastRow(const AvailabilityContext &ctx) { return std::clamp(ctx.rows.LastTimeRow, 1, 16); }

enum class TimeMark { Other, Z21, Z18 };

TimeMark RegionTimeMark(const AvailabilityContext &ctx) {
  const int region = ctx.sel.CurRegion;
  // The check comes before the table lookup, so an unset or out-of-range region reads no table
  // entry and gets no time window.
  if (region < 1 || region > RegionCount)
    return TimeMark::Other;
  const QString &mark = ctx.tables.RegionTable(region, 2);
  if (mark == QLatin1String("21z"))
    return TimeMark::Z21;
  if (mark == QLatin1String("18z"))
    return TimeMark::Z18;
  return TimeMark::Other;
}

void ShowRow(AvailGrid &grid, int timeRow, bool shown) {
  for (int p = 1; p <= ParmCount; ++p)
    grid.SetCellShown(p, timeRow, shown);
}

void Changed(AvailabilityContext &ctx) { CallHook(ctx.hooks.GridChanged); }

QString StatusCaption(const AvailabilityContext &ctx, int parameter, int timeIndex, int status) {
  switch (status) {
  case 1: return QStringLiteral("T");
  case 2: return QStringLiteral("P");
  case 3: return QStringLiteral("M");
  case 4: return QStringLiteral("D");
  case 5: return RegionCode(ctx.data.CellHeader(parameter, timeIndex, 9));
  default: return QStringLiteral("na");
  }
}

// Status 0 matches neither branch, so the cell keeps the blank look the caller gave it. Status 6
// has no caption of its own and falls to "na" in StatusCaption; it differs from the red codes by
// its orange label.
void PaintStatus(AvailabilityContext &ctx, int p, int t) {
  AvailGrid &grid = ctx.avail.grid;
  const int status = ctx.data.CellHeader(p, t, 0);
  GridLabel &label = grid.Forcast(p, t);
  if (status >= 1 && status <= 6) {
    grid.Ptime(p, t).BackColor = CellColour::ButtonFace;
    label.Caption = StatusCaption(ctx, p, t, status);
    label.BackColor = status == 6 ? CellColour::Orange : CellColour::Red;
  } else if (status == DataStored) {
    grid.Ptime(p, t).BackColor = CellColour::ButtonFace;
    label.Caption = QString::number(ctx.data.CellHeader(p, t, 8)) + QStringLiteral("hr");
    // Item 17 is the month of the receipt stamp, so zero means no stamp was recorded and the clock
    // need not be asked.
    if (ctx.data.CellHeader(p, t, 17) != 0) {
      // A file received within the last quarter of an hour reads in bold.
      if (const std::optional<QDateTime> stamp = ReceiptStamp(ctx.data, p, t))
        label.FontBold = std::llabs(MinutesBetween(WallClockNow(ctx), *stamp)) < 15;
    }
    label.BackColor = CellColour::Green;
    // Parameters 6 and 7 arrive together, so only 7 is counted and the pair adds one to the total,
    // not two.
    if (p != 6 && p != 11)
      ++grid.NumDownloaded;
  }
}

} // namespace

// The flags and counters are cleared first because SetParmTimeTips, through NextPeriodDesc, adds
// to NumInSet and raises MoreDataShown and MoreDataAny cell by cell. Anything left from the
// previous pass would be added to the new one.
void RefreshParmTimes(AvailabilityContext &ctx) {
  AvailGrid &grid = ctx.avail.grid;
  grid.MoreDataShown = false;
  ctx.sel.MoreDataAny = false;
  grid.NumInSet = 0;
  grid.NumDownloaded = 0;
  CallHook(ctx.hooks.ShowGetForecast, false);
  CallHook(ctx.hooks.ShowuDate, false);

  const int first = FirstRow(ctx);
  const int last = LastRow(ctx);
  // With nothing downloaded for the date there are no headers to paint, so only the tips, box
  // colours and counters are renewed; visibility and label captions stay as they are.
  if (ctx.sel.DateNotDownloaded) {
    for (int p = 1; p <= ParmCount; ++p)
      for (int t = first; t <= last; ++t)
        SetParmTimeTips(ctx, p, t);
  } else if (ctx.data.NCols == 0) {
    // No columns of data: the grid is reported as changed with its counters at zero, and the
    // NumBMs text keeps its former value.
    Changed(ctx);
    return;
  } else {
    for (int p = 1; p <= ParmCount; ++p) {
      const bool columnShown = grid.HSCol[static_cast<size_t>(p)].Caption == Hide;
      for (int t = first; t <= last; ++t) {
        const GridButton &row = grid.HSRow[static_cast<size_t>(t)];
        // Look 3 hides the row buttons themselves, so their Visible flag must not count there or
        // every cell would vanish. In the other looks a hidden button marks a row outside the
        // region's window.
        const bool shown =
            columnShown && row.Caption == Hide && (grid.LookSel == 3 || row.Visible);
        grid.SetCellShown(p, t, shown);
        if (shown) {
          grid.Ptime(p, t).BackColor = CellColour::ButtonFace;
          grid.Forcast(p, t).BackColor = CellColour::ButtonFace;
          grid.Forcast(p, t).Caption.clear();
        }
        // The order matters: SetCellShown first, since the prediction reads the box's Visible
        // flag, then PaintStatus, which resets the box to button face, and the tips last, since
        // they may turn that box yellow.
        PaintStatus(ctx, p, t);
        SetParmTimeTips(ctx, p, t);
      }
    }
  }

  if (grid.MoreDataShown) {
    // A missing PwaitVisible hook counts as not busy. While busy, only the ShowGetForecast call is
    // held back; ShowuDate still runs.
    const bool busy = ctx.hooks.PwaitVisible && ctx.hooks.PwaitVisible();
    if (!busy)
      CallHook(ctx.hooks.ShowGetForecast, true);
    CallHook(ctx.hooks.ShowuDate, true);
  }
  grid.NumBMs = QString::number(grid.NumInSet) + QStringLiteral(" Zizadezs in set and ") +
                QString::number(grid.NumDownloaded) + QStringLiteral(" downloaded");
  Changed(ctx);
}

// Hiding touches only the buttons and leaves captions and cells alone. Showing also resets every
// caption in the range to "Hide", which gives ApplyShowing a known state to apply its masks to.
void HideShowButtons(AvailabilityContext &ctx, bool show) {
  AvailGrid &grid = ctx.avail.grid;
  const int first = FirstRow(ctx);
  const int last = LastRow(ctx);
  for (int t = first; t <= last; ++t)
    grid.HSRow[static_cast<size_t>(t)].Visible = show;
  for (int p = 1; p <= ParmCount; ++p)
    grid.HSCol[static_cast<size_t>(p)].Visible = show;
  grid.Showall.Visible = show;
  if (!show)
    return;

  for (int t = first; t <= last; ++t) {
    grid.HSRow[static_cast<size_t>(t)].Caption = Hide;
    ShowRow(grid, t, true);
  }
  for (int p = 1; p <= ParmCount; ++p)
    grid.HSCol[static_cast<size_t>(p)].Caption = Hide;

  // Each region's window leaves out three of the sixteen hours, whatever the range.
  const TimeMark mark = RegionTimeMark(ctx);
  if (mark == TimeMark::Other)
    return;
  // For "18z" rows 1..3 are shown and rows 14..16 hidden; for "21z" it is the reverse. Adding 13
  // maps 1..3 onto 14..16.
  const bool early = mark == TimeMark::Z18; // rows 1..3 inside the window
  for (int t = 1; t <= 3; ++t) {
    ShowRow(grid, t, early);
    grid.HSRow[static_cast<size_t>(t)].Visible = early;
    ShowRow(grid, t + 13, !early);
    grid.HSRow[static_cast<size_t>(t + 13)].Visible = !early;
  }
}

// Flips the caption, sets the column's cells over the range as it stood on entry, then hides the
// cells outside the region's window and narrows ctx.rows. For "21z" and a range of 1..16, showing
// a column first turns on its rows, then turns rows 1..3 off and leaves the range at 4..16.
void ToggleColumn(AvailabilityContext &ctx, int parameter) {
  if (parameter < 1 || parameter > ParmCount)
    return;
  AvailGrid &grid = ctx.avail.grid;
  GridButton &button = grid.HSCol[static_cast<size_t>(parameter)];
  const int first = FirstRow(ctx);
  const int last = LastRow(ctx);
  // Any caption other than "Show" counts as shown here, as it does in SaveShowing.
  if (button.Caption != Show) {
    button.Caption = Show;
    for (int t = first; t <= last; ++t)
      grid.SetCellShown(parameter, t, false);
  } else {
    button.Caption = Hide;
    for (int t = first; t <= last; ++t)
      grid.SetCellShown(parameter, t, grid.HSRow[static_cast<size_t>(t)].Caption == Hide);
  }
  switch (RegionTimeMark(ctx)) {
  case TimeMark::Z21:
    for (int t = 1; t <= 3; ++t)
      grid.SetCellShown(parameter, t, false);
    ctx.rows.FirstTimeRow = 4;
    ctx.rows.LastTimeRow = 16;
    break;
  case TimeMark::Z18:
    for (int t = 14; t <= 16; ++t)
      grid.SetCellShown(parameter, t, false);
    ctx.rows.FirstTimeRow = 1;
    ctx.rows.LastTimeRow = 13;
    break;
  case TimeMark::Other: break;
  }
}

void ToggleRow(AvailabilityContext &ctx, int timeRow) {
  if (timeRow < 1 || timeRow > 16)
    return;
  AvailGrid &grid = ctx.avail.grid;
  GridButton &button = grid.HSRow[static_cast<size_t>(timeRow)];
  if (button.Caption != Show) {
    button.Caption = Show;
    ShowRow(grid, timeRow, false);
  } else {
    button.Caption = Hide;
    // A row coming back reveals only the columns that are themselves shown, just as ToggleColumn
    // respects hidden rows.
    for (int p = 1; p <= ParmCount; ++p)
      grid.SetCellShown(p, timeRow, grid.HSCol[static_cast<size_t>(p)].Caption == Hide);
  }
}

void SaveShowing(AvailabilityContext &ctx) {
  AvailGrid &grid = ctx.avail.grid;
  const int look = std::clamp(grid.LookSel, 0, 3);
  QString columns;
  for (int p = 1; p <= ParmCount; ++p)
    columns += grid.HSCol[static_cast<size_t>(p)].Caption == Show ? QLatin1Char('0')
                                                                  : QLatin1Char('1');
  QString rows;
  for (int t = FirstRow(ctx); t <= LastRow(ctx); ++t)
    rows += grid.HSRow[static_cast<size_t>(t)].Caption == Show ? QLatin1Char('0')
                                                               : QLatin1Char('1');
  ctx.map.ShowingColMask[static_cast<size_t>(look)] = columns;
  ctx.map.ShowingRowMask[static_cast<size_t>(look)] = rows;
}

void HighlightShowing(AvailabilityContext &ctx, int look) {
  for (LookButton &button : ctx.avail.grid.showing)
    button.BackColor = CellColour::LightCyan;
  if (look >= 0 && look <= 3)
    ctx.avail.grid.showing[static_cast<size_t>(look)].BackColor = CellColour::White;
  Changed(ctx);
}

// HideShowButtons first sets the captions to "Hide", so a "1" in a mask usually needs no work and
// a "0" triggers one toggle.
void ApplyShowing(AvailabilityContext &ctx, int look) {
  if (look < 0 || look > 3)
    return;
  AvailGrid &grid = ctx.avail.grid;
  HideShowButtons(ctx, true);

  // While this flag is up showingClick returns at once, so a click reported by setting these
  // values cannot start another look change.
  grid.ApplyingShowing = true;
  grid.LookSel = look;
  for (size_t i = 0; i < grid.showing.size(); ++i)
    grid.showing[i].Value = static_cast<int>(i) == look;
  grid.ApplyingShowing = false;

  // A mask character other than "0" or "1", or a mask too short, leaves that parameter or row as
  // HideShowButtons left it.
  const QString columns = ctx.map.ShowingColMask[static_cast<size_t>(look)];
  for (int p = 1; p <= ParmCount && p <= columns.size(); ++p) {
    const QChar c = columns[p - 1];
    const QString &caption = grid.HSCol[static_cast<size_t>(p)].Caption;
    if ((c == QLatin1Char('0') && caption == Hide) || (c == QLatin1Char('1') && caption == Show))
      ToggleColumn(ctx, p);
  }
  const QString rows = ctx.map.ShowingRowMask[static_cast<size_t>(look)];
  // Read after the column loop because ToggleColumn may have moved the first row, and the row mask
  // is counted from that row.
  const int first = FirstRow(ctx);
  for (int t = first; t <= LastRow(ctx); ++t) {
    const int n = t - first + 1;
    if (n > rows.size())
      break;
    const QChar c = rows[n - 1];
    const QString &caption = grid.HSRow[static_cast<size_t>(t)].Caption;
    if ((c == QLatin1Char('0') && caption == Hide) || (c == QLatin1Char('1') && caption == Show))
      ToggleRow(ctx, t);
  }
  RefreshParmTimes(ctx);
  HighlightShowing(ctx, look);
}

void Allgrey(AvailabilityContext &ctx) {
  AvailGrid &grid = ctx.avail.grid;
  for (int p = 1; p <= ParmCount; ++p)
    for (int t = FirstRow(ctx); t <= LastRow(ctx); ++t) {
      grid.Ptime(p, t).BackColor = CellColour::ButtonFace;
      GridLabel &label = grid.Forcast(p, t);
      label.BackColor = CellColour::ButtonFace;
      label.Caption.clear();
      label.Visible = true;
    }
  Changed(ctx);
}

void HSColClick(AvailabilityContext &ctx, int parameter) {
  ToggleColumn(ctx, parameter);
  SaveShowing(ctx);
  CallHook(ctx.hooks.putmapini);
  RefreshParmTimes(ctx);
}

void HSRowClick(AvailabilityContext &ctx, int timeRow) {
  ToggleRow(ctx, timeRow);
  SaveShowing(ctx);
  CallHook(ctx.hooks.putmapini);
  RefreshParmTimes(ctx);
}

// Changes captions only; the data branch of RefreshParmTimes then derives the cells' visibility
// from them.
void ShowallClick(AvailabilityContext &ctx) {
  AvailGrid &grid = ctx.avail.grid;
  for (int t = FirstRow(ctx); t <= LastRow(ctx); ++t)
    grid.HSRow[static_cast<size_t>(t)].Caption = Hide;
  for (int p = 1; p <= ParmCount; ++p)
    grid.HSCol[static_cast<size_t>(p)].Caption = Hide;
  SaveShowing(ctx);
  CallHook(ctx.hooks.putmapini);
  RefreshParmTimes(ctx);
}

void showingClick(AvailabilityContext &ctx, int look) {
  AvailGrid &grid = ctx.avail.grid;
  if (grid.ApplyingShowing || look < 0 || look > 3)
    return;
  if (look == 3) {
    // Set before ShowallClick, which saves masks under LookSel: otherwise the all-shown masks
    // would overwrite those of the look just left.
    grid.LookSel = 3;
    for (size_t i = 0; i < grid.showing.size(); ++i)
      grid.showing[i].Value = i == 3;
    HighlightShowing(ctx, 3);
    ShowallClick(ctx);
    HideShowButtons(ctx, false);
    Changed(ctx);
    return;
  }
  HideShowButtons(ctx, true);
  ApplyShowing(ctx, look);
}

int ClickedTick(int value) { return value == 0 ? 1 : 0; }

void ptimeClick(AvailabilityContext &ctx, int index) {
  // Parameter 7 (wind direction) is fetched with parameter 6 (wind speed) and has no column.
  if (index >= CellIndex(6, 1) && index <= CellIndex(6, 16)) {
    AvailGrid &grid = ctx.avail.grid;
    // Boxes lie in blocks of sixteen rows per parameter, so adding 16 reaches the same row of
    // parameter 7.
    grid.ptime[static_cast<size_t>(index + 16)].Value = grid.ptime[static_cast<size_t>(index)].Value;
  }
}

void AllallClick(AvailabilityContext &ctx) {
  AvailGrid &grid = ctx.avail.grid;
  const int first = FirstRow(ctx);
  const int last = LastRow(ctx);
  int v = 0;
  // The inner break leaves only the row loop; the test of v ends the column loop. A greyed box is
  // not 0, so it does not count as clear.
  for (int p = 1; p <= ParmCount && v == 0; ++p)
    for (int t = first; t <= last; ++t)
      if (grid.Ptime(p, t).Visible && grid.Ptime(p, t).Value == 0) {
        v = 1;
        break;
      }
  for (int p = 1; p <= ParmCount; ++p)
    for (int t = first; t <= last; ++t)
      if (grid.Ptime(p, t).Visible)
        grid.Ptime(p, t).Value = v;
  // Parameter 7 is copied separately because the loop above skips boxes that are not visible.
  for (int t = first; t <= last; ++t)
    grid.Ptime(7, t).Value = grid.Ptime(6, t).Value;
  Changed(ctx);
}

void optionsonClick(AvailabilityContext &ctx) {
  AvailGrid &grid = ctx.avail.grid;
  grid.getwhatVisible = true;
  if (ctx.map.MapOptions.Visible) {
    // The caption names what the next click will do, so closing the frame leaves "Show Data Grid"
    // behind.
    grid.optionsonCaption = QStringLiteral("Show Data Grid");
    if (ctx.hooks.hideoptionsClick)
      ctx.hooks.hideoptionsClick();
    else
      ctx.map.MapOptions.Visible = false; // nothing to save the ticks with
    Changed(ctx);
    return;
  }
  grid.optionsonCaption = QStringLiteral("Hide Data Grid");
  ctx.map.MapOptions.Visible = true;
  CallHook(ctx.hooks.TodayWhenDateEmpty);
  RefreshParmTimes(ctx);
}

} // namespace kelvara
