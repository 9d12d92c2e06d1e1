/*
 * Fetches a URL into a file with libcurl and puts a failure into words. FetchReply writes to a
 * ".part" file beside the target and renames it only after a complete transfer, so a failed one
 * leaves an earlier target as it was. During the transfer curl calls WriteReply and Progress,
 * which share one Sink and can end it for size, cancel or stall; FetchReply then turns the Sink's
 * flags and curl's code into a TransferResult. NoReplyCause chooses its wording from that result.
 */
#include "download/ReplyTransfer.h"

#include <curl/curl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>

namespace kelvara {

namespace fs = std::filesystem;

namespace {

// curl's global setup has to be done before any handle is made; call_once keeps it to a single run
// even when several threads start their first transfer together.
void EnsureCurlGlobal() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter {
  void operator()(CURL *c) const noexcept { curl_easy_cleanup(c); }
};
// Closing a null FILE pointer is undefined, but unique_ptr does not call its deleter for null, so
// a failed open is covered.
struct FileCloser {
  void operator()(std::FILE *f) const noexcept { std::fclose(f); }
};

constexpr std::size_t HeadBytes = 2048;

struct Sink {
  std::FILE *file = nullptr;
  std::uint64_t written = 0;
  std::uint64_t maxBytes = 0;
  bool tooLarge = false;
  QByteArray head;
  // Stall and cancel bookkeeping for the progress callback.
  const std::atomic<bool> *cancel = nullptr;
  bool cancelled = false;
  bool stalled = false;
  std::chrono::milliseconds stall{0};
  // No byte count equals -1, so the first progress call always restarts the stall clock, even with
  // nothing received yet.
  curl_off_t lastSeen = -1;
  std::chrono::steady_clock::time_point lastProgress = std::chrono::steady_clock::now();
};

size_t WriteReply(char *data, size_t size, size_t count, void *userdata) {
  auto &sink = *static_cast<Sink *>(userdata);
  const std::size_t bytes = size * count;
  // Collected before the size check, so that a reply refused for its size still has its first
  // bytes for the log. With 2000 bytes held and 1000 arriving, only 48 are added.
  if (sink.head.size() < static_cast<qsizetype>(HeadBytes))
    sink.head.append(data, static_cast<qsizetype>(
                               std::min(bytes, HeadBytes - static_cast<std::size_t>(sink.head.size()))));
  // A reply of exactly maxBytes passes. Returning fewer bytes than were handed over makes curl
  // stop with a write error, and `tooLarge` tells this case from a failed disk write.
  if (sink.written + bytes > sink.maxBytes) {
    sink.tooLarge = true;
    return 0; // ends the transfer with a write error
  }
  sink.written += bytes;
  return std::fwrite(data, 1, bytes, sink.file);
}

// Keeps the reason phrase of the last status line: a redirect's own line is replaced by the
// final reply's.
size_t KeepStatusLine(char *data, size_t size, size_t count, void *userdata) {
  auto &reason = *static_cast<QByteArray *>(userdata);
  const std::size_t bytes = size * count;
  // curl's header data has no closing zero, so the line is built from its length.
  const QByteArray line = QByteArray(data, static_cast<qsizetype>(std::min<std::size_t>(bytes, 512)));
  if (line.startsWith("HTTP/")) {
    // "HTTP/1.1 404 Not Found": the words after the second blank.
    const qsizetype code = line.indexOf(' ');
    // A status line without a second blank, such as "HTTP/2 404", leaves the reason empty and also
    // clears that of an earlier redirect.
    const qsizetype words = code < 0 ? -1 : line.indexOf(' ', code + 1);
    reason = words < 0 ? QByteArray() : line.mid(words + 1).trimmed().left(200);
  }
  // The full size is returned even when only 512 bytes were looked at; anything less would make
  // curl end the transfer.
  return bytes;
}

// A return value other than zero makes curl give up. Only the received byte count is watched: any
// change restarts the stall clock, and a count unchanged for longer than `stall` ends the
// transfer.
int Progress(void *userdata, curl_off_t, curl_off_t now, curl_off_t, curl_off_t) {
  auto &sink = *static_cast<Sink *>(userdata);
  if (sink.cancel && sink.cancel->load()) {
    sink.cancelled = true;
    return 1;
  }
  const auto clock = std::chrono::steady_clock::now();
  if (now != sink.lastSeen) {
    sink.lastSeen = now;
    sink.lastProgress = clock;
  } else if (clock - sink.lastProgress > sink.stall) {
    sink.stalled = true;
    return 1;
  }
  return 0;
}

} // namespace

TransferResult FetchReply(const TransferRequest &request) {
  TransferResult result;
  EnsureCurlGlobal();
  const fs::path target(request.path.toStdString());
  const fs::path temp = fs::path(target).concat(".part");
  std::error_code ec;
  // The open below uses mode "x", which fails when the file exists, so a part file left by a
  // broken-off run has to go first.
  fs::remove(temp, ec);

  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(temp.c_str(), "wbx"));
  if (!curl || !file) {
    result.failed = true;
    result.errorCode = CURLE_WRITE_ERROR;
    return result;
  }
  Sink sink;
  sink.file = file.get();
  sink.maxBytes = request.limits.maxBytes;
  sink.cancel = request.cancel;
  sink.stall = request.limits.stall;

  const QByteArray url = request.url.toUtf8();
  CURL *h = curl.get();
  curl_easy_setopt(h, CURLOPT_URL, url.constData());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  // The provider may send a refused request on to its registration page.
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &WriteReply);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &KeepStatusLine);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &result.reasonPhrase);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &Progress);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &sink);
  // curl calls the progress function only with this switched off; without it neither cancel nor
  // stall would be noticed.
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  // Keeps curl from using signals for its timeouts, which is needed when transfers run in a
  // program with several threads.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.limits.connect.count()));
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(request.limits.total.count()));
  const CURLcode rc = curl_easy_perform(h);
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &result.httpStatus);
  long osError = 0;
  if (rc != CURLE_OK && curl_easy_getinfo(h, CURLINFO_OS_ERRNO, &osError) == CURLE_OK)
    result.osError = static_cast<int>(osError);
  // Bytes still in the buffer may meet a full disk only now, so the flush counts as part of the
  // transfer. The file is then closed before it is renamed or removed.
  const bool writeFailed = std::fflush(file.get()) != 0;
  file.reset();

  // The cap is kept by the write callback rather than by an announced length, so that the
  // reply's first bytes are at hand for the log.
  result.tooLarge = sink.tooLarge;
  result.cancelled = sink.cancelled;
  if (rc != CURLE_OK || writeFailed) {
    result.failed = true;
    // A stall ends the transfer through the callback, which curl reports as an abort; it is passed
    // on as a timeout instead.
    result.errorCode = sink.stalled ? CURLE_OPERATION_TIMEDOUT
                       : writeFailed && rc == CURLE_OK ? CURLE_WRITE_ERROR
                                                        : static_cast<int>(rc);
    result.brokenOff = !result.tooLarge && !result.cancelled &&
                       (rc == CURLE_PARTIAL_FILE || sink.written > 0);
    if (result.tooLarge)
      result.head = sink.head;
    fs::remove(temp, ec);
    return result;
  }
  // The part file lies in the target's own folder, so the rename stays on one file system and
  // replaces an existing target.
  fs::rename(temp, target, ec);
  if (ec) {
    fs::remove(temp, ec);
    result.failed = true;
    result.errorCode = CURLE_WRITE_ERROR;
    return result;
  }
  // An HTTP error is still a complete reply: its page is kept in the target file and `failed`
  // stays unset, with the status as error code.
  if (result.httpStatus >= 400)
    result.errorCode = static_cast<int>(result.httpStatus);
  return result;
}

QString NoReplyCause(const TransferResult &result) {
  // Tested first because a stalled transfer that had received bytes carries a timeout code, and
  // would otherwise be described as no answer at all.
  if (result.brokenOff)
    return QStringLiteral("a reply that broke off before its end");
  const auto noResponse = [](const QString &why) {
    return QStringLiteral("no response from the server (") + why + QLatin1Char(')');
  };
  const auto noConnection = [](const QString &why) {
    return QStringLiteral("no connection to the server (") + why + QLatin1Char(')');
  };
  // The system's own words for an error number the pilot may meet seldom.
  const QString systemWords =
      result.osError != 0 ? QString::fromLocal8Bit(std::strerror(result.osError)) : QString();
  switch (result.errorCode) {
  case 0: // no try was made: the request's time was used up
  case CURLE_OPERATION_TIMEDOUT:
    return noResponse(QStringLiteral("it did not answer in time"));
  case CURLE_COULDNT_RESOLVE_HOST:
  case CURLE_COULDNT_RESOLVE_PROXY:
    return noConnection(QStringLiteral("its name was not found"));
  case CURLE_COULDNT_CONNECT:
    // curl has one code for every failed connect, so the system's error number decides the
    // wording.
    switch (result.osError) {
    case ECONNREFUSED:
      return noConnection(QStringLiteral("it refused the connection"));
    case ENETUNREACH:
    case EHOSTUNREACH:
      return noConnection(QStringLiteral("it cannot be reached from this computer"));
    case ETIMEDOUT:
      return noConnection(QStringLiteral("it did not answer in time"));
    default:
      return noConnection(systemWords.isEmpty() ? QStringLiteral("it could not be reached")
                                                : systemWords);
    }
  case CURLE_GOT_NOTHING:
    return noResponse(QStringLiteral("it closed the connection without a reply"));
  case CURLE_RECV_ERROR:
  case CURLE_SEND_ERROR:
    return noResponse(result.osError == ECONNRESET || systemWords.isEmpty()
                          ? QStringLiteral("the connection was cut")
                          : systemWords);
  case CURLE_WRITE_ERROR:
    return QStringLiteral("a reply that could not be saved on this computer");
  default:
    return noResponse(QString::fromUtf8(curl_easy_strerror(static_cast<CURLcode>(result.errorCode))));
  }
}

} // namespace kelvara
