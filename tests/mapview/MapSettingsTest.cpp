/*
 * Checks the reading, repairing and writing of a map's .ini settings, from the splitting of one
 * line up to the choice of another map when the settings are gone. ReadMap writes the given lines
 * and runs readmapini, which fills `state` and `sel`, reports through the scripted dialogs and may
 * write the file again. Since `state` outlives a single read, a later map in the same test starts
 * with the earlier map's values. Whether a file was rewritten is mostly judged by comparing its
 * keys with AllKeys.
 */
#include "MapFixture.h"

#include "datastore/Constants.h"
#include "mapview/MapIniFormat.h"
#include "mapview/MapSettings.h"
#include "platform/ProgramEnd.h"

#include <QRegularExpression>
#include <cmath>

namespace kelvara::test {
namespace {

// The settings give degrees while the view edges are held in radians.
constexpr double Deg = Pi / 180;

class MapSettingsTest : public MapFixture {
protected:
  // May be called several times in one test. The settings already in `state` are not reset in
  // between, which the test for missing keys relies on.
  void ReadMap(const QString &name, const QStringList &ini) {
    sel.CurrentMapName = name;
    WriteLines(name + QStringLiteral(".ini"), ini);
    readmapini(ctx);
  }
  // Returns the example settings without one key.
  QStringList Without(const QString &key) const {
    QStringList ini = ExampleIni();
    // Matching the key together with " =" keeps longer keys apart: removing "HSCols" would leave
    // the line of "HSCols1" in place.
    ini.removeIf([&](const QString &line) { return line.startsWith(key + QStringLiteral(" =")); });
    return ini;
  }
};

TEST(MapIniFormat, SplitsSettingLines) {
  struct Case {
    const char *line;
    bool isSetting;
    const char *key, *text;
    float number;
  };
  // An apostrophe starts a remark, the first equals sign splits the line, and the number is read
  // from the start of the text. So "7km" gives 7, "1 = 2" gives 1, and text without a leading
  // number gives 0.
  const Case cases[] = {
      {"mapTLlat = 45.5 ' north edge", true, "mapTLlat", "45.5", 45.5f},
      {"  CircleRad=7km", true, "CircleRad", "7km", 7},
      {"GetRegion = nw, sw", true, "GetRegion", "nw, sw", 0},
      {"HSCols =", true, "HSCols", "", 0},
      {"TPdiam = 1 = 2", true, "TPdiam", "1 = 2", 1},
      {"no setting here", false, "", "", 0},
      {"' MapX = 5", false, "", "", 0},
      {"", false, "", "", 0},
  };
  for (const Case &c : cases) {
    const auto line = ParseSettingLine(QString::fromLatin1(c.line));
    // Fatal for the test, because the checks below look into the optional.
    ASSERT_EQ(line.has_value(), c.isSetting) << c.line;
    if (!line)
      continue;
    EXPECT_EQ(line->key, QString::fromLatin1(c.key)) << c.line;
    EXPECT_EQ(line->text, QString::fromLatin1(c.text)) << c.line;
    EXPECT_EQ(line->number, c.number) << c.line;
  }
  // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
  EXPECT_EQ(SettingInteger(2.5f), 2);
  EXPECT_EQ(SettingInteger(3.5f), 4);
  // Converting a float beyond the int range is undefined in C++, so such values have to be limited
  // first.
  EXPECT_EQ(SettingInteger(1e30f), std::numeric_limits<int>::max());
}

TEST_F(MapSettingsTest, ReadsEveryKeyAndLeavesACompleteFileAlone) {
  QStringList ini = ExampleIni();
  ini.replaceInStrings(QStringLiteral("mapTLlat = 45"),
                       QStringLiteral("mapTLlat = 45.5 ' top edge"));
  // An unknown key, and the blank line inserted next, must be passed over without disturbing the
  // settings around them.
  ini.prepend(QStringLiteral("some other key = 3"));
  ini.insert(5, QString());
  ini << QStringLiteral("CircleRad = 9"); // the last of repeated keys counts
  // The hooks write their names and arguments into `calls`, so the check after the read covers
  // their order as well: time rows, buttons, look, then turnpoints.
  ctx.hooks.SetTimeRows = [this](int first, int last) {
    calls << QStringLiteral("SetTimeRows %1-%2").arg(first).arg(last);
  };
  ctx.hooks.HideShowButtons = [this](bool) { calls << QStringLiteral("HideShowButtons"); };
  ctx.hooks.ApplyShowing = [this](int look) { calls << QStringLiteral("ApplyShowing %1").arg(look); };
  ctx.hooks.ReadTurnpoints = [this] { calls << QStringLiteral("ReadTurnpoints"); };
  ReadMap(QStringLiteral("Example"), ini);
  EXPECT_EQ(calls, (QStringList{"SetTimeRows 1-16", "HideShowButtons", "ApplyShowing 0",
                                "ReadTurnpoints"}));
  const QByteArray before = dir.Read(QStringLiteral("Example.ini"));

  // The corner is kept as text without its remark, while the view edge is the same 45.5 degrees
  // converted to about 0.794 radians.
  EXPECT_EQ(state.mapTLlat, QStringLiteral("45.5"));
  EXPECT_NEAR(state.ViewTop, 45.5 * Deg, 1e-6);
  EXPECT_EQ(state.mapBRlon, -70.0f);
  EXPECT_EQ(state.MapRegionCode, QStringLiteral("NE"));
  EXPECT_EQ(state.RegionList[1], QStringLiteral("NE"));
  EXPECT_EQ(sel.CurRegion, 8);
  EXPECT_EQ(state.CircleRad, 9.0f);
  EXPECT_EQ(sel.UtcOffset, -4);
  EXPECT_EQ(state.MapOptions.mzoff, QStringLiteral("-4"));
  EXPECT_EQ(state.AddedParameter, 6);
  EXPECT_EQ(state.TpStartColor, 255);
  EXPECT_EQ(state.RingDrawWidth, 2);
  // A column mask has 15 characters, one per parameter, and a row mask has 16, one per time row.
  EXPECT_EQ(state.ShowingColMask[2], QStringLiteral("111100000000000"));
  EXPECT_EQ(state.ShowingColMask[3], QString(15, QLatin1Char('1')));
  EXPECT_EQ(state.ShowingRowMask[3], QString(16, QLatin1Char('1')));
  // What the options frame shows.
  EXPECT_EQ(state.MapOptions.CircleDia, QStringLiteral("18"));
  EXPECT_EQ(state.MapOptions.DFontsize, QStringLiteral("8"));
  EXPECT_EQ(state.MapOptions.AddData, 6);
  // The combo boxes must be released again once the settings are in place.
  EXPECT_FALSE(sel.SuppressCombos);
  EXPECT_EQ(dir.Read(QStringLiteral("Example.ini")), before);
  // The colour scales are read with the settings (a missing file is created empty).
  EXPECT_TRUE(dir.Exists(QStringLiteral("Example.sca")));
}

TEST_F(MapSettingsTest, WritesAndReadsBackTheSameSettings) {
  ReadMap(QStringLiteral("Example"), ExampleIni());
  // More digits than a float can hold; the corner survives because it is kept and written as text.
  state.mapTLlat = QStringLiteral("45.123456789012");
  // Fifteen significant digits, which the file has to carry unshortened since the diameter is a
  // double.
  state.TpDiameter = 1.24242424242424;
  state.MapX = -12.5f;
  ASSERT_TRUE(putmapini(ctx));
  EXPECT_EQ(Keys(QStringLiteral("Example.ini")), AllKeys);
  const QStringList written = ReadLines(QStringLiteral("Example.ini"));
  EXPECT_TRUE(written.contains(QStringLiteral("mapTLlat = 45.123456789012")));
  EXPECT_TRUE(written.contains(QStringLiteral("TPdiam = 1.24242424242424")));
  EXPECT_TRUE(written.contains(QStringLiteral("MapX = -12.5")));
  EXPECT_TRUE(written.contains(QStringLiteral("MapZuluOffset = -4")));

  MapState reread;
  // Shares the directory and selection but brings an empty MapState, so the values compared below
  // can only have come from the written file.
  MapContext other{ctx.AppDir, sel, reread, scales, dialogs, {}, ctx.window};
  readmapini(other);
  EXPECT_EQ(reread.mapTLlat, state.mapTLlat);
  EXPECT_EQ(reread.MapX, state.MapX);
  EXPECT_EQ(reread.HomeRingSpacing, state.HomeRingSpacing);
  EXPECT_EQ(reread.ShowingRowMask, state.ShowingRowMask);
}

// Settings kept elsewhere through a link stay as they are, and the pilot is told why the save
// did not happen.
TEST_F(MapSettingsTest, ASaveThroughALinkIsRefusedWithItsReason) {
  ReadMap(QStringLiteral("Example"), ExampleIni());
  TempProgramDir elsewhere;
  const QByteArray theirs = dir.Read(QStringLiteral("Example.ini"));
  elsewhere.Write(QStringLiteral("Example.ini"), theirs);
  // QFile::link does not replace an existing file, so the real one has to go first.
  ASSERT_TRUE(QFile::remove(dir.File(QStringLiteral("Example.ini"))));
  ASSERT_TRUE(QFile::link(elsewhere.File(QStringLiteral("Example.ini")),
                          dir.File(QStringLiteral("Example.ini"))));
  // Differs from what the linked file holds, so a save that went through the link would change the
  // bytes compared at the end.
  state.MapX = 40;
  dialogs.Clear();
  EXPECT_FALSE(putmapini(ctx));
  // Exactly one message is expected, with the full path and the reason for the refusal.
  EXPECT_EQ(dialogs.Texts(),
            QStringList({QStringLiteral("The map settings could not be saved to ") +
                         dir.File(QStringLiteral("Example.ini")) +
                         QStringLiteral(" (it is a symbolic link, and the program writes no file "
                                        "through a link)")}));
  EXPECT_EQ(elsewhere.Read(QStringLiteral("Example.ini")), theirs);
}

TEST_F(MapSettingsTest, OldFileWithoutFontSizeGetsMilesAndIsRewrittenWithAllKeys) {
  // The lacking font size is what marks a file as an old one with its diameter in kilometres.
  QStringList ini = Without(QStringLiteral("TPfsize"));
  ini.replaceInStrings(QStringLiteral("TPdiam = 1.5"), QStringLiteral("TPdiam = 2"));
  ReadMap(QStringLiteral("Example"), ini);
  // 2 km times 0.6212 gives 1.2424 miles. The font size takes 6.5, and the file is written again
  // with that key, so the next read does not convert the diameter a second time.
  EXPECT_NEAR(state.TpDiameter, 1.2424, 1e-4);
  EXPECT_EQ(state.TpFontSize, 6.5f);
  EXPECT_EQ(Keys(QStringLiteral("Example.ini")), AllKeys);
  EXPECT_TRUE(ReadLines(QStringLiteral("Example.ini")).contains(QStringLiteral("TPfsize = 6.5")));
}

TEST_F(MapSettingsTest, ADiameterReadFromTheFileIsWrittenBackAsASingle) {
  // Only the km-to-miles conversion of an old file yields a double; a diameter read as a single
  // must not come back as its binary expansion (1.2 -> 1.20000004768372).
  QStringList ini = ExampleIni();
  // 1.5 is exact in binary and would hide the rounding; 1.2 is not.
  ini.replaceInStrings(QStringLiteral("TPdiam = 1.5"), QStringLiteral("TPdiam = 1.2"));
  ReadMap(QStringLiteral("Example"), ini);
  ASSERT_TRUE(putmapini(ctx));
  EXPECT_TRUE(ReadLines(QStringLiteral("Example.ini")).contains(QStringLiteral("TPdiam = 1.2")))
      << ReadLines(QStringLiteral("Example.ini")).join(QLatin1Char('|')).toStdString();
}

TEST_F(MapSettingsTest, RepairsZerosAndStrangeValues) {
  struct Case {
    const char *line; // replaces the key's line of the example
    bool rewritten;
  };
  // A parameter that is none is named in the settings message and saved as none.
  const Case cases[] = {{"TPdw = 0", true},          {"TPstcol = 0", true},
                        {"TPinc = 0", true},         {"DataFontsize = 0", false},
                        {"AddedParameter = 22", true}, {"AddedParameter = -1", true}};
  for (const Case &c : cases) {
    const QString line = QString::fromLatin1(c.line);
    // The text before the first blank is the key, for example "TPdw" of "TPdw = 0".
    QStringList ini = Without(line.section(QLatin1Char(' '), 0, 0));
    ini << line;
    ReadMap(QStringLiteral("Example"), ini);
    // The test moved the key to the end; a rewritten file has every key in its place.
    EXPECT_EQ(Keys(QStringLiteral("Example.ini")) == AllKeys, c.rewritten) << c.line;
  }
  // The last case spoiled AddedParameter alone, so the other values here are the example's own,
  // read again in that round. The -1 itself has become 0.
  EXPECT_EQ(state.RingDrawWidth, 2);
  EXPECT_EQ(state.TpStartColor, 255);
  EXPECT_EQ(state.DataFontsize, 8.0f);
  EXPECT_EQ(state.AddedParameter, 0);

  // With hardly any other keys in the file, the zeros are replaced by 1, 65535, 20 and 7. TPfsize
  // is given so that the file does not count as an old one.
  ReadMap(QStringLiteral("Zeros"), {QStringLiteral("TPdw = 0"), QStringLiteral("TPstcol = 0"),
                                    QStringLiteral("TPinc = 0"), QStringLiteral("DataFontsize = 0"),
                                    QStringLiteral("TPfsize = 6")});
  EXPECT_EQ(state.RingDrawWidth, 1);
  EXPECT_EQ(state.TpStartColor, 65535);
  EXPECT_EQ(state.HomeRingSpacing, 20.0f);
  EXPECT_EQ(state.DataFontsize, 7.0f);
}

// The largest values the map options take are read back as they were saved, without a word.
TEST_F(MapSettingsTest, SizesAtTheirBoundsAreKept) {
  struct Case {
    const char *line;
    // A pointer to member lets one loop check a different field for each case.
    float MapState::*size;
    float value;
  };
  const Case cases[] = {
      {"DataFontsize = 200", &MapState::DataFontsize, 200},
      {"TPfsize = 200", &MapState::TpFontSize, 200},
      {"CircleRad = 500", &MapState::CircleRad, 500},
      {"TPinc = 1000", &MapState::HomeRingSpacing, 1000},
  };
  for (const Case &c : cases) {
    const QString line = QString::fromLatin1(c.line);
    QStringList ini = ExampleIni();
    const QString key = line.section(QLatin1Char(' '), 0, 0);
    // Anchored at the line start and running to its end, so the whole line of this key is replaced
    // and no key that merely ends alike.
    ini.replaceInStrings(QRegularExpression(QStringLiteral("^") + key + QStringLiteral(" = .*")),
                         line);
    dialogs.Clear();
    ReadMap(QStringLiteral("Example"), ini);
    EXPECT_EQ(state.*c.size, c.value) << c.line;
    EXPECT_TRUE(dialogs.Texts().isEmpty()) << c.line;
    // The file still equals the lines that went in, so reading a value at its bound caused no
    // rewrite.
    EXPECT_EQ(ReadLines(QStringLiteral("Example.ini")), ini) << c.line;
  }
}

TEST_F(MapSettingsTest, BringsTheColourScaleWindowBackIntoTheMainWindow) {
  QStringList ini = ExampleIni();
  // 5000 puts the scale window far outside. The setting, the window's real position and the file
  // must all come back to 1.
  ini.replaceInStrings(QStringLiteral("SliderLeft = 1"), QStringLiteral("SliderLeft = 5000"));
  ReadMap(QStringLiteral("Example"), ini);
  EXPECT_EQ(state.SliderLeft, 1.0f);
  EXPECT_EQ(sliderLeft, 1);
  EXPECT_TRUE(ReadLines(QStringLiteral("Example.ini")).contains(QStringLiteral("SliderLeft = 1")));

  ini = ExampleIni();
  // The same repair from top to bottom: a top edge at 690 returns to 30.
  ini.replaceInStrings(QStringLiteral("SliderTop = 30"), QStringLiteral("SliderTop = 690"));
  ReadMap(QStringLiteral("Example"), ini);
  EXPECT_EQ(state.SliderTop, 30.0f);
  EXPECT_EQ(sliderTop, 30);

  // Less than half outside stays where the user put it.
  ini = ExampleIni();
  ini.replaceInStrings(QStringLiteral("SliderLeft = 1"), QStringLiteral("SliderLeft = 700"));
  ReadMap(QStringLiteral("Example"), ini);
  EXPECT_EQ(sliderLeft, 700);
}

TEST_F(MapSettingsTest, AFileWithoutSecondLookCopiesTheFirstAndIsRewritten) {
  // Without this key the second look has no columns of its own, so it takes the first look's mask,
  // and the file is completed with the lacking key.
  QStringList ini = Without(QStringLiteral("HSCols1"));
  ReadMap(QStringLiteral("Example"), ini);
  EXPECT_EQ(state.ShowingColMask[1], QStringLiteral("111111011011101"));
  EXPECT_EQ(state.ShowingColMask[2], QStringLiteral("111111011011101"));
  EXPECT_EQ(state.ShowingRowMask[1], QStringLiteral("0001111111111111"));
  EXPECT_EQ(Keys(QStringLiteral("Example.ini")), AllKeys);
}

TEST_F(MapSettingsTest, AMissingKeyKeepsThePreviousMapsValue) {
  // Puts CircleRad at 7, which the second map then inherits because its file does not name the
  // key.
  ReadMap(QStringLiteral("First"), ExampleIni());
  QStringList ini = Without(QStringLiteral("CircleRad"));
  // "XX" names no region. It is reported once, and the selection stays at region 8 from the first
  // map.
  ini.replaceInStrings(QStringLiteral("GetRegion = NE"), QStringLiteral("GetRegion = XX"));
  dialogs.AnswerMessage(MsgResult::Ok);
  ReadMap(QStringLiteral("Second"), ini);
  EXPECT_EQ(state.CircleRad, 7.0f);
  // A refused region keeps the region that was in force.
  EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral("XX is not a valid region")});
  EXPECT_EQ(sel.CurRegion, 8);
}

TEST_F(MapSettingsTest, FallsBackToTheFirstMapWithASettingsFile) {
  // A has no settings file while B and C have one, so B is the first map that can be opened and C
  // must not win.
  WriteBitmap(QStringLiteral("A.bmp"), 10, 10);
  WriteBitmap(QStringLiteral("B.bmp"), 10, 10);
  WriteBitmap(QStringLiteral("C.bmp"), 10, 10);
  WriteLines(QStringLiteral("B.ini"), ExampleIni());
  WriteLines(QStringLiteral("C.ini"), ExampleIni());
  // Named like the program's own files: no maps, though a settings file of their stem is there.
  WriteBitmap(QStringLiteral("Availability.bmp"), 10, 10);
  WriteLines(QStringLiteral("Availability.ini"), ExampleIni());
  WriteBitmap(QStringLiteral("Default Map.bmp"), 10, 10);
  WriteLines(QStringLiteral("Default Map.ini"), ExampleIni());
  // A map whose settings file is gone, and no map named at all (program.ini without one).
  for (const QString &start : {QStringLiteral("A"), QString()}) {
    SCOPED_TRACE(start.toStdString());
    calls.clear();
    int mapChanges = 0;
    // Stands in for the map list, whose change handler reads the settings of the new map. The read
    // is therefore entered again from inside itself, with the combo boxes held back meanwhile.
    ctx.hooks.SeeMapChange = [&] {
      ++mapChanges;
      EXPECT_TRUE(sel.SuppressCombos);
      readmapini(ctx);
    };
    sel.CurrentMapName = start;
    sel.SeeMap = start;
    readmapini(ctx);
    EXPECT_EQ(sel.CurrentMapName, QStringLiteral("B"));
    EXPECT_EQ(sel.SeeMap, QStringLiteral("B"));
    // Exactly one change of map, after which the new choice is saved with the program's own
    // settings.
    EXPECT_EQ(mapChanges, 1);
    EXPECT_EQ(calls, QStringList{QStringLiteral("putprogramini")});
    EXPECT_EQ(state.CircleRad, 7.0f);
    // Looking for another map must not leave an empty settings file behind for the one that
    // failed.
    EXPECT_FALSE(dir.Exists(QStringLiteral("A.ini")));
  }
}

// The offset names every local hour the program shows; a value that is no time zone would name
// wrong hours, and one beyond the int range overflowed where an hour was added to it.
TEST_F(MapSettingsTest, ZuluOffsetThatIsNoTimeZoneIsNotYetKnown) {
  struct Case {
    const char *value;
    int offset; // as read, shown and written back
  };
  // Offsets from -12 to 14 are kept after rounding halves to even, so -4.5 gives -4 and -5.5 gives
  // -6. 15, -13, values beyond the int range and "nan" all give 0.
  const Case cases[] = {
      {"-4", -4},   {"-12", -12},  {"14", 14},  {"-4.5", -4}, {"-5.5", -6}, {"15", 0},
      {"-13", 0},   {"1e12", 0},   {"-1e12", 0}, {"2147483648", 0}, {"1e39", 0}, {"-1e400", 0},
      {"nan", 0},   {"-24", 0},    {"24", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.value);
    // A nonzero start shows that a refused offset becomes 0 and does not fall back on the previous
    // map's value, as other settings do when their key is lacking.
    sel.UtcOffset = -7; // the previous map's
    QStringList ini = ExampleIni();
    ini.replaceInStrings(QStringLiteral("MapZuluOffset = -4"),
                         QStringLiteral("MapZuluOffset = ") + QLatin1String(c.value));
    dialogs.Clear();
    ReadMap(QStringLiteral("Example"), ini);
    EXPECT_EQ(sel.UtcOffset, c.offset);
    EXPECT_EQ(state.MapOptions.mzoff, QString::number(c.offset));
    // Every offset that is not kept (none of the cases is a real 0) is named in the message.
    EXPECT_EQ(dialogs.Texts().join(QLatin1Char('\n'))
                  .contains(QStringLiteral("\nMapZuluOffset = ") + QLatin1String(c.value) +
                            QStringLiteral(" is not ")),
              c.offset == 0);
    // The accepted or replaced offset is also what goes back into the file, so a wrong text does
    // not return at the next read.
    ASSERT_TRUE(putmapini(ctx));
    EXPECT_TRUE(ReadLines(QStringLiteral("Example.ini"))
                    .contains(QStringLiteral("MapZuluOffset = %1").arg(c.offset)));
  }
}

TEST_F(MapSettingsTest, EndsTheProgramWhenNoMapHasASettingsFile) {
  sel.CurrentMapName = QStringLiteral("Gone");
  dialogs.AnswerMessage(MsgResult::Ok);
  // With no settings to show, the read ends by throwing ProgramEnd, after the message has been
  // answered.
  EXPECT_THROW(readmapini(ctx), ProgramEnd);
  EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral("No maps in the Kelvara directory")});

  dialogs.Clear();
  // Now there is a picture but no settings file for it, which has a message of its own.
  WriteBitmap(QStringLiteral("Lonely.bmp"), 10, 10);
  dialogs.AnswerMessage(MsgResult::Ok);
  EXPECT_THROW(readmapini(ctx), ProgramEnd);
  EXPECT_EQ(dialogs.Texts(),
            QStringList{QStringLiteral("No maps in the Kelvara directory with an ini file.")});
}

} // namespace
} // namespace kelvara::test
