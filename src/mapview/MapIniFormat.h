#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelvara {

struct MapState;

// One "key = value ' comment" line of a map's settings file.
struct SettingLine {
  QString key;  // text before the first "=", trimmed; compared exactly
  QString text; // after the "=" up to the first "'", trimmed of blanks
  float number = 0; // the number the value starts with, 0 when none
};

// A line without "=", or with its comment mark before the "=", holds no setting.
std::optional<SettingLine> ParseSettingLine(const QString &line);

// Integer settings take the nearest integer, halves going to the even one; values beyond the
// int range saturate so that a strange file cannot overflow anything.
int SettingInteger(float number);

// The 28 lines of the settings file, in their fixed order, each ended by CR LF.
QByteArray MapIniText(const MapState &state, double utcOffsetHours);

// The lines of a text file in the system code page, split at CR LF, LF or a lone CR. A leading
// UTF-8 byte-order mark is no part of the first line.
QStringList SplitTextLines(const QByteArray &bytes);

} // namespace kelvara
