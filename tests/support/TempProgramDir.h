#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace kelvara::test {

// A fresh program folder for one test, removed afterwards. Path() ends in "/" like AppDir.
class TempProgramDir {
public:
  TempProgramDir();
  QString Path() const { return dir_.path() + QLatin1Char('/'); }
  QString File(const QString &name) const { return Path() + name; }

  void Write(const QString &name, const QByteArray &bytes) const;
  QByteArray Read(const QString &name) const;
  bool Exists(const QString &name) const;
  // Copies a file of the shipped program folder (data/) into this folder.
  void CopyShipped(const QString &name, const QString &as = QString()) const;

private:
  QTemporaryDir dir_;
};

// The source tree's data/ folder, where the shipped files live.
QString ShippedDataDir();
// tests/data/ in the source tree.
QString TestDataDir();

} // namespace kelvara::test
