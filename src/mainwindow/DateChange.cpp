#include "mainwindow/DateChange.h"

#include "datastore/DataSet.h"
#include "datastore/DataSetFile.h"
#include "datastore/ProgramSettings.h"
#include "datastore/Selection.h"
#include "mainwindow/DateList.h"
#include "mainwindow/SelectorBarModel.h"
#include "mainwindow/SelectorContext.h"
#include "mainwindow/TimeLists.h"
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
  const Selection &sel = ctx.sel;
  const QString dayStem = DataSetStem(ctx.tables, sel.CurRegion, sel.SelYear, sel.SelMonth,
                                      sel.SelDay, sel.SelWeekday) +
                          QLatin1Char('_');
  if (RefusedFilesOfDay(ctx.data, DataSetFolder(ctx.AppDir), dayStem).isEmpty())
    return false;
  SetParmTimeCombos(ctx, QString(), QString());
  RunHook(ctx.hooks.RedrawZizadez);
  return true;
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
  // A run that restores the selector must not be offered a second run inside itself.
  const bool offer = !(hooks.DownloadRunInProgress && hooks.DownloadRunInProgress());

  bool yes = false;
  if (found) {
    sel.DateNotDownloaded = false;
    RunHook(hooks.RefreshParmTimes);
    if (ctx.bar.GetForecast.Visible && offer)
      yes = AskYesNo(ctx.dialogs, QStringLiteral("Would you like me to connect and see if I can "
                                                 "update ") +
                                      text + QStringLiteral("'s yellow data?"));
  } else {
    RunHook(hooks.Allgrey);
    sel.DateNotDownloaded = true;
    RunHook(hooks.ApplyShowing, 0);
    RunHook(hooks.SetMapOptionsCaption, NoDownloadCaption(sel));
    if (ctx.bar.GetForecast.Visible && offer)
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
    return;
  }
  if (found)
    return;
  if (StayOnRefusedDay(ctx))
    return;

  ctx.dialogs.Message(QStringLiteral("There is no data on this computer for this map for ") +
                      text);
  sel.DateNotDownloaded = false;
  // Without SuppressCombos: the previous date is loaded again by its own, nested, date change.
  SetSeeDateText(ctx, sel.LastDateText);
  RestoreWindowSize(ctx.data);
  if (sel.CurrentMapName != ctx.PreviousMapName) {
    // A new map with nothing drawn on it yet: show nothing selected rather than the old map's day.
    sel.SuppressCombos = true;
    sel.SeeDate.clear();
    sel.SeeParameter.clear();
    sel.SeeTime.clear();
    if (ctx.map.MapOptions.Visible)
      RunHook(hooks.optionsonClick);
    sel.SuppressCombos = false;
    RunHook(hooks.Allgrey);
  } else {
    RunHook(hooks.RefreshParmTimes);
    if (SetParmTimeCombos(ctx, QString(), QString()))
      RunHook(hooks.RedrawZizadez);
  }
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
  ctx.bar.BusyPointer = true;
  ctx.bar.GetForecast.Visible = false;
  ctx.bar.uDate.Visible = false;

  DateFromDateCombo(ctx);
  const bool found = ctx.hooks.ReadBinData && ctx.hooks.ReadBinData();
  ctx.data.NoDataRead = !found;

  const QString text = sel.SeeDate;
  if (text != Today && text != Yesterday)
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
