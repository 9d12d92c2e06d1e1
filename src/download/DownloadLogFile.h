#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>

namespace kelvara {

class SecretMask;

// The append-only download log "Downloads.txt" in the program folder, held open for a batch.
// Lines end in CR LF; texts received from the provider are written back one byte per character,
// but for the control characters other than tab and line ends, which are written as "\xHH" so
// that the log stays a text file.
// Every line is flushed at once, so an abrupt end loses nothing already written. A log that
// cannot be opened or written drops its lines; the caller goes on.
class DownloadLogFile {
public:
  void Open(const QString &appDir);
  bool IsOpen() const { return file_.isOpen(); }
  void Line(const QString &text);
  void Lines(const QStringList &lines);
  void Close() { file_.close(); }
  // Every line written afterwards has the password masked; the mask must outlive the log's use.
  void SetMask(const SecretMask *mask) { mask_ = mask; }

  // The block at the batch's first received file.
  void BatchHeader(const QString &regionCode, int day, int month, const QDateTime &now);
  // The summary of a batch in which every request produced an intake.
  void Summary(int filesOk, int filesWrong, const QDateTime &now);

  // Dates and times in the user's regional short date and long time formats.
  static QString ShortDate(const QDate &date);
  static QString LongTime(const QTime &time);
  // `text` padded with blanks to the start of the next 14-column print zone.
  static QString PrintZone(const QString &text);
  // The part `shown` of a received reply of `length` bytes as a log line holds it: unchanged
  // when it reads as text (tabs and line breaks included); otherwise, a damaged archive say, the
  // length and the first bytes in hex, so that the log stays a text file a pilot can read.
  // `cutOff`: the reply was stopped at `length` bytes and was longer.
  static QString Received(const QString &shown, qsizetype length, bool cutOff = false);

private:
  QFile file_;
  const SecretMask *mask_ = nullptr;
};

} // namespace kelvara
