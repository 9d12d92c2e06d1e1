#include "datastore/ProgramIni.h"

#include "datastore/FileHelpers.h"
#include "datastore/ProgramSettings.h"
#include "datastore/Selection.h"
#include "datastore/TextHelpers.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FileReplace.h"
#include "platform/ProgramEnd.h"
#include "platform/SecretBox.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <cmath>
#include <optional>

namespace kelvara {

namespace {

const QString Title = QStringLiteral("Kelvara");
// What a first start writes. A key missing from an existing file takes it too where a 0 would
// change what the program does.
constexpr float FirstStartAutoMin = 5;
constexpr float FirstStartMinutesBefore = 30;
constexpr short FirstStartZStartHour = 12;
constexpr short FirstStartNumHours = 12;

void SetMinutesBefore(ProgramSettings &settings, float minutes) {
  // A larger margin, typed into the file by hand or overflowing to infinity, reads as the
  // limit: it means the same, and is written back as a number a pilot can read.
  if (std::fabs(minutes) > MinutesBeforeLimit)
    minutes = std::copysign(MinutesBeforeLimit, minutes);
  settings.MinutesBefore = minutes;
  settings.MinBef = NumberText(minutes);
}

[[noreturn]] void EndProgram(Dialogs &dialogs, const QString &text) {
  dialogs.Message(text, MsgButtons::Ok, Title);
  throw ProgramEnd(text);
}

struct ReadOutcome {
  QString storedPassword; // as it stands in the file, possibly sealed
  bool passwordSeen = false;
  // Text values that held a "'" inside them ("Userid = O'Brien"): the reader keeps a value only
  // up to it, as it must for the comments the file carries. Key -> the value as written.
  QHash<QString, QString> cut;
  // Number values as written, up to the comment: key -> the value of its last line.
  QHash<QString, QString> numbers;
};

// How program.ini holds each of its numbers.
enum class NumberKind {
  Whole16,  // the number rounded to a 16-bit whole number, halves to even
  Margin,   // MinutesBefore: single precision, at most MinutesBeforeLimit either way
  Switch,   // AutoR: on when not 0, whatever the number; written 1 or 0
  Interval, // AutoMin: 1 to 120 minutes, the first start's when the value holds no number
};
struct NumberSetting {
  const char *key;
  NumberKind kind;
};
// In the order of the file.
constexpr NumberSetting NumberSettings[] = {
    {"Current Parameter", NumberKind::Whole16}, {"Current Time", NumberKind::Whole16},
    {"MinutesBefore", NumberKind::Margin},      {"ScaleFactor", NumberKind::Whole16},
    {"AutoR", NumberKind::Switch},              {"AutoMin", NumberKind::Interval},
    {"ZStartHour", NumberKind::Whole16},        {"NumHours", NumberKind::Whole16},
};

// A number as putprogramini writes it, which is the number the program goes by.
QString SavedNumber(const QString &key, const ProgramSettings &settings,
                    const Selection &selection) {
  if (key == QLatin1String("Current Parameter"))
    return QString::number(selection.CurrentParameter);
  if (key == QLatin1String("Current Time"))
    return QString::number(selection.CurrentZuluHour);
  if (key == QLatin1String("MinutesBefore"))
    return NumberText(settings.MinutesBefore);
  if (key == QLatin1String("ScaleFactor"))
    return QString::number(settings.ScaleFactor);
  // Whatever the file held: -1 of earlier builds, 2 or 0.5 typed by hand, an infinity.
  if (key == QLatin1String("AutoR"))
    return QLatin1String(settings.AutoR != 0 ? "1" : "0");
  if (key == QLatin1String("AutoMin"))
    return NumberText(AutoRetrieveMinutes(settings));
  if (key == QLatin1String("ZStartHour"))
    return QString::number(settings.ZStartHour);
  if (key == QLatin1String("NumHours"))
    return QString::number(settings.NumHours);
  return QString();
}

// The number a value starts with, as LeadingNumber reads it, and how much of the value it takes.
struct WrittenNumber {
  qsizetype length = 0;     // 0: the value starts with no number
  double value = 0;         // beyond a double's range: an infinity
  bool belowDouble = false; // not 0, yet too small for a double, so read as 0
};

WrittenNumber ReadWrittenNumber(const QString &text) {
  WrittenNumber number;
  const auto digit = [&](qsizetype at) {
    return at < text.size() && text[at] >= QLatin1Char('0') && text[at] <= QLatin1Char('9');
  };
  qsizetype i = 0;
  if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
    ++i;
  qsizetype digits = 0;
  bool notZero = false;
  const auto run = [&] {
    for (; digit(i); ++i, ++digits)
      notZero = notZero || text[i] != QLatin1Char('0');
  };
  run();
  if (i < text.size() && text[i] == QLatin1Char('.')) {
    ++i;
    run();
  }
  if (digits == 0)
    return number;
  if (i < text.size() && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
    qsizetype j = i + 1;
    if (j < text.size() && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-')))
      ++j;
    if (digit(j)) {
      while (digit(j))
        ++j;
      i = j;
    }
  }
  number.length = i;
  number.value = LeadingNumber(text.left(i));
  number.belowDouble = notZero && number.value == 0;
  return number;
}

// Why the number in use, `saved`, is not the number written: empty when it is (45.0 for 45, a
// comment behind the number, AutoR's -1 of earlier builds that is written back as 1, both
// meaning "on").
QString NumberChange(const NumberSetting &setting, const QString &written, const QString &saved) {
  const WrittenNumber number = ReadWrittenNumber(written);
  if (number.length == 0)
    return QStringLiteral("it holds no number");
  QStringList reasons;
  qsizetype end = written.size();
  while (end > number.length &&
         (written[end - 1] == QLatin1Char('\t') || written[end - 1] == QLatin1Char(' ')))
    --end;
  if (number.length < end)
    reasons << QStringLiteral("only the number it starts with is read");
  const double used = LeadingNumber(saved);
  const QString key = QLatin1String(setting.key);
  const double value = number.value;
  switch (setting.kind) {
  case NumberKind::Whole16: {
    const double rounded = RoundHalfEven(value);
    if (!(rounded >= -32768 && rounded <= 32767))
      reasons << key + QStringLiteral(" is a whole number from -32768 to 32767");
    else if (value != used || number.belowDouble)
      reasons << key + QStringLiteral(" is a whole number");
    break;
  }
  case NumberKind::Switch:
    // Any number but 0 means on.
    if ((value != 0 || number.belowDouble) != (used != 0))
      reasons << QStringLiteral("it is too small to be kept");
    break;
  case NumberKind::Margin:
  case NumberKind::Interval:
    if (value == used && !number.belowDouble)
      break;
    if (setting.kind == NumberKind::Margin && std::fabs(value) > MinutesBeforeLimit)
      reasons << key + QStringLiteral(" is at most ") + NumberText(MinutesBeforeLimit) +
                     QStringLiteral(" minutes (three days) either way");
    else if (setting.kind == NumberKind::Interval && !(value >= 1 && value <= 120))
      reasons << key + QStringLiteral(" is 1 to 120 minutes");
    else if (used == 0)
      reasons << QStringLiteral("it is too small to be kept");
    else
      reasons << QStringLiteral("it is kept to 7 significant digits");
    break;
  }
  return reasons.join(QStringLiteral(", and "));
}

// Whether the line's first "'" stands inside the value rather than opening a comment: the
// program writes a comment only after blanks, so a "'" right behind a letter of the value is an
// apostrophe that a pilot typed.
bool ApostropheInValue(const QString &line, qsizetype equals, qsizetype quote) {
  if (quote <= equals + 1)
    return false;
  const QChar before = line[quote - 1];
  return before != QLatin1Char(' ') && before != QLatin1Char('\t') && before != QLatin1Char('=');
}

// Reads every recognised key; a key given twice keeps its later value. Keys compare exactly.
ReadOutcome ReadLines(const QByteArray &content, ProgramSettings &settings, Selection &selection) {
  ReadOutcome outcome;
  // An interval that is missing or holds no number is the first start's, not the shortest the
  // clamping allows: that would ask the provider every minute.
  settings.AutoMin = FirstStartAutoMin;
  // A missing margin or sounding day is the first start's too: a margin of 0 would show a
  // forecast as possibly there only from its ideal time on, and a day of 0 hours is none.
  SetMinutesBefore(settings, FirstStartMinutesBefore);
  settings.ZStartHour = FirstStartZStartHour;
  settings.NumHours = FirstStartNumHours;
  // CR LF as written, LF from other systems' editors, CR alone from old Mac editors: a line
  // ends at any of them. A byte-order mark before the first key is no part of the key.
  QByteArray normalised = content.sliced(ByteOrderMarkLength(content));
  normalised.replace("\r\n", "\n").replace('\r', '\n');
  const QList<QByteArray> lines = normalised.split('\n');
  for (const QByteArray &raw : lines) {
    // One byte per character, like the map's settings files, so that a map name written in
    // either reads the same in the other.
    const QString line = QString::fromLatin1(raw);
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0)
      continue;
    const QString key = TrimBlanks(line.left(equals));
    const QString behind = line.mid(equals + 1);
    const float number = static_cast<float>(LeadingNumber(behind));
    const qsizetype quote = line.indexOf(QLatin1Char('\''));
    // The comment starts at the line's first "'"; one that stands in the key cuts the value away.
    const QString text =
        TrimBlanks(quote < 0 ? behind : quote > equals ? line.mid(equals + 1, quote - equals - 1)
                                                       : QString());
    const auto noteCut = [&] {
      if (ApostropheInValue(line, equals, quote))
        outcome.cut.insert(key, TrimBlanks(behind));
      else
        outcome.cut.remove(key);
    };
    if (key == QLatin1String("Current Map") || key == QLatin1String("Current Date") ||
        key == QLatin1String("Userid") || key == QLatin1String("Password") ||
        key == QLatin1String("SoundModel"))
      noteCut();
    for (const NumberSetting &setting : NumberSettings)
      if (key == QLatin1String(setting.key))
        outcome.numbers.insert(key, text);

    if (key == QLatin1String("Current Map"))
      selection.CurrentMapName = text;
    else if (key == QLatin1String("Current Date"))
      selection.CurDate = text;
    else if (key == QLatin1String("Current Parameter"))
      selection.CurrentParameter = RoundToInt16(number);
    else if (key == QLatin1String("Current Time"))
      selection.CurrentZuluHour = RoundToInt16(number);
    else if (key == QLatin1String("MinutesBefore"))
      SetMinutesBefore(settings, number);
    else if (key == QLatin1String("ScaleFactor"))
      settings.ScaleFactor = RoundToInt16(number);
    else if (key == QLatin1String("AutoR"))
      settings.AutoR = number;
    else if (key == QLatin1String("AutoMin"))
      settings.AutoMin = StartsWithNumber(behind) ? number : FirstStartAutoMin;
    else if (key == QLatin1String("Userid"))
      settings.UserId = text;
    else if (key == QLatin1String("Password")) {
      outcome.storedPassword = text;
      outcome.passwordSeen = true;
    } else if (key == QLatin1String("SoundModel"))
      settings.SoundModel = text;
    else if (key == QLatin1String("ZStartHour"))
      settings.ZStartHour = RoundToInt16(number);
    else if (key == QLatin1String("NumHours"))
      settings.NumHours = RoundToInt16(number);
  }
  return outcome;
}

} // namespace

QString ProgramIniPath(const QString &appDir) { return appDir + QStringLiteral("program.ini"); }

IniTextProblem ProgramIniTextProblem(const QString &value) {
  using Kind = IniTextProblem::Kind;
  for (const QChar c : value)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f)
      return {Kind::ControlCharacter, {}};
  if (value.contains(QLatin1Char('\'')))
    return {Kind::Apostrophe, {}};
  if (value.startsWith(QLatin1Char(' ')) || value.endsWith(QLatin1Char(' ')))
    return {Kind::OuterBlank, {}};
  QStringList foreign;
  for (const char32_t c : QStringView(value).toUcs4())
    if (c > 0xff && !foreign.contains(QString::fromUcs4(&c, 1)))
      foreign << QString::fromUcs4(&c, 1);
  if (!foreign.isEmpty())
    return {Kind::ForeignLetters, foreign.join(QLatin1Char(' '))};
  return {};
}

QString UserIdProblem(const QString &userId) {
  const QString start = QStringLiteral("Your Dr Zarn User ID cannot hold ");
  const QString again = QStringLiteral(" Please type it again.");
  const IniTextProblem problem = ProgramIniTextProblem(userId);
  switch (problem.kind) {
  case IniTextProblem::Kind::None:
  case IniTextProblem::Kind::OuterBlank:       // removed from the answer before it gets here
  case IniTextProblem::Kind::ControlCharacter: // an input box hands none over (InputBoxText)
    return QString();
  case IniTextProblem::Kind::Apostrophe:
    return start + QStringLiteral("' (program.ini would keep the ID only up to it).") + again;
  case IniTextProblem::Kind::ForeignLetters:
    return start + problem.letters +
           QStringLiteral(" (program.ini keeps Western European letters only).") + again;
  }
  return QString();
}

void readprogramini(const QString &appDir, ProgramSettings &settings, Selection &selection,
                    Dialogs &dialogs, const SecretBox &secrets, const Clock &clock) {
  const QString path = ProgramIniPath(appDir);
  bool changed = false;

  if (FileExists(path)) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
      EndProgram(dialogs, QStringLiteral("Kelvara cannot read its settings file %1 (%2).")
                              .arg(QDir::toNativeSeparators(path), file.errorString()));
    const ReadOutcome outcome = ReadLines(file.readAll(), settings, selection);
    QStringList unusable; // one line per value that cannot be used as the file holds it
    const auto shown = [&](const char *key, const QString &value) {
      return QLatin1String(key) + QStringLiteral(" = ") + value;
    };
    const auto cutLine = [&](const char *key, const QString &kept) {
      return shown(key, outcome.cut.value(QLatin1String(key))) +
             QStringLiteral(": program.ini keeps a value only up to its first ', so \"") + kept +
             QStringLiteral("\" is used, and saved so.");
    };
    // A map name that leads out of the program folder ("../elsewhere/map"), names one of the
    // program's own files (an earlier build could list "program.bmp") or was cut short is no
    // map: opened as one, its settings, ticks and scales would be read and written there. Like
    // a missing name, it leaves the choice to the map change, which opens the first map.
    const QString mapAsWritten = outcome.cut.value(QStringLiteral("Current Map"),
                                                   selection.CurrentMapName);
    if (!selection.CurrentMapName.isEmpty()) {
      if (const QString problem = MapStemProblem(mapAsWritten); !problem.isEmpty()) {
        unusable << shown("Current Map", mapAsWritten) + QStringLiteral(" names no map: ") +
                        problem + QStringLiteral(". The first map is opened instead.");
        selection.CurrentMapName.clear();
      }
    }
    if (outcome.cut.contains(QStringLiteral("Current Date")))
      unusable << cutLine("Current Date", selection.CurDate);
    // A number out of its setting's range, rounded, or not a number as written is used as the
    // reader makes it out, and the next save writes that over what the pilot wrote.
    const auto numberLines = [&](const char *fromKey, const char *toKey) {
      bool inRange = false;
      for (const NumberSetting &setting : NumberSettings) {
        inRange = inRange || qstrcmp(setting.key, fromKey) == 0;
        if (!inRange)
          continue;
        const QString key = QLatin1String(setting.key);
        if (outcome.numbers.contains(key)) {
          const QString written = outcome.numbers.value(key);
          const QString saved = SavedNumber(key, settings, selection);
          if (const QString why = NumberChange(setting, written, saved); !why.isEmpty()) {
            const QString used =
                setting.kind == NumberKind::Switch
                    ? saved + QLatin1String(saved == QLatin1String("0") ? " (off)" : " (on)")
                    : saved;
            unusable << (written.isEmpty() ? key + QStringLiteral(" has no value")
                                           : shown(setting.key, written) + QStringLiteral(": ") +
                                                 why) +
                            QStringLiteral(", so ") + used +
                            QStringLiteral(" is used, and saved so.");
          }
        }
        if (qstrcmp(setting.key, toKey) == 0)
          break;
      }
    };
    numberLines("Current Parameter", "AutoMin");
    if (outcome.cut.contains(QStringLiteral("Userid")))
      unusable << cutLine("Userid", settings.UserId);
    const bool passwordCut = outcome.cut.contains(QStringLiteral("Password"));
    if (passwordCut)
      // Not shown: the message would put it on the screen.
      unusable << QStringLiteral("Password: program.ini keeps a value only up to its first ', "
                                 "so the password written there cannot be read whole. It is "
                                 "asked for, and kept sealed.");
    if (outcome.cut.contains(QStringLiteral("SoundModel")))
      unusable << cutLine("SoundModel", settings.SoundModel);
    numberLines("ZStartHour", "NumHours");
    if (outcome.passwordSeen && !passwordCut) {
      const SecretBox::Opened opened = secrets.Open(outcome.storedPassword);
      // A sealed password this user's key cannot open is as good as none: ask again.
      settings.UserPassword = opened.secret;
      // Found in the clear: seal it on disk now rather than at the next save.
      if (opened.state == SecretBox::OpenState::Plain && !opened.secret.isEmpty())
        changed = true;
    }
    if (!unusable.isEmpty())
      dialogs.Message(QStringLiteral("Some settings in %1 cannot be used as they are written:\n\n")
                              .arg(QDir::toNativeSeparators(path)) +
                          unusable.join(QLatin1Char('\n')) +
                          QStringLiteral("\n\nThe other settings are used."),
                      MsgButtons::Ok, Title);
  } else {
    const QStringList pictures = MapPictureNames(appDir);
    if (pictures.isEmpty())
      EndProgram(dialogs, QStringLiteral("No map files, please put a map in the Kelvara directory"));
    selection.CurrentMapName = pictures.first().chopped(4);
    selection.CurDate = clock.Now().date().toString(QStringLiteral("yyMMdd"));
    selection.CurrentParameter = 1;
    selection.CurrentZuluHour = 18;
    settings.ScaleFactor = 0;
    settings.AutoR = 0;
    settings.AutoMin = FirstStartAutoMin;
    SetMinutesBefore(settings, FirstStartMinutesBefore);
    changed = true;
  }

  bool idCancelled = false;
  if (settings.UserId.isEmpty()) {
    for (;;) {
      const std::optional<QString> id =
          dialogs.Input(QStringLiteral("What is your Dr Zarn User ID?"), Title, QString());
      idCancelled = !id;
      // Outer blanks are no part of an ID (the account dialog drops them too); kept, they would
      // be sent in this run but not after the next start, whose reader trims them.
      settings.UserId = TrimBlanks(id.value_or(QString()));
      const QString problem = UserIdProblem(settings.UserId);
      if (problem.isEmpty())
        break;
      dialogs.Message(problem, MsgButtons::Ok, Title);
    }
    changed = true;
  }
  // A pilot who cancels the account question means "not now": the password would be asked for
  // an account that is not there. "Dr. Zarn Registration Info" takes both later.
  if (settings.UserPassword.isEmpty() && !idCancelled) {
    settings.UserPassword =
        dialogs.MaskedInput(QStringLiteral("What is your Dr Zarn Password?"), Title, QString())
            .value_or(QString());
    changed = true;
  }
  if (settings.SoundModel.isEmpty()) {
    settings.SoundModel = QStringLiteral("RUC2");
    settings.ZStartHour = FirstStartZStartHour;
    settings.NumHours = FirstStartNumHours;
    changed = true;
  }
  if (changed)
    SaveProgramIni(appDir, settings, selection, secrets, dialogs);
}

bool SaveProgramIni(const QString &appDir, const ProgramSettings &settings,
                    const Selection &selection, const SecretBox &secrets, Dialogs &dialogs) {
  QString error;
  if (putprogramini(appDir, settings, selection, secrets, &error))
    return true;
  dialogs.Message(QStringLiteral("The program settings could not be saved to %1 (%2). The next "
                                 "start goes by the settings saved there before.")
                      .arg(QDir::toNativeSeparators(ProgramIniPath(appDir)), error),
                  MsgButtons::Ok, Title);
  return false;
}

bool putprogramini(const QString &appDir, const ProgramSettings &settings,
                   const Selection &selection, const SecretBox &secrets, QString *error) {
  // An empty password stays empty; one that cannot be sealed is left out rather than written
  // in the clear (the next start asks for it again).
  const QString password =
      settings.UserPassword.isEmpty() ? QString() : secrets.Protect(settings.UserPassword);
  const auto number = [&](const char *key) {
    return QLatin1String(key) + QStringLiteral(" = ") +
           SavedNumber(QLatin1String(key), settings, selection);
  };
  const QString lines[] = {
      QStringLiteral("Current Map = ") + selection.CurrentMapName +
          QStringLiteral("   'map file name .bmp file without extension"),
      QStringLiteral("Current Date = ") + selection.CurDate + QStringLiteral("   'date in yymmdd"),
      number("Current Parameter") + QStringLiteral("   ' 1 to 14"),
      number("Current Time") + QStringLiteral("   ' 0 to 23 zulu"),
      number("MinutesBefore"),
      number("ScaleFactor"),
      number("AutoR"),
      number("AutoMin"),
      QStringLiteral("Userid = ") + settings.UserId,
      QStringLiteral("Password = ") + password,
      QStringLiteral("SoundModel = ") + settings.SoundModel,
      number("ZStartHour"),
      number("NumHours"),
  };
  QByteArray content;
  for (const QString &line : lines)
    content += line.toLatin1() + "\r\n";

  const std::optional<QString> failed = WriteFileReplacing(ProgramIniPath(appDir), content);
  if (!failed)
    return true;
  if (error)
    *error = *failed;
  return false;
}

} // namespace kelvara
