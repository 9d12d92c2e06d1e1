/*
 * Runs program.ini through its reader and writer. Each test puts text or settings in a temporary
 * folder, reads or saves them with scripted dialog answers, a fixed clock and a key kept in a
 * separate folder, and then looks at the values in use, the messages shown and the bytes on disk.
 * Reading can itself rewrite the file, for instance to seal a password found in the clear, so the
 * file may differ afterwards from what the test wrote. Many tests read a second time, because a
 * value adjusted once must come back without another message.
 */
#include "datastore/ProgramIni.h"
#include "datastore/ProgramSettings.h"
#include "datastore/Selection.h"
#include "platform/Clock.h"
#include "platform/ProgramEnd.h"
#include "platform/ScriptedDialogs.h"
#include "platform/SecretBox.h"
#include "support/TempProgramDir.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <iterator>
#include <string>
#include <gtest/gtest.h>

namespace kelvara {
namespace {

const QString UserIdPrompt = QStringLiteral("What is your Dr Zarn User ID?");
const QString PasswordPrompt = QStringLiteral("What is your Dr Zarn Password?");

// GoogleTest builds a new fixture for each TEST_F, so folders, key and dialogs start fresh there.
// Cases looped over inside one test share them, and have to reset the settings, the selection and
// the dialogs themselves.
class ProgramIniTest : public ::testing::Test {
protected:
  // Reads into the fixture's own settings and selection. It may show dialogs, rewrite the file or
  // throw ProgramEnd, so a test scripts the answers it needs beforehand.
  void Read() {
    readprogramini(dir.Path(), settings, selection, dialogs, secrets, clock);
  }
  // Gives the lines of the file as it is now, without their ends. The split is at CR LF alone, so
  // a stray CR or LF would stay inside a line and spoil its comparison. Latin-1 turns each byte
  // into one character. Tests index the result by the fixed order of the keys: 4 is MinutesBefore,
  // 6 AutoR, 9 Password.
  QStringList WrittenLines() const {
    const QByteArray bytes = dir.Read(QStringLiteral("program.ini"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    lines.removeLast(); // behind the last CR LF
    return lines;
  }

  // The settings the one settings message names, in its order; empty when none was shown.
  static QStringList NamedSettings(const ScriptedDialogs &shown) {
    static const char *const keys[] = {
        "Current Map", "Current Date", "Current Parameter", "Current Time", "MinutesBefore",
        "ScaleFactor", "AutoR",        "AutoMin",           "Userid",       "Password",
        "SoundModel",  "ZStartHour",   "NumHours"};
    QStringList named;
    for (const QString &text : shown.Texts()) {
      if (!text.startsWith("Some settings in "))
        continue;
      // A key counts when it starts a line and a blank or colon follows it. "NumHours = 99999:
      // ..." gives NumHours, and the colon catches the forms "Password: ..." and the like that
      // show no value. The result follows the order of the message's lines, not that of the table,
      // so comparing it also checks the order.
      for (const QString &line : text.split('\n'))
        for (const char *key : keys)
          if (line.startsWith(QLatin1String(key) + ' ') || line.startsWith(QLatin1String(key) + ':'))
            named << key;
    }
    return named;
  }

  test::TempProgramDir dir;
  // Must stay above secrets, which takes its path from this folder when the members are
  // initialised. Keeping the key outside the program folder lets a test change one without the
  // other.
  test::TempProgramDir keyHome;
  SecretBox secrets{keyHome.File(QStringLiteral("kelvara"))};
  // The date reaches the selection at a first start: 15 April 2010 becomes "100415".
  FixedClock clock{QDateTime(QDate(2010, 4, 15), QTime(9, 30))};
  ScriptedDialogs dialogs;
  ProgramSettings settings;
  Selection selection;
};

// One file text and what must come of it. The check runs after the read, on settings and selection
// that were reset before it.
struct ReadCase {
  const char *name;
  const char *file;
  std::function<void(const ProgramSettings &, const Selection &)> check;
  QStringList named = {}; // the numbers the settings message names: used otherwise than written
};

// Every case names a user id, password and sounding model, so nothing is asked.
TEST_F(ProgramIniTest, ReadsKeysByTheirExactNames) {
  // Put behind each case's own text. The SoundModel line matters to the ZStartHour and NumHours
  // cases too: without it all three sounding settings go back to their defaults, and 6 and 18
  // would read as 12.
  const char *account = "Userid = pilot\r\nPassword = pw\r\nSoundModel = MAPS\r\n";
  const ReadCase cases[] = {
      {"all keys with comments",
       "Current Map = Mifflin   'map file name .bmp file without extension\r\n"
       "Current Date = 100415   'date in yymmdd\r\nCurrent Parameter = 3   ' 1 to 14\r\n"
       "Current Time = 21   ' 0 to 23 zulu\r\nMinutesBefore = 45\r\nScaleFactor = 80\r\n"
       "AutoR = 1\r\nAutoMin = 10\r\nZStartHour = 6\r\nNumHours = 18\r\n",
       [](const ProgramSettings &s, const Selection &sel) {
         EXPECT_EQ(sel.CurrentMapName, "Mifflin");
         EXPECT_EQ(sel.CurDate, "100415");
         EXPECT_EQ(sel.CurrentParameter, 3);
         EXPECT_EQ(sel.CurrentZuluHour, 21);
         EXPECT_EQ(s.MinutesBefore, 45);
         // MinBef is the margin as text and MinutesBefore the same margin as a number. The reader
         // has to set both, so several cases check the pair.
         EXPECT_EQ(s.MinBef, "45");
         EXPECT_EQ(s.ScaleFactor, 80);
         EXPECT_EQ(s.AutoR, 1);
         EXPECT_EQ(s.AutoMin, 10);
         EXPECT_EQ(s.UserId, "pilot");
         EXPECT_EQ(s.UserPassword, "pw");
         EXPECT_EQ(s.SoundModel, "MAPS");
         EXPECT_EQ(s.ZStartHour, 6);
         EXPECT_EQ(s.NumHours, 18);
       }},
      {"blanks around key and value, comment behind, LF-only line ends",
       "   AutoMin    =   10    ' every ten\nCurrent Map =   My Map   'x\n",
       [](const ProgramSettings &s, const Selection &sel) {
         // The value runs from behind the = to the quote and loses its outer blanks, while the
         // blank inside "My Map" stays.
         EXPECT_EQ(s.AutoMin, 10);
         EXPECT_EQ(sel.CurrentMapName, "My Map");
       }},
      {"other case, unknown keys, lines without = and blank lines are skipped",
       "\r\nautomin = 7\r\nAUTOMIN = 8\r\nAuto Min = 9\r\njust text\r\n\r\nWhatever = 3\r\n",
       // No AutoMin read: the first start's interval.
       [](const ProgramSettings &s, const Selection &) { EXPECT_EQ(s.AutoMin, 5); }},
      {"leading number of the value",
       "MinutesBefore = 45abc\r\nAutoMin = abc\r\nAutoR = -2.5e1x\r\n",
       [](const ProgramSettings &s, const Selection &) {
         // Reading stops at the first character that cannot continue the number. In "-2.5e1x" the
         // exponent still belongs to it, so the result is -25 and not -2.5.
         EXPECT_EQ(s.MinutesBefore, 45);
         EXPECT_EQ(s.MinBef, "45");
         EXPECT_EQ(s.AutoMin, 5); // no number: the first start's interval
         EXPECT_EQ(s.AutoR, -25);
       },
       {"MinutesBefore", "AutoR", "AutoMin"}},
      {"letters alone read as 0 and still set the box",
       "MinutesBefore = soon\r\n",
       [](const ProgramSettings &s, const Selection &) {
         // Unlike AutoMin, a margin without a number does not fall back to the first start's
         // value: it becomes 0, in both the number and the text.
         EXPECT_EQ(s.MinutesBefore, 0);
         EXPECT_EQ(s.MinBef, "0");
       },
       {"MinutesBefore"}},
      {"16-bit settings round halves to even; plain numbers keep single precision",
       "ScaleFactor = 2.5\r\nZStartHour = 3.5\r\nNumHours = 99999\r\nMinutesBefore = 0.1\r\n",
       [](const ProgramSettings &s, const Selection &) {
         // A tie goes to the even neighbour, 2.5 down to 2 and 3.5 up to 4. 99999 is held at the
         // 16-bit limit instead of wrapping round.
         EXPECT_EQ(s.ScaleFactor, 2);
         EXPECT_EQ(s.ZStartHour, 4);
         EXPECT_EQ(s.NumHours, 32767);
         // Compared with 0.1f because the setting is kept in single precision, where 0.1 differs
         // from the double 0.1. The margin is still not named in the message, since it is written
         // back as 0.1.
         EXPECT_EQ(s.MinutesBefore, 0.1f);
       },
       {"ScaleFactor", "ZStartHour", "NumHours"}},
      {"a later line wins; the value stops at the first quote",
       "Current Map = First\r\nCurrent Map = Second   's map\r\nUserid = x\r\n",
       [](const ProgramSettings &s, const Selection &sel) {
         EXPECT_EQ(sel.CurrentMapName, "Second");
         EXPECT_EQ(s.UserId, "pilot"); // the account lines come after the case's own
       }},
      {"margins beyond the limit read as the limit, keeping their sign",
       "MinutesBefore = -1e39\r\n",
       [](const ProgramSettings &s, const Selection &) {
         // -1e39 is beyond what a single can hold, about 3.4e38, so the limit has to catch it
         // without an infinity reaching the setting.
         EXPECT_EQ(s.MinutesBefore, -MinutesBeforeLimit);
         EXPECT_EQ(s.MinBef, "-4320");
       },
       {"MinutesBefore"}},
      {"a margin at the limit is kept", "MinutesBefore = 4320\r\n",
       [](const ProgramSettings &s, const Selection &) { EXPECT_EQ(s.MinutesBefore, 4320); }},
      {"numbers too small for a single or a double read as zero",
       "MinutesBefore = 1e-400\r\nAutoMin = -1e-50\r\nScaleFactor = 1e-400\r\n",
       [](const ProgramSettings &s, const Selection &) {
         // 1e-400 is too small even for a double, and -1e-50 fits a double but not a single.
         // AutoMin keeps the 0 it read here. The shortest interval of 1 minute comes in when
         // AutoRetrieveMinutes is asked.
         EXPECT_EQ(s.MinutesBefore, 0);
         EXPECT_EQ(s.MinBef, "0");
         EXPECT_EQ(s.AutoMin, 0);
         EXPECT_EQ(s.ScaleFactor, 0);
       },
       {"MinutesBefore", "ScaleFactor", "AutoMin"}},
      {"a value holding = keeps it", "Current Date = a=b\r\n",
       [](const ProgramSettings &, const Selection &sel) { EXPECT_EQ(sel.CurDate, "a=b"); }},
      {"a UTF-8 byte-order mark before the first key is no part of it",
       "\xEF\xBB\xBF" "Current Map = Ridge   'map\r\nAutoMin = 7\r\n",
       [](const ProgramSettings &s, const Selection &sel) {
         // The literal in the file text is split behind \xBF because the C of "Current" is a hex
         // digit and would otherwise become part of the escape.
         EXPECT_EQ(sel.CurrentMapName, "Ridge");
         EXPECT_EQ(s.AutoMin, 7);
       }},
      {"a byte-order mark only at the start is taken away",
       "Current Date = \xEF\xBB\xBF" "100415\r\n",
       [](const ProgramSettings &, const Selection &sel) {
         // Away from the start of the file the three bytes are ordinary text, so they come back as
         // three Latin-1 characters in front of the date.
         EXPECT_EQ(sel.CurDate, QString::fromLatin1("\xEF\xBB\xBF" "100415"));
       }},
      {"an apostrophe inside a value that a later line replaces is no matter",
       "Userid = O'Brien\r\nCurrent Map = Hawk's Nest\r\nCurrent Map = Ridge\r\n",
       [](const ProgramSettings &s, const Selection &sel) {
         // Just the last line of a key is judged. The account lines replace O'Brien and the second
         // map line replaces Hawk's Nest, so neither is named and no message appears.
         EXPECT_EQ(sel.CurrentMapName, "Ridge");
         EXPECT_EQ(s.UserId, "pilot");
       }},
  };
  for (const ReadCase &c : cases) {
    SCOPED_TRACE(c.name);
    // Without these resets a value left by the case before could pass for one that was read.
    settings = {};
    selection = {};
    dialogs.Clear();
    dir.Write(QStringLiteral("program.ini"), QByteArray(c.file) + account);
    Read();
    EXPECT_EQ(NamedSettings(dialogs), c.named);
    // Counts questions as well as messages: a case that names nothing must show nothing at all,
    // and several named settings still share one message.
    EXPECT_EQ(dialogs.Texts().size(), c.named.isEmpty() ? 0 : 1);
    c.check(settings, selection);
  }
}

// The reader keeps a value only up to the line's first "'", a map is a name of the program
// folder's own, and a number is used within its setting's range, rounded as it is kept: what
// cannot be used as written is named in one message, never changed without a word, and the
// program goes on (the map change opens the first map for a refused name). What is saved then
// reads back without a word.
TEST_F(ProgramIniTest, ValuesThatCannotBeUsedAsWrittenAreNamedInOneMessage) {
  // The named texts are compared whole, so each wording, the quoted value and their order are part
  // of what is checked.
  struct Case {
    const char *name;
    QByteArray file; // the account and sounding lines follow, unless the case gives them
    QStringList named;
    std::function<void(const ProgramSettings &, const Selection &)> check;
    QStringList savedLines; // each must stand in program.ini once it is saved
  };
  // The fragments are joined around the value concerned. For O'Brien the line becomes: Userid =
  // O'Brien: program.ini keeps a value only up to its first ', so "O" is used, and saved so.
  const QString cut = QStringLiteral(": program.ini keeps a value only up to its first ', so ");
  const QString saved = QStringLiteral(" is used, and saved so.");
  const QString whole16 = QStringLiteral(" is a whole number from -32768 to 32767, so ");
  // Stands between the name as written and the reason it is refused, with the next fragment
  // closing the sentence. A map name is refused whole, where other texts are cut.
  const QString noMap = QStringLiteral(" names no map: ");
  const QString instead = QStringLiteral(". The first map is opened instead.");
  const Case cases[] = {
      {"a user id with an apostrophe",
       "Userid = O'Brien\r\n",
       {"Userid = O'Brien" + cut + "\"O\" is used, and saved so."},
       [](const ProgramSettings &s, const Selection &) { EXPECT_EQ(s.UserId, "O"); },
       {"Userid = O"}},
      {"a sounding source with an apostrophe, and a comment behind it",
       "SoundModel = RAP'x   'mine\r\n",
       {"SoundModel = RAP'x   'mine" + cut + "\"RAP\" is used, and saved so."},
       [](const ProgramSettings &s, const Selection &) { EXPECT_EQ(s.SoundModel, "RAP"); },
       {"SoundModel = RAP"}},
      {"a map outside the program folder",
       "Current Map = ../outside/evil   'map\r\n",
       {"Current Map = ../outside/evil" + noMap + "a map name holds no folder (/)" + instead},
       [](const ProgramSettings &, const Selection &sel) {
         // A refused name leaves the selection empty instead of holding a path that leads out of
         // the program folder. The save then writes an empty name, which the next read accepts in
         // silence.
         EXPECT_TRUE(sel.CurrentMapName.isEmpty());
       },
       {"Current Map =    'map file name .bmp file without extension"}},
      {"a map in a folder of the program folder", "Current Map = sub/evil\r\n",
       {"Current Map = sub/evil" + noMap + "a map name holds no folder (/)" + instead},
       [](const ProgramSettings &, const Selection &sel) {
         EXPECT_TRUE(sel.CurrentMapName.isEmpty());
       },
       {}},
      // Cut short, the name would open another map ("Hawk").
      {"a map name with an apostrophe", "Current Map = Hawk's Nest\r\n",
       {"Current Map = Hawk's Nest" + noMap + "program.ini keeps a name only up to its first '" +
        instead},
       [](const ProgramSettings &, const Selection &sel) {
         EXPECT_TRUE(sel.CurrentMapName.isEmpty());
       },
       {}},
      // Earlier builds listed "program.bmp" as a map and kept its name.
      {"a map named by the program's own files", "Current Map = PROGRAM   'map\r\n",
       {"Current Map = PROGRAM" + noMap + "the program keeps files of its own by that name" +
        instead},
       [](const ProgramSettings &, const Selection &sel) {
         // The name is compared without regard to case, so PROGRAM is refused like program.
         EXPECT_TRUE(sel.CurrentMapName.isEmpty());
       },
       {}},
      {"the template map", "Current Map = Default Map\r\n",
       {"Current Map = Default Map" + noMap + "the program keeps files of its own by that name" +
        instead},
       [](const ProgramSettings &, const Selection &sel) {
         EXPECT_TRUE(sel.CurrentMapName.isEmpty());
       },
       {}},
      {"several at once, in the order program.ini keeps its keys",
       "SoundModel = a'b\r\nCurrent Date = 10'0415\r\nCurrent Map = x/y\r\nUserid = d'Art\r\n",
       {"Current Map = x/y" + noMap + "a map name holds no folder (/)" + instead,
        "Current Date = 10'0415" + cut + "\"10\" is used, and saved so.",
        "Userid = d'Art" + cut + "\"d\" is used, and saved so.",
        "SoundModel = a'b" + cut + "\"a\" is used, and saved so."},
       [](const ProgramSettings &s, const Selection &sel) {
         // The file has SoundModel first and the map third, but the message follows the fixed key
         // order: map, date, user id, sounding model. A text is cut at its quote, so 10'0415
         // leaves "10".
         EXPECT_EQ(sel.CurDate, "10");
         EXPECT_EQ(s.UserId, "d");
       },
       {"Current Date = 10   'date in yymmdd"}},
      // Numbers: what the reader makes of them is used, and the next save writes it over the
      // number written.
      {"a 16-bit number beyond its range", "NumHours = 99999\r\n",
       {"NumHours = 99999: NumHours" + whole16 + "32767" + saved},
       [](const ProgramSettings &s, const Selection &) { EXPECT_EQ(s.NumHours, 32767); },
       {"NumHours = 32767"}},
      {"a number beyond a double", "ScaleFactor = -1e999   'print\r\n",
       {"ScaleFactor = -1e999: ScaleFactor" + whole16 + "-32768" + saved},
       [](const ProgramSettings &s, const Selection &) { EXPECT_EQ(s.ScaleFactor, -32768); },
       {"ScaleFactor = -32768"}},
      {"a rounded number", "ScaleFactor = 2.5\r\n",
       {"ScaleFactor = 2.5: ScaleFactor is a whole number, so 2" + saved},
       [](const ProgramSettings &s, const Selection &) { EXPECT_EQ(s.ScaleFactor, 2); },
       {"ScaleFactor = 2"}},
      {"a margin beyond its limit", "MinutesBefore = 1e999\r\n",
       {"MinutesBefore = 1e999: MinutesBefore is at most 4320 minutes (three days) either way, "
        "so 4320" + saved},
       [](const ProgramSettings &s, const Selection &) {
         // 1e999 overflows a double, yet it is treated like any other margin that is too large.
         // The message quotes the number as it was written.
         EXPECT_EQ(s.MinutesBefore, 4320);
         EXPECT_EQ(s.MinBef, "4320");
       },
       {"MinutesBefore = 4320"}},
      {"a margin with more digits than are kept", "MinutesBefore = 12.345678901\r\n",
       {"MinutesBefore = 12.345678901: it is kept to 7 significant digits, so 12.34568" + saved},
       [](const ProgramSettings &s, const Selection &) { EXPECT_EQ(s.MinBef, "12.34568"); },
       {"MinutesBefore = 12.34568"}},
      {"a margin too small to be kept", "MinutesBefore = 1e-50\r\n",
       {"MinutesBefore = 1e-50: it is too small to be kept, so 0" + saved},
       [](const ProgramSettings &s, const Selection &) { EXPECT_EQ(s.MinutesBefore, 0); },
       {"MinutesBefore = 0"}},
      {"letters behind the number", "MinutesBefore = 45abc   'soon\r\n",
       {"MinutesBefore = 45abc: only the number it starts with is read, so 45" + saved},
       [](const ProgramSettings &s, const Selection &) { EXPECT_EQ(s.MinutesBefore, 45); },
       {"MinutesBefore = 45"}},
      {"letters alone", "MinutesBefore = soon\r\n",
       {"MinutesBefore = soon: it holds no number, so 0" + saved},
       [](const ProgramSettings &s, const Selection &) { EXPECT_EQ(s.MinBef, "0"); },
       {"MinutesBefore = 0"}},
      {"an interval without a number takes the first start's", "AutoMin = often\r\n",
       {"AutoMin = often: it holds no number, so 5" + saved},
       [](const ProgramSettings &s, const Selection &) { EXPECT_EQ(s.AutoMin, 5); },
       {"AutoMin = 5"}},
      {"an interval out of its range", "AutoMin = 0\r\n",
       {"AutoMin = 0: AutoMin is 1 to 120 minutes, so 1" + saved},
       [](const ProgramSettings &s, const Selection &) {
         // Asks for the interval the program waits, not for the AutoMin field, because the range
         // of 1 to 120 minutes is applied to that answer.
         EXPECT_EQ(AutoRetrieveMinutes(s), 1);
       },
       {"AutoMin = 1"}},
      {"the retrieval switch as a word", "AutoR = on\r\n",
       {"AutoR = on: it holds no number, so 0 (off)" + saved},
       [](const ProgramSettings &s, const Selection &) { EXPECT_EQ(s.AutoR, 0); },
       {"AutoR = 0"}},
      {"a number with only a comment", "ZStartHour =    'six\r\n",
       {"ZStartHour has no value, so 0" + saved},
       [](const ProgramSettings &s, const Selection &) { EXPECT_EQ(s.ZStartHour, 0); },
       {"ZStartHour = 0"}},
      {"two reasons at once", "NumHours = 99999x\r\n",
       {"NumHours = 99999x: only the number it starts with is read, and NumHours" + whole16 +
        "32767" + saved},
       [](const ProgramSettings &s, const Selection &) { EXPECT_EQ(s.NumHours, 32767); },
       {"NumHours = 32767"}},
      {"a later line is the one read",
       "ScaleFactor = 2.5\r\nScaleFactor = 80\r\nNumHours = 6\r\nNumHours = -1e6\r\n",
       {"NumHours = -1e6: NumHours" + whole16 + "-32768" + saved},
       [](const ProgramSettings &s, const Selection &) { EXPECT_EQ(s.ScaleFactor, 80); },
       {"ScaleFactor = 80", "NumHours = -32768"}},
      {"numbers and texts at once, in the order program.ini keeps its keys",
       "NumHours = 1e5\r\nUserid = d'Art\r\nMinutesBefore = x\r\nCurrent Date = 10'0415\r\n"
       "Current Parameter = 7.5\r\n",
       {"Current Date = 10'0415" + cut + "\"10\" is used, and saved so.",
        "Current Parameter = 7.5: Current Parameter is a whole number, so 8" + saved,
        "MinutesBefore = x: it holds no number, so 0" + saved,
        "Userid = d'Art" + cut + "\"d\" is used, and saved so.",
        "NumHours = 1e5: NumHours" + whole16 + "32767" + saved},
       [](const ProgramSettings &, const Selection &sel) { EXPECT_EQ(sel.CurrentParameter, 8); },
       {"Current Parameter = 8   ' 1 to 14", "NumHours = 32767"}},
      // Numbers used as they are written stay unnamed, however they are written.
      {"comments, decimals, signs, exponents and earlier builds' switch",
       "MinutesBefore = 45   'comment\r\nScaleFactor = 80.0\r\nAutoR = -1\r\nAutoMin = 2.50\r\n"
       "NumHours = +6\r\nZStartHour = 1e1\r\nCurrent Time = -0\r\nCurrent Parameter = 3'x\r\n",
       {},
       [](const ProgramSettings &s, const Selection &sel) {
         // None of these numbers changes its value, just its notation, so nothing is named
         // although the save writes them differently: 80.0 becomes 80, +6 becomes 6, 1e1 becomes
         // 10 and -0 becomes 0. AutoR = -1 is saved as 1 because any number but 0 means on.
         EXPECT_EQ(s.MinutesBefore, 45);
         EXPECT_EQ(s.ScaleFactor, 80);
         EXPECT_EQ(s.NumHours, 6);
         EXPECT_EQ(s.ZStartHour, 10);
         // The text was 3'x. A quote straight behind a number begins a comment, so this is not a
         // number with letters behind it and goes unnamed.
         EXPECT_EQ(sel.CurrentParameter, 3);
       },
       {"MinutesBefore = 45", "ScaleFactor = 80", "AutoR = 1", "AutoMin = 2.5", "NumHours = 6",
        "ZStartHour = 10", "Current Time = 0   ' 0 to 23 zulu"}},
      {"numbers at the ends of their ranges, fractions single precision keeps",
       "MinutesBefore = -4320\r\nScaleFactor = -32768\r\nNumHours = 32767\r\nAutoMin = 120\t\r\n"
       "AutoR = 1e999\r\nZStartHour = 0.0\r\n",
       {},
       [](const ProgramSettings &s, const Selection &) {
         // The limits belong to their ranges: -4320, -32768, 32767 and 120 are all taken as they
         // stand.
         EXPECT_EQ(s.MinutesBefore, -4320);
         EXPECT_EQ(s.ScaleFactor, -32768);
         // 1e999 is no number to keep, but as a switch it only has to differ from 0. It is saved
         // as 1, without a message.
         EXPECT_NE(s.AutoR, 0);
       },
       {"MinutesBefore = -4320", "ScaleFactor = -32768", "NumHours = 32767", "AutoMin = 120",
        "AutoR = 1"}},
      {"a margin with a fraction", "MinutesBefore = 0.1\r\nAutoMin = 1.25\r\n", {},
       [](const ProgramSettings &s, const Selection &) { EXPECT_EQ(s.MinBef, "0.1"); },
       {"MinutesBefore = 0.1", "AutoMin = 1.25"}},
  };
  // The message gives the full path of the file, which changes with the temporary folder, so the
  // heading is built at run time.
  const QString head = QStringLiteral("Some settings in ") + dir.File(QStringLiteral("program.ini")) +
                       QStringLiteral(" cannot be used as they are written:\n\n");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    settings = {};
    selection = {};
    dialogs.Clear();
    // A copy, because the cases are constant and the account lines still have to be added.
    QByteArray file = c.file;
    // Added just where the case has no such line of its own. These lines come last, and a later
    // line wins, so an unconditional one would replace the value under test.
    if (!file.contains("Userid"))
      file += "Userid = pilot\r\n";
    if (!file.contains("SoundModel"))
      file += "SoundModel = RUC2\r\n";
    // The password is in the clear in every case, so the read also seals it and rewrites the file,
    // without a question.
    dir.Write(QStringLiteral("program.ini"), file + "Password = pw\r\n");
    // The answer is queued just for cases that expect the message, so checking afterwards that all
    // answers were used confirms it was asked for.
    if (!c.named.isEmpty())
      dialogs.AnswerMessage(MsgResult::Ok);
    Read();
    // Asked nothing: the one message, and the clear password sealed at once.
    EXPECT_EQ(dialogs.Texts(),
              c.named.isEmpty()
                  ? QStringList()
                  : QStringList({head + c.named.join('\n') +
                                 QStringLiteral("\n\nThe other settings are used.")}));
    EXPECT_TRUE(dialogs.AllAnswersUsed());
    c.check(settings, selection);
    // Saves explicitly, so that the lines checked below come from the settings as they are now in
    // use, whatever the read already wrote.
    ASSERT_TRUE(putprogramini(dir.Path(), settings, selection, secrets));
    const QStringList written = WrittenLines();
    for (const QString &line : c.savedLines)
      EXPECT_TRUE(written.contains(line)) << line.toStdString();

    // A second start with new objects and no scripted answers. It has to pass in silence: each
    // adjusted value must have been saved in a form that needs no further adjusting.
    ProgramSettings next;
    Selection nextSelection;
    ScriptedDialogs quiet;
    readprogramini(dir.Path(), next, nextSelection, quiet, secrets, clock);
    EXPECT_TRUE(quiet.History().empty()) << quiet.Texts().join(" | ").toStdString();
  }
}

// The password is kept sealed, which holds any text: one cut at an apostrophe is asked for.
TEST_F(ProgramIniTest, APasswordWithAnApostropheIsNamedWithoutShowingItAndAskedFor) {
  dir.Write(QStringLiteral("program.ini"),
            "Userid = pilot\r\nPassword = zq'xv\r\nSoundModel = RUC2\r\n");
  // Two answers are needed, one for the message that names the password line and one for the
  // question that follows. The order in which they were shown is checked through Texts().
  dialogs.AnswerMessage(MsgResult::Ok);
  dialogs.AnswerInput(QStringLiteral("zq'xv"));
  Read();
  ASSERT_EQ(dialogs.Texts().size(), 2);
  EXPECT_TRUE(dialogs.Texts()[0].contains(
      "Password: program.ini keeps a value only up to its first ', so the password written "
      "there cannot be read whole. It is asked for, and kept sealed."))
      << dialogs.Texts()[0].toStdString();
  // Looks for the first two letters alone, so that showing even the part in front of the
  // apostrophe would fail.
  EXPECT_FALSE(dialogs.Texts()[0].contains("zq")) << "the password is not shown";
  EXPECT_EQ(dialogs.Texts()[1], PasswordPrompt);
  EXPECT_EQ(settings.UserPassword, "zq'xv");
  EXPECT_FALSE(dir.Read(QStringLiteral("program.ini")).contains("zq"));

  // The next start gets the whole password back, apostrophe included, and asks nothing: the sealed
  // form in the file is not cut at a quote.
  ProgramSettings next;
  Selection nextSelection;
  ScriptedDialogs quiet;
  readprogramini(dir.Path(), next, nextSelection, quiet, secrets, clock);
  EXPECT_TRUE(quiet.History().empty()) << quiet.Texts().join(" | ").toStdString();
  EXPECT_EQ(next.UserPassword, "zq'xv");
}

// A key missing from an existing file takes the value a first start writes for it, shown, used
// and saved, where a 0 would change what the program does: the margin before a forecast's ideal
// time, the retrieval interval and the sounding day.
TEST_F(ProgramIniTest, AMissingKeyTakesTheFirstStartsValue) {
  // minBef is the margin expected after the read, compared both as the text and as the number.
  // Every file here names a SoundModel, because a missing one would also discard the written
  // ZStartHour of 6.
  struct Case {
    const char *name;
    QByteArray file;
    const char *minBef;
    QStringList savedLines;
  };
  const Case cases[] = {
      {"no margin, interval or sounding day", "SoundModel = MAPS\r\n", "30",
       {"MinutesBefore = 30", "AutoMin = 5", "SoundModel = MAPS", "ZStartHour = 12",
        "NumHours = 12"}},
      {"the others are kept",
       "MinutesBefore = 45\r\nSoundModel = MAPS\r\nZStartHour = 6\r\n", "45",
       {"MinutesBefore = 45", "ZStartHour = 6", "NumHours = 12"}},
      {"a margin of 0 written is kept", "MinutesBefore = 0\r\nSoundModel = MAPS\r\n", "0",
       {"MinutesBefore = 0"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    settings = {};
    selection = {};
    dir.Write(QStringLiteral("program.ini"), c.file + "Userid = u\r\nPassword = p\r\n");
    Read();
    // A written 0 has to stay 0 while a missing line becomes 30, so the reader must tell "absent"
    // from "zero" and cannot use 0 as its mark for a missing key.
    EXPECT_EQ(settings.MinBef, c.minBef);
    EXPECT_EQ(QString::number(settings.MinutesBefore), c.minBef);
    ASSERT_TRUE(putprogramini(dir.Path(), settings, selection, secrets));
    const QStringList saved = WrittenLines();
    for (const QString &line : c.savedLines)
      EXPECT_TRUE(saved.contains(line)) << line.toStdString();
  }
  // Stands behind the loop and the dialogs are not cleared between cases, so it covers all of
  // them: a missing key is filled in without a message.
  EXPECT_TRUE(dialogs.History().empty()) << dialogs.Texts().join(" | ").toStdString();
}

TEST_F(ProgramIniTest, LinesEndAtCrLfLfOrCrAlike) {
  const char *lines[] = {"Current Map = Ridge   'map", "MinutesBefore = 45", "AutoR = 1",
                         "AutoMin = 10", "Userid = pilot", "Password = pw", "SoundModel = MAPS",
                         "NumHours = 6"};
  struct Case {
    const char *name;
    // A plain function pointer, to which lambdas without captures convert. It gets the index of
    // the line, so the ends can differ within one file.
    QByteArray (*join)(int line);
  };
  const Case cases[] = {
      {"CR LF", [](int) { return QByteArray("\r\n"); }},
      {"LF", [](int) { return QByteArray("\n"); }},
      {"CR, as old Mac editors wrote", [](int) { return QByteArray("\r"); }},
      {"mixed, with blank lines", [](int line) {
         return QByteArray(line % 3 == 0 ? "\r" : line % 3 == 1 ? "\n\r\n" : "\r\n\r");
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QByteArray file;
    for (int i = 0; i < int(std::size(lines)); ++i)
      file += lines[i] + c.join(i);
    dir.Write(QStringLiteral("program.ini"), file);
    settings = {};
    selection = {};
    dialogs.Clear();
    Read();
    // The password was in the clear, so the file is rewritten during this read, but sealing it is
    // no reason for a message.
    EXPECT_TRUE(dialogs.History().empty()) << dialogs.Texts().join("; ").toStdString();
    EXPECT_EQ(selection.CurrentMapName, "Ridge");
    EXPECT_EQ(settings.MinutesBefore, 45);
    EXPECT_EQ(settings.AutoR, 1);
    EXPECT_EQ(settings.AutoMin, 10);
    EXPECT_EQ(settings.UserId, "pilot");
    EXPECT_EQ(settings.UserPassword, "pw");
    EXPECT_EQ(settings.SoundModel, "MAPS");
    EXPECT_EQ(settings.NumHours, 6);
    // Read in the clear, the password is sealed at once, and the file written with CR LF.
    const QByteArray written = dir.Read(QStringLiteral("program.ini"));
    // Thirteen pairs and also thirteen of each character alone mean that no CR or LF stands
    // outside a pair. The eight lines read have become the full thirteen keys.
    EXPECT_EQ(written.count("\r\n"), 13);
    EXPECT_EQ(written.count('\r'), 13);
    EXPECT_EQ(written.count('\n'), 13);
  }
}

// What is written is what the program goes by: retrieval on or off, and the interval it waits.
// A value it goes by otherwise than written is named in the settings message; any number but 0
// means "on" (earlier builds wrote -1), and is no change.
TEST_F(ProgramIniTest, AutomaticRetrievalIsWrittenAsInUse) {
  // The first two fields are the text in the file and the next two the text expected after a save.
  // An empty string still writes the key, with nothing behind the =, which is different from
  // leaving the line out.
  struct Case {
    const char *autoR;   // as the file holds it; nullptr: no such line
    const char *autoMin; // the same
    const char *writtenAutoR;
    const char *writtenAutoMin;
    QStringList named; // by the settings message
  };
  const QStringList autoMin = {"AutoMin"};
  const QStringList both = {"AutoR", "AutoMin"};
  // AutoR asks one thing, whether the number read is 0: 0.5 and 1e400 are on, while 1e-400 shrinks
  // to 0 and is off, and named because that is not what was written. AutoMin is held to 1 to 120,
  // so -3 gives 1, 120.5 gives 120, and .5 and -.5e1 (which is -5) both give 1. Text without a
  // number, "nan" included, gives 5.
  const Case cases[] = {
      {"1", "10", "1", "10", {}},
      {"0", "2.5", "0", "2.5", {}},
      {"-1", "5", "1", "5", {}}, // as earlier builds wrote it
      {"2", "0", "1", "1", autoMin},
      {"0.5", "-3", "1", "1", autoMin},
      {"1e400", "1e9", "1", "120", autoMin},
      {"-1e400", "1e400", "1", "120", autoMin},
      {"-0", "-1e400", "0", "1", autoMin},
      {"1e-400", "120.5", "0", "120", both},
      {"off", "0.999", "0", "1", both},
      // Missing or holding no number: the first start's interval, not the shortest one.
      {nullptr, nullptr, "0", "5", {}},
      {"1", "abc", "1", "5", autoMin},
      {"1", "nan", "1", "5", autoMin},
      {"1", "", "1", "5", autoMin},
      {"1", "-", "1", "5", autoMin},
      {"1", "   'a comment only", "1", "5", autoMin},
      {"1", ".5", "1", "1", autoMin},
      {"1", "-.5e1", "1", "1", autoMin},
  };
  for (const Case &c : cases) {
    // Starts from a std::string so that + joins the texts, and guards the null pointers, which
    // must not be turned into a string.
    SCOPED_TRACE(std::string("AutoR ") + (c.autoR ? c.autoR : "missing") + ", AutoMin " +
                 (c.autoMin ? c.autoMin : "missing"));
    QByteArray file = "Userid = u\r\nPassword = p\r\nSoundModel = RUC2\r\n";
    // A null pointer leaves the line out altogether. The missing key then takes its default and
    // goes unnamed, whereas a line with an empty value is named.
    if (c.autoR)
      file += QByteArray("AutoR = ") + c.autoR + "\r\n";
    if (c.autoMin)
      file += QByteArray("AutoMin = ") + c.autoMin + "\r\n";
    dir.Write(QStringLiteral("program.ini"), file);
    settings = {};
    selection = {};
    dialogs.Clear();
    Read();
    EXPECT_EQ(NamedSettings(dialogs), c.named);
    ASSERT_TRUE(putprogramini(dir.Path(), settings, selection, secrets));
    const QStringList lines = WrittenLines();
    // value() gives an empty string when the line is not there, so a file that is too short fails
    // this comparison instead of stopping the whole test program.
    EXPECT_EQ(lines.value(6), QStringLiteral("AutoR = ") + c.writtenAutoR);
    EXPECT_EQ(lines.value(7), QStringLiteral("AutoMin = ") + c.writtenAutoMin);

    // Read back, the settings mean the same and are written the same.
    const bool wasOn = settings.AutoR != 0;
    // Taken before the reset below, to be compared with what the second read makes of the saved
    // file.
    const double interval = AutoRetrieveMinutes(settings);
    settings = {};
    selection = {};
    dialogs.Clear();
    Read();
    EXPECT_EQ(settings.AutoR != 0, wasOn);
    // An exact comparison of doubles: the interval must be written with enough digits to read back
    // as the same number, 2.5 for example.
    EXPECT_EQ(AutoRetrieveMinutes(settings), interval);
    ASSERT_TRUE(putprogramini(dir.Path(), settings, selection, secrets));
    // The four lines from index 4 are MinutesBefore, ScaleFactor, AutoR and AutoMin. Equal lines
    // after a second round show that saving has settled and does not drift.
    EXPECT_EQ(WrittenLines().mid(4, 4), lines.mid(4, 4));
    EXPECT_TRUE(dialogs.History().empty()) << dialogs.Texts().join("; ").toStdString();
  }
}

TEST_F(ProgramIniTest, TwoPasswordLinesTheLaterWins) {
  dir.Write(QStringLiteral("program.ini"),
            "Userid = u\r\nPassword = old\r\nPassword = new\r\nSoundModel = RUC2\r\n");
  Read();
  // The later line must win before the password is sealed, since the file then keeps a single
  // Password line.
  EXPECT_EQ(settings.UserPassword, "new");
}

// The three sounding settings go together. Without a model the written hours of 6 and 3 are
// dropped for 12 and 12, and RUC2 becomes the model.
TEST_F(ProgramIniTest, MissingSoundModelRestoresAllThreeSoundingSettings) {
  dir.Write(QStringLiteral("program.ini"),
            "Userid = u\r\nPassword = p\r\nZStartHour = 6\r\nNumHours = 3\r\n");
  Read();
  EXPECT_EQ(settings.SoundModel, "RUC2");
  EXPECT_EQ(settings.ZStartHour, 12);
  EXPECT_EQ(settings.NumHours, 12);
  // No save is called in this test: the line is there because the read wrote the file itself.
  EXPECT_EQ(WrittenLines().value(10), "SoundModel = RUC2");
}

// An empty file is not a first start. No map picture is looked for, so map and date stay empty and
// parameter and time stay 0, while the account is asked for and the sounding defaults are filled
// in.
TEST_F(ProgramIniTest, EmptyFileAsksForTheAccountAndWritesThirteenLines) {
  dir.Write(QStringLiteral("program.ini"), "");
  dialogs.AnswerInput(QStringLiteral("glider1"));
  dialogs.AnswerInput(QStringLiteral("s3cret"));
  Read();
  // Asserted, because the checks below index both entries.
  ASSERT_EQ(dialogs.History().size(), 2u);
  EXPECT_EQ(dialogs.History()[0].kind, ScriptedDialogs::Shown::Kind::Input);
  EXPECT_EQ(dialogs.History()[0].text, UserIdPrompt);
  EXPECT_EQ(dialogs.History()[0].title, "Kelvara");
  // The password box hides what is typed.
  EXPECT_EQ(dialogs.History()[1].kind, ScriptedDialogs::Shown::Kind::MaskedInput);
  EXPECT_EQ(dialogs.History()[1].text, PasswordPrompt);
  EXPECT_EQ(settings.UserId, "glider1");
  EXPECT_EQ(settings.UserPassword, "s3cret");

  const QStringList lines = WrittenLines();
  ASSERT_EQ(lines.size(), 13);
  // An empty value leaves the one blank behind the = and the three in front of the comment. The
  // comment must follow even then, and its quote ends the empty value on the next read.
  EXPECT_EQ(lines[0], "Current Map =    'map file name .bmp file without extension");
  EXPECT_EQ(lines[1], "Current Date =    'date in yymmdd");
  EXPECT_EQ(lines[2], "Current Parameter = 0   ' 1 to 14");
  EXPECT_EQ(lines[3], "Current Time = 0   ' 0 to 23 zulu");
  EXPECT_EQ(lines[8], "Userid = glider1");
  EXPECT_EQ(lines[10], "SoundModel = RUC2");
  EXPECT_EQ(lines[11], "ZStartHour = 12");
  EXPECT_EQ(lines[12], "NumHours = 12");
  // The Password line is not compared with a fixed text, as it holds the sealed form. What matters
  // is that the typed text is nowhere in the file.
  EXPECT_FALSE(dir.Read(QStringLiteral("program.ini")).contains("s3cret"));
}

TEST_F(ProgramIniTest, ACancelledUserIdLeavesTheAccountEmptyAndAsksAgainNextStart) {
  // A single cancelled input is scripted. If the reader went on to ask for the password, the list
  // of texts below would hold a second question.
  dialogs.CancelInput();
  dir.Write(QStringLiteral("program.ini"), "SoundModel = RUC2\r\n");
  Read();
  EXPECT_EQ(dialogs.Texts(), QStringList({UserIdPrompt})) << "no password for no account";
  EXPECT_TRUE(settings.UserId.isEmpty());
  EXPECT_TRUE(settings.UserPassword.isEmpty());
  // The file is still written, with both account values empty. An empty user id is what makes the
  // next start ask again.
  EXPECT_EQ(WrittenLines().value(9), "Password = ");

  ProgramSettings next;
  Selection nextSelection;
  ScriptedDialogs nextDialogs;
  nextDialogs.AnswerInput(QStringLiteral("u"));
  nextDialogs.AnswerInput(QStringLiteral("p"));
  readprogramini(dir.Path(), next, nextSelection, nextDialogs, secrets, clock);
  // Both questions return, the user id first, so one cancelled start does not lock the pilot out
  // of giving an account.
  EXPECT_EQ(nextDialogs.Texts(), QStringList({UserIdPrompt, PasswordPrompt}));
}

// What the pilot types at the first start is what the next start reads from program.ini, or it
// is refused at once with a message naming what the file cannot keep, and asked again. The
// password is kept sealed, so it comes back whatever it holds.
TEST_F(ProgramIniTest, TheAccountComesBackAsTypedOrIsAskedAgain) {
  // The answers are given in turn until one is accepted, so there is one refusal fewer than there
  // are answers. The password is asked for once, behind them.
  struct Case {
    const char *what;
    QStringList userAnswers; // the last one is taken
    QString password;
    QString user;           // as sent in this run and after the next start
    QStringList refusals;
  };
  const QString hold = QStringLiteral("Your Dr Zarn User ID cannot hold ");
  const QString again = QStringLiteral(" Please type it again.");
  const Case cases[] = {
      {"an apostrophe", {"o'neil", "oneil"}, "o'neil's pass", "oneil",
       {hold + "' (program.ini would keep the ID only up to it)." + again}},
      {"letters beyond Latin-1, twice",
       {"\u017dan", "\u0141ukasz \u017b", "Zan \u00c9t\u00e9"}, " \u017dan' s ", "Zan \u00c9t\u00e9",
       {hold + "\u017d (program.ini keeps Western European letters only)." + again,
        hold + "\u0141 \u017b (program.ini keeps Western European letters only)." + again}},
      {"outer blanks", {"  pilot one  "}, "  spaced  ", "pilot one", {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // A folder of its own makes every case a first start, without the file the case before has
    // saved.
    test::TempProgramDir folder;
    // A first start ends the program when it finds no map, so a picture must be there. Its content
    // does not have to be a whole bitmap here.
    folder.Write(QStringLiteral("Ridge.bmp"), "BM");
    ScriptedDialogs first;
    for (const QString &answer : c.userAnswers)
      first.AnswerInput(answer);
    first.AnswerInput(c.password);
    ProgramSettings typed;
    Selection chosen;
    readprogramini(folder.Path(), typed, chosen, first, secrets, clock);
    EXPECT_TRUE(first.AllAnswersUsed());
    // The inputs are in the history as well. Picking out the messages leaves the refusals in the
    // order shown.
    QStringList messages;
    for (const auto &shown : first.History())
      if (shown.kind == ScriptedDialogs::Shown::Kind::Message)
        messages << shown.text;
    EXPECT_EQ(messages, c.refusals);
    EXPECT_EQ(typed.UserId, c.user);
    EXPECT_EQ(typed.UserPassword, c.password);

    ScriptedDialogs next;
    ProgramSettings restarted;
    Selection restartedSelection;
    // No answers are scripted for this start, which must find the account in the file exactly as
    // the first run used it.
    readprogramini(folder.Path(), restarted, restartedSelection, next, secrets, clock);
    EXPECT_TRUE(next.History().empty()) << next.Texts().join(" | ").toStdString();
    EXPECT_EQ(restarted.UserId, c.user);
    EXPECT_EQ(restarted.UserPassword, c.password);
  }
}

// The save has already sealed the password and written all the keys, so the read has nothing to
// add or convert and must leave every byte alone. An empty map name is no reason to write either.
TEST_F(ProgramIniTest, CompleteFileIsNotRewritten) {
  settings.UserId = QStringLiteral("u");
  settings.UserPassword = QStringLiteral("p");
  settings.SoundModel = QStringLiteral("RAOB");
  ASSERT_TRUE(putprogramini(dir.Path(), settings, selection, secrets));
  const QByteArray before = dir.Read(QStringLiteral("program.ini"));
  settings = {};
  Read();
  EXPECT_TRUE(dialogs.History().empty());
  EXPECT_EQ(settings.UserPassword, "p");
  EXPECT_EQ(dir.Read(QStringLiteral("program.ini")), before);
}

TEST_F(ProgramIniTest, FirstStartTakesTheFirstMapPictureAndDefaults) {
  // Of the two usable maps, Lock Haven comes first by name. The unusable entries below would all
  // sort before it, so accepting just one of them, be it a reserved name, a name with a quote or
  // outer blanks, another file type or a folder, would change the map chosen.
  dir.Write(QStringLiteral("Sample Mifflin.bmp"), "BM");
  dir.Write(QStringLiteral("Lock Haven.bmp"), "BM");
  dir.Write(QStringLiteral("Availability.bmp"), "BM"); // named like the program's own files
  dir.Write(QStringLiteral("Downloads.BMP"), "BM");
  // Names program.ini would give back as another map's: no maps either.
  dir.Write(QStringLiteral("Hawk's Nest.bmp"), "BM");
  dir.Write(QStringLiteral(" Bald Eagle.bmp"), "BM");
  dir.Write(QStringLiteral("Bald Eagle .bmp"), "BM");
  dir.Write(QStringLiteral("Aardvark.txt"), "BM");
  QDir(dir.Path()).mkdir(QStringLiteral("A folder.bmp"));
  dialogs.AnswerInput(QStringLiteral("u"));
  dialogs.AnswerInput(QStringLiteral("p"));
  Read();
  EXPECT_EQ(selection.CurrentMapName, "Lock Haven");
  // Comes from the fixed clock, as two digits each for year, month and day.
  EXPECT_EQ(selection.CurDate, "100415");
  EXPECT_EQ(selection.CurrentParameter, 1);
  EXPECT_EQ(selection.CurrentZuluHour, 18);
  EXPECT_EQ(settings.MinBef, "30");

  const QStringList lines = WrittenLines();
  ASSERT_EQ(lines.size(), 13);
  // The full file in its fixed order of keys. Four of the lines carry a comment behind the value,
  // which the reader cuts off again at its quote.
  const QStringList expected = {
      "Current Map = Lock Haven   'map file name .bmp file without extension",
      "Current Date = 100415   'date in yymmdd",
      "Current Parameter = 1   ' 1 to 14",
      "Current Time = 18   ' 0 to 23 zulu",
      "MinutesBefore = 30",
      "ScaleFactor = 0",
      "AutoR = 0",
      "AutoMin = 5",
      "Userid = u",
      "", // the sealed password, checked below
      "SoundModel = RUC2",
      "ZStartHour = 12",
      "NumHours = 12"};
  for (int i = 0; i < 13; ++i) {
    // The sealed text is not predicted here. Just its prefix is checked behind the loop.
    if (i == 9)
      continue;
    EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
  }
  // The prefix marks a value as sealed, which is how it differs from a password written in the
  // clear.
  EXPECT_TRUE(lines[9].startsWith("Password = KVSB1:")) << lines[9].toStdString();
}

TEST_F(ProgramIniTest, FirstStartFindsPicturesWhateverTheCaseOfTheirNames) {
  struct Case {
    QStringList files;
    const char *firstMap;
  };
  // Names are ordered without regard to case: "ridge" comes before "Valley" and "apex" before
  // "Lock Haven", though capitals come first in plain byte order. The map keeps the spelling of
  // its file name, and just the extension goes.
  const Case cases[] = {
      {{"Ridge.BMP"}, "Ridge"},
      {{"Valley.Bmp", "ridge.bmp"}, "ridge"},
      {{"Lock Haven.bmp", "apex.BMP", "Zulu.bmp"}, "apex"},
  };
  for (const Case &c : cases) {
    // The files differ from case to case, and a folder shared between them would also keep the
    // program.ini of the case before.
    test::TempProgramDir folder;
    for (const QString &file : c.files)
      folder.Write(file, "BM");
    ScriptedDialogs answers;
    answers.AnswerInput(QStringLiteral("u"));
    answers.AnswerInput(QStringLiteral("p"));
    ProgramSettings read;
    Selection chosen;
    readprogramini(folder.Path(), read, chosen, answers, secrets, clock);
    EXPECT_EQ(chosen.CurrentMapName, c.firstMap) << c.files.join(", ").toStdString();
  }
}

TEST_F(ProgramIniTest, FirstStartWithoutMapPictureEndsWithoutWriting) {
  dir.Write(QStringLiteral("notes.txt"), "x");
  // Pictures named like the program's own files are no maps.
  dir.Write(QStringLiteral("program.bmp"), "BM");
  dir.Write(QStringLiteral("ruc20.bmp"), "BM");
  // The program ends before the account is asked for, so no answers are scripted and the history
  // holds the one message.
  EXPECT_THROW(Read(), ProgramEnd);
  ASSERT_EQ(dialogs.History().size(), 1u);
  EXPECT_EQ(dialogs.History()[0].text, "No map files, please put a map in the Kelvara directory");
  EXPECT_EQ(dialogs.History()[0].title, "Kelvara");
  // With no file written, the next start is a first start again and picks up a map added in the
  // meantime.
  EXPECT_FALSE(dir.Exists(QStringLiteral("program.ini")));
}

TEST_F(ProgramIniTest, UnreadableFileEndsTheProgramWithoutTouchingIt) {
  // A folder by that name exists but cannot be read as a file. That works for any user, where
  // taking away the read permission would not stop one with full rights.
  QDir(dir.Path()).mkdir(QStringLiteral("program.ini"));
  EXPECT_THROW(Read(), ProgramEnd);
  ASSERT_EQ(dialogs.Texts().size(), 1);
  EXPECT_TRUE(dialogs.Texts()[0].contains("program.ini"));
  // The entry has to be there unchanged: a file that cannot be read must not be taken for a
  // missing one and replaced by defaults.
  EXPECT_TRUE(QFileInfo(dir.File(QStringLiteral("program.ini"))).isDir());
}

TEST_F(ProgramIniTest, WritesNumbersInShortestFormAndThePasswordSealed) {
  selection.CurrentMapName = QStringLiteral("Mifflin");
  selection.CurDate = QStringLiteral("100415");
  // Outside the range given in the line's own comment, to show that the writer and the reader pass
  // the number on without limiting it to that range.
  selection.CurrentParameter = 15;
  selection.CurrentZuluHour = 0;
  settings.MinutesBefore = 12.5f;
  settings.ScaleFactor = -3;
  settings.AutoR = 1;
  settings.AutoMin = 120;
  settings.UserId = QStringLiteral("pilot");
  // The quotes would cut the value short if it were written plainly. The sealed form carries them
  // through to the read below.
  settings.UserPassword = QStringLiteral("my 'quoted' pw");
  settings.SoundModel = QStringLiteral("User {source}");
  settings.ZStartHour = 23;
  settings.NumHours = 1;
  ASSERT_TRUE(putprogramini(dir.Path(), settings, selection, secrets));
  const QByteArray bytes = dir.Read(QStringLiteral("program.ini"));
  // As many LFs as CR LF pairs means that no line ends in a bare LF.
  EXPECT_EQ(bytes.count("\r\n"), 13);
  EXPECT_EQ(bytes.count('\n'), 13);
  EXPECT_FALSE(bytes.contains("quoted"));
  const QStringList lines = WrittenLines();
  EXPECT_EQ(lines[2], "Current Parameter = 15   ' 1 to 14");
  EXPECT_EQ(lines[3], "Current Time = 0   ' 0 to 23 zulu");
  EXPECT_EQ(lines[4], "MinutesBefore = 12.5");
  EXPECT_EQ(lines[5], "ScaleFactor = -3");
  EXPECT_EQ(lines[6], "AutoR = 1");
  EXPECT_EQ(lines[7], "AutoMin = 120");
  EXPECT_EQ(lines[10], "SoundModel = User {source}");
  EXPECT_EQ(lines[11], "ZStartHour = 23");
  EXPECT_EQ(lines[12], "NumHours = 1");

  // What was written reads back as it was.
  ProgramSettings back;
  Selection backSelection;
  // The fixture's dialogs have not been used before this point, so the empty history checked next
  // belongs to this read alone.
  readprogramini(dir.Path(), back, backSelection, dialogs, secrets, clock);
  EXPECT_TRUE(dialogs.History().empty());
  EXPECT_EQ(back.UserPassword, settings.UserPassword);
  EXPECT_EQ(back.MinutesBefore, 12.5f);
  EXPECT_EQ(backSelection.CurrentMapName, "Mifflin");
  EXPECT_EQ(backSelection.CurrentParameter, 15);
}

TEST_F(ProgramIniTest, HugeMarginIsWrittenBackAsTheLimit) {
  dir.Write(QStringLiteral("program.ini"),
            "MinutesBefore = 2e17\r\nUserid = u\r\nPassword = p\r\nSoundModel = RUC2\r\n");
  Read();
  // 2e17 minutes is far above the limit of 4320, which is three days. The text has to follow the
  // limited number, or the save could bring the large one back.
  EXPECT_EQ(settings.MinBef, "4320");
  ASSERT_TRUE(putprogramini(dir.Path(), settings, selection, secrets));
  EXPECT_EQ(WrittenLines()[4], "MinutesBefore = 4320");
}

TEST_F(ProgramIniTest, MapNameWithAccentsIsStoredInTheMapFilesEncoding) {
  // One byte per letter, as the map's settings files store text.
  const QString name = QStringLiteral("Cr\u00eate \u00c9t\u00e9");
  selection.CurrentMapName = name;
  selection.CurDate = QStringLiteral("100415");
  settings.UserId = QStringLiteral("u");
  settings.UserPassword = QStringLiteral("p");
  settings.SoundModel = QStringLiteral("RUC2");
  ASSERT_TRUE(putprogramini(dir.Path(), settings, selection, secrets));
  EXPECT_TRUE(dir.Read(QStringLiteral("program.ini")).startsWith("Current Map = Cr\xeate \xc9t\xe9 "));
  selection = {};
  // Reads the name back from those bytes. Decoding them as UTF-8 would not give the same letters.
  Read();
  EXPECT_EQ(selection.CurrentMapName, name);
}

TEST_F(ProgramIniTest, PlainPasswordIsReadAndSealedOnDiskAtOnce) {
  dir.Write(QStringLiteral("program.ini"),
            "Userid = pilot\r\nPassword = OldPlain1\r\nSoundModel = RUC2\r\nNumHours = 12\r\n");
  Read();
  EXPECT_EQ(settings.UserPassword, "OldPlain1");
  // The file is looked at straight after the read, with no save in between, so the clear text must
  // already have gone from it.
  const QByteArray bytes = dir.Read(QStringLiteral("program.ini"));
  EXPECT_FALSE(bytes.contains("OldPlain1"));
  EXPECT_TRUE(bytes.contains("Password = KVSB1:"));

  ProgramSettings again;
  Selection againSelection;
  // Uses the same key as the first read and has no answers to give, so the sealed password must
  // open by itself.
  readprogramini(dir.Path(), again, againSelection, dialogs, secrets, clock);
  EXPECT_EQ(again.UserPassword, "OldPlain1");
  EXPECT_TRUE(dialogs.History().empty());
}

TEST_F(ProgramIniTest, PasswordSealedWithAnotherKeyIsAskedFor) {
  test::TempProgramDir otherHome;
  // Sealed in the proper form but with a key from another folder, so this fixture's key cannot
  // open it. The reader has to treat that as a missing password and not use the sealed text as
  // one.
  const QString foreign = SecretBox(otherHome.File(QStringLiteral("k"))).Protect("theirs");
  dir.Write(QStringLiteral("program.ini"),
            ("Userid = pilot\r\nPassword = " + foreign + "\r\nSoundModel = RUC2\r\n").toUtf8());
  dialogs.AnswerInput(QStringLiteral("mine"));
  Read();
  // Just the password is asked for: the user id was readable and stays.
  EXPECT_EQ(dialogs.Texts(), QStringList({PasswordPrompt}));
  EXPECT_EQ(settings.UserPassword, "mine");
  // "Password = " is 11 characters long, and what follows is the sealed value. Opening it with the
  // fixture's key shows that the new password has replaced the foreign one on disk.
  EXPECT_EQ(secrets.Open(WrittenLines().value(9).mid(11)).secret, "mine");
}

// The first start's settings and the account typed would be lost without a word: the start
// names the file once and goes on with what was typed.
TEST_F(ProgramIniTest, AStartThatCannotSaveSaysSoOnce) {
  dir.Write(QStringLiteral("Ridge.bmp"), "BM");
  // A link to where no file can be made (a dangling link reads as no file: a first start).
  ASSERT_TRUE(QFile::link(QStringLiteral("/proc/kelvara-none/program.ini"),
                          dir.File(QStringLiteral("program.ini"))));
  // The save fails after the questions, so the account is still asked for as usual and the message
  // comes third.
  dialogs.AnswerInput(QStringLiteral("u"));
  dialogs.AnswerInput(QStringLiteral("p"));
  dialogs.AnswerMessage(MsgResult::Ok);
  Read();
  EXPECT_TRUE(dialogs.AllAnswersUsed());
  ASSERT_EQ(dialogs.Texts().size(), 3);
  // The reason follows in brackets and depends on the system, so the comparison stops at the
  // opening bracket.
  EXPECT_TRUE(dialogs.Texts()[2].startsWith("The program settings could not be saved to " +
                                            dir.File(QStringLiteral("program.ini")) + " ("))
      << dialogs.Texts()[2].toStdString();
  // The failed save costs nothing in this run: the typed account and the chosen map are in use.
  EXPECT_EQ(settings.UserId, "u");
  EXPECT_EQ(selection.CurrentMapName, "Ridge");
}

// The pilot's settings kept elsewhere through a link stay as they are: the save writes no file
// through a link, and says why.
TEST_F(ProgramIniTest, SaveWritesNothingThroughALink) {
  test::TempProgramDir elsewhere;
  const QByteArray theirs = "Userid = someone\r\n";
  elsewhere.Write(QStringLiteral("program.ini"), theirs);
  ASSERT_TRUE(QFile::link(elsewhere.File(QStringLiteral("program.ini")),
                          dir.File(QStringLiteral("program.ini"))));
  settings.UserId = QStringLiteral("pilot");
  // Optional last argument of the save, which fills it with the reason when the save fails.
  QString why;
  EXPECT_FALSE(putprogramini(dir.Path(), settings, selection, secrets, &why));
  EXPECT_TRUE(why.contains("symbolic link")) << why.toStdString();
  EXPECT_EQ(elsewhere.Read(QStringLiteral("program.ini")), theirs);
  // The link must still be a link. Replacing it with a regular file would leave the other file
  // alone too, but would cut the connection the pilot set up.
  EXPECT_TRUE(QFileInfo(dir.File(QStringLiteral("program.ini"))).isSymLink());
}

TEST_F(ProgramIniTest, FailuresToWriteOrToSeal) {
  // The folders do not exist, and the save reports failure instead of creating them or throwing.
  EXPECT_FALSE(putprogramini(dir.File(QStringLiteral("no/such/folder/")), settings, selection, secrets));
  // A password that cannot be sealed is left out, never written in the clear.
  test::TempProgramDir blockedHome;
  // A file where the key folder should be keeps the key from being stored there, whatever rights
  // the test runs with.
  blockedHome.Write(QStringLiteral("kelvara"), "a file, not a folder");
  const SecretBox blocked(blockedHome.File(QStringLiteral("kelvara")));
  settings.UserPassword = QStringLiteral("clear");
  // The save still counts as a success, because the other settings are kept. The next start then
  // finds an empty password.
  ASSERT_TRUE(putprogramini(dir.Path(), settings, selection, blocked));
  EXPECT_EQ(WrittenLines().value(9), "Password = ");
}

} // namespace
} // namespace kelvara
