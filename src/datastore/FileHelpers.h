#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

class QFile;

namespace kelvara {

// Whether a file is there. Only a plain "not found" answers false: an unreadable file or a
// folder that cannot be searched counts as present, so that no caller overwrites it.
bool FileExists(const QString &path);

// One version of a file on disk: where it lies (device and inode), its size and when it was last
// written, to the nanosecond. A file replaced since (a save by rename, a sync tool's newer copy)
// or written in place has another stamp; a stat costs far less than reading the file again.
struct FileStamp {
  quint64 device = 0;
  quint64 inode = 0;
  qint64 size = -1;
  qint64 modifiedNs = 0;
  bool regular = false; // a plain file, not a folder, a FIFO or a device
  bool operator==(const FileStamp &) const = default;
};

// The stamp of the file at `path`, or of the open file `file`; nothing when it cannot be had.
std::optional<FileStamp> StampOf(const QString &path);
std::optional<FileStamp> StampOf(const QFile &file);

// The whole of an open file, read with one call for its size: on files of megabytes several
// times quicker than QIODevice::readAll. Nothing when the read fails or comes up short.
std::optional<QByteArray> ReadWholeFile(QFile &file);

// The pictures in `dir`: files named <stem>.bmp with the extension in any case, sorted by name
// without regard to case.
QStringList PictureNames(const QString &dir);
// Why `stem` names no map the program opens, for a message; empty when it names one. A map is
// one file name in the program folder (a name holding a folder would read and write its files
// elsewhere), not named like one of the program's own files (ProgramKeepsName), and one that
// program.ini keeps as the map in use (ProgramIniKeeps). The map list and the map name read from
// program.ini go by this rule; a new map's name (the capture, the import) by a stricter one.
QString MapStemProblem(const QString &stem);

// The map pictures among them: those whose stem names a map (MapStemProblem); others are left
// out.
QStringList MapPictureNames(const QString &dir);

// Downloads `url` into the file `localPath`. Returns true when the download FAILED (the caller's
// long-standing convention), false on success. A silent server cannot hang the program: the
// connection and the transfer have time limits. A failed download leaves the target as it was.
bool DownloadFile(const QString &url, const QString &localPath);

struct DownloadTimeouts {
  long connectSeconds = 20;
  long totalSeconds = 180;
  long stallSeconds = 30; // no byte for this long ends the transfer
};
bool DownloadFile(const QString &url, const QString &localPath, const DownloadTimeouts &timeouts);

} // namespace kelvara
