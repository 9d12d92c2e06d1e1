#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

namespace kelvara {

class Dialogs;

inline const QString AvailabilityFileName = QStringLiteral("Availability.txt");

// `AvailTable`: for each forecast period row 1..7 (6, 9, ..., 24 hours) and time index 1..16, the
// Zulu time of day, on the forecast date itself, at which that forecast is ideally on the
// provider's server. Kept as minutes after midnight; 0 (midnight) means the period is not
// published for that hour. Row 0 and time index 0 stay 0.
struct AvailabilityTimes {
  static constexpr int Rows = 7;
  std::array<std::array<int, 17>, Rows + 1> minutes{};

  // Rows or time indexes outside the table read as midnight: a damaged record can never make a
  // caller read past it.
  int operator()(int row, int timeIndex) const {
    if (row < 0 || row > Rows || timeIndex < 0 || timeIndex > 16)
      return 0;
    return minutes[static_cast<size_t>(row)][static_cast<size_t>(timeIndex)];
  }
  bool IsMidnight(int row, int timeIndex) const { return (*this)(row, timeIndex) == 0; }
  // Whether any period is published for that hour.
  bool Published(int timeIndex) const {
    for (int row = 1; row <= Rows; ++row)
      if (!IsMidnight(row, timeIndex))
        return true;
    return false;
  }
};

// A time field of the table: "h:mm" on the 24-hour clock, whatever the locale; blanks around it
// are ignored and an empty field is midnight. Minutes after midnight, or nullopt when the text is
// not a time of day.
std::optional<int> ParseAvailabilityTime(const QString &field);

// The table from the text of Availability.txt: a heading line, then one line per period of 6 to
// 24 hours, each a label and up to 16 Tab-separated times. Lines after the eighth and fields after
// the sixteenth time are ignored. On failure nullopt and `error` says what is wrong.
std::optional<AvailabilityTimes> ParseAvailability(const QByteArray &text, QString &error);

// `ReadAvailability`: reads appDir + "Availability.txt". A missing file, fewer than eight lines or
// a field that is not a time of day shows a message naming the file and ends the program
// (ProgramEnd).
AvailabilityTimes ReadAvailability(const QString &appDir, Dialogs &dialogs);

} // namespace kelvara
