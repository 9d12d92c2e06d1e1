/*
 * Seals a secret with libsodium's secretbox and turns it into one line of text, and opens such a
 * line again. Protect and Open share nothing but the key file, which is read anew for each use and
 * not cached in the object. Protect creates that file when it is missing; Open only reads it, so a
 * lost key gives Unreadable and not a fresh key that could open nothing. Both rely on
 * sodium_init() having succeeded, which Open gets through IsSealedForm.
 */
#include "platform/SecretBox.h"

#include <QDir>
#include <QFile>
#include <sodium.h>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kelvara {

namespace {

constexpr char SealedPrefix[] = "KVSB1:";
constexpr char KeyFileName[] = "password.key";
constexpr int Base64Variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;

// The key only ever sits in this buffer, which is wiped when it goes out of scope.
class Key {
public:
  Key() = default;
  ~Key() { sodium_memzero(bytes_.data(), bytes_.size()); }
  Key(const Key &) = delete;
  Key &operator=(const Key &) = delete;
  unsigned char *Data() { return bytes_.data(); }
  const unsigned char *Data() const { return bytes_.data(); }
  static constexpr size_t Size = crypto_secretbox_KEYBYTES;

private:
  std::array<unsigned char, crypto_secretbox_KEYBYTES> bytes_{};
};

// Owns a descriptor and closes it on every return path. Copying is deleted because two owners
// would close the same number twice.
class Fd {
public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  Fd(const Fd &) = delete;
  Fd &operator=(const Fd &) = delete;
  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }

private:
  int fd_;
};

// sodium_init() returns 1 when it has already run, so repeated calls still count as ready; only a
// negative result is a failure.
bool SodiumReady() { return sodium_init() >= 0; }

// True only when the file holds exactly `size` bytes. read() may deliver fewer than asked, hence
// the loop; an end of file before `size` is a failure.
bool ReadAll(int fd, unsigned char *out, size_t size) {
  size_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd, out + got, size - got);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    got += static_cast<size_t>(n);
  }
  // A key file longer than a key is not ours.
  unsigned char extra = 0;
  return ::read(fd, &extra, 1) == 0;
}

// Succeeds only once fsync() has too, so a key is not used to seal anything before it has been
// handed to the disk.
bool WriteAll(int fd, const unsigned char *data, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    done += static_cast<size_t>(n);
  }
  return ::fsync(fd) == 0;
}

bool LoadKey(const std::string &path, Key &key) {
  // O_NOFOLLOW makes the open fail when the path itself is a symbolic link.
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  return fd.Valid() && ReadAll(fd.Get(), key.Data(), Key::Size);
}

// Reads the key, creating folder and file on first use. O_EXCL makes two programs starting at
// once agree on one key: the loser of the race reads the winner's file.
bool LoadOrCreateKey(const QString &folder, const std::string &path, Key &key) {
  if (LoadKey(path, key))
    return true;
  if (!QDir().mkpath(folder))
    return false;
  ::chmod(QFile::encodeName(folder).constData(), 0700);
  Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
  // A file that exists but does not hold a valid key fails here a second time and is left
  // untouched, never overwritten.
  if (!fd.Valid())
    return errno == EEXIST && LoadKey(path, key);
  crypto_secretbox_keygen(key.Data());
  // A partly written file must go: it would fail every later load and, through O_EXCL, block the
  // creation of a new key.
  if (!WriteAll(fd.Get(), key.Data(), Key::Size)) {
    ::unlink(path.c_str());
    return false;
  }
  return true;
}

std::vector<unsigned char> DecodeBody(const QString &stored) {
  const QByteArray body = stored.mid(static_cast<qsizetype>(sizeof(SealedPrefix) - 1)).toLatin1();
  // Base64 decodes to fewer bytes than it has characters, so the body's length is room enough; the
  // real length is set afterwards. Malformed text or trailing characters give an empty result.
  std::vector<unsigned char> bin(static_cast<size_t>(body.size()));
  size_t binLen = 0;
  if (body.isEmpty() ||
      sodium_base642bin(bin.data(), bin.size(), body.constData(), static_cast<size_t>(body.size()),
                        nullptr, &binLen, nullptr, Base64Variant) != 0)
    return {};
  bin.resize(binLen);
  return bin;
}

} // namespace

QString SecretBox::DefaultKeyFolder() {
  QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
  // A relative value would make the key's place depend on the working directory.
  if (base.isEmpty() || !QDir::isAbsolutePath(base))
    base = QDir::homePath() + QStringLiteral("/.config");
  return base + QStringLiteral("/kelvara");
}

SecretBox::SecretBox(QString keyFolder) : keyFolder_(std::move(keyFolder)) {}

QString SecretBox::KeyFilePath() const {
  return keyFolder_ + QLatin1Char('/') + QLatin1String(KeyFileName);
}

bool SecretBox::IsSealedForm(const QString &stored) {
  if (!stored.startsWith(QLatin1String(SealedPrefix)))
    return false;
  if (!SodiumReady())
    return false;
  // 24 bytes of nonce and 16 of tag: 40 bytes is what an empty secret seals to. This minimum keeps
  // the subtractions in Open from wrapping below zero.
  return DecodeBody(stored).size() >= crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
}

QString SecretBox::Protect(const QString &plain) const {
  if (!SodiumReady())
    return {};
  Key key;
  if (!LoadOrCreateKey(keyFolder_, QFile::encodeName(KeyFilePath()).toStdString(), key))
    return {};
  const QByteArray message = plain.toUtf8();
  // Laid out as nonce, then tag and ciphertext; Open relies on this order. A secret of 3 bytes
  // takes 24 + 16 + 3 = 43.
  std::vector<unsigned char> sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                    static_cast<size_t>(message.size()));
  unsigned char *nonce = sealed.data();
  // A nonce must not repeat under one key, so each call draws a new one; the same secret sealed
  // twice gives different text.
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(sealed.data() + crypto_secretbox_NONCEBYTES,
                        reinterpret_cast<const unsigned char *>(message.constData()),
                        static_cast<unsigned long long>(message.size()), nonce, key.Data());
  // The encoded length counts the terminating zero, which c_str() leaves out below.
  std::string text(sodium_base64_encoded_len(sealed.size(), Base64Variant), '\0');
  sodium_bin2base64(text.data(), text.size(), sealed.data(), sealed.size(), Base64Variant);
  return QLatin1String(SealedPrefix) + QString::fromLatin1(text.c_str());
}

SecretBox::Opened SecretBox::Open(const QString &stored) const {
  if (!IsSealedForm(stored))
    return {OpenState::Plain, stored};
  const std::vector<unsigned char> sealed = DecodeBody(stored);
  Key key;
  if (!LoadKey(QFile::encodeName(KeyFilePath()).toStdString(), key))
    return {OpenState::Unreadable, {}};
  // For 43 sealed bytes: cipherLen is 19, messageLen 3 and the buffer 4.
  const size_t cipherLen = sealed.size() - crypto_secretbox_NONCEBYTES;
  // One spare byte so that an empty secret still has a buffer to open into.
  const size_t messageLen = cipherLen - crypto_secretbox_MACBYTES;
  std::vector<unsigned char> message(messageLen + 1);
  // The tag is checked before anything is decrypted, so a different key or a single changed byte
  // ends here.
  if (crypto_secretbox_open_easy(message.data(), sealed.data() + crypto_secretbox_NONCEBYTES,
                                 cipherLen, sealed.data(), key.Data()) != 0)
    return {OpenState::Unreadable, {}};
  QString secret = QString::fromUtf8(reinterpret_cast<const char *>(message.data()),
                                     static_cast<qsizetype>(messageLen));
  sodium_memzero(message.data(), message.size());
  return {OpenState::Opened, secret};
}

} // namespace kelvara
