#include "download/Unzip.h"

#include <zip.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kelvara {

namespace {

struct ArchiveCloser {
  void operator()(zip_t *archive) const noexcept { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
  void operator()(zip_file_t *entry) const noexcept { zip_fclose(entry); }
};
using Entry = std::unique_ptr<zip_file_t, EntryCloser>;

class Fd {
public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(const Fd &) = delete;
  Fd &operator=(const Fd &) = delete;
  ~Fd() { Close(); }
  int get() const { return fd_; }
  bool Close() {
    const bool ok = fd_ < 0 || ::close(fd_) == 0;
    fd_ = -1;
    return ok;
  }

private:
  int fd_;
};

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The part of an entry name that may be written, or nothing when the entry must not be written.
std::string_view SafeBaseName(std::string_view name) {
  if (name.empty() || IsSeparator(name.front()) || IsSeparator(name.back()))
    return {}; // absolute, or a folder entry
  if (name.size() >= 2 && name[1] == ':' &&
      ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
    return {}; // drive letter
  std::size_t partStart = 0;
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || IsSeparator(name[i])) {
      if (name.substr(partStart, i - partStart) == "..")
        return {};
      if (i < name.size())
        partStart = i + 1;
    }
  }
  const std::string_view base = name.substr(partStart);
  if (base.empty() || base == "." || base.find('\0') != std::string_view::npos)
    return {};
  return base;
}

// Only plain files are written: links, devices, pipes and folders never reach the disk.
bool IsRegularFileEntry(zip_t *archive, zip_uint64_t index) {
  zip_uint8_t opsys = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &opsys, &attributes) != 0)
    return false;
  if (opsys == ZIP_OPSYS_UNIX) {
    const mode_t mode = static_cast<mode_t>(attributes >> 16);
    return (mode & S_IFMT) == 0 || S_ISREG(mode);
  }
  if (opsys == ZIP_OPSYS_DOS || opsys == ZIP_OPSYS_WINDOWS_NTFS || opsys == ZIP_OPSYS_VFAT)
    return (attributes & 0x10) == 0; // the MS-DOS folder bit
  return true;
}

class Extraction {
public:
  Extraction(int folderFd, const UnzipLimits &limits) : folderFd_(folderFd), limits_(limits) {}

  // Removes what this call wrote when it did not finish.
  ~Extraction() {
    if (!temp_.empty())
      ::unlinkat(folderFd_, temp_.c_str(), 0);
    if (!committed_)
      for (const std::string &name : written_)
        ::unlinkat(folderFd_, name.c_str(), 0);
  }

  void Commit() { committed_ = true; }
  int Written() const { return static_cast<int>(written_.size()); }

  // Copies one entry to a temporary file and gives it its name once libzip has read it whole.
  // Returns an error text for a fault of the archive, empty otherwise, and then sets Fault() and
  // Cause(); `skipped` is set when the name is already taken.
  QString CopyEntry(zip_t *archive, zip_uint64_t index, std::string_view base, bool &skipped) {
    Entry entry(zip_fopen_index(archive, index, 0));
    if (!entry)
      return Failed(UnzipFault::Damaged, QString::fromUtf8(zip_strerror(archive)),
                    QStringLiteral("entry %1 cannot be read: ").arg(index));
    Fd out(OpenTemp());
    if (out.get() < 0)
      return Failed(UnzipFault::Local, QString::fromLocal8Bit(std::strerror(errno)),
                    QStringLiteral("no temporary file in the folder: "));
    std::uint64_t entryBytes = 0;
    for (;;) {
      const zip_int64_t n = zip_fread(entry.get(), buffer_, sizeof buffer_);
      if (n < 0)
        return Failed(UnzipFault::Damaged, QString::fromUtf8(zip_file_strerror(entry.get())),
                      QStringLiteral("entry %1 is damaged: ").arg(index));
      if (n == 0)
        break;
      entryBytes += static_cast<std::uint64_t>(n);
      totalBytes_ += static_cast<std::uint64_t>(n);
      if (entryBytes > limits_.maxEntryBytes || totalBytes_ > limits_.maxTotalBytes)
        return Failed(UnzipFault::Limits,
                      QStringLiteral("it inflates past %1 bytes").arg(limits_.maxTotalBytes),
                      QStringLiteral("the archive: "));
      if (!WriteAll(out.get(), buffer_, static_cast<std::size_t>(n)))
        return Failed(UnzipFault::Local, QString::fromLocal8Bit(std::strerror(errno)),
                      QStringLiteral("writing failed: "));
    }
    // zip_fclose reports a CRC mismatch found at the end of the entry.
    const int closeError = zip_fclose(entry.release());
    if (closeError != 0) {
      zip_error_t error;
      zip_error_init_with_code(&error, closeError);
      const QString words = QString::fromUtf8(zip_error_strerror(&error));
      zip_error_fini(&error);
      return Failed(UnzipFault::Damaged, words, QStringLiteral("entry %1 is damaged: ").arg(index));
    }
    if (!out.Close())
      return Failed(UnzipFault::Local, QString::fromLocal8Bit(std::strerror(errno)),
                    QStringLiteral("writing failed: "));

    const std::string name(base);
    // A hard link never replaces an existing name, unlike rename().
    if (::linkat(folderFd_, temp_.c_str(), folderFd_, name.c_str(), 0) == 0)
      written_.push_back(name);
    else if (errno == EEXIST)
      skipped = true;
    else
      return Failed(UnzipFault::Local, QString::fromLocal8Bit(std::strerror(errno)),
                    QStringLiteral("cannot name the file %1: ").arg(QString::fromStdString(name)));
    ::unlinkat(folderFd_, temp_.c_str(), 0);
    temp_.clear();
    return QString();
  }

  UnzipFault Fault() const { return fault_; }
  const QString &Cause() const { return cause_; }

private:
  // Notes the fault and its few words; returns the full error text, `where` followed by them.
  QString Failed(UnzipFault fault, const QString &cause, const QString &where) {
    fault_ = fault;
    cause_ = cause;
    return where + cause;
  }

  int OpenTemp() {
    for (int attempt = 0; attempt < 100; ++attempt) {
      temp_ = ".unzip-" + std::to_string(::getpid()) + "-" + std::to_string(++counter_) + ".part";
      const int fd = ::openat(folderFd_, temp_.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
      if (fd >= 0)
        return fd;
      if (errno != EEXIST)
        break;
    }
    temp_.clear();
    return -1;
  }

  static bool WriteAll(int fd, const char *data, std::size_t size) {
    while (size > 0) {
      const ssize_t n = ::write(fd, data, size);
      if (n < 0) {
        if (errno == EINTR)
          continue;
        return false;
      }
      data += n;
      size -= static_cast<std::size_t>(n);
    }
    return true;
  }

  int folderFd_;
  const UnzipLimits &limits_;
  std::vector<std::string> written_;
  std::string temp_;
  std::uint64_t totalBytes_ = 0;
  unsigned counter_ = 0;
  bool committed_ = false;
  UnzipFault fault_ = UnzipFault::None;
  QString cause_;
  char buffer_[64 * 1024];
};

} // namespace

UnzipResult ExtractAll(const QString &zipPath, const QString &folder, const UnzipLimits &limits) {
  UnzipResult result;
  const QByteArray folderBytes = folder.toLocal8Bit();
  Fd folderFd(::open(folderBytes.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (folderFd.get() < 0) {
    result.error = QStringLiteral("%1 is not a plain folder").arg(folder);
    result.fault = UnzipFault::Local;
    result.cause = result.error;
    return result;
  }

  int openError = 0;
  Archive archive(zip_open(zipPath.toLocal8Bit().constData(), ZIP_RDONLY | ZIP_CHECKCONS,
                           &openError));
  if (!archive) {
    zip_error_t error;
    zip_error_init_with_code(&error, openError);
    result.cause = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    result.error = QStringLiteral("not a ZIP archive: %1").arg(result.cause);
    // An archive that cannot be opened for what it holds is damaged; one the library cannot read
    // from the disk is this computer's trouble.
    result.fault = openError == ZIP_ER_NOZIP ? UnzipFault::NotZip
                   : openError == ZIP_ER_OPEN || openError == ZIP_ER_READ || openError == ZIP_ER_MEMORY ||
                           openError == ZIP_ER_NOENT
                       ? UnzipFault::Local
                       : UnzipFault::Damaged;
    return result;
  }

  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  if (count < 0 || count > limits.maxEntries) {
    result.cause = QStringLiteral("it holds %1 entries, more than %2").arg(count).arg(limits.maxEntries);
    result.error = QStringLiteral("the archive: ") + result.cause;
    result.fault = UnzipFault::Limits;
    return result;
  }

  auto extraction = std::make_unique<Extraction>(folderFd.get(), limits);
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.get(), i, ZIP_FL_ENC_RAW, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME)) {
      result.error = QStringLiteral("entry %1 cannot be read").arg(i);
      result.fault = UnzipFault::Damaged;
      result.cause = QStringLiteral("an entry cannot be read");
      return result;
    }
    const std::string_view base = SafeBaseName(stat.name);
    const bool encrypted = (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) &&
                           stat.encryption_method != ZIP_EM_NONE;
    if (base.empty() || encrypted || !IsRegularFileEntry(archive.get(), i)) {
      ++result.skipped;
      continue;
    }
    // A declared size past the cap is refused before anything is inflated; the cap is still
    // counted while reading, since the declared size may lie.
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > limits.maxEntryBytes) {
      result.cause = QStringLiteral("an entry declares %1 bytes, more than %2")
                         .arg(stat.size)
                         .arg(limits.maxEntryBytes);
      result.error = QStringLiteral("entry %1: ").arg(i) + result.cause;
      result.fault = UnzipFault::Limits;
      return result;
    }
    bool taken = false;
    result.error = extraction->CopyEntry(archive.get(), i, base, taken);
    if (!result.error.isEmpty()) {
      result.fault = extraction->Fault();
      result.cause = extraction->Cause();
      return result;
    }
    if (taken)
      ++result.skipped;
  }
  extraction->Commit();
  result.extracted = extraction->Written();
  result.ok = true;
  return result;
}

} // namespace kelvara
