#pragma once

#include <QDateTime>
#include <QString>

namespace kelvara {

// The state of the download run and of automatic retrieval, shared with every handler that may
// run while a run yields between files (keys, timers, the map, the snapshot list).
struct DownloadRunState {
  // Set by Esc and by the provider's refusal; the run tests it after each request and clears it
  // when it stops. A run clears it when it starts, so an Esc pressed while no run was going
  // cannot silently cancel the next one.
  bool StopDownloads = false;
  // True from the start of the date probe to the end of the batch's closing steps, message boxes
  // included. Nothing that starts a run (the buttons, the date change's offer, the minute timer)
  // starts one while it is set, and nothing may reload or replace the data set meanwhile.
  bool RunInProgress = false;
  // The main window was closed during a run: the run stops after the current file and the
  // shutdown follows its closing steps.
  bool CloseRequested = false;

  // The request of a batch: "previous." while the batch fetches the provider's previous day.
  QString RequestPrefix;
  // Requests sent in the batch (every GetWeb call, skipped hours included).
  int RequestsSent = 0;
  // Files of the batch that arrived with a forecast header and were refused (another hour,
  // parameter, day or region, a header or data that are not sound), and why the first one was:
  // a failure the pilot is told as such, never as data not published yet. Zeroed when a batch
  // starts.
  int FilesRefused = 0;
  QString FirstRefusal;
  // Requests of the batch that brought no file the program could take: an HTTP error, an
  // archive that failed its check (damaged, cut short, not a ZIP archive, past the size caps), or
  // no reply at all (no connection, no answer in time, a reply that broke off). A transfer the
  // user stopped is not one. Counted as files with errors, never as data not published yet; the
  // first one's cause, in cleaned words ("HTTP 500 Internal Server Error", "no response from the
  // server (it did not answer in time)"), is what the pilot is told. Zeroed when a batch starts.
  int FilesFailed = 0;
  QString FirstFailure;
  // Why the date probe's last request brought no header it could read: the failure as a batch
  // would count it, or the first words of a text without a header; empty when it did, or when
  // nothing came at all.
  QString ProbeTrouble;
  // The date probe has told the pilot that one of its requests got no response. Its two requests
  // ask one question, so a failing connection is told once: the other request and the closing
  // "Having trouble" box say nothing more. Cleared when a probe starts.
  bool ProbeNoResponseShown = false;

  // Automatic retrieval.
  QDateTime LastAutoRetrieve;        // when the last automatic retrieval started
  bool AutoRetrieveRunning = false;  // the batch asks nothing and may make a second pass
  bool AutoRetrieveResetting = false; // AutoRetrieve.Click is unticking its own box
  // The check box "Auto Retrieve Data": its tick and caption, rendered by the main window.
  bool AutoRetrieveTicked = false;
  QString AutoRetrieveCaption = QStringLiteral("Auto Retrieve Data");
  // The white label beside "Get Yellow Data": the date being downloaded.
  QString uDateCaption;
  // The midnight warning is open; the ticks under it show no second one.
  bool MidnightWarningShown = false;
};

} // namespace kelvara
