#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>

namespace kelvara {

// The append-only download log "Downloads.txt" in the program folder, held open for a batch.
// Lines end in CR LF. A log that cannot be opened or written drops its lines; the caller goes on.
class DownloadLogFile {
public:
  void Open(const QString &appDir);
  bool IsOpen() const { return file_.isOpen(); }
  void Line(const QString &text);
  void Close() { file_.close(); }

  // The block at the batch's first received file.
  void BatchHeader(const QString &regionCode, int day, int month, const QDateTime &now);
  // The summary of a batch in which every request produced an intake.
  void Summary(int filesOk, int filesWrong, const QDateTime &now);

  // Dates and times in the user's regional short date and long time formats.
  static QString ShortDate(const QDate &date);
  static QString LongTime(const QTime &time);

private:
  QFile file_;
};

} // namespace kelvara
