/*
 * Puts new contents in place by filling a temporary file in the same folder and renaming it over
 * the target. The name maker and the name test share one mark and one suffix length, so the
 * cleanup looks for the same shape that a write produces. The first step that fails supplies the
 * returned text, and the steps after it are skipped except for closing and removing the temporary
 * file.
 */
#include "platform/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvara {

namespace {

const QLatin1String TemporaryMark(".kelvara-tmp-");
constexpr int TemporaryLetters = 6;

bool IsLetterOrDigit(QChar c) {
  return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
         (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
         (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

} // namespace

QString TemporarySaveName(const QString &fileName) {
  // The array also holds a terminating NUL, which the -1 below leaves out: bounded() then gives an
  // index from 0 to 61.
  static const char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  QString name = fileName + TemporaryMark;
  for (int i = 0; i < TemporaryLetters; ++i)
    name += QLatin1Char(Letters[QRandomGenerator::global()->bounded(int(sizeof Letters) - 1)]);
  return name;
}

bool IsTemporarySaveName(const QString &fileName) {
  // For "a.txt.kelvara-tmp-Ab3xY9" this is 24 - 6 - 13 = 5, where the mark starts. A value below 1
  // means no file name stands before the mark, and rejecting it also keeps sliced() in range.
  const qsizetype mark = fileName.size() - TemporaryLetters - TemporaryMark.size();
  if (mark < 1 || !QStringView(fileName).sliced(mark).startsWith(TemporaryMark))
    return false;
  for (const QChar c : QStringView(fileName).last(TemporaryLetters))
    if (!IsLetterOrDigit(c))
      return false;
  return true;
}

void RemoveLeftTemporaryFiles(const QString &folder) {
  const QDir dir(folder);
  // A folder or a link of such a name was not made by a write.
  for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks))
    if (IsTemporarySaveName(name))
      QFile::remove(dir.filePath(name));
}

QString SymbolicLinkRefusal() {
  return QStringLiteral("it is a symbolic link, and the program writes no file through a link");
}

bool IsSymbolicLink(const QString &path) {
  struct stat info {};
  return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

std::optional<QString> WriteFileReplacing(const QString &path, const QByteArray &bytes) {
  const QByteArray target = QFile::encodeName(path);
  struct stat old {};
  const bool replacing = ::lstat(target.constData(), &old) == 0;
  if (replacing && S_ISLNK(old.st_mode))
    return SymbolicLinkRefusal();
  const QFileInfo info(path);
  const QByteArray temporary =
      QFile::encodeName(info.dir().filePath(TemporarySaveName(info.fileName())));
  const auto failed = [](const char *what) {
    return QString::fromLatin1(what) + QString::fromLocal8Bit(std::strerror(errno));
  };
  // A new file gets the usual permissions; one that replaces a file takes that file's, and is the
  // program's alone until then.
  const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                        replacing ? 0600 : 0666);
  // O_EXCL makes a name already taken an error. Returning here, before the cleanup below, leaves
  // that other file alone.
  if (fd < 0)
    return failed("cannot create a file beside it: ");
  std::optional<QString> error;
  // A write may take only part: if 4096 of 10000 bytes go out, the next round asks for 5904. An
  // interrupted call (EINTR) changes nothing and is tried again.
  for (qsizetype done = 0; !error && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
    if (n > 0) {
      done += n;
    } else if (n == 0 || errno != EINTR) {
      if (n == 0)
        errno = EIO; // a write that takes nothing sets no errno of its own
      error = failed("cannot write: ");
    }
  }
  // Done before the rename, so the file does not appear under its own name with the temporary mode
  // 0600.
  if (!error && replacing && ::fchmod(fd, old.st_mode & 07777) != 0)
    error = failed("cannot set its permissions: ");
  if (!error && ::fsync(fd) != 0)
    error = failed("cannot write: ");
  if (::close(fd) != 0 && !error)
    error = failed("cannot write: ");
  if (!error && ::rename(temporary.constData(), target.constData()) != 0)
    error = failed("cannot replace it: ");
  // The error text is already built, so a failing unlink cannot change the reported reason.
  if (error)
    ::unlink(temporary.constData());
  return error;
}

} // namespace kelvara
