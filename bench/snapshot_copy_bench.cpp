// The snapshot copy (through a temporary file, keeping the source's modification time, renamed
// over the target) beside a plain file copy of the same data-set file.
#include "datastore/FileCopy.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <filesystem>
#include <random>

using namespace kelvara;

namespace {

struct CopyFolder {
  QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/kelvara-bench-XXXXXX")};
  QString source = dir.path() + QStringLiteral("/NE_100415_Thu_Apr_15_301C_225R.zzd");

  CopyFolder() {
    // About the size of a full day's compressed data set; random bytes do not compress, as a
    // stored data set does not either.
    QByteArray bytes(3 * 1024 * 1024, Qt::Uninitialized);
    std::mt19937 random(7);
    for (char &b : bytes)
      b = char(random());
    QFile f(source);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
      std::abort();
  }
};

CopyFolder &Folder() {
  static CopyFolder folder;
  return folder;
}

void BM_SnapshotCopy(benchmark::State &state) {
  CopyFolder &f = Folder();
  const QString target = f.dir.path() + QStringLiteral("/NE_100415_Thu_Apr_15_301C_225R.snapX");
  for (auto _ : state)
    if (CopyFileKeepingTime(f.source, target))
      state.SkipWithError("the copy failed");
}

void BM_PlainFileCopy(benchmark::State &state) {
  CopyFolder &f = Folder();
  const std::filesystem::path source = f.source.toStdString();
  const std::filesystem::path target = (f.dir.path() + QStringLiteral("/plain")).toStdString();
  for (auto _ : state)
    std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing);
}

} // namespace

BENCHMARK(BM_SnapshotCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainFileCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
