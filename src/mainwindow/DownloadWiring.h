#pragma once

#include "download/DownloadContext.h"
#include "download/DownloadHooks.h"
#include "download/DownloadRun.h"
#include "download/TextImport.h"

namespace kelvara {

class Clock;
class Dialogs;
class ForecastViewer;
struct AppState;

// The download run joined to the rest of the program: the request and its intake, the
// availability grid, the selector bar, the date list, the map and the data-set store. The window
// adds what needs it (the worker-thread transfer, the event loop, the beep, the minute timer).
class DownloadRunner {
public:
  DownloadRunner(AppState &state, ForecastViewer &viewer, Dialogs &dialogs, const Clock &clock);
  DownloadRunner(const DownloadRunner &) = delete;
  DownloadRunner &operator=(const DownloadRunner &) = delete;

  DownloadRunContext &Run() { return run_; }
  DownloadContext &Request() { return request_; }
  DownloadHooks &RequestHooks() { return requestHooks_; }
  TextImportContext &Import() { return import_; }

  // Start-up settles the program folder after the contexts were built.
  void AdoptAppDir();

private:
  AppState &state_;
  ForecastViewer &viewer_;
  DownloadHooks requestHooks_;
  DownloadContext request_;
  DownloadRunContext run_;
  TextImportContext import_;
};

} // namespace kelvara
