// A downloaded reply as the extractor sees it. Whatever the bytes: only regular files are left in
// the folder, one per extracted entry, no temporary file stays, nothing appears beside the folder,
// and a refused archive leaves the folder empty.
#include "FuzzSupport.h"

#include "download/Unzip.h"

#include <QDir>
#include <QTemporaryDir>
#include <sys/stat.h>

using namespace kelvara;

namespace {

QTemporaryDir *root = nullptr;

QStringList Entries(const QString &folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  root = new QTemporaryDir();
  QDir(root->path()).mkdir(QStringLiteral("out"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const QString zip = root->filePath(QStringLiteral("Data.zip"));
  const QString out = root->filePath(QStringLiteral("out"));
  fuzz::WriteFile(zip, fuzz::Bytes(data, size));
  UnzipLimits limits;
  limits.maxEntryBytes = 1u << 20;
  limits.maxTotalBytes = 2u << 20;
  limits.maxEntries = 16;
  const UnzipResult result = ExtractAll(zip, out, limits);

  const QStringList written = Entries(out);
  fuzz::Require(written.size() == result.extracted, "files in the folder differ from the count");
  fuzz::Require(result.ok || written.isEmpty(), "a refused archive left files behind");
  fuzz::Require(result.ok == (result.fault == UnzipFault::None) && result.ok == result.cause.isEmpty(),
                "a refusal without its kind and cause, or a cause for an archive taken");
  for (const QString &name : written) {
    struct stat st {};
    const QByteArray path = (out + QLatin1Char('/') + name).toLocal8Bit();
    fuzz::Require(::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode),
                  "something other than a regular file was written");
    fuzz::Require(!name.endsWith(QStringLiteral(".part")), "a temporary file stayed");
  }
  fuzz::Require(Entries(root->path()).size() == 2, "a file appeared beside the folder");
  for (const QString &name : written)
    QFile::remove(out + QLatin1Char('/') + name);
  return 0;
}
