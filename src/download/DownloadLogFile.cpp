/*
 * Writes the download log through a single path: each header, summary and list ends up in the
 * one-line writer, which masks, escapes, converts to one byte per character, adds the line end and
 * flushes. Whether the file is open is the only error state, so callers need not check anything
 * before they write. The mask has to be set before the first line that could hold the password.
 * The static helpers only format text and leave the log untouched.
 */
#include "download/DownloadLogFile.h"

#include "download/RequestUrl.h"

#include <QLocale>

#include <algorithm>

namespace kelvara {

namespace {

// Some locales put a narrow no-break space before AM/PM; the log is one byte per character.
QString LatinOnly(QString text) {
  // Replaces one character by one, so the length stays the same. Latin-1 has no byte for anything
  // above 0xFF; the no-break space 0xA0 would fit but becomes a plain blank too.
  for (QChar &c : text)
    if (c.unicode() > 0xFF || c == QChar(0xA0))
      c = QLatin1Char(' ');
  return text;
}

// A character that has no place in a text file: the C0 controls but tab and line ends, and DEL.
bool IsControl(QChar c) {
  const char16_t u = c.unicode();
  return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0x7F;
}

QString Escaped(const QString &text) {
  if (std::none_of(text.begin(), text.end(), IsControl))
    return text;
  // A NUL becomes "\x00" and an escape character "\x1B"; the padding keeps codes below 0x10 at two
  // digits.
  QString escaped;
  escaped.reserve(text.size() + 16);
  for (QChar c : text) {
    if (IsControl(c))
      escaped += QStringLiteral("\\x") +
                 QString::number(c.unicode(), 16).toUpper().rightJustified(2, QLatin1Char('0'));
    else
      escaped += c;
  }
  return escaped;
}

} // namespace

void DownloadLogFile::Open(const QString &appDir) {
  // A log already open is kept, whatever folder is passed; only after Close does another one take
  // effect.
  if (file_.isOpen())
    return;
  file_.setFileName(appDir + QStringLiteral("Downloads.txt"));
  if (!file_.open(QIODevice::WriteOnly | QIODevice::Append))
    file_.setFileName(QString());
}

// The mask is applied before the escaping, so it compares with the text as it was received and not
// with "\xHH" sequences. Line breaks inside the text pass through, so one call can fill several
// lines.
void DownloadLogFile::Line(const QString &text) {
  if (!file_.isOpen())
    return;
  // Writers hand on what the provider sent (a header, a word of it): whatever it holds, the log
  // stays a text file.
  const QByteArray bytes = Escaped(mask_ ? mask_->Apply(text) : text).toLatin1() + "\r\n";
  // Closing after a failed write or flush makes the check at the top drop every later line until
  // Open succeeds again.
  if (file_.write(bytes) < 0 || !file_.flush())
    file_.close();
}

void DownloadLogFile::Lines(const QStringList &lines) {
  for (const QString &line : lines)
    Line(line);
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
  return LatinOnly(QLocale::system().toString(date, QLocale::ShortFormat));
}

QString DownloadLogFile::LongTime(const QTime &time) {
  // The regional long format without its time-zone name.
  QString format = QLocale::system().timeFormat(QLocale::LongFormat);
  // In Qt's time formats "t" stands for the zone, which a QTime does not have; trimming then
  // removes the blank left at the end.
  format.remove(QLatin1Char('t'));
  return LatinOnly(QLocale::system().toString(time, format.trimmed()));
}

QString DownloadLogFile::Received(const QString &shown, qsizetype length, bool cutOff) {
  if (std::none_of(shown.begin(), shown.end(), IsControl))
    return shown;
  // Only the opening is shown in hex, while the length printed is that of the whole reply, which
  // may exceed the part passed in.
  constexpr qsizetype OpeningBytes = 32;
  QString hex;
  hex.reserve(OpeningBytes * 3 + 4);
  for (qsizetype i = 0; i < std::min(shown.size(), OpeningBytes); ++i) {
    if (i > 0)
      hex += QLatin1Char(' ');
    // Each character counts as one received byte, so "PK" followed by 3 and 4 reads "50 4B 03 04".
    hex += QStringLiteral("%1").arg(shown[i].unicode() & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
  }
  // A complete reply of 32 bytes gets no dots, one of 33 does, and one cut off gets them at any
  // length.
  if (length > OpeningBytes || cutOff)
    hex += QStringLiteral(" ...");
  return QStringLiteral("(not text: %1%2 bytes, starting %3)")
      .arg(cutOff ? QStringLiteral("more than ") : QString())
      .arg(length)
      .arg(hex);
}

QString DownloadLogFile::PrintZone(const QString &text) {
  constexpr qsizetype Zone = 14;
  // At least one blank is added: 5 characters are padded to 14, but 14 characters to 28.
  return text.leftJustified((text.size() / Zone + 1) * Zone, QLatin1Char(' '));
}

} // namespace kelvara
