#include "mainwindow/DateChange.h"

#include "datastore/Constants.h"
#include "datastore/DataSet.h"
#include "datastore/DataSetFile.h"
#include "datastore/ProgramSettings.h"
#include "datastore/Selection.h"
#include "mainwindow/DateList.h"
#include "mainwindow/SelectorBarModel.h"
#include "mainwindow/SelectorContext.h"
#include "mainwindow/TimeLists.h"
#include "mapview/ColorScaleState.h"
#include "mapview/MapState.h"
#include "platform/Dialogs.h"

#include <QDate>
#include <QLocale>

namespace kelvara {

namespace {

const QString Today = QStringLiteral("Today");
const QString Yesterday = QStringLiteral("Yesterday");

void RestoreWindowSize(DataSet &data) {
  data.NCols = data.NColsLoaded;
  data.NRows = data.NRowsLoaded;
}

bool AskYesNo(Dialogs &dialogs, const QString &text) {
  return dialogs.Message(text, MsgButtons::YesNo, QStringLiteral("Kelvara"), MsgIcon::Question,
                         MsgDefault::Second) == MsgResult::Yes;
}

// Every stored file of the selected date was refused as damaged: the day is on this computer,
// only not readable. It stays selected, with nothing of another day shown, so that "Reload
// Snapshot" can put back one of its snapshots; the loader has already said what was wrong.
bool StayOnRefusedDay(SelectorContext &ctx) {
  const QString stem = DataSetStem(ctx.tables, ctx.sel);
  if (RefusedFilesOfDay(ctx.data, DataSetFolder(ctx.AppDir), stem).isEmpty())
    return false;
  SetParmTimeCombos(ctx, QString(), QString());
  RunHook(ctx.hooks.RedrawZizadez);
  return true;
}

// Some cell of the data set holds data.
bool HoldsStoredCell(const DataSet &data) {
  for (int p = 1; p <= ParmCount; ++p)
    for (int t = 1; t <= TimeCount; ++t)
      if (data.CellHeader(p, t, 0) == -1)
        return true;
  return false;
}

// The data set in memory holds a stored cell of the selected date and the map's region: after a
// run on a day without data, whether it brought anything. What is there otherwise is another
// day's data set, or one made of refused files only.
bool HoldsSelectedDay(const SelectorContext &ctx) {
  const DataSet &data = ctx.data;
  const Selection &sel = ctx.sel;
  if (data.NCols <= 0 || data.NRows <= 0)
    return false;
  for (int p = 1; p <= ParmCount; ++p)
    for (int t = 1; t <= TimeCount; ++t) {
      const std::int16_t *record = data.HeaderRecord(p, t);
      if (record[0] == -1 && record[3] == sel.SelMonth && record[4] == sel.SelDay &&
          record[5] == sel.SelYear && record[9] == sel.CurRegion)
        return true;
    }
  return false;
}

// A stored date (or an emptied text): no download is ever offered for it.
void PastDate(SelectorContext &ctx, const QString &text, bool found) {
  Selection &sel = ctx.sel;
  if (!found && !text.isEmpty() && StayOnRefusedDay(ctx)) {
    sel.DateNotDownloaded = false;
    return;
  }
  if (!found && !text.isEmpty()) {
    ctx.dialogs.Message(QStringLiteral("No data for ") + text +
                        QStringLiteral(" on this computer for this map and none is available "
                                       "to download."));
    sel.SuppressCombos = true;
    sel.SeeDate = sel.LastDateText;
    RestoreWindowSize(ctx.data);
    sel.SuppressCombos = false;
    // The data set shown before stays; so must the date it belongs to, or a snapshot or save
    // would be filed under the refused date.
    DateFromDateCombo(ctx);
  } else if (!found) {
    ctx.dialogs.Message(QStringLiteral(
        "To view previous days data, please select a Date from the first dropdown to the right "
        "of the map names dropdown at the top os screen"));
  }
  sel.DateNotDownloaded = false;
}

QString NoDownloadCaption(const Selection &sel) {
  const QDate date(sel.SelYear, sel.SelMonth, sel.SelDay);
  return QLocale::c().toString(date, QStringLiteral("dddd MMM dd yyyy")) +
         QStringLiteral(" No download attempt yet");
}

// "Today" or "Yesterday": the availability grid opens and the yellow cells may be fetched.
void RecentDate(SelectorContext &ctx, const QString &text, bool found) {
  Selection &sel = ctx.sel;
  SelectorHooks &hooks = ctx.hooks;
  if (!ctx.map.MapOptions.Visible)
    RunHook(hooks.optionsonClick);
  // Putting back the date shown before, by a refused date or by a run (which must not be
  // offered a second run inside itself), asks nothing: the pilot has just answered.
  const bool goingBack = ctx.dates.GoingBack ||
                         (hooks.DownloadRunInProgress && hooks.DownloadRunInProgress());

  bool yes = false;
  if (found) {
    sel.DateNotDownloaded = false;
    RunHook(hooks.RefreshParmTimes);
    if (ctx.bar.GetForecast.Visible && !goingBack)
      yes = AskYesNo(ctx.dialogs, QStringLiteral("Would you like me to connect and see if I can "
                                                 "update ") +
                                      text + QStringLiteral("'s yellow data?"));
  } else {
    RunHook(hooks.Allgrey);
    sel.DateNotDownloaded = true;
    RunHook(hooks.ApplyShowing, 0);
    RunHook(hooks.SetMapOptionsCaption, NoDownloadCaption(sel));
    if (ctx.bar.GetForecast.Visible && !goingBack)
      yes = AskYesNo(ctx.dialogs,
                     QStringLiteral("Would you like me to connect and see if I can get ") + text +
                         QStringLiteral("'s yellow data?   (Please have an internet connection "
                                        "established before you click 'Yes')"));
  }

  if (yes) {
    RunHook(hooks.GetDataForDate);
    const bool autoTicked = hooks.AutoRetrieveTicked && hooks.AutoRetrieveTicked();
    if (ctx.settings.AutoR != 0 && !autoTicked) {
      ctx.dates.AutoRetrieveSetByCode = true;
      RunHook(hooks.TickAutoRetrieve);
      ctx.dates.AutoRetrieveSetByCode = false;
    }
    // A run that put the date back itself, or that stored something of this day, is done.
    // Otherwise (stopped, refused files, no reply) it goes back as "No" would have, without a
    // word: the run has said what went wrong, or the pilot stopped it. The pilot is never left
    // on a day whose box names one date while memory holds another.
    if (found || sel.SeeDate != text)
      return;
    DateFromDateCombo(ctx); // the run's headers rewrote the selected date
    if (HoldsSelectedDay(ctx))
      return;
  } else if (found) {
    return;
  }
  if (StayOnRefusedDay(ctx))
    return;

  if (!goingBack && !yes)
    ctx.dialogs.Message(QStringLiteral("There is no data on this computer for this map for ") +
                        text);
  if (sel.LastDateText.isEmpty() || sel.LastDateText == text) {
    // Nothing to go back to (a first start, a new map, a day never fetched): the day stays
    // selected with nothing drawn, and the grid stays open for the account, a capture or a
    // later download. The data set in memory, if any, is another day's or another map's.
    NameDayWithoutData(ctx);
    RunHook(hooks.RedrawZizadez);
    return;
  }
  sel.DateNotDownloaded = false;
  // Without SuppressCombos: the previous date is loaded again by its own, nested, date change.
  ctx.dates.GoingBack = true;
  SetSeeDateText(ctx, sel.LastDateText);
  ctx.dates.GoingBack = false;
  RestoreWindowSize(ctx.data);
  RunHook(hooks.RefreshParmTimes);
  if (SetParmTimeCombos(ctx, QString(), QString()))
    RunHook(hooks.RedrawZizadez);
}

} // namespace

void SetSeeDateText(SelectorContext &ctx, const QString &text) {
  if (ctx.sel.SeeDate == text)
    return;
  ctx.sel.SeeDate = text;
  SeeDateChange(ctx);
}

void DateComboClick(SelectorContext &ctx, int index) {
  BarList &list = ctx.bar.DateCombo;
  if (index < 0 || index >= list.Items.size())
    return;
  list.ListIndex = index;
  SetSeeDateText(ctx, list.Items[index]);
  list.Visible = false;
}

void SeeDateChange(SelectorContext &ctx) {
  Selection &sel = ctx.sel;
  if (sel.SuppressCombos)
    return;
  // Whatever the new date brings (a question, a download, a fall-back), the edited scale belongs
  // to the day shown now: its question comes before any other.
  if (ctx.colors.ScalesEdited && !ctx.colors.ScalesSaved)
    RunHook(ctx.hooks.oktoclear);
  ctx.bar.BusyPointer = true;
  ctx.bar.GetForecast.Visible = false;
  ctx.bar.uDate.Visible = false;

  DateFromDateCombo(ctx);
  const QString text = sel.SeeDate;
  const bool recent = text == Today || text == Yesterday;
  // Today's or yesterday's file made only of refused files (a run that got nothing) is no data:
  // it is offered for fetching like a day never tried.
  const bool found = ctx.hooks.ReadBinData && ctx.hooks.ReadBinData() &&
                     (!recent || HoldsStoredCell(ctx.data));
  ctx.data.NoDataRead = !found;

  if (!recent)
    PastDate(ctx, text, found);
  else
    RecentDate(ctx, text, found);

  sel.LastDateText = sel.SeeDate;
  ctx.data.NColsLoaded = ctx.data.NCols;
  ctx.data.NRowsLoaded = ctx.data.NRows;
  ctx.bar.BusyPointer = false;

  if (!sel.MoreDataAny) {
    RunHook(ctx.hooks.ApplyShowing, 3);
    RunHook(ctx.hooks.HighlightShowing, 3);
    RunHook(ctx.hooks.HideShowButtons, false);
  }
}

} // namespace kelvara
