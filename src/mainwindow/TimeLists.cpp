/*
 * Fills the parameter and time lists from the cells that hold data and keeps the selection in step
 * with them. Refills and picks meet in SelectParmAndTime, which empties both lists, collects the
 * parameters with data, settles on one, then collects its hours and settles on one of those. A
 * pick from a list updates the shared selection first and asks for the redraw last. While
 * SuppressCombos is set, both click handlers return at once, so code that changes the selection
 * sets it around its writes.
 */
#include "mainwindow/TimeLists.h"

#include "datastore/Constants.h"
#include "datastore/DataSet.h"
#include "datastore/Selection.h"
#include "datastore/Tables.h"
#include "datastore/TextHelpers.h"
#include "mainwindow/SelectorBarModel.h"
#include "mainwindow/SelectorContext.h"
#include "mapview/ColorScaleState.h"
#include "mapview/MapState.h"

#include <algorithm>
#include <cmath>

namespace kelvara {

namespace {

constexpr int DataStored = -1;

// Offsets are whole hours; the selection keeps them as a number.
int WholeHours(double utcOffset) { return static_cast<int>(std::lround(utcOffset)); }

// Rows are cut to 1..TimeCount, so loops stay inside the table; a first row beyond the last makes
// them run zero times.
int FirstRow(const GridTimeRows &rows) { return std::max(1, rows.FirstTimeRow); }
int LastRow(const GridTimeRows &rows) { return std::min(TimeCount, rows.LastTimeRow); }

// A row outside the grid's range counts as empty whatever its cell says, and the range is tested
// before the cell is read.
bool HasData(const SelectorContext &ctx, int parameter, int timeRow) {
  return timeRow >= FirstRow(ctx.rows) && timeRow <= LastRow(ctx.rows) &&
         ctx.data.CellHeader(parameter, timeRow, 0) == DataStored;
}

bool ParameterHasData(const SelectorContext &ctx, int parameter) {
  for (int t = FirstRow(ctx.rows); t <= LastRow(ctx.rows); ++t)
    if (HasData(ctx, parameter, t))
      return true;
  return false;
}

void RecaptionTimeBoxes(SelectorContext &ctx) {
  for (int t = FirstRow(ctx.rows); t <= LastRow(ctx.rows); ++t)
    ctx.rows.TimeCaption[static_cast<size_t>(t)] = TimeBoxCaption(t, ctx.sel.UtcOffset);
}

// False means that the lists are empty and the selection is as before. An empty Inparmstr skips
// the parameter loop, which is how ClearParmTimeCombos empties the lists.
bool SelectParmAndTime(SelectorContext &ctx, const QString &Inparmstr, const QString &Intime) {
  Selection &sel = ctx.sel;
  const QString shownName = sel.SeeParameter;
  // Taken before SeeTime is overwritten below, since the shown hour is the second choice when the
  // wanted one has no data.
  const int shownRow = TimeindexFromZuluTime(ZuluHourOfSeeTime(sel.SeeTime, sel.UtcOffset));

  QStringList &parameters = ctx.bar.ParameterCombo.Items;
  QStringList &times = ctx.bar.TimeCombo.Items;
  parameters.clear();
  times.clear();
  ctx.bar.ParameterCombo.ListIndex = -1;
  ctx.bar.TimeCombo.ListIndex = -1;

  RecaptionTimeBoxes(ctx);
  int wanted = 0;
  int shown = 0;
  if (!Inparmstr.isEmpty()) {
    for (int p = 1; p <= ParmCount; ++p) {
      if (!ParameterHasData(ctx, p))
        continue;
      // Only parameters with data are listed, so a position in the list is not a parameter number;
      // picks are looked up by name.
      const QString &name = ctx.tables.ParmTable(p, 1);
      parameters.append(name);
      if (name == Inparmstr)
        wanted = p;
      if (name == shownName)
        shown = p;
    }
  }
  // The next redraw chooses the colour scheme afresh: an edited one is offered for keeping first,
  // as when the map is left, or it would be dropped without a word.
  if (ctx.colors.ScalesEdited && !ctx.colors.ScalesSaved)
    RunHook(ctx.hooks.oktoclear);
  ctx.colors.ColorScheme.clear();

  const int P = wanted != 0 ? wanted : shown;
  if (P == 0)
    return false;

  int lastHour = 0;
  int lastRowWithData = 0;
  int firstRowWithData = 0;
  for (int t = FirstRow(ctx.rows); t <= LastRow(ctx.rows); ++t) {
    if (!HasData(ctx, P, t))
      continue;
    if (firstRowWithData == 0)
      firstRowWithData = t;
    // Only a working value here: the hour finally chosen is written after the loop.
    sel.CurrentZuluHour = ctx.data.CellHeader(P, t, 2);
    times.append(LocalTimeDesc(MakeLocalTime(sel.CurrentZuluHour, sel.UtcOffset)));
    lastHour = sel.CurrentZuluHour;
    lastRowWithData = t;
  }

  sel.SuppressCombos = true;
  sel.SeeParameter = ctx.tables.ParmTable(P, 1);
  sel.CurrentParameter = P;
  sel.SuppressCombos = false;

  // T stays 0 when an hour was asked for and neither it nor the shown hour has data; the last hour
  // with data is then taken. An empty Intime takes the first instead.
  int T = 0;
  if (!Intime.isEmpty()) {
    const int wantedRow = TimeindexFromZuluTime(static_cast<int>(LeadingNumber(Intime)));
    if (wantedRow != 0 && HasData(ctx, P, wantedRow))
      T = wantedRow;
    else if (shownRow != 0 && HasData(ctx, P, shownRow))
      T = shownRow;
  } else {
    T = firstRowWithData;
  }

  sel.SuppressCombos = true;
  if (T != 0) {
    sel.CurrentZuluHour = ctx.data.CellHeader(P, T, 2);
    sel.CurTimeIndex = T;
  } else {
    // Never 0 here: P was chosen because at least one row in this range has data.
    T = lastRowWithData;
    sel.CurrentZuluHour = lastHour;
    sel.CurTimeIndex = TimeindexFromZuluTime(lastHour);
  }
  sel.SeeTime = LocalTimeDesc(MakeLocalTime(sel.CurrentZuluHour, sel.UtcOffset));
  sel.SuppressCombos = false;
  sel.Fcst = QString::number(ctx.data.CellHeader(P, T, 8)) + QStringLiteral("hr");

  ctx.bar.Fcst.Visible = true;
  setcellcolorlabels(ctx);
  return true;
}

// A data set of the current region and selected date is in memory: the date change keeps NCols
// at 0 while none is.
bool DataSetLoaded(const SelectorContext &ctx) { return ctx.data.NCols > 0 && ctx.data.NRows > 0; }

} // namespace

// One wrap is enough for hours 0..23 and offsets within a day: 2Z at -6 gives -4, which becomes
// 20.
int MakeLocalTime(int zuluHour, double utcOffset) {
  int h = zuluHour + WholeHours(utcOffset);
  if (h < 0)
    h += 24;
  if (h > 23)
    h -= 24;
  return h;
}

QString LocalTimeDesc(int localHour) {
  if (localHour == 0)
    return QStringLiteral("Midnight");
  if (localHour == 12)
    return QStringLiteral("Noon");
  if (localHour < 12)
    return QString::number(localHour) + QStringLiteral(":00a");
  return QString::number(localHour - 12) + QStringLiteral(":00p");
}

// Undoes LocalTimeDesc and MakeLocalTime: "8:00p" at -6 is hour 20, then 26, which wraps to 2Z.
// The two named hours are matched first because they carry no digits.
int ZuluHourOfSeeTime(const QString &seeTime, double utcOffset) {
  int h = 0;
  if (seeTime == QStringLiteral("Midnight"))
    h = 0;
  else if (seeTime == QStringLiteral("Noon"))
    h = 12;
  else if (seeTime.contains(QLatin1Char('p')))
    h = static_cast<int>(LeadingNumber(seeTime)) + 12;
  else
    h = static_cast<int>(LeadingNumber(seeTime));
  int z = h - WholeHours(utcOffset);
  if (z < 0)
    z += 24;
  if (z >= 24)
    z -= 24;
  return z;
}

// Row 1 stands for 12Z, so at -6 it reads "6a", row 7 "12p" and row 8 "1p". Row 16 counts as hour
// 27, not 3, which gives 21 and "9p".
QString TimeBoxCaption(int timeRow, double utcOffset) {
  const int h = timeRow + 11 + WholeHours(utcOffset);
  if (h == 12)
    return QStringLiteral("12p");
  if (h < 13)
    return QString::number(h) + QLatin1Char('a');
  return QString::number(h - 12) + QLatin1Char('p');
}

int ParmIndexOfSeeParameter(const Tables &tables, const QString &name) {
  for (int p = 1; p <= ParmCount; ++p)
    if (tables.ParmTable(p, 1) == name)
      return p;
  return 0;
}

// A named parameter gets one attempt. Only an empty name goes on to the fallback, which picks a
// parameter with data and runs the selection again.
bool SetParmTimeCombos(SelectorContext &ctx, const QString &Inparmstr, const QString &Intime) {
  if (SelectParmAndTime(ctx, Inparmstr, Intime))
    return true;
  if (!Inparmstr.isEmpty() || !DataSetLoaded(ctx))
    return false;
  // An empty name would leave a loaded day with empty lists and nothing to pick: keep showing
  // what was shown where the day has it, else its first parameter and hour with data.
  int P = ParmIndexOfSeeParameter(ctx.tables, ctx.sel.SeeParameter);
  if (P == 0 || !ParameterHasData(ctx, P)) {
    P = 0;
    for (int p = 1; p <= ParmCount && P == 0; ++p)
      if (ParameterHasData(ctx, p))
        P = p;
  }
  if (P == 0)
    return false;
  const int shownRow = TimeindexFromZuluTime(ctx.sel.CurrentZuluHour);
  // The hour is passed on only if it has data: an empty text leads to the first hour with data, an
  // hour without data could end at the last.
  const QString time = shownRow != 0 && HasData(ctx, P, shownRow)
                           ? QString::number(ctx.sel.CurrentZuluHour)
                           : QString();
  return SelectParmAndTime(ctx, ctx.tables.ParmTable(P, 1), time);
}

void ClearParmTimeCombos(SelectorContext &ctx) { SelectParmAndTime(ctx, QString(), QString()); }

void NameDayWithoutData(SelectorContext &ctx) {
  ClearParmTimeCombos(ctx);
  Selection &sel = ctx.sel;
  if (!sel.SeeParameter.isEmpty() && !sel.SeeTime.isEmpty())
    return;
  // An unknown or empty name gives index 0, raised to parameter 1.
  const int p = std::max(1, ParmIndexOfSeeParameter(ctx.tables, sel.SeeParameter));
  const int zulu = static_cast<int>(LeadingNumber(ctx.tables.RegionTable(sel.CurRegion, 2)));
  sel.SuppressCombos = true;
  sel.CurrentParameter = p;
  sel.SeeParameter = ctx.tables.ParmTable(p, 1);
  sel.CurrentZuluHour = zulu;
  sel.CurTimeIndex = TimeindexFromZuluTime(zulu);
  sel.SeeTime = LocalTimeDesc(MakeLocalTime(zulu, sel.UtcOffset));
  sel.SuppressCombos = false;
  sel.Fcst.clear();
  setcellcolorlabels(ctx);
}

void setcellcolorlabels(SelectorContext &ctx) {
  auto &labels = ctx.colors.Window.Datasc;
  labels[1].Caption = ctx.sel.SeeParameter;
  // Parameter 6 has a fixed second label, which takes precedence over an added parameter.
  if (ctx.sel.CurrentParameter == 6)
    labels[2].Caption = QStringLiteral("Direction");
  else if (ctx.map.AddedParameter >= 1 && ctx.map.AddedParameter <= ParmCount)
    labels[2].Caption = ctx.tables.ParmTable(ctx.map.AddedParameter, 1);
  else
    labels[2].Caption.clear();
}

void ParameterComboClick(SelectorContext &ctx, int index) {
  if (ctx.sel.SuppressCombos)
    return;
  BarList &list = ctx.bar.ParameterCombo;
  if (index < 0 || index >= list.Items.size())
    return;
  // Must be a copy: the refill below clears the list that holds the entry.
  const QString picked = list.Items[index];
  // Runs before the scheme's name is cleared, so the hook still finds it.
  RunHook(ctx.hooks.oktoclear);
  ctx.colors.ColorScheme.clear();
  if (ctx.map.MapOptions.Visible)
    RunHook(ctx.hooks.optionsonClick);
  if (!ctx.colors.Window.Visible)
    RunHook(ctx.hooks.slideronClick);
  list.Visible = false;
  ctx.sel.SeeParameter = picked;
  ctx.sel.CurrentParameter = ParmIndexOfSeeParameter(ctx.tables, picked);
  setcellcolorlabels(ctx);
  // Passing the current hour keeps it where the new parameter has data for it.
  SetParmTimeCombos(ctx, picked, QString::number(ctx.sel.CurrentZuluHour));
  RunHook(ctx.hooks.RedrawZizadez);
}

void TimeComboClick(SelectorContext &ctx, int index) {
  if (ctx.sel.SuppressCombos)
    return;
  BarList &list = ctx.bar.TimeCombo;
  if (index < 0 || index >= list.Items.size())
    return;
  list.Visible = false;
  ctx.sel.SeeTime = list.Items[index];
  // The hour is worked out from the entry's text, as list positions skip hours without data.
  ctx.sel.CurrentZuluHour = ZuluHourOfSeeTime(ctx.sel.SeeTime, ctx.sel.UtcOffset);
  ctx.sel.CurTimeIndex = TimeindexFromZuluTime(ctx.sel.CurrentZuluHour);
  if (ctx.map.MapOptions.Visible)
    RunHook(ctx.hooks.optionsonClick);
  if (!ctx.colors.Window.Visible)
    RunHook(ctx.hooks.slideronClick);
  RunHook(ctx.hooks.RedrawZizadez);
}

} // namespace kelvara
