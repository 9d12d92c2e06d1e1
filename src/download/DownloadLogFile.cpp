#include "download/DownloadLogFile.h"

#include <QLocale>

namespace kelvara {

void DownloadLogFile::Open(const QString &appDir) {
  if (file_.isOpen())
    return;
  file_.setFileName(appDir + QStringLiteral("Downloads.txt"));
  if (!file_.open(QIODevice::WriteOnly | QIODevice::Append))
    file_.setFileName(QString());
}

void DownloadLogFile::Line(const QString &text) {
  if (!file_.isOpen())
    return;
  if (file_.write(text.toLatin1() + "\r\n") < 0)
    file_.close();
}

void DownloadLogFile::BatchHeader(const QString &regionCode, int day, int month,
                                  const QDateTime &now) {
  Line(QString());
  Line(QStringLiteral("DOWNLOADING FILES FOR ") + regionCode);
  Line(QStringLiteral("THIS EXPECTED DAY IS ") + QString::number(day));
  Line(QStringLiteral("THIS EXPECTED MONTH IS ") + QString::number(month));
  Line(QStringLiteral("THIS DOWNLOAD WAS STARTED AT ") + LongTime(now.time()) +
       QStringLiteral(" on ") + ShortDate(now.date()));
  Line(QString());
}

void DownloadLogFile::Summary(int filesOk, int filesWrong, const QDateTime &now) {
  Line(QStringLiteral("GOT ") + QString::number(filesOk) + QStringLiteral(" FILES BUT ALSO GOT ") +
       QString::number(filesWrong) + QStringLiteral(" FILES WITH ERRORS"));
  Line(QStringLiteral("Finished at ") + ShortDate(now.date()) + QLatin1Char(' ') +
       LongTime(now.time()));
  Line(QString());
  Line(QString());
  Line(QString());
}

QString DownloadLogFile::ShortDate(const QDate &date) {
  return QLocale::system().toString(date, QLocale::ShortFormat);
}

QString DownloadLogFile::LongTime(const QTime &time) {
  // The regional long format without its time-zone name.
  QString format = QLocale::system().timeFormat(QLocale::LongFormat);
  format.remove(QLatin1Char('t'));
  return QLocale::system().toString(time, format.trimmed());
}

} // namespace kelvara
