/*
 * Works out, for each grid cell, what happened to its last download and when the next shorter
 * forecast period should appear, and writes both as tooltips. SetParmTimeTips is the entry for one
 * cell: AvailabilityText reads the cell header, while NextPeriodDesc compares the availability
 * table with the clock and also colours the box and raises counters and flags that
 * RefreshParmTimes clears beforehand. Table times are zulu and are shifted by ctx.sel.UtcOffset
 * for display. MinBefClick changes the margin by which a period counts as due early, and
 * ShowDownloadStatus builds the caption of the options frame.
 */
#include "download/AvailabilityPrediction.h"

#include "datastore/DataSet.h"
#include "datastore/DateNames.h"
#include "datastore/ProgramSettings.h"
#include "datastore/Selection.h"
#include "datastore/Tables.h"
#include "datastore/TextHelpers.h"
#include "download/AvailabilityContext.h"
#include "download/AvailabilityGrid.h"
#include "download/AvailabilityGridOps.h"
#include "download/GridTimeRows.h"
#include "mapview/MapContext.h"
#include "mapview/MapState.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

#include <QFileInfo>
#include <QLocale>
#include <QTimeZone>
#include <algorithm>
#include <cmath>

namespace kelvara {

namespace {

constexpr int DataStored = -1;
// Table rows start at 1, so 0 can stand for "no row" without clashing with a real one.
constexpr int NoRow = 0;

// Wall-clock digits are tagged as UTC whatever zone they come from. That way adding seconds and
// taking differences never meets a daylight-saving jump, and values built here can be compared
// with each other.
QDateTime Wall(const QDate &date, const QTime &time) {
  return QDateTime(date, time, Qt::UTC);
}

QDate SelectedDate(const AvailabilityContext &ctx) {
  return QDate(ctx.sel.SelYear, ctx.sel.SelMonth, ctx.sel.SelDay);
}

// The sign of the setting is dropped, the size is capped at the limit, and the result is rounded
// to whole minutes: -12.5 gives 13.
qint64 MarginMinutes(const AvailabilityContext &ctx) {
  return std::llround(std::min(std::fabs(static_cast<double>(ctx.settings.MinutesBefore)),
                               static_cast<double>(MinutesBeforeLimit)));
}

// The offset is in hours and may be fractional: 5.5 gives 19800 seconds. Local time is zulu plus
// this value, so NowZulu subtracts it.
qint64 OffsetSeconds(const AvailabilityContext &ctx) {
  return std::llround(ctx.sel.UtcOffset * 3600.0);
}

QDateTime NowZulu(const AvailabilityContext &ctx) {
  return WallClockNow(ctx).addSecs(-OffsetSeconds(ctx));
}

QString IdealText(const AvailabilityContext &ctx, int row, int timeIndex) {
  return ShiftToLocal(ctx, AvailabilityTime(ctx, row, timeIndex));
}

// The table row of a stored forecast period (6 hours = row 1 ... 24 hours = row 7); NoRow for a
// period the table has no row for (a damaged record or file).
int StoredPeriodRow(int periodHours) {
  // Integer division, so 12 hours gives row 3 and 8 hours falls to row 1. A period of 3 hours
  // gives 0, which is rejected like any other row outside the table.
  const int row = periodHours / 3 - 1;
  return row >= 1 && row <= AvailabilityTimes::Rows ? row : NoRow;
}

bool ShownBox(const AvailabilityContext &ctx, int parameter, int timeIndex) {
  return ctx.avail.grid.Ptime(parameter, timeIndex).Visible;
}

// MoreDataAny is raised for hidden cells too, whereas MoreDataShown needs a visible box of a
// parameter other than 6 and 11. RefreshParmTimes uses the latter to decide on its two closing
// hooks.
void MarkYellow(AvailabilityContext &ctx, int parameter, int timeIndex) {
  ctx.avail.grid.Ptime(parameter, timeIndex).BackColor = CellColour::Yellow;
  if (parameter != 6 && parameter != 11 && ShownBox(ctx, parameter, timeIndex))
    ctx.avail.grid.MoreDataShown = true;
  ctx.sel.MoreDataAny = true;
}

QString HourMinuteAmPm(const QDateTime &value) {
  const QTime time = value.time();
  // Twelve-hour clock: 13:05 gives hour 1, and both 0:05 and 12:05 give 0 here, which must read as
  // 12.
  int hour = time.hour() % 12;
  if (hour == 0)
    hour = 12;
  const QLocale locale;
  return QString::number(hour) + QLatin1Char(':') +
         QStringLiteral("%1").arg(time.minute(), 2, 10, QLatin1Char('0')) + QLatin1Char(' ') +
         (time.hour() < 12 ? locale.amText() : locale.pmText());
}

} // namespace

// 135 gives "2h 15m", 45 gives "45 minutes" and -135 gives "-2h 15m". Quotient and remainder are
// both negative for negative input, hence the absolute values and the single leading minus, which
// AvailabilityText looks for to choose between "before" and "after".
QString MinutesText(qint64 minutes) {
  const qint64 h = std::llabs(minutes / 60);
  const qint64 n = std::llabs(minutes % 60);
  QString text = minutes < 0 ? QStringLiteral("-") : QString();
  if (h == 0)
    return text + QString::number(n) + QStringLiteral(" minutes");
  return text + QString::number(h) + QStringLiteral("h ") + QString::number(n) +
         QLatin1Char('m');
}

// Counts minute boundaries crossed from a to b, not elapsed seconds: 10:00:59 to 10:01:00 is 1,
// while 10:00:00 to 10:00:59 is 0. The result is negative when b is earlier.
qint64 MinutesBetween(const QDateTime &a, const QDateTime &b) {
  auto wholeMinutes = [](const QDateTime &v) {
    const qint64 s = v.toSecsSinceEpoch();
    // Rounds down for times before the epoch as well: -1 second belongs to minute -1, where plain
    // division would give 0.
    return s >= 0 ? s / 60 : -((-s + 59) / 60);
  };
  return wholeMinutes(b) - wholeMinutes(a);
}

QString LocalText(const QDateTime &value) {
  // The locale's formats are looked up once per locale: a grid repaint writes hundreds of these.
  struct Formats {
    QString localeName;
    QString date;
    QString dateTime;
  };
  // Each thread has its own copy, so no lock is needed. A change of the default locale shows up as
  // a different name and rebuilds the formats.
  static thread_local Formats formats;
  const QLocale locale;
  if (formats.localeName != locale.name() || formats.date.isEmpty()) {
    formats.localeName = locale.name();
    formats.date = locale.dateFormat(QLocale::ShortFormat);
    // The long time format may carry the zone ("t"); these values have none to show.
    QString time = locale.timeFormat(QLocale::LongFormat);
    time.remove(QLatin1Char('t'));
    formats.dateTime = formats.date + QLatin1Char(' ') + time.trimmed();
  }
  // A value at exactly midnight is written as a date alone, without a time.
  if (value.time() == QTime(0, 0))
    return locale.toString(value.date(), formats.date);
  return locale.toString(value, formats.dateTime);
}

// Only the digits of the clock's local date and time are kept, which makes the result comparable
// with receipt stamps and with what ToLocal returns.
QDateTime WallClockNow(const AvailabilityContext &ctx) {
  const QDateTime now = ctx.clock.Now();
  return Wall(now.date(), now.time());
}

QDateTime ToLocal(const AvailabilityContext &ctx, const QDateTime &zulu) {
  return zulu.addSecs(OffsetSeconds(ctx));
}

QString ShiftToLocal(const AvailabilityContext &ctx, const QDateTime &zulu) {
  return LocalText(ToLocal(ctx, zulu));
}

// The table holds minutes after zulu midnight, placed on the selected date: 885 gives 14:45.
QDateTime AvailabilityTime(const AvailabilityContext &ctx, int row, int timeIndex) {
  const int minutes = ctx.avail.AvailTable(row, timeIndex);
  return Wall(SelectedDate(ctx), QTime(minutes / 60, minutes % 60));
}

// Predictions are made for yesterday, today and tomorrow by the local date; an unset or impossible
// selection counts as outside.
bool InPredictionWindow(const AvailabilityContext &ctx) {
  const QDate date = SelectedDate(ctx);
  if (!date.isValid())
    return false;
  return std::llabs(WallClockNow(ctx).date().daysTo(date)) <= 1;
}

std::optional<QDateTime> ReceiptStamp(const DataSet &data, int parameter, int timeIndex) {
  const auto item = [&](int i) { return static_cast<int>(data.CellHeader(parameter, timeIndex, i)); };
  const QDate date(item(16), item(17), item(18));
  const QTime time(item(19), item(20), item(21));
  // A header whose date fields are all zero is no valid date, so a cell that never got a stamp
  // ends here.
  if (!date.isValid() || !time.isValid())
    return std::nullopt;
  return Wall(date, time);
}

// Writes the raw items in month/day/year order without checking them, so it gives a text even
// where ReceiptStamp returns nothing: zeros read "0/0/0 0:00:00".
QString ReceiptStampText(const DataSet &data, int parameter, int timeIndex) {
  const auto item = [&](int i) { return static_cast<int>(data.CellHeader(parameter, timeIndex, i)); };
  return QStringLiteral("%1/%2/%3 %4:%5:%6")
      .arg(item(17))
      .arg(item(18))
      .arg(item(16))
      .arg(item(19))
      .arg(item(20), 2, 10, QLatin1Char('0'))
      .arg(item(21), 2, 10, QLatin1Char('0'));
}

std::optional<QDateTime> IdealTime(const AvailabilityContext &ctx, int parameter, int timeIndex,
                                   const std::optional<QDateTime> &stamp) {
  if (!stamp)
    return std::nullopt;
  // A stored period of 12 hours gives row 3, and a period of 0 gives -1, which selects the
  // fallback below.
  int r = ctx.data.CellHeader(parameter, timeIndex, 8) / 3 - 1;
  if (r == -1) {
    // No period stored: the longest period published for this hour.
    r = AvailabilityTimes::Rows;
    // Walks from the longest period towards the shortest past empty entries. It stops at row 1 at
    // the latest, and if that is empty too the check below returns no time.
    while (r > 1 && ctx.avail.AvailTable.IsMidnight(r, timeIndex))
      --r;
  }
  // Rows outside the table (a period of 27 hours or more, or negative) read as midnight: none.
  if (ctx.avail.AvailTable.IsMidnight(r, timeIndex))
    return std::nullopt;
  return ToLocal(ctx, AvailabilityTime(ctx, r, timeIndex));
}

QString AvailabilityText(const AvailabilityContext &ctx, int parameter, int timeIndex) {
  if (ctx.sel.DateNotDownloaded)
    return QStringLiteral("Data has not been requested yet");
  const std::optional<QDateTime> stamp = ReceiptStamp(ctx.data, parameter, timeIndex);
  const QString s = ReceiptStampText(ctx.data, parameter, timeIndex);
  const std::optional<QDateTime> ideal = IdealTime(ctx, parameter, timeIndex, stamp);

  QString clause;
  if (!ideal) {
    clause = QStringLiteral(".  This data was not suppose to be available at all.");
  } else {
    // An ideal time exists only when there is a stamp, so both can be dereferenced here. With an
    // ideal time of 14:00, receipt at 14:25 gives "25 minutes after", and receipt at 13:35 gives
    // "-25 minutes", whose minus is cut off and becomes "before".
    QString x = MinutesText(MinutesBetween(*ideal, *stamp));
    QString w = QStringLiteral("after");
    if (x.startsWith(QLatin1Char('-'))) {
      x.remove(0, 1);
      w = QStringLiteral("before");
    }
    clause = QStringLiteral(".  This was ") + x + QLatin1Char(' ') + w +
             QStringLiteral(" this data was ideally available as of ") + LocalText(*ideal);
  }

  const auto item = [&](int i) {
    return QString::number(ctx.data.CellHeader(parameter, timeIndex, i));
  };
  const QString received = QStringLiteral(" received ") + s + clause;
  // Codes 1 to 5 each quote the header item that did not match, and an unknown code gives an empty
  // tip.
  switch (ctx.data.CellHeader(parameter, timeIndex, 0)) {
  case 0: return QStringLiteral("Data not asked for") + clause;
  case 1: return QStringLiteral("Incorrect Zulu time ") + item(2) + QLatin1Char('z') + received;
  case 2: return QStringLiteral("Incorrect Parameter ") + item(1) + received;
  case 3: return QStringLiteral("Incorrect Month ") + item(3) + received;
  case 4: return QStringLiteral("Incorrect Day ") + item(4) + received;
  case 5:
    return QStringLiteral("Incorrect Region Data from ") +
           RegionCode(ctx.data.CellHeader(parameter, timeIndex, 9)) + received;
  case 6: return QStringLiteral("Data not available as of ") + s + clause;
  case DataStored: return QStringLiteral("Successfully downloaded as of ") + s + clause;
  default: return QString();
  }
}

// Returns the prediction text but also changes state: it counts the box in NumInSet, sets its
// colour and may raise the yellow-data flags. Call it once per cell and pass, after the box's
// visibility has been set; a second call would count the box twice.
QString NextPeriodDesc(AvailabilityContext &ctx, int parameter, int timeIndex) {
  AvailGrid &grid = ctx.avail.grid;
  GridCheckBox &box = grid.Ptime(parameter, timeIndex);
  const AvailabilityTimes &table = ctx.avail.AvailTable;
  if (box.Visible && parameter != 11)
    ++grid.NumInSet;

  if (!InPredictionWindow(ctx)) {
    box.BackColor = CellColour::ButtonFace;
    return QStringLiteral("No data available to download for this date.");
  }
  // An empty line means "not published"; without this, the search below would read the empty
  // 6-hour entry as due at midnight and keep an hour that never comes yellow all day.
  if (!table.Published(timeIndex)) {
    box.BackColor = CellColour::ButtonFace;
    return NotPublishedText;
  }
  // No download asks for parameter 11: yellow there would never go away and would keep the
  // date change from switching to the "All" look once everything else is fetched.
  if (parameter == 11) {
    box.BackColor = CellColour::ButtonFace;
    return NotRequestedText;
  }

  const QDateTime nowZ = NowZulu(ctx);
  const qint64 margin = MarginMinutes(ctx);
  const auto dueAt = [&](int row) {
    // Due time in zulu, moved earlier by the margin: an ideal time of 14:00 with a margin of 10 is
    // due at 13:50.
    return AvailabilityTime(ctx, row, timeIndex).addSecs(-60 * margin);
  };

  // Shortest period first: the first row whose time (less the margin) has come.
  int k = 1;
  // Remembers the row just before an empty entry, which is the longest published period. With rows
  // 1 to 5 filled and 6 and 7 empty it becomes 5, the 18-hour period. If no entry is empty it
  // stays 0, which is replaced by the last row further down.
  int last = 0;
  for (; k <= AvailabilityTimes::Rows; ++k) {
    if (!table.IsMidnight(k, timeIndex)) {
      if (MinutesBetween(dueAt(k), nowZ) >= 0)
        break;
    } else if (last == 0) {
      last = k - 1;
    }
  }

  int dl = NoRow;
  if (!ctx.sel.DateNotDownloaded && ctx.data.CellHeader(parameter, timeIndex, 0) == DataStored) {
    dl = StoredPeriodRow(ctx.data.CellHeader(parameter, timeIndex, 8));
    // The stored period caps the search, since longer ones are of no more use. With 12 hours
    // stored (row 3) and only row 5 due, k drops to 3 and the branch below moves on to row 2.
    if (dl != NoRow)
      k = std::min(k, dl);
    // Row 1 is the shortest period, so nothing can replace it and the box needs no yellow.
    if (dl == 1) {
      box.BackColor = CellColour::ButtonFace;
      return QStringLiteral("6hr forecasts are the shortest forecast period and this data will "
                            "not be updated again.  It was ideally available at ") +
             IdealText(ctx, 1, timeIndex);
    }
  }

  int n = -1; // the next period's row when none is available now
  // k is past the table only when no period is due and no stored row has pulled it back, so the
  // wait is for the longest published period.
  if (k == AvailabilityTimes::Rows + 1) {
    n = last;
  } else if (k > 1 && k == dl) {
    // The shortest period due is the one stored: look at the next shorter one.
    --k;
    if (MinutesBetween(dueAt(k), nowZ) < 0)
      n = k;
  }

  // A negative n means row k is due now.
  if (n < 0) {
    // Reverses the row formula: row 1 gives 6 hours, row 7 gives 24. The 6-hour text is worded
    // separately because no shorter period exists.
    const int h = (k + 1) * 3;
    const QString hours = QString::number(h);
    MarkYellow(ctx, parameter, timeIndex);
    if (h == 6)
      return QStringLiteral("The next shortest forecast period is ") + hours +
             QStringLiteral("hr and it COULD BE AVAILABLE NOW.  Its ideal availability time is ") +
             IdealText(ctx, k, timeIndex);
    return QStringLiteral("The next shortest forecast period is ") + hours +
           QStringLiteral("hr and it or a shorter forecast period COULD BE AVAILABLE NOW.  The ") +
           hours + QStringLiteral("hr ideal availability is ") + IdealText(ctx, k, timeIndex);
  }

  if (n == 0)
    n = AvailabilityTimes::Rows;
  const QString hours = QString::number((n + 1) * 3);
  const QDateTime a = ToLocal(ctx, dueAt(n));
  // The wait runs to the due time, margin included, while the text quotes the ideal time itself.
  // With an ideal time of 14:00 and a margin of 10, at 13:20 it says "30 minutes" and still names
  // 14:00.
  const qint64 m = MinutesBetween(WallClockNow(ctx), a);
  if (m < 0) {
    MarkYellow(ctx, parameter, timeIndex);
    return QStringLiteral("The next shortest forecast period is ") + hours +
           QStringLiteral("hr and it or a shorter forecast period COULD BE AVAILABLE NOW.  The ") +
           hours + QStringLiteral("hr ideal availability is ") + IdealText(ctx, n, timeIndex);
  }
  box.BackColor = CellColour::ButtonFace;
  return QStringLiteral("The next shortest forecast period of ") + hours +
         QStringLiteral("hr could be available in ") + MinutesText(m) + QStringLiteral(".  The ") +
         hours + QStringLiteral("hr ideal availability is ") + IdealText(ctx, n, timeIndex);
}

void SetParmTimeTips(AvailabilityContext &ctx, int parameter, int timeIndex) {
  ctx.avail.grid.Forcast(parameter, timeIndex).ToolTipText =
      AvailabilityText(ctx, parameter, timeIndex);
  const QString prediction = NextPeriodDesc(ctx, parameter, timeIndex);
  ctx.avail.grid.Ptime(parameter, timeIndex).ToolTipText = prediction;
}

// Looks only at the 6-hour row of each hour in the range and takes the first ideal time that is
// not past, or the latest past one if there is none. For differences of -120, -30, 45 and 200
// minutes, best goes to -120, -30 and 45, and 200 is then ignored.
QString NextIdealTimeText(const AvailabilityContext &ctx) {
  if (!InPredictionWindow(ctx))
    return QString();
  const QDateTime now = WallClockNow(ctx);
  // Starts far below any difference a date at most one day away normally gives, so the first
  // published hour is always taken.
  qint64 best = -10000;
  QString result;
  const int first = std::max(1, ctx.rows.FirstTimeRow);
  const int lastRow = std::min(16, ctx.rows.LastTimeRow);
  for (int t = first; t <= lastRow; ++t) {
    if (ctx.avail.AvailTable.IsMidnight(1, t))
      continue;
    const QDateTime ideal = ToLocal(ctx, AvailabilityTime(ctx, 1, t));
    const qint64 m = MinutesBetween(now, ideal);
    if (best < 0 && m > best) {
      best = m;
      if (best <= 0)
        result = QStringLiteral("Next ideal time was ") + MonthAbbrev(ideal.date().month()) +
                 QLatin1Char(' ') + QString::number(ideal.date().day()) + QStringLiteral(" at ") +
                 HourMinuteAmPm(ideal);
      else
        result = QStringLiteral("Next ideal time is ") + HourMinuteAmPm(ideal);
    }
  }
  return result;
}

void ShowDownloadStatus(AvailabilityContext &ctx, const QString &name,
                        const std::optional<QDateTime> &stamp) {
  // The C locale keeps the day and month names in English whatever the user's locale is.
  const QString f = QLocale::c().toString(SelectedDate(ctx), QStringLiteral("dddd MMM dd yyyy"));
  QString w = QStringLiteral(" Last download attempt ");
  QString t;
  if (stamp) {
    t = LocalText(Wall(stamp->date(), stamp->time()));
  } else {
    // The folder name is appended directly, so AppDir has to end with a separator.
    const QFileInfo file(ctx.AppDir + QStringLiteral("Zizadez Data/") + name);
    // A file that is not there has no time to show; the caption goes on without it.
    if (!name.isEmpty() && file.isFile()) {
      const QDateTime changed = file.lastModified();
      // Milliseconds are dropped, so a file changed within the first second of a day still counts
      // as midnight in LocalText.
      t = LocalText(Wall(changed.date(), QTime(changed.time().hour(), changed.time().minute(),
                                               changed.time().second())));
    }
    const int filesOK = ctx.hooks.FilesOK ? ctx.hooks.FilesOK() : 0;
    if (filesOK != 0)
      w = QStringLiteral(" Last data downloaded ");
  }
  ctx.map.MapOptions.Caption = f + w + t + QStringLiteral(".  ") + NextIdealTimeText(ctx);
  CallHook(ctx.hooks.GridChanged);
}

// Asks again until the answer is usable. Cancelling or leaving the field blank returns with the
// settings untouched.
void MinBefClick(AvailabilityContext &ctx) {
  for (;;) {
    const std::optional<QString> answer =
        ctx.dialogs.Input(MinBefPrompt, QStringLiteral("Kelvara"), ctx.settings.MinBef);
    if (!answer || answer->trimmed().isEmpty())
      return;
    bool ok = false;
    const double value = answer->trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
      ctx.dialogs.Message(QStringLiteral("Please type a number of minutes"));
      continue;
    }
    if (value < 0) {
      ctx.dialogs.Message(QStringLiteral("Value must be greater than or equal to 0"));
      continue;
    }
    if (value > MinutesBeforeLimit) {
      ctx.dialogs.Message(QStringLiteral("Value must be less than or equal to ") +
                          NumberText(MinutesBeforeLimit));
      continue;
    }
    // program.ini keeps the margin to 7 significant digits of a single-precision number: what it
    // would give back otherwise at the next start is not what was typed.
    const float kept = static_cast<float>(value);
    // The comparison goes through the text because a float such as 0.1 widened to double no longer
    // equals the typed 0.1. An entry of 12.3456789 would come back as 12.34568 and is refused.
    if (LeadingNumber(NumberText(kept)) != value) {
      ctx.dialogs.Message(QStringLiteral("Kelvara keeps the minutes to 7 significant digits, so ") +
                          answer->trimmed() + QStringLiteral(" would be kept as ") +
                          NumberText(kept) + QStringLiteral(". Please type it again."));
      continue;
    }
    // Both forms are stored: the text is offered at the next prompt, the number feeds
    // MarginMinutes. They are set before the hook and the repaint, since a new margin changes
    // which cells are due.
    ctx.settings.MinBef = answer->trimmed();
    ctx.settings.MinutesBefore = kept;
    CallHook(ctx.hooks.putprogramini);
    RefreshParmTimes(ctx);
    return;
  }
}

} // namespace kelvara
