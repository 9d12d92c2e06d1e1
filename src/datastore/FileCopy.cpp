/*
 * Both ways of copying a file report failure as text and success as an empty optional.
 * CopyFileKeepingTime copies on disk to a temporary file, stamps it with the source's time and
 * renames it as the last step. CopyFileOver holds the whole source in memory and hands the bytes
 * on to be written.
 */
#include "datastore/FileCopy.h"

#include "datastore/FileHelpers.h"
#include "platform/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
  // As every write of the program: never through a link, and by a name the next start clears.
  if (IsSymbolicLink(to))
    return QStringLiteral("cannot replace ") + to + QStringLiteral(": ") + SymbolicLinkRefusal();
  const QFileInfo info(to);
  const fs::path temporary = NativePath(info.dir().filePath(TemporarySaveName(info.fileName())));

  std::error_code ec;
  // Captures `ec` by reference, so the message is that of the step that just failed. The removal
  // has an error code of its own, or it would overwrite that reason before it is read.
  const auto failed = [&](const QString &what) -> std::optional<QString> {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return what + QStringLiteral(": ") + QString::fromLocal8Bit(ec.message());
  };

  const fs::file_time_type modified = fs::last_write_time(source, ec);
  if (ec)
    return failed(QStringLiteral("cannot read ") + from);
  fs::copy_file(source, temporary, fs::copy_options::none, ec);
  if (ec)
    return failed(QStringLiteral("cannot copy ") + from);
  // Set before the rename, so that `to` never shows up under its own name with the time of
  // copying.
  fs::last_write_time(temporary, modified, ec);
  if (ec)
    return failed(QStringLiteral("cannot set the time of ") + to);
  fs::rename(temporary, target, ec);
  if (ec)
    return failed(QStringLiteral("cannot replace ") + to);
  return std::nullopt;
}

std::optional<QString> CopyFileOver(const QString &from, const QString &to) {
  QFile source(from);
  std::optional<QByteArray> bytes;
  if (source.open(QIODevice::ReadOnly))
    bytes = ReadWholeFile(source);
  if (!bytes)
    return QStringLiteral("cannot read ") + from + QStringLiteral(": ") + source.errorString();
  return WriteFileReplacing(to, *bytes);
}

} // namespace kelvara
