#pragma once

#include <QString>

namespace kelvara {

// What the user is looking at: written by the selectors (and, while a forecast header is parsed,
// by the parser), read everywhere.
struct Selection {
  QString CurrentMapName; // stem of the map's files
  int CurRegion = 0;      // 1..9
  int SelYear = 0;
  int SelMonth = 0;
  int SelDay = 0;
  int SelWeekday = 0;       // 1 (Sunday)..7
  int CurrentParameter = 0; // 1..15
  int CurrentZuluHour = 0;  // 0..23
  int CurTimeIndex = 0;     // 1..16
  double UtcOffset = 0;     // hours local time is ahead of UTC for the current map
  QString CurDate;          // yymmdd, carried to and from program.ini

  // Set while code refills or changes the selectors, so that their change handlers stay quiet.
  bool SuppressCombos = false;
  QString LastDateText;
  bool DateNotDownloaded = false;
  bool MoreDataAny = false;
  bool DownloadPending = false;

  // The texts the selector bar's boxes show (the widgets render them; the logic reads them here).
  QString SeeMap;
  QString SeeDate;
  QString SeeParameter; // empty while no parameter is shown
  QString SeeTime;
  QString Fcst; // the forecast period box, e.g. "12hr"
};

} // namespace kelvara
