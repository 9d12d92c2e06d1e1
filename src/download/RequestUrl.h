#pragma once

#include <QString>
#include <QStringList>

namespace kelvara {

// The provider's base address this program was built with (a build setting).
QString DefaultProviderBase();

// A URL query value: letters, digits and "-", "." , "_", "~" pass; every other byte of the
// value's UTF-8 form becomes %XX.
QString PercentEncode(const QString &value);

// base + "/ZAVU/RUC/" + region + "/FCST/" + file + "?id=" + id + "&pw=" + password, with the
// id and password percent-encoded. `maskPassword` puts "****" in place of the password.
QString ProviderUrl(const QString &base, const QString &regionCode, const QString &requestFile,
                    const QString &userId, const QString &password, bool maskPassword);

// The Zulu hour of a remote file name ("[previous.]code.21z.data.zip"), -1 when it has none.
int RequestHour(const QString &requestFile);

// Whether a file of that hour is ever published: 0z..3z and the three-hourly 12z..21z.
bool HourIsRequested(int hour);

// Puts "****" in place of every form in which the password may come back: as typed, as sent in
// the query (either case of hex digits, "+" for a blank) and as its UTF-8 bytes read one
// character per byte. Every text that is logged or shown goes through it.
class SecretMask {
public:
  void SetSecret(const QString &password);
  QString Apply(QString text) const;

private:
  QStringList forms_;
};

} // namespace kelvara
