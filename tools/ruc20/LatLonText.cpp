#include "LatLonText.h"

#include <cstdio>
#include <stdexcept>

namespace kelvara::tools {

namespace {
constexpr int FieldWidth = 8;
constexpr int NumbersPerLine = 15;
} // namespace

QByteArray FixedFieldText(const std::vector<double> &numbers) {
  QByteArray text;
  text.reserve(qsizetype(numbers.size()) * FieldWidth + qsizetype(numbers.size()) / NumbersPerLine + 1);
  char field[64];
  for (std::size_t k = 0; k < numbers.size(); ++k) {
    // Four decimals with a blank in front where they fit, else three (0.0005 degree, about
    // 50 m, well inside a 20 km grid), filling the field for longitudes beyond -100.
    const int decimals = std::snprintf(field, sizeof field, "%.4f", numbers[k]) < FieldWidth ? 4 : 3;
    const int length = std::snprintf(field, sizeof field, "%*.*f", FieldWidth, decimals, numbers[k]);
    if (length != FieldWidth)
      throw std::runtime_error("a number does not fit a field of 8 characters");
    text.append(field, FieldWidth);
    if ((k + 1) % NumbersPerLine == 0 || k + 1 == numbers.size())
      text.append('\n');
  }
  return text;
}

} // namespace kelvara::tools
