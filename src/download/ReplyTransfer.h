#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>

namespace kelvara {

struct TransferLimits {
  std::chrono::milliseconds connect{15000};
  std::chrono::milliseconds total{60000};
  std::chrono::milliseconds stall{20000}; // no byte for this long ends the transfer
  std::uint64_t maxBytes = 8u << 20;       // a forecast archive is well under 1 MB
};

struct TransferRequest {
  QString url;
  QString path; // the reply lands here, complete or not at all
  TransferLimits limits;
  // Read by the transfer while it runs; setting it ends the transfer soon after.
  const std::atomic<bool> *cancel = nullptr;
};

struct TransferResult {
  bool failed = false; // no complete reply arrived (no file is left at `path` then)
  bool tooLarge = false; // the reply passed `maxBytes`
  bool cancelled = false;
  // The reply began to arrive and the transfer broke off before its end (the connection was cut
  // or stalled mid-way): a broken transfer rather than no response.
  bool brokenOff = false;
  long httpStatus = 0;
  // The words after the status code on the status line of the last reply ("Not Found"), as
  // sent; at most a line's worth. Empty when the server gave none.
  QByteArray reasonPhrase;
  // The request's error code: the HTTP status of an error reply (its body is still kept as a
  // complete reply), or the transfer library's code of a failed transfer; 0 when all went well.
  int errorCode = 0;
  // The system's error number behind a failed connection (refused, reset, unreachable); 0 when
  // the transfer library had none.
  int osError = 0;
  QByteArray head; // the first bytes of an oversized reply, for the log
};

// Why a transfer that the user did not cancel brought no complete reply, in plain words that
// follow "got" ("no response from the server (it did not answer in time)"): a connection that
// timed out, was refused or reset, a server that closed it without a reply, or a reply that
// broke off before its end.
QString NoReplyCause(const TransferResult &result);

// Fetches `url` into the file `path` over plain HTTP. The reply goes to a temporary file beside
// the target and gets the target's name only once complete; an error status with a complete
// body is a complete reply. Safe to call from a worker thread: it touches nothing but its
// arguments and the target file.
TransferResult FetchReply(const TransferRequest &request);

} // namespace kelvara
