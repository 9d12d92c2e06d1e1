/*
 * Carries raw fuzz input to the readers under test: Bytes copies it, SplitParts cuts the copy into
 * files, and WriteFile stores them on disk. Require aborts the process on the first check that
 * fails.
 */
#include "FuzzSupport.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>

namespace kelvara::fuzz {

void StartGuiApplication(int *argc, char ***argv) {
  // Set before the application is constructed, because Qt picks its platform plugin there.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Lives as long as the fuzzing process; libFuzzer never returns to tear it down.
  static QGuiApplication application(*argc, *argv);
}

QByteArray Bytes(const std::uint8_t *data, std::size_t size) {
  return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

QList<QByteArray> SplitParts(const QByteArray &bytes, int count) {
  static const QByteArray separator("\n%%%%\n");
  QList<QByteArray> parts;
  qsizetype from = 0;
  // With count 3, "a" and "b" around one separator give "a", "b" and an empty part.
  while (parts.size() + 1 < count) {
    const qsizetype at = bytes.indexOf(separator, from);
    if (at < 0)
      break;
    parts << bytes.mid(from, at - from);
    from = at + separator.size();
  }
  parts << bytes.mid(from);
  while (parts.size() < count)
    parts << QByteArray();
  return parts;
}

bool WriteFile(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  // Truncation drops the tail a longer earlier input left.
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
         file.write(bytes) == bytes.size();
}

void Require(bool holds, const char *what) {
  if (holds)
    return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

bool WriteMapPicture(const QString &path) {
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::green);
  return picture.save(path, "BMP");
}

} // namespace kelvara::fuzz
