/*
 * Picks a private folder for XDG_RUNTIME_DIR, trying the session's folder first and then one in
 * the temporary folder. Both must pass the same ownership and mode test, but only the second may
 * be created or have its mode changed.
 */
#include "platform/RuntimeDir.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvara {

namespace {

// The user's own folder (a link is not one) with mode 0700; with `repair`, such a folder with
// another mode is given 0700.
bool PrivateFolder(const QByteArray &path, bool repair) {
  struct stat st {};
  // lstat does not follow a link, so a link fails the directory test and the chmod below is not
  // reached for it.
  if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
    return false;
  if ((st.st_mode & 07777) == 0700)
    return true;
  return repair && ::chmod(path.constData(), 0700) == 0;
}

QString UserName() {
  const passwd *pw = ::getpwuid(::geteuid());
  return pw && pw->pw_name && *pw->pw_name ? QFile::decodeName(pw->pw_name)
                                           : QString::number(::geteuid());
}

} // namespace

QString PrivateRuntimeDir(const QString &sessionRoot, const QString &temp) {
  const QString session = sessionRoot + QLatin1Char('/') + QString::number(::geteuid());
  if (PrivateFolder(QFile::encodeName(session), false))
    return session;
  const QString own = temp + QStringLiteral("/runtime-") + UserName();
  const QByteArray path = QFile::encodeName(own);
  // An existing folder is accepted here because an earlier run may have made it; PrivateFolder
  // then decides whether it can be used.
  if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
    return QString();
  return PrivateFolder(path, true) ? own : QString();
}

void SetRuntimeDirWhenUnset() {
  if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
    return;
  const QString dir = PrivateRuntimeDir(QStringLiteral("/run/user"), QDir::tempPath());
  if (!dir.isEmpty())
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir));
}

} // namespace kelvara
