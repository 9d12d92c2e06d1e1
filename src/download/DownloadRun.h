#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

namespace kelvara {

class Clock;
class Dialogs;
struct DataSet;
struct DownloadRunState;
struct ProgramSettings;
struct Selection;
struct Tables;

// What the download run asks of the rest of the program: the request of one file, the
// availability grid, the selector bar and the map. The main window binds them; an empty member
// is skipped (an empty query reads as false or empty).
struct DownloadRunHooks {
  // One request of the file `requestFile` for cell (parameter, timeRow): its intake stores,
  // colours and logs it. The provider's refusal sets StopDownloads.
  std::function<void(const QString &requestFile, int parameter, int timeRow)> GetWeb;
  // The batch's log: the summary line block, and closing it.
  std::function<void(int filesOk, int filesWrong)> WriteBatchSummary;
  std::function<void()> CloseBatchLog;

  // Availability grid.
  std::function<bool(int parameter, int timeRow)> CellYellowAndVisible;
  std::function<QString(int parameter, int timeRow)> LabelCaption;
  std::function<bool(int parameter, int timeRow)> LabelGreen;
  std::function<void()> RefreshParmTimes;
  std::function<void()> Allgrey;
  std::function<void()> ReapplyLook; // ApplyShowing with the chosen look
  std::function<bool()> MapOptionsVisible;
  std::function<void()> optionsonClick;
  std::function<void(const QString &text)> SetuDate;
  std::function<void(const QDateTime &stamp)> ShowDownloadStatus; // name "" and the stamp

  // Selector bar and date list.
  std::function<void()> PwaitON;
  std::function<void()> PwaitOFF;
  std::function<void(const QString &text)> SetPwaitText; // shown at once
  std::function<void()> buttonsoff;
  std::function<void()> buttonson;
  std::function<void()> SetDateCombo;
  std::function<void()> DateFromDateCombo;
  // The date selector's text; a changed text runs the date change (and reloads that day).
  std::function<void(const QString &text)> SetSeeDateText;
  std::function<void(const QString &parameter, const QString &time)> SetParmTimeCombos;
  std::function<void()> RedrawZizadez;

  // The date probe found the selected day on the provider, sent under a window of cols x rows
  // points: that window's file is the day's data for the batch (another window's file of the day
  // is neither added to nor written). False when the day could not be switched to it (a failed
  // save or an unreadable file, already told): the batch is then not run.
  std::function<bool(int cols, int rows)> UseProviderWindow;
  std::function<void()> SaveDataSetFile;
  std::function<void()> putprogramini;
  std::function<void()> Beep;
  // The minute timer starts its minute again.
  std::function<void()> RestartMinuteTimer;
  // The main window was closed during the run: it closes once the run has ended.
  std::function<void()> CloseMainWindow;
};

// The state the run works on; the main window owns it, a test builds its own.
struct DownloadRunContext {
  DownloadRunState &run;
  Selection &sel;
  DataSet &data;
  const Tables &tables;
  ProgramSettings &settings;
  const int &FirstTimeRow; // the availability grid's time range
  const int &LastTimeRow;
  Dialogs &dialogs;
  const Clock &clock;
  // The batch counters of the intake: files stored, files refused (counted downwards), and the
  // day the batch expects (0 until its first file).
  int &FilesOK;
  int &FilesWrong;
  int &BatchDay;
  DownloadRunHooks hooks;
};

// "Get Yellow Data": probes and fetches the selected date, or picks "Today" when no date is
// selected; then repaints the grid. Nothing happens while a run is in progress.
void GetForecastClick(DownloadRunContext &ctx);

// The date probe and the batch of the selected date's yellow cells. Nothing happens while a run
// is in progress.
void GetDataForDate(DownloadRunContext &ctx);

// The minute timer: repaints the grid, warns before midnight and starts the automatic retrieval
// when it is due (never while a run is in progress).
void UgreenTimer(DownloadRunContext &ctx);

// The check box "Auto Retrieve Data" was clicked; `ticked` is its new state.
void AutoRetrieveClick(DownloadRunContext &ctx, bool ticked, bool setByCode);

inline const QString EscPleaseWait = QStringLiteral("Please Wait (ESC to abort)");
inline const QString MidnightWarning = QStringLiteral(
    "This program is not designed to be running at midnight.  To preserve data integrity, please "
    "close the program immediately and start it again after midnight if you wish");

} // namespace kelvara
