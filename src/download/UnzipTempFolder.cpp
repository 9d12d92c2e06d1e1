#include "download/UnzipTempFolder.h"

#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <vector>

namespace kelvara {

namespace fs = std::filesystem;

namespace {

enum class FolderState { Plain, Missing, Refused };

// Whether `folder` is a plain folder (no link) of the program folder `appDir`.
FolderState Check(const QString &appDir, const QString &folder) {
  if (appDir.isEmpty() || folder.isEmpty())
    return FolderState::Refused;
  const QString programDir = QFileInfo(appDir).canonicalFilePath();
  const QFileInfo info(folder);
  if (programDir.isEmpty() || QFileInfo(info.absolutePath()).canonicalFilePath() != programDir)
    return FolderState::Refused;
  struct stat st {};
  if (::lstat(folder.toStdString().c_str(), &st) != 0)
    return FolderState::Missing;
  // A link (even to a folder) or a file is refused.
  return S_ISDIR(st.st_mode) ? FolderState::Plain : FolderState::Refused;
}

// Removes every entry of the folder that `remove` picks; a link is removed itself, never followed.
template <typename Pick> void RemoveEntries(const fs::path &path, Pick remove) {
  std::error_code ec;
  std::vector<fs::path> entries;
  for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
    if (remove(*it))
      entries.push_back(it->path());
  for (const fs::path &entry : entries)
    fs::remove_all(entry, ec);
}

// Makes the folder when it is missing, else removes the entries `remove` picks; refuses a folder
// that Check refuses.
template <typename Pick>
bool ReadyFolder(const QString &appDir, const QString &folder, Pick remove) {
  const fs::path path(folder.toStdString());
  switch (Check(appDir, folder)) {
  case FolderState::Refused:
    return false;
  case FolderState::Missing: {
    std::error_code ec;
    return fs::create_directory(path, ec);
  }
  case FolderState::Plain:
    break;
  }
  RemoveEntries(path, remove);
  return true;
}

} // namespace

bool EmptyUnzipTemp(const QString &appDir, const QString &folder) {
  return ReadyFolder(appDir, folder, [](const fs::directory_entry &) { return true; });
}

bool PrepareUnzipTemp(const QString &appDir, const QString &folder) {
  return ReadyFolder(appDir, folder, [](const fs::directory_entry &entry) {
    std::error_code ec;
    const std::string name = entry.path().filename().string();
    // The transfer writes "Data.zip.part", the extraction ".unzip-<pid>-<n>.part"; a folder of
    // that name is nothing they made.
    return name.size() > 5 && name.ends_with(".part") &&
           entry.symlink_status(ec).type() != fs::file_type::directory;
  });
}

} // namespace kelvara
