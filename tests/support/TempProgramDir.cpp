/*
 * Gives a test its own temporary folder, with helpers to fill and inspect it, and finds the source
 * tree's data folders. Failed setup throws, which stops the test at once, whereas Read reports
 * failure through its result.
 */
#include "support/TempProgramDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace kelvara::test {

namespace {
QString SourceDir() {
  // The environment variable wins over the path compiled in, so the binary can run against a
  // source tree elsewhere.
  const QString fromEnv = qEnvironmentVariable("KELVARA_SOURCE_DIR");
  if (!fromEnv.isEmpty())
    return fromEnv;
  return QStringLiteral(KELVARA_TEST_SOURCE_DIR);
}
} // namespace

QString ShippedDataDir() { return SourceDir() + QStringLiteral("/data/"); }
QString TestDataDir() { return SourceDir() + QStringLiteral("/tests/data/"); }

TempProgramDir::TempProgramDir() : dir_(QDir::tempPath() + QStringLiteral("/kelvara-test-XXXXXX")) {
  if (!dir_.isValid())
    throw std::runtime_error("cannot create a temporary program folder");
}

void TempProgramDir::Write(const QString &name, const QByteArray &bytes) const {
  const QString path = File(name);
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw std::runtime_error(("cannot write " + path).toStdString());
  f.write(bytes);
}

QByteArray TempProgramDir::Read(const QString &name) const {
  QFile f(File(name));
  // A missing file and an empty one both read as empty; Exists tells them apart.
  if (!f.open(QIODevice::ReadOnly))
    return {};
  return f.readAll();
}

bool TempProgramDir::Exists(const QString &name) const { return QFileInfo::exists(File(name)); }

void TempProgramDir::CopyShipped(const QString &name, const QString &as) const {
  const QString target = File(as.isEmpty() ? name : as);
  // QFile::copy refuses to overwrite, so an earlier copy must go first.
  QFile::remove(target);
  if (!QFile::copy(ShippedDataDir() + name, target))
    throw std::runtime_error(("cannot copy shipped file " + name).toStdString());
  // The copy inherits the source's permissions, which may be read-only.
  QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace kelvara::test
