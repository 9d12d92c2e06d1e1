#include "mainwindow/SampleMap.h"

#include "datastore/FileHelpers.h"

#include <filesystem>
#include <system_error>

namespace kelvara {

namespace fs = std::filesystem;

void RenameSampleMap(const QString &appDir) {
  if (FileExists(appDir + QStringLiteral("Mifflin.bmp")))
    return;
  static const char *const extensions[] = {".bmp", ".dat", ".sca", ".bin", ".ini"};
  const fs::path folder(appDir.toStdString());
  std::error_code ec;
  for (const char *ext : extensions) {
    const fs::path from = folder / (std::string("Sample Mifflin") + ext);
    const fs::path to = folder / (std::string("Mifflin") + ext);
    // A rename never replaces a file that is already there: the user's own Mifflin file wins.
    // Anything but a clear "not there" (a file, a folder, an error) leaves the target alone.
    if (fs::symlink_status(to, ec).type() != fs::file_type::not_found)
      continue;
    fs::rename(from, to, ec);
  }
  for (const char *ext : extensions)
    fs::remove(folder / (std::string("Sample Mifflin") + ext), ec);
}

} // namespace kelvara
