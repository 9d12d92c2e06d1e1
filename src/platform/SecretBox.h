#pragma once

#include <QString>

namespace kelvara {

// Keeps a secret (the provider password) protected for the current user: it is sealed with a
// random key that lives in a file only this user may read (mode 0600, in a 0700 folder under the
// user's private config folder). The sealed form is one line of URL-safe base64 behind a fixed
// prefix, so it holds no "'", no blank and no line break and survives a line-oriented settings file.
class SecretBox {
public:
  // Where the key file lives unless a caller (a test) chooses otherwise:
  // $XDG_CONFIG_HOME/kelvara, or ~/.config/kelvara.
  static QString DefaultKeyFolder();

  explicit SecretBox(QString keyFolder = DefaultKeyFolder());

  const QString &KeyFolder() const { return keyFolder_; }
  QString KeyFilePath() const;

  // The sealed form of `plain`; the key file is created on first use. Empty when no key can be
  // read or made: the caller then stores nothing rather than the secret in the clear.
  QString Protect(const QString &plain) const;

  enum class OpenState {
    Plain,     // not in the sealed form: the value is the secret itself
    Opened,    // sealed, and opened with this user's key
    Unreadable // sealed, but this user's key cannot open it (another user's or a lost key)
  };
  struct Opened {
    OpenState state;
    QString secret; // empty unless Plain or Opened
  };
  Opened Open(const QString &stored) const;

  // Whether a stored value has the shape of the sealed form (prefix and a well-formed body).
  static bool IsSealedForm(const QString &stored);

private:
  QString keyFolder_;
};

} // namespace kelvara
