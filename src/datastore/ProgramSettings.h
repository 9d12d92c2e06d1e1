#pragma once

#include <QString>
#include <algorithm>
#include <cmath>

namespace kelvara {

// The largest margin "Minutes before ideal time" takes: three days. Predictions look at
// yesterday, today and tomorrow only, so no ideal time lies that far ahead of now and a larger
// margin could not change a single prediction; it only risks overflowing the time arithmetic.
inline constexpr float MinutesBeforeLimit = 4320;

// The program's own settings kept in program.ini. The last map, date, parameter and hour live in
// Selection; everything else that the file carries is here. Numbers the file holds as plain
// numbers are single precision, as the file has always been read.
struct ProgramSettings {
  float MinutesBefore = 0; // how long before a forecast's ideal time it counts as available
  short ScaleFactor = 0;   // print scale in percent
  float AutoR = 0;         // automatic retrieval is on while not 0 (earlier builds wrote -1)
  float AutoMin = 0;       // automatic-retrieval interval, minutes
  QString UserId;          // provider account
  QString UserPassword;    // in the clear in memory only; program.ini keeps it sealed
  QString SoundModel;      // sounding source put in for "{source}"
  short ZStartHour = 0;    // first Zulu hour of a day's soundings
  short NumHours = 0;      // number of hours of a day's soundings

  // Text of the "Minutes before ideal time" box; the availability grid renders it.
  QString MinBef;
};

// AutoMin as automatic retrieval uses it and program.ini keeps it: within 1..120 whatever the
// file held, a huge or infinite interval as the longest one.
inline double AutoRetrieveMinutes(const ProgramSettings &settings) {
  // Not rounded: 2.5 minutes waits for the third minute boundary, not the second.
  const double minutes = std::isnan(settings.AutoMin) ? 5 : double(settings.AutoMin);
  return std::clamp(minutes, 1.0, 120.0);
}

} // namespace kelvara
