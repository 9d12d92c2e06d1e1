#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>

namespace kelvara {

class SecretMask;

// The append-only download log "Downloads.txt". Lines end in CR LF; texts received from the
// provider are written back one byte per character. Every block is flushed at once, so an abrupt
// end loses nothing already written; a log that cannot be opened or written drops its lines.
class DownloadLog {
public:
  static QString FileName() { return QStringLiteral("Downloads.txt"); }

  bool IsOpen() const { return file_.isOpen(); }
  // Opens AppDir's log for appending (creating it when missing).
  bool Open(const QString &appDir);
  void Close();
  // Writes the lines, each masked and ended by CR LF, and flushes.
  void WriteBlock(const QStringList &lines, const SecretMask &mask);

private:
  QFile file_;
};

// The user's short date and long time, written into the log.
QString LogDateText(const QDate &date);
QString LogTimeText(const QTime &time);

// `text` padded with blanks to the start of the next 14-column print zone.
QString PrintZone(const QString &text);

} // namespace kelvara
