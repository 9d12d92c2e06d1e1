/*
 * Builds the provider's query URLs, reads the hour out of remote file names and masks the password
 * in text. One encoder serves both the URL and the mask, so the mask looks for the same form the
 * query carries. Until SetSecret has stored a password, Apply returns its text unchanged.
 */
#include "download/RequestUrl.h"

#include <algorithm>

#ifndef KELVARA_PROVIDER_BASE
#define KELVARA_PROVIDER_BASE "http://127.0.0.1:8642"
#endif

namespace kelvara {

namespace {

bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

QString Encode(const QString &value, const char *hex, bool plusForBlank) {
  QString out;
  const QByteArray bytes = value.toUtf8();
  out.reserve(bytes.size() * 3);
  for (const char ch : bytes) {
    // Where char is signed, a byte above 127 would be negative and index outside the hex table
    // below.
    const auto c = static_cast<unsigned char>(ch);
    if (Unreserved(c)) {
      out += QLatin1Char(static_cast<char>(c));
    } else if (plusForBlank && c == ' ') {
      out += QLatin1Char('+');
    } else {
      out += QLatin1Char('%');
      out += QLatin1Char(hex[c >> 4]);
      out += QLatin1Char(hex[c & 15]);
    }
  }
  return out;
}

constexpr const char *UpperHex = "0123456789ABCDEF";
constexpr const char *LowerHex = "0123456789abcdef";

} // namespace

QString DefaultProviderBase() { return QStringLiteral(KELVARA_PROVIDER_BASE); }

QString PercentEncode(const QString &value) { return Encode(value, UpperHex, false); }

QString ProviderUrl(const QString &base, const QString &regionCode, const QString &requestFile,
                    const QString &userId, const QString &password, bool maskPassword) {
  return base + QStringLiteral("/ZAVU/RUC/") + regionCode + QStringLiteral("/FCST/") +
         requestFile + QStringLiteral("?id=") + PercentEncode(userId) + QStringLiteral("&pw=") +
         (maskPassword ? QStringLiteral("****") : PercentEncode(password));
}

int RequestHour(const QString &requestFile) {
  static const QString Suffix = QStringLiteral("z.data.zip");
  if (!requestFile.endsWith(Suffix))
    return -1;
  const qsizetype end = requestFile.size() - Suffix.size();
  // For "code.21z.data.zip", end is 7 and the dot is at 4, leaving "21". A bare "z.data.zip"
  // searches from -1, the last character, and finds a dot past end, which the length test rejects.
  const qsizetype dot = requestFile.lastIndexOf(QLatin1Char('.'), end - 1);
  if (dot < 0 || end - dot - 1 < 1 || end - dot - 1 > 2)
    return -1;
  bool ok = false;
  const int hour = requestFile.mid(dot + 1, end - dot - 1).toInt(&ok);
  return ok ? hour : -1;
}

bool HourIsRequested(int hour) {
  // RequestHour's -1 fails both ranges, and so does a number like 45, which it lets through.
  return (hour >= 0 && hour <= 3) || (hour >= 12 && hour <= 23 && hour % 3 == 0);
}

void SecretMask::SetSecret(const QString &password) {
  forms_.clear();
  // An empty form would match between characters and fill the text with asterisks.
  if (password.isEmpty())
    return;
  forms_ << password << Encode(password, UpperHex, false) << Encode(password, LowerHex, false)
         << Encode(password, UpperHex, true) << Encode(password, LowerHex, true)
         << QString::fromLatin1(password.toUtf8());
  // A password of unreserved characters alone gives six equal forms, reduced here to one.
  forms_.removeDuplicates();
  // Longer forms first, so that a form containing another is masked whole.
  std::sort(forms_.begin(), forms_.end(),
            [](const QString &a, const QString &b) { return a.size() > b.size(); });
}

QString SecretMask::Apply(QString text) const {
  for (const QString &form : forms_)
    text.replace(form, QStringLiteral("****"));
  return text;
}

} // namespace kelvara
