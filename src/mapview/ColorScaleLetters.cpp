/*
 * Translates between the eight pure colours and their letters, both ways, by scanning one shared
 * table, so the two look-ups agree.
 */
#include "mapview/ColorScaleLetters.h"

#include <array>

namespace kelvara {

namespace {

struct LetterEntry {
  char letter;
  PureColor color;
};

constexpr std::array<LetterEntry, 8> Letters{{
    {'R', {255, 0, 0}},
    {'G', {0, 255, 0}},
    {'B', {0, 0, 255}},
    {'C', {0, 255, 255}},
    {'M', {255, 0, 255}},
    {'Y', {255, 255, 0}},
    {'K', {0, 0, 0}},
    {'W', {255, 255, 255}},
}};

} // namespace

// The match is case-sensitive: 'R' gives 255, 0, 0, but 'r' gives nothing.
std::optional<PureColor> ColorOfLetter(QChar letter) {
  for (const LetterEntry &e : Letters)
    if (letter == QLatin1Char(e.letter))
      return e.color;
  return std::nullopt;
}

QString ColorLetter(int red, int green, int blue) {
  const PureColor wanted{red, green, blue};
  for (const LetterEntry &e : Letters)
    if (e.color == wanted)
      return QString(QLatin1Char(e.letter));
  return {};
}

} // namespace kelvara
