#include "datastore/FileCopy.h"

#include <QFile>

#include <filesystem>
#include <system_error>

namespace kelvara {

namespace {

std::filesystem::path NativePath(const QString &path) {
  return std::filesystem::path(QFile::encodeName(path).toStdString());
}

} // namespace

std::optional<QString> CopyFileKeepingTime(const QString &from, const QString &to) {
  namespace fs = std::filesystem;
  const fs::path source = NativePath(from);
  const fs::path target = NativePath(to);
  fs::path temporary = target;
  temporary += ".copying";

  std::error_code ec;
  const auto failed = [&](const QString &what) -> std::optional<QString> {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return what + QStringLiteral(": ") + QString::fromLocal8Bit(ec.message());
  };

  const fs::file_time_type modified = fs::last_write_time(source, ec);
  if (ec)
    return failed(QStringLiteral("cannot read ") + from);
  fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, ec);
  if (ec)
    return failed(QStringLiteral("cannot copy ") + from);
  fs::last_write_time(temporary, modified, ec);
  if (ec)
    return failed(QStringLiteral("cannot set the time of ") + to);
  fs::rename(temporary, target, ec);
  if (ec)
    return failed(QStringLiteral("cannot replace ") + to);
  return std::nullopt;
}

} // namespace kelvara
