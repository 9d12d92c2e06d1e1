/*
 * Looks at files by stat, reads them whole, lists pictures and downloads over HTTP. The listing
 * works in layers: MapPictureNames takes what PictureNames found and drops each name whose stem
 * MapStemProblem objects to. A download streams from libcurl through WriteToFile into a QSaveFile,
 * which takes the target's place only at the final commit. Mind the results: true means failure
 * from DownloadFile, while the readers report failure as an empty optional.
 */
#include "datastore/FileHelpers.h"

#include "datastore/ProgramFileNames.h"
#include "datastore/ProgramIni.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <memory>
#include <mutex>

namespace kelvara {

// Reads from the current position but asks for the full size, so the file must stand at its start:
// 10 bytes into a file of 100, only 90 are left and the result is nothing. An empty file gives an
// empty array, not nothing.
std::optional<QByteArray> ReadWholeFile(QFile &file) {
  const qint64 size = file.size();
  if (size < 0)
    return std::nullopt;
  QByteArray bytes(size, Qt::Uninitialized);
  if (file.read(bytes.data(), size) != size)
    return std::nullopt;
  return bytes;
}

namespace {

// Seconds are widened to 64 bits before the multiplication, which would overflow 32 bits. 1 s and
// 500000000 ns give 1500000000.
FileStamp StampOfStat(const struct stat &info) {
  return FileStamp{quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size),
                   qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
                   S_ISREG(info.st_mode)};
}

} // namespace

std::optional<FileStamp> StampOf(const QString &path) {
  struct stat info {};
  // stat follows symbolic links, so the stamp is that of the file a link points to, and pointing
  // the link at another file changes it.
  if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
    return std::nullopt;
  return StampOfStat(info);
}

std::optional<FileStamp> StampOf(const QFile &file) {
  struct stat info {};
  if (file.handle() < 0 || ::fstat(file.handle(), &info) != 0)
    return std::nullopt;
  return StampOfStat(info);
}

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

QStringList PictureNames(const QString &dir) {
  QStringList names;
  // The length test keeps out a file named just ".bmp", whose stem would be empty.
  for (const QString &entry : QDir(dir).entryList(QDir::Files))
    if (entry.size() > 4 && entry.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive))
      names << entry;
  // Names that differ only in case still come in a fixed order.
  std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b;
  });
  return names;
}

QString MapStemProblem(const QString &stem) {
  // A folder listing never gives a "/", a name read from a file can: "../elsewhere/map".
  if (stem.contains(QLatin1Char('/')))
    return QStringLiteral("a map name holds no folder (/)");
  if (ProgramKeepsName(stem))
    return QStringLiteral("the program keeps files of its own by that name");
  const IniTextProblem kept = ProgramIniTextProblem(stem);
  // There is no default: a kind added to the enum without a case here would fall through to the
  // empty text and count as no problem.
  switch (kept.kind) {
  case IniTextProblem::Kind::None:
    break;
  case IniTextProblem::Kind::ControlCharacter:
    return QStringLiteral("it holds control characters");
  case IniTextProblem::Kind::Apostrophe:
    return QStringLiteral("program.ini keeps a name only up to its first '");
  case IniTextProblem::Kind::OuterBlank:
    return QStringLiteral("program.ini drops a blank at its start or end");
  case IniTextProblem::Kind::ForeignLetters:
    return QStringLiteral("program.ini cannot hold ") + kept.letters;
  }
  return QString();
}

QStringList MapPictureNames(const QString &dir) {
  QStringList names = PictureNames(dir);
  // Cutting four characters relies on PictureNames, which lets through only names ending in .bmp:
  // "Alps.BMP" is judged as "Alps".
  names.removeIf([](const QString &name) { return !MapStemProblem(name.chopped(4)).isEmpty(); });
  return names;
}

namespace {

struct CurlGlobal {
  CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

// libcurl's global set-up has to come before its other calls. Should two threads start their first
// download together, call_once makes one wait until the other has finished the set-up.
void EnsureCurlGlobal() {
  static std::once_flag once;
  std::call_once(once, [] { static CurlGlobal global; });
}

struct CurlDeleter {
  void operator()(CURL *c) const noexcept { curl_easy_cleanup(c); }
};

// libcurl takes a return value other than the number of bytes it offered as a write error and ends
// the transfer, so a short write (a full disk, say) returns 0.
size_t WriteToFile(char *data, size_t size, size_t count, void *userdata) {
  const qint64 bytes = static_cast<qint64>(size * count);
  return static_cast<QSaveFile *>(userdata)->write(data, bytes) == bytes ? size * count : 0;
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
  // The reply goes to a temporary file beside the target and replaces it only when complete: a
  // failed transfer leaves whatever was there before.
  QSaveFile file(localPath);
  if (!file.open(QIODevice::WriteOnly))
    return true;
  const QByteArray urlBytes = url.toUtf8();
  curl_easy_setopt(curl.get(), CURLOPT_URL, urlBytes.constData());
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &WriteToFile);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &file);
  curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_MAXREDIRS, 5L);
  // Without this an HTTP status of 400 or above would count as success, and the server's error
  // page would replace the target.
  curl_easy_setopt(curl.get(), CURLOPT_FAILONERROR, 1L);
  // Keeps libcurl from using signals for its time limits, which do not go well with several
  // threads.
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, timeouts.connectSeconds);
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, timeouts.totalSeconds);
  // Together with the next option: less than 1 byte per second for stallSeconds ends the transfer,
  // with the defaults after 30 s of silence instead of the full 180.
  curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_TIME, timeouts.stallSeconds);
  const CURLcode rc = curl_easy_perform(curl.get());
  if (rc != CURLE_OK) {
    file.cancelWriting();
    return true;
  }
  return !file.commit();
}

} // namespace kelvara
