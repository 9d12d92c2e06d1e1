#include "download/UnzipTempFolder.h"

#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <vector>

namespace kelvara {

namespace fs = std::filesystem;

bool EmptyUnzipTemp(const QString &appDir, const QString &folder) {
  if (appDir.isEmpty() || folder.isEmpty())
    return false;
  const QString programDir = QFileInfo(appDir).canonicalFilePath();
  const QFileInfo info(folder);
  if (programDir.isEmpty() || QFileInfo(info.absolutePath()).canonicalFilePath() != programDir)
    return false;
  const fs::path path(folder.toStdString());
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    std::error_code ec;
    return fs::create_directory(path, ec);
  }
  if (!S_ISDIR(st.st_mode))
    return false; // a link (even to a folder) or a file

  std::error_code ec;
  std::vector<fs::path> entries;
  for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
    entries.push_back(it->path());
  for (const fs::path &entry : entries) {
    // remove_all never follows a link: it removes the link itself.
    fs::remove_all(entry, ec);
  }
  return true;
}

} // namespace kelvara
