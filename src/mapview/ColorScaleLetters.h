#pragma once

#include <QChar>
#include <QColor>
#include <QString>
#include <optional>

namespace kelvara {

// One of the eight pure colours a pointer can carry, each channel 0 or 255.
struct PureColor {
  int r = 0, g = 0, b = 0;
  bool operator==(const PureColor &) const = default;
};

// The colour named by a letter "R", "G", "B", "C", "M", "Y", "K" or "W"; nothing for any other
// character.
std::optional<PureColor> ColorOfLetter(QChar letter);

// The letter of a pure colour, or an empty text for any other triple.
QString ColorLetter(int red, int green, int blue);

// red + 256 x green + 65536 x blue.
inline int ColorNumber(int red, int green, int blue) { return red + 256 * green + 65536 * blue; }
inline QColor ColorFromNumber(int number) {
  return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
}

} // namespace kelvara
