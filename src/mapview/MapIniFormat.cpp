/*
 * Converts between a map's settings and the text of its settings file. SplitTextLines cuts the
 * file's bytes into lines and ParseSettingLine takes one line apart, while MapIniText writes the
 * full set of lines from the map's state.
 */
#include "mapview/MapIniFormat.h"

#include "datastore/TextHelpers.h"
#include "mapview/MapState.h"

#include <cmath>
#include <limits>

namespace kelvara {

// For "TPdiam = 1.5 ' miles" the key is "TPdiam", the text "1.5" and the number 1.5. A line such
// as "' a = b" gives nothing, because its equals sign lies inside the comment.
std::optional<SettingLine> ParseSettingLine(const QString &line) {
  const qsizetype equals = line.indexOf(QLatin1Char('='));
  if (equals < 0)
    return std::nullopt;
  const qsizetype comment = line.indexOf(QLatin1Char('\''));
  if (comment >= 0 && comment < equals)
    return std::nullopt;
  SettingLine setting;
  setting.key = line.left(equals).trimmed();
  const QString value = line.mid(equals + 1);
  const qsizetype valueComment = value.indexOf(QLatin1Char('\''));
  setting.text = TrimBlanks(valueComment < 0 ? value : value.left(valueComment));
  setting.number = static_cast<float>(LeadingNumber(TrimBlanks(value)));
  return setting;
}

// Converting a double outside the int range is undefined in C++, so NaN and both ends are dealt
// with before the cast. Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int SettingInteger(float number) {
  if (std::isnan(number))
    return 0;
  const double rounded = RoundHalfEven(number);
  if (rounded >= std::numeric_limits<int>::max())
    return std::numeric_limits<int>::max();
  if (rounded <= std::numeric_limits<int>::min())
    return std::numeric_limits<int>::min();
  return static_cast<int>(rounded);
}

namespace {

// The file holds one byte per character, so characters outside Latin-1 do not survive being
// written.
void AddLine(QByteArray &out, const char *key, const QString &value) {
  out += key;
  out += " = ";
  out += value.toLatin1();
  out += "\r\n";
}

QString Single(float value) { return NumberText(value, 7); }

} // namespace

QByteArray MapIniText(const MapState &s, double utcOffsetHours) {
  QByteArray out;
  // An entry in UnplacingSettings under the same key is written in place of the state's own value.
  // Only the eight reference-point lines go through this; the others take the state directly.
  const auto reference = [&](const char *key, const QString &value) {
    AddLine(out, key, s.UnplacingSettings.value(QLatin1String(key), value));
  };
  reference("mapTLlat", s.mapTLlat);
  reference("mapTLlon", s.mapTLlon);
  reference("mapBRlat", s.mapBRlat);
  reference("mapBRlon", Single(s.mapBRlon));
  reference("mapTLlatYpos", Single(s.mapTLlatYpos));
  reference("mapTLlonXpos", Single(s.mapTLlonXpos));
  reference("mapBRlatYpos", Single(s.mapBRlatYpos));
  reference("mapBRlonXpos", Single(s.mapBRlonXpos));
  AddLine(out, "GetRegion", s.MapRegionCode);
  AddLine(out, "CircleRad", Single(s.CircleRad));
  AddLine(out, "MapZuluOffset", QString::number(SettingInteger(static_cast<float>(utcOffsetHours))));
  // Text the user typed for the font size wins over the number, so it is written back as it was
  // typed.
  AddLine(out, "DataFontsize",
          s.DataFontsizeTyped.isEmpty() ? Single(s.DataFontsize) : s.DataFontsizeTyped);
  AddLine(out, "AddedParameter", QString::number(s.AddedParameter));
  AddLine(out, "SliderLeft", Single(s.SliderLeft));
  AddLine(out, "SliderTop", Single(s.SliderTop));
  // Read from the file the diameter is a single; only the km-to-miles conversion of an old file
  // makes it a double, and only then are 15 digits its true value.
  const auto tpDiameterSingle = static_cast<float>(s.TpDiameter);
  AddLine(out, "TPdiam", static_cast<double>(tpDiameterSingle) == s.TpDiameter
                             ? Single(tpDiameterSingle)
                             : NumberText(s.TpDiameter, 15));
  AddLine(out, "MapX", Single(s.MapX));
  AddLine(out, "MapY", Single(s.MapY));
  AddLine(out, "HSCols", s.ShowingColMask[0]);
  AddLine(out, "HSRows", s.ShowingRowMask[0]);
  AddLine(out, "HSCols1", s.ShowingColMask[1]);
  AddLine(out, "HSRows1", s.ShowingRowMask[1]);
  AddLine(out, "HSCols2", s.ShowingColMask[2]);
  AddLine(out, "HSRows2", s.ShowingRowMask[2]);
  AddLine(out, "TPstcol", QString::number(s.TpStartColor));
  AddLine(out, "TPfsize", Single(s.TpFontSize));
  AddLine(out, "TPinc", Single(s.HomeRingSpacing));
  AddLine(out, "TPdw", QString::number(s.RingDrawWidth));
  return out;
}

// Empty lines between others are kept, since callers may count lines, but a line end at the close
// of the file adds no empty line after it. "a\r\nb\n\nc" gives "a", "b", "" and "c".
QStringList SplitTextLines(const QByteArray &bytes) {
  QStringList lines;
  qsizetype start = ByteOrderMarkLength(bytes);
  const qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char c = bytes[i];
    if (c != '\r' && c != '\n')
      continue;
    lines << QString::fromLatin1(bytes.mid(start, i - start));
    // Steps over the LF of a CR LF pair, which would otherwise count as a second, empty line.
    if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n')
      ++i;
    start = i + 1;
  }
  if (start < n)
    lines << QString::fromLatin1(bytes.mid(start));
  return lines;
}

} // namespace kelvara
