#pragma once

#include <QDate>
#include <QString>
#include <functional>

namespace kelvara {

class Browser;
class Clock;
class Dialogs;
struct ProgramSettings;
struct Selection;

// What the window "Sounding Options" shows; the widget renders it and forwards its events.
struct SoundOptionsModel {
  bool Visible = false;
  QString Hl;         // "Hours to load": NumHours
  QString Zh;         // "Zulu Start Time": ZStartHour
  int Model = 0;      // selected option: 0 "RUC2", 1 "Maps", 2 "RAOB", 3 "User txt"
  QString UserSource; // the user's own source text
  // Set while the controls are filled, so that the option buttons do not act on their own change.
  bool SoundOptsFilling = false;
};

// Everything the sounding commands read and write; the main window owns the pieces.
struct SoundingContext {
  const QString &SoundingTemplate;
  const Selection &sel;
  ProgramSettings &settings;
  SoundOptionsModel &options;
  Dialogs &dialogs;
  Browser &browser;
  const Clock &clock;
  std::function<void()> putprogramini; // saves program.ini
};

// "Jan" .. "Dec" for 1 .. 12; empty for any other number.
QString MonthTxt(int n);

// Where and when a sounding is asked for.
struct SoundingPlace {
  float ClickLat = 0; // degrees, north positive
  float ClickLon = 0; // degrees, east positive
};

// The template with every placeholder filled for the clicked point: one sounding at the shown
// forecast hour, or a whole day's from ZStartHour. `today` stands in for an empty date selector.
QString SoundingUrl(const QString &urlTemplate, SoundingPlace place, bool forday,
                    const Selection &sel, const ProgramSettings &settings, QDate today);

// Builds the address and hands it to the browser. An address that is not a web address, or one
// that no browser could be started for (which the browser may tell later), is named in a message.
void Soundings(SoundingContext &ctx, SoundingPlace place, bool forday);

// Why a typed sounding source cannot be kept as program.ini's "SoundModel", for the pilot; empty
// when it can (outer blanks are dropped from the source in use rather than refused).
QString SoundSourceProblem(const QString &source);

// The options window: filled from the settings and shown.
void mnuSoundingOptions_Click(SoundingContext &ctx);
// The two boxes ask for a new value; every change is saved to program.ini at once.
void Hl_Click(SoundingContext &ctx);
void Zh_Click(SoundingContext &ctx);
void Model_Click(SoundingContext &ctx, int index);
// A typed source that program.ini cannot keep (SoundSourceProblem) is refused with a message
// and the options keep the text before it.
void UserSource_Change(SoundingContext &ctx, const QString &text);

} // namespace kelvara
