#include "download/DownloadLog.h"

#include "download/RequestUrl.h"

#include <QLocale>

namespace kelvara {

namespace {

// Some locales put a narrow no-break space before AM/PM; the log is one byte per character.
QString LatinOnly(QString text) {
  for (QChar &c : text)
    if (c.unicode() > 0xFF || c == QChar(0xA0))
      c = QLatin1Char(' ');
  return text;
}

} // namespace

bool DownloadLog::Open(const QString &appDir) {
  if (file_.isOpen())
    return true;
  file_.setFileName(appDir + FileName());
  return file_.open(QIODevice::WriteOnly | QIODevice::Append);
}

void DownloadLog::Close() {
  if (file_.isOpen())
    file_.close();
}

void DownloadLog::WriteBlock(const QStringList &lines, const SecretMask &mask) {
  if (!file_.isOpen())
    return;
  QByteArray bytes;
  for (const QString &line : lines) {
    bytes += mask.Apply(line).toLatin1();
    bytes += "\r\n";
  }
  file_.write(bytes);
  file_.flush();
}

QString LogDateText(const QDate &date) {
  return LatinOnly(QLocale().toString(date, QLocale::ShortFormat));
}

QString LogTimeText(const QTime &time) {
  // The long format of a plain time carries no zone; what Qt would print for one is dropped.
  QString format = QLocale().timeFormat(QLocale::LongFormat);
  format.remove(QLatin1Char('t'));
  return LatinOnly(time.toString(format.trimmed()));
}

QString PrintZone(const QString &text) {
  constexpr qsizetype Zone = 14;
  return text.leftJustified((text.size() / Zone + 1) * Zone, QLatin1Char(' '));
}

} // namespace kelvara
