#pragma once

#include <QString>

namespace kelvara {

class Clock;
class Dialogs;
struct DataSet;
struct DataSetHooks;
struct DownloadHooks;
struct DownloadRunState;
struct DownloadState;
struct ProgramSettings;
struct Selection;
struct Tables;

// The state and services one request and its intake work on; all owned by the caller.
struct DownloadContext {
  DataSet &dataSet;
  Selection &selection;
  const Tables &tables;
  const ProgramSettings &settings;
  DownloadState &download;
  DownloadRunState &run; // StopDownloads: set by the provider's refusal
  Dialogs &dialogs;
  const Clock &clock;
  const DataSetHooks &dataHooks; // SetParmTimeCombos, putmapini, ShowUtcOffset
  const DownloadHooks &hooks;
  QString AppDir;          // ends in "/"
  QString UnzipTempFolder; // AppDir + "UnZipTemp", no trailing "/"
};

} // namespace kelvara
