#include "download/DownloadRun.h"

#include "datastore/DataSet.h"
#include "datastore/ProgramSettings.h"
#include "datastore/Selection.h"
#include "datastore/Tables.h"
#include "datastore/TextHelpers.h"
#include "download/DownloadRunState.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kelvara {

namespace {

template <typename Hook, typename... Args> void Run(const Hook &hook, Args &&...args) {
  if (hook)
    hook(std::forward<Args>(args)...);
}

// Keeps RunInProgress set from the probe's start to the end of the batch's closing steps,
// whatever way the run is left.
class RunGuard {
public:
  explicit RunGuard(DownloadRunState &run) : run_(run) { run_.RunInProgress = true; }
  ~RunGuard() { run_.RunInProgress = false; }
  RunGuard(const RunGuard &) = delete;
  RunGuard &operator=(const RunGuard &) = delete;

private:
  DownloadRunState &run_;
};

struct ForecastDay {
  int month = 0;
  int day = 0;
  int year = 0;
  // The window the header gives for the map's region; 0 when it gave none that is sound.
  int cols = 0;
  int rows = 0;
};

// Zulu hour of a time row: rows 1..12 are 12z..23z, rows 13..16 are 0z..3z.
int HourOfRow(int timeRow) {
  const int hour = timeRow + 11;
  return hour > 23 ? hour - 24 : hour;
}

int TimeMarkHour(const DownloadRunContext &ctx) {
  return int(LeadingNumber(ctx.tables.RegionTable(ctx.sel.CurRegion, 2)));
}

QString RequestFileName(const DownloadRunContext &ctx, int parameter, int hour) {
  return ctx.run.RequestPrefix + ctx.tables.ParmTable(parameter, 2) + QLatin1Char('.') +
         QString::number(hour) + QStringLiteral("z.data.zip");
}

// Seconds since midnight on the clock.
double SecondsOfDay(const Clock &clock) {
  return clock.Now().time().msecsSinceStartOfDay() / 1000.0;
}

// The stop of a run: Esc, the provider's refusal, or the main window being closed. Clears the
// flag, as the run that notices it does.
bool TakeStop(DownloadRunContext &ctx) {
  if (!ctx.run.StopDownloads && !ctx.run.CloseRequested)
    return false;
  ctx.run.StopDownloads = false;
  return true;
}

// "3 files received were refused, the first because it was for 15z, not 12z."
QString RefusedFiles(const DownloadRunState &run) {
  const QString files = run.FilesRefused == 1
                            ? QStringLiteral("1 file received was refused")
                            : QString::number(run.FilesRefused) +
                                  QStringLiteral(" files received were refused, the first");
  return files + QStringLiteral(" because ") + run.FirstRefusal + QLatin1Char('.');
}

// "3 files could not be received; the first got HTTP 500 Internal Server Error."
QString FailedFiles(const DownloadRunState &run) {
  return (run.FilesFailed == 1 ? QStringLiteral("1 file could not be received: it got ")
                               : QString::number(run.FilesFailed) +
                                     QStringLiteral(" files could not be received; the first got ")) +
         run.FirstFailure + QLatin1Char('.');
}

// The files of the batch that came to nothing through a fault, refused or failed; empty when
// none did.
QString FaultyFiles(const DownloadRunState &run) {
  QStringList said;
  if (run.FilesRefused > 0)
    said << RefusedFiles(run);
  if (run.FilesFailed > 0)
    said << FailedFiles(run);
  return said.join(QStringLiteral("  "));
}

class Batch {
public:
  explicit Batch(DownloadRunContext &ctx) : ctx_(ctx) {}

  // One request and what follows it at once (parameter 7 after parameter 6). False when the
  // run was told to stop.
  bool Request(int parameter, int timeRow) {
    Fetch(parameter, timeRow);
    if (TakeStop(ctx_))
      return false;
    if (parameter == 6) {
      Fetch(7, timeRow);
      if (TakeStop(ctx_))
        return false;
    }
    return true;
  }

  QString NoNewData() const {
    const QString faulty = FaultyFiles(ctx_.run);
    return QStringLiteral("No new data received of the ") +
           QString::number(ctx_.run.RequestsSent) + QStringLiteral(" files asked for.") +
           (faulty.isEmpty() ? QString() : QLatin1Char(' ') + faulty);
  }

private:
  void Fetch(int parameter, int timeRow) {
    const QString file = RequestFileName(ctx_, parameter, HourOfRow(timeRow));
    ctx_.run.RequestsSent = std::min(ctx_.run.RequestsSent + 1, 32767);
    // Only the requests count: the time a question between them waited for its answer is not
    // the download's.
    const double start = SecondsOfDay(ctx_.clock);
    Run(ctx_.hooks.GetWeb, file, parameter, timeRow);
    double spent = SecondsOfDay(ctx_.clock) - start;
    if (spent < 0)
      spent += 86400;
    transferSeconds_ += spent;
    Run(ctx_.hooks.SetPwaitText,
        QStringLiteral("Asked for ") + QString::number(ctx_.run.RequestsSent) +
            QStringLiteral(", got ") + QString::number(ctx_.FilesOK) + QStringLiteral(" OK in ") +
            QString::number(RoundHalfEven(transferSeconds_), 'f', 0) +
            QStringLiteral(" seconds. (ESC to abort)"));
  }

  DownloadRunContext &ctx_;
  double transferSeconds_ = 0;
};

bool Ask(Dialogs &dialogs, const QString &text) {
  return dialogs.Message(text, MsgButtons::YesNo, QStringLiteral("Kelvara"), MsgIcon::Question,
                         MsgDefault::Second) == MsgResult::Yes;
}

// Selects parameter 1 at the region's time mark and redraws, when that cell holds data.
bool ShowTimeMark(DownloadRunContext &ctx, bool restoreWindow) {
  const int timeIndex = TimeindexFromZuluTime(TimeMarkHour(ctx));
  if (timeIndex == 0 || ctx.data.CellHeader(1, timeIndex, 0) != -1)
    return false;
  Run(ctx.hooks.SetParmTimeCombos, ctx.tables.ParmTable(1, 1),
      ctx.tables.RegionTable(ctx.sel.CurRegion, 2));
  if (restoreWindow) {
    ctx.data.NCols = ctx.data.NColsLoaded;
    ctx.data.NRows = ctx.data.NRowsLoaded;
  }
  Run(ctx.hooks.RedrawZizadez);
  return true;
}

void GetYellowData(DownloadRunContext &ctx) {
  DownloadRunState &run = ctx.run;
  const bool automatic = run.AutoRetrieveRunning;
  Run(ctx.hooks.PwaitON);
  Run(ctx.hooks.buttonsoff);
  ctx.FilesOK = 0;
  ctx.FilesWrong = 0;
  run.RequestsSent = 0;
  run.FilesRefused = 0;
  run.FirstRefusal.clear();
  run.FilesFailed = 0;
  run.FirstFailure.clear();
  ctx.sel.DateNotDownloaded = ctx.data.NoDataRead;
  ctx.BatchDay = 0;
  Run(ctx.hooks.RefreshParmTimes);
  Batch batch(ctx);

  bool declined = false;
  bool stopped = false;
  const auto cellYellow = [&](int p, int t) {
    return ctx.hooks.CellYellowAndVisible && ctx.hooks.CellYellowAndVisible(p, t);
  };
  for (int p = 1; p <= 15 && !stopped && !declined; ++p) {
    if (p == 11)
      continue;
    for (int t = ctx.FirstTimeRow; t <= ctx.LastTimeRow && !stopped; ++t)
      if (cellYellow(p, t))
        stopped = !batch.Request(p, t);
    if (p == 1 && !stopped && ctx.FilesOK == 0) {
      if (automatic)
        break;
      // Files that came and were refused, and replies that failed, are a fault to report, not
      // data still to come.
      const QString faulty = FaultyFiles(run);
      const QString found =
          !faulty.isEmpty()
              ? QStringLiteral("and got none I could use: ") + faulty + QStringLiteral("  ")
              : QStringLiteral("and did not find any.  There is little chance of other data "
                               "being available.  ");
      declined = !Ask(ctx.dialogs, QStringLiteral("I have checked for new (yellow ones) Thermal "
                                                  "Strength data ") +
                                       found +
                                       QStringLiteral("Do you want me to finish checking all "
                                                      "yellow data?"));
    }
  }

  if (run.RequestsSent != 0 && ctx.FilesOK + std::abs(ctx.FilesWrong) == run.RequestsSent)
    Run(ctx.hooks.WriteBatchSummary, ctx.FilesOK, std::abs(ctx.FilesWrong));
  Run(ctx.hooks.CloseBatchLog);
  // Every received header overwrote the selected date; the selector still holds it.
  Run(ctx.hooks.DateFromDateCombo);

  if (ctx.FilesOK != 0) {
    ShowTimeMark(ctx, false);
    // Failed files still show as due once the grid is repainted: the pilot hears why they are.
    if (!automatic && run.FilesFailed > 0 && !run.CloseRequested)
      ctx.dialogs.Message(QStringLiteral("Received ") + QString::number(ctx.FilesOK) +
                          (ctx.FilesOK == 1 ? QStringLiteral(" file, but ")
                                            : QStringLiteral(" files, but ")) +
                          FailedFiles(run));
  } else if (!declined) {
    if (automatic && !stopped) {
      // Second pass: the failed cells of the hours whose thermal strength is stored. Its first
      // file opens the log again with a new batch header.
      const int setAside = ctx.FilesWrong;
      ctx.FilesWrong = 0;
      for (int t = ctx.FirstTimeRow; t <= ctx.LastTimeRow && !stopped; ++t) {
        const bool thermalsStored = ctx.hooks.LabelGreen && ctx.hooks.LabelGreen(1, t);
        for (int p = 2; p <= 15 && thermalsStored && !stopped; ++p)
          if (ctx.hooks.LabelCaption && ctx.hooks.LabelCaption(p, t) == QLatin1String("na"))
            stopped = !batch.Request(p, t);
      }
      ctx.FilesWrong += setAside;
      Run(ctx.hooks.DateFromDateCombo);
      if (ctx.FilesOK == 0)
        Run(ctx.hooks.SetPwaitText, batch.NoNewData());
    } else if (!automatic && !run.CloseRequested) {
      ctx.dialogs.Message(batch.NoNewData());
    }
  }

  if (ctx.FilesOK == 0) {
    if (ctx.sel.DateNotDownloaded) {
      ctx.sel.DateNotDownloaded = false;
      Run(ctx.hooks.SetSeeDateText, ctx.sel.LastDateText);
    }
    ShowTimeMark(ctx, true);
  }

  if (automatic)
    Run(ctx.hooks.ShowDownloadStatus, ctx.clock.Now());
  else
    Run(ctx.hooks.SetPwaitText, QStringLiteral("Saving Data"));
  if (ctx.FilesOK != 0)
    Run(ctx.hooks.Beep);
  Run(ctx.hooks.SaveDataSetFile);
  // The list is made from the stored files: a day stored for the first time is in it only now.
  if (ctx.FilesOK != 0)
    Run(ctx.hooks.SetDateCombo);

  Run(ctx.hooks.buttonson);
  run.RequestPrefix.clear();
  if (!automatic && !(ctx.hooks.MapOptionsVisible && ctx.hooks.MapOptionsVisible()))
    Run(ctx.hooks.optionsonClick);
  Run(ctx.hooks.PwaitOFF);
  Run(ctx.hooks.CloseBatchLog);
}

std::optional<ForecastDay> HeaderDay(const DownloadRunContext &ctx) {
  const DataSet &data = ctx.data;
  if (data.HeaderText.isEmpty())
    return std::nullopt;
  ForecastDay day{ctx.sel.SelMonth, ctx.sel.SelDay, ctx.sel.SelYear};
  if (data.HeaderError.isEmpty() && data.HdrRegion == ctx.sel.CurRegion && data.NCols > 0 &&
      data.NRows > 0) {
    day.cols = data.NCols;
    day.rows = data.NRows;
  }
  return day;
}

bool SameDay(const Selection &sel, const std::optional<ForecastDay> &day) {
  return day && day->month == sel.SelMonth && day->day == sel.SelDay && day->year == sel.SelYear;
}

// Minute boundaries crossed from `from` to `to`.
qint64 MinutesCrossed(const QDateTime &from, const QDateTime &to) {
  const auto minute = [](const QDateTime &time) {
    const qint64 seconds = time.toSecsSinceEpoch();
    return seconds >= 0 ? seconds / 60 : (seconds - 59) / 60;
  };
  return minute(to) - minute(from);
}

} // namespace

void GetDataForDate(DownloadRunContext &ctx) {
  DownloadRunState &run = ctx.run;
  if (run.RunInProgress)
    return;
  const RunGuard guard(run);
  // An Esc pressed while nothing ran must not cancel this run.
  run.StopDownloads = false;
  run.ProbeNoResponseShown = false;
  Selection &sel = ctx.sel;
  Run(ctx.hooks.SetuDate, sel.SeeDate);
  sel.DownloadPending = true;
  Run(ctx.hooks.PwaitON);
  Run(ctx.hooks.SetPwaitText, EscPleaseWait);

  const int hour = TimeMarkHour(ctx);
  const QString probe = ctx.tables.ParmTable(1, 2) + QLatin1Char('.') + QString::number(hour) +
                        QStringLiteral("z.data.zip");
  const auto finish = [&] {
    Run(ctx.hooks.PwaitOFF);
    Run(ctx.hooks.ReapplyLook);
    if (run.CloseRequested)
      Run(ctx.hooks.CloseMainWindow);
  };

  Run(ctx.hooks.GetWeb, probe, 1, hour - 11);
  if (TakeStop(ctx))
    return finish();
  const auto current = HeaderDay(ctx);
  const QString currentTrouble = run.ProbeTrouble;

  sel.DownloadPending = true;
  Run(ctx.hooks.GetWeb, QStringLiteral("previous.") + probe, 1, hour - 11);
  sel.DownloadPending = false;
  if (TakeStop(ctx))
    return finish();
  const auto previous = HeaderDay(ctx);

  Run(ctx.hooks.DateFromDateCombo);
  ctx.data.NCols = ctx.data.NColsLoaded;
  ctx.data.NRows = ctx.data.NRowsLoaded;

  // The day's file is the one of the window the provider sends it under now.
  const auto batch = [&](const ForecastDay &day) {
    // A day that could not be switched stays as it is: its replies would go into another
    // window's day, or a day started afresh would be saved over a file that could not be read.
    if (day.cols > 0 && ctx.hooks.UseProviderWindow &&
        !ctx.hooks.UseProviderWindow(day.cols, day.rows)) {
      run.RequestPrefix.clear();
      return;
    }
    GetYellowData(ctx);
  };
  if (SameDay(sel, current)) {
    batch(*current);
  } else if (SameDay(sel, previous)) {
    run.RequestPrefix = QStringLiteral("previous.");
    batch(*previous);
  } else {
    // The provider's day, or why the first probe brought none; no empty mark when nothing came.
    const QString currentText = current ? QString::number(current->month) + QLatin1Char('/') +
                                              QString::number(current->day)
                                        : currentTrouble;
    // A probe that got no response has said so already; the days it could not compare add
    // nothing.
    if (!run.ProbeNoResponseShown)
      ctx.dialogs.Message(QStringLiteral("Having trouble receiving the data for this map for ") +
                          sel.SeeDate + QStringLiteral(".  Please try again. ") +
                          QString::number(sel.SelMonth) + QLatin1Char('/') +
                          QString::number(sel.SelDay) +
                          (currentText.isEmpty() ? QString()
                                                 : QStringLiteral(" <> ") + currentText));
    Run(ctx.hooks.Allgrey);
    Run(ctx.hooks.SetSeeDateText, sel.LastDateText);
  }
  finish();
}

void GetForecastClick(DownloadRunContext &ctx) {
  if (ctx.run.RunInProgress)
    return;
  if (!ctx.sel.SeeDate.isEmpty())
    GetDataForDate(ctx);
  else
    Run(ctx.hooks.SetSeeDateText, QStringLiteral("Today"));
  Run(ctx.hooks.RefreshParmTimes);
}

void UgreenTimer(DownloadRunContext &ctx) {
  Run(ctx.hooks.RefreshParmTimes);
  DownloadRunState &run = ctx.run;
  const QDateTime now = ctx.clock.Now();
  if (now.time().msecsSinceStartOfDay() > 86200 * 1000 && !run.MidnightWarningShown) {
    // One warning at a time: the timer goes on ticking while the box is open.
    run.MidnightWarningShown = true;
    ctx.dialogs.Message(MidnightWarning);
    run.MidnightWarningShown = false;
  }
  if (!run.AutoRetrieveTicked || ctx.settings.AutoR == 0 || run.RunInProgress)
    return;
  if (run.LastAutoRetrieve.isValid() &&
      double(MinutesCrossed(run.LastAutoRetrieve, now)) < AutoRetrieveMinutes(ctx.settings))
    return;
  run.LastAutoRetrieve = now;
  run.AutoRetrieveRunning = true;
  GetForecastClick(ctx);
  run.AutoRetrieveRunning = false;
}

void AutoRetrieveClick(DownloadRunContext &ctx, bool ticked, bool setByCode) {
  DownloadRunState &run = ctx.run;
  ProgramSettings &settings = ctx.settings;
  if (run.AutoRetrieveResetting)
    return;
  run.AutoRetrieveTicked = ticked;
  if (!ticked) {
    settings.AutoR = 0;
    run.AutoRetrieveCaption = QStringLiteral("Auto Retrieve Data");
    Run(ctx.hooks.putprogramini);
    return;
  }
  settings.AutoR = 1;
  for (;;) {
    // The interval in use, not what program.ini held: a stored 0 or 1e9 was never the interval.
    const auto answer = ctx.dialogs.Input(
        QStringLiteral("How many minute interval would you like me to check for new data if "
                       "there is yellow data in thermal strength"),
        QStringLiteral("Kelvara"), NumberText(AutoRetrieveMinutes(settings)));
    if (!answer || answer->trimmed().isEmpty()) {
      run.AutoRetrieveResetting = true;
      settings.AutoR = 0;
      Run(ctx.hooks.putprogramini);
      run.AutoRetrieveTicked = false;
      run.AutoRetrieveResetting = false;
      return;
    }
    settings.AutoMin = float(LeadingNumber(*answer));
    if (settings.AutoMin < 1) {
      ctx.dialogs.Message(QStringLiteral("Interval can not be less than 1 minute"));
      settings.AutoMin = 1;
    } else if (settings.AutoMin > 120) {
      ctx.dialogs.Message(QStringLiteral("Interval can not be more than 120 minutes"));
      settings.AutoMin = 120;
    } else {
      break;
    }
  }
  Run(ctx.hooks.putprogramini);
  run.AutoRetrieveCaption =
      settings.AutoMin == 1 ? QStringLiteral("Auto Retrieve Data every minute")
                            : QStringLiteral("Auto Retrieve Data every ") +
                                  NumberText(settings.AutoMin) + QStringLiteral(" minutes");
  run.LastAutoRetrieve =
      ctx.clock.Now().addSecs(-qint64(std::ceil(120 * AutoRetrieveMinutes(settings))));
  if (!setByCode) {
    UgreenTimer(ctx);
    Run(ctx.hooks.RestartMinuteTimer);
  }
}

} // namespace kelvara
