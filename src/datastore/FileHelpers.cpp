#include "datastore/FileHelpers.h"

#include <curl/curl.h>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>

namespace kelvara {

namespace fs = std::filesystem;

bool FileExists(const QString &path) {
  if (path.isEmpty())
    return false;
  struct stat info {};
  if (::stat(path.toStdString().c_str(), &info) == 0)
    return true;
  // Only "no such file" is absence; any other failure (a path through a file, no permission)
  // counts as present. A file whose folder is missing is "no such file" too: nothing is there
  // that a caller could overwrite.
  return errno != ENOENT;
}

namespace {

struct CurlGlobal {
  CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

void EnsureCurlGlobal() {
  static std::once_flag once;
  std::call_once(once, [] { static CurlGlobal global; });
}

struct CurlDeleter {
  void operator()(CURL *c) const noexcept { curl_easy_cleanup(c); }
};
struct FileCloser {
  void operator()(std::FILE *f) const noexcept { std::fclose(f); }
};

size_t WriteToFile(char *data, size_t size, size_t count, void *userdata) {
  return std::fwrite(data, size, count, static_cast<std::FILE *>(userdata)) * size;
}

} // namespace

bool DownloadFile(const QString &url, const QString &localPath) {
  return DownloadFile(url, localPath, DownloadTimeouts{});
}

bool DownloadFile(const QString &url, const QString &localPath, const DownloadTimeouts &timeouts) {
  EnsureCurlGlobal();
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl)
    return true;
  const std::string target = localPath.toStdString();
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(target.c_str(), "wb"));
  if (!file)
    return true;
  const QByteArray urlBytes = url.toUtf8();
  curl_easy_setopt(curl.get(), CURLOPT_URL, urlBytes.constData());
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &WriteToFile);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, file.get());
  curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl.get(), CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, timeouts.connectSeconds);
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, timeouts.totalSeconds);
  curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_TIME, timeouts.stallSeconds);
  const CURLcode rc = curl_easy_perform(curl.get());
  const bool writeFailed = std::fflush(file.get()) != 0;
  file.reset();
  if (rc != CURLE_OK || writeFailed) {
    std::error_code ec;
    fs::remove(fs::path(target), ec);
    return true;
  }
  return false;
}

} // namespace kelvara
