#pragma once

#include "download/DownloadLogFile.h"
#include "download/ReplyTransfer.h"
#include "download/RequestUrl.h"
#include "download/Unzip.h"

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace kelvara {

// The current request and the batch around it, shared by the request, the intake and the
// download run for the whole program run.
struct DownloadState {
  // Where requests go; a build setting, which a test points at its own server.
  QString ProviderBase = DefaultProviderBase();

  // The current request, set by the caller before each GetWeb.
  QString RequestFile;   // "[previous.]code.21z.data.zip"
  int FetchParmCol = 0;  // parameter 1..15 asked for
  int FetchTimeRow = 0;  // time row 1..16 asked for

  QString RequestUrl; // as sent; never logged or shown
  QString LoggedUrl;  // the same with "****" for the password: the only form logged or shown
  int RequestErrorCode = 0;
  QString ReplyText;  // a reply without a file while it is examined

  // The batch: files stored, files not stored (counted downwards), the date the batch expects.
  int FilesOK = 0;
  int FilesWrong = 0;
  int BatchDay = 0;
  int BatchMonth = 0;

  TransferLimits Transfer;
  UnzipLimits Unzip;
  DownloadLogFile Log; // open from the batch's first received file to the end of the batch
  SecretMask Mask; // follows the password of the last request; the log masks with it

  DownloadState() { Log.SetMask(&Mask); }
  DownloadState(const DownloadState &) = delete;
  DownloadState &operator=(const DownloadState &) = delete;

  // Reused by the intake, so that a batch does not allocate per file.
  std::string BodyScratch;
  std::vector<std::int16_t> ValueScratch;
};

} // namespace kelvara
