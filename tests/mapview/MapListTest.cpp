#include "MapFixture.h"

#include "datastore/Constants.h"
#include "datastore/ProgramIni.h"
#include "datastore/ProgramSettings.h"
#include "platform/Clock.h"
#include "platform/SecretBox.h"
#include "mapview/MapList.h"
#include "mapview/Regions.h"

#include <QDir>
#include <stdexcept>

namespace kelvara::test {
namespace {

constexpr double Deg = Pi / 180;
const QString RegionPrompt = QStringLiteral(
    "What Zizadez region do you want to overlay on this map? (CANV,NW,SW,GP,OKTX,NC,SC,NE,SE)");
const QString DefaultScalesNote = QStringLiteral(
    "Du Zorad default color scales will be used for this map.  If you wish to use the scales "
    "from a different map you already have perfected, use the 'Copy From' button on the color "
    "scale window.");

class MapListTest : public MapFixture {
protected:
  MapListTest() {
    QStringList ini = ExampleIni();
    ini.replaceInStrings(QStringLiteral("mapTLlatYpos = 50"), QStringLiteral("mapTLlatYpos = 0"));
    ini.replaceInStrings(QStringLiteral("mapTLlonXpos = 100"), QStringLiteral("mapTLlonXpos = 0"));
    ini.replaceInStrings(QStringLiteral("SliderLeft = 1"), QStringLiteral("SliderLeft = 300"));
    WriteLines(QStringLiteral("Default Map.ini"), ini);
    WriteLines(QStringLiteral("Default scales.sca"), {QStringLiteral("template\tline")});
    sel.CurrentMapName = QStringLiteral("Old");
  }
};

TEST_F(MapListTest, SetRegionsChecksCodes) {
  struct Case {
    const char *text;
    bool accepted;
    const char *first;
    const char *message;
  };
  const Case cases[] = {
      {"nw", true, "NW", ""},
      {"nw, sw", true, "NW", ""},
      {" ne ,", true, "NE", ""},
      {"nw,sw,gp", false, "NW", "Can only have 1 region on a map at this time"},
      {"XX", false, "", "XX is not a valid region"},
      {"", false, "", ""},
  };
  for (const Case &c : cases) {
    MapState fresh;
    dialogs.Clear();
    if (*c.message)
      dialogs.AnswerMessage(MsgResult::Ok);
    EXPECT_EQ(SetRegions(fresh, dialogs, QString::fromLatin1(c.text)), c.accepted) << c.text;
    EXPECT_EQ(fresh.RegionList[1], QString::fromLatin1(c.first)) << c.text;
    EXPECT_EQ(dialogs.Texts().join(QLatin1Char('|')), QString::fromLatin1(c.message)) << c.text;
  }
  // Blanks and commas only: accepted, the list as it was.
  MapState kept;
  kept.RegionList[1] = QStringLiteral("SE");
  EXPECT_TRUE(SetRegions(kept, dialogs, QStringLiteral(" , ,")));
  EXPECT_EQ(kept.RegionList[1], QStringLiteral("SE"));
}

TEST_F(MapListTest, ImportsADescriptionWithItsFinalComma) {
  WriteBitmap(QStringLiteral("Lakes.bmp"), 800, 600);
  dir.Write(QStringLiteral("Lakes.mds"), "map, -80, 45, -70, 40,\r\nignored second line\r\n");
  dialogs.CancelInput();
  dialogs.AnswerMessage(MsgResult::Ok); // "Can not cancel now."
  dialogs.AnswerInput(QStringLiteral("xx"));
  dialogs.AnswerMessage(MsgResult::Ok); // not a valid region
  dialogs.AnswerInput(QStringLiteral("gp"));
  dialogs.AnswerMessage(MsgResult::Ok); // default scales note
  SetMapCombo(ctx);

  EXPECT_EQ(state.MapCombo, QStringList{QStringLiteral("Lakes")});
  EXPECT_EQ(sel.CurrentMapName, QStringLiteral("Lakes"));
  EXPECT_EQ(dialogs.History()[0].text, RegionPrompt);
  EXPECT_EQ(dialogs.History()[0].title, QStringLiteral("Lakes"));
  EXPECT_EQ(dialogs.Texts().mid(1), (QStringList{QStringLiteral("Can not cancel now."), RegionPrompt,
                                                 QStringLiteral("XX is not a valid region"),
                                                 RegionPrompt, DefaultScalesNote}));
  EXPECT_NEAR(state.ViewLeft / Deg, -80, 1e-5);
  EXPECT_NEAR(state.ViewBottom / Deg, 40, 1e-5);
  EXPECT_EQ(state.mapBRlonXpos, 800.0f);
  EXPECT_EQ(state.mapBRlatYpos, 600.0f);

  const QStringList ini = ReadLines(QStringLiteral("Lakes.ini"));
  EXPECT_EQ(Keys(QStringLiteral("Lakes.ini")), AllKeys);
  for (const char *line : {"mapTLlat = 45", "mapTLlon = -80", "mapBRlat = 40", "mapBRlon = -70",
                           "mapBRlonXpos = 800", "mapBRlatYpos = 600", "GetRegion = GP",
                           "SliderLeft = 1", "SliderTop = 30", "CircleRad = 7", "TPdw = 2"})
    EXPECT_TRUE(ini.contains(QString::fromLatin1(line))) << line;
  EXPECT_EQ(dir.Read(QStringLiteral("Lakes.sca")), dir.Read(QStringLiteral("Default scales.sca")));
  EXPECT_TRUE(dir.Exists(QStringLiteral("Lakes.bin")));
  // The template's settings were read, and nothing was made for the template itself.
  EXPECT_FALSE(dir.Exists(QStringLiteral("Default Map.sca")));
}

TEST_F(MapListTest, BadDescriptionsAreLeftOutOfTheList) {
  struct Case {
    const char *text;
  };
  // Corners that are no number, beyond the globe or on one line would make a map that shows
  // nothing.
  const Case cases[] = {{"map, -80, 45, -70, 40"}, {""}, {"map, 10, 45, 20, 40,"}, {"map,-80,45"},
                        {"map, nan, 45, -70, 40,"}, {"map, -80, NaN, -70, 40,"},
                        {"map, -80, 45, -70, ,"},   {"map, -1e999, 45, -70, 40,"},
                        {"map, -80, 1e999, -70, 40,"}, {"map, -80, 45, -70, -1e999,"},
                        {"map, -3e38, 45, -70, 40,"}, {"map, -80, 45, 3e38, 40,"},
                        {"map, -80, 45, -70, -3e38,"}, {"map, -80, 45, -80, 40,"},
                        {"map, -80, 45, -70, 45,"},   {"map, -80, 91, -70, 40,"}};
  const auto folder = [this] { // every file's name and content
    std::string files;
    for (const QString &name : QDir(dir.Path()).entryList(QDir::Files))
      files += name.toStdString() + ": " + dir.Read(name).toBase64().toStdString() + "\n";
    return files;
  };
  WriteBitmap(QStringLiteral("Lakes.bmp"), 80, 60);
  for (const Case &c : cases) {
    dialogs.Clear();
    sel.CurrentMapName = QStringLiteral("Old");
    dir.Write(QStringLiteral("Lakes.mds"), c.text);
    const std::string before = folder();
    dialogs.AnswerMessage(MsgResult::Ok);
    SetMapCombo(ctx);
    EXPECT_EQ(folder(), before) << "a refused import writes nothing: " << c.text;
    EXPECT_TRUE(state.MapCombo.isEmpty()) << c.text;
    EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral("Bad mds file")}) << c.text;
    EXPECT_EQ(sel.CurrentMapName, QStringLiteral("Old")) << c.text;
    EXPECT_FALSE(dir.Exists(QStringLiteral("Lakes.ini"))) << c.text;
  }
}

// A description's map takes its picture's name, and program.ini keeps one byte per letter: a name
// beyond Latin-1 would come back as "?" and the next start would open another map.
TEST_F(MapListTest, NameTheSettingsFilesCannotHoldIsNotImported) {
  const QString lodz = QStringLiteral("\u0141\u00f3d\u017a");
  const QString krakow = QStringLiteral("Krak\u00f3w");
  WriteBitmap(QStringLiteral("Alpha.bmp"), 40, 30);
  WriteLines(QStringLiteral("Alpha.ini"), ExampleIni());
  WriteBitmap(krakow + ".bmp", 40, 30);
  dir.Write(krakow + ".mds", "x,-80,45,-70,40,");
  WriteBitmap(lodz + ".bmp", 80, 60);
  dir.Write(lodz + ".mds", "x,-80,45,-70,40,");
  const QByteArray lodzPicture = dir.Read(lodz + ".bmp");
  dialogs.AnswerInput(QStringLiteral("ne"));
  dialogs.AnswerMessage(MsgResult::Ok); // default scales note
  dialogs.AnswerMessage(MsgResult::Ok); // the refusal
  // The region question cannot be cancelled: asked about this map, the import would never end.
  dialogs.WhileShown = [&](const ScriptedDialogs::Shown &box) {
    if (box.title == lodz)
      throw std::runtime_error("a question about the refused map");
  };
  SetMapCombo(ctx);

  EXPECT_TRUE(dialogs.AllAnswersUsed());
  EXPECT_TRUE(dialogs.Unexpected().isEmpty()) << dialogs.Unexpected().join("; ").toStdString();
  EXPECT_EQ(state.MapCombo, (QStringList{QStringLiteral("Alpha"), krakow}));
  EXPECT_EQ(dialogs.Texts().filter(lodz),
            QStringList{QStringLiteral("\"\u0141\u00f3d\u017a\" cannot be a map name: the settings "
                                       "files cannot hold \u0141 \u017a. Please give the map "
                                       "another name, in Western European letters. The map is not "
                                       "added to the maps: rename \u0141\u00f3d\u017a.bmp and "
                                       "\u0141\u00f3d\u017a.mds, and it is added at the next "
                                       "start.")});
  // Refused before anything of it was shown or written: the map imported before it stays.
  EXPECT_EQ(sel.CurrentMapName, krakow);
  EXPECT_EQ(state.map.PixelWidth(), 40);
  EXPECT_EQ(dir.Read(lodz + ".bmp"), lodzPicture);
  EXPECT_EQ(dir.Read(lodz + ".mds"), QByteArray("x,-80,45,-70,40,"));
  const QStringList lodzFiles = QDir(dir.Path()).entryList({lodz + ".*"}, QDir::Files);
  EXPECT_EQ(lodzFiles.size(), 2) << lodzFiles.join(' ').toStdString();
  EXPECT_TRUE(ReadLines(krakow + ".ini").contains(QStringLiteral("GetRegion = NE")));
}

// A description waiting under a name of the program's own files is refused as a capture's name
// would be: importing it would write the map's files over the program's.
TEST_F(MapListTest, NameOfTheProgramsOwnFilesIsNotImported) {
  WriteBitmap(QStringLiteral("Alpha.bmp"), 40, 30);
  WriteLines(QStringLiteral("Alpha.ini"), ExampleIni());
  WriteBitmap(QStringLiteral("ruc20.bmp"), 40, 30);
  dir.Write(QStringLiteral("ruc20.mds"), "x,-80,45,-70,40,");
  dir.Write(QStringLiteral("RUC20.bin"), "the model grid");
  dialogs.AnswerMessage(MsgResult::Ok);
  dialogs.WhileShown = [](const ScriptedDialogs::Shown &box) {
    if (box.kind == ScriptedDialogs::Shown::Kind::Input)
      throw std::runtime_error("the import asked about the refused map");
  };
  SetMapCombo(ctx);

  EXPECT_TRUE(dialogs.AllAnswersUsed());
  EXPECT_EQ(dialogs.Texts(),
            QStringList{QStringLiteral("\"ruc20\" cannot be a map name: the program keeps files of "
                                       "its own by that name. The map is not added to the maps: "
                                       "rename ruc20.bmp and ruc20.mds, and it is added at the next "
                                       "start.")});
  EXPECT_EQ(state.MapCombo, QStringList{QStringLiteral("Alpha")});
  EXPECT_EQ(dir.Read(QStringLiteral("RUC20.bin")), QByteArray("the model grid"));
  EXPECT_EQ(QDir(dir.Path()).entryList({QStringLiteral("ruc20.*")}, QDir::Files).size(), 3);
}

// A picture beside one of the program's own files is no map, even with a settings file of its
// stem: picked, its settings would be read from and written to that file ("program.bmp" beside
// program.ini would lose the account). The shipped files are all covered, so that a file shipped
// later cannot be forgotten.
TEST_F(MapListTest, PicturesNamedLikeTheProgramsOwnFilesAreNeverListed) {
  QStringList kept = {QStringLiteral("program"), QStringLiteral("PROGRAM"),
                      QStringLiteral("ruc20"),   QStringLiteral("Downloads"),
                      QStringLiteral("Task"),    QStringLiteral("Print"),
                      QStringLiteral("thermals")};
  for (const QString &shipped : QDir(ShippedDataDir()).entryList(QDir::Files))
    if (!shipped.startsWith(QStringLiteral("Sample Mifflin."))) // the sample is a map
      kept << shipped.section(QLatin1Char('.'), 0, -2);
  ASSERT_TRUE(kept.contains(QStringLiteral("Du Zorad Help Detailed")));
  for (const QString &stem : kept) {
    SCOPED_TRACE(stem.toStdString());
    TempProgramDir folder;
    MapContext other{folder.Path(), sel, state, scales, dialogs, {}, {}};
    const QByteArray settings = "Userid = pilot\r\nPassword = sealed\r\n";
    folder.Write(stem + QStringLiteral(".ini"), settings);
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(folder.File(stem + QStringLiteral(".bmp")), "BMP"));
    folder.Write(QStringLiteral("Ridge.bmp"), folder.Read(stem + QStringLiteral(".bmp")));
    folder.Write(QStringLiteral("Ridge.ini"), "GetRegion = NE\r\n");
    SetMapCombo(other);
    EXPECT_EQ(state.MapCombo, QStringList{QStringLiteral("Ridge")});
    EXPECT_EQ(folder.Read(stem + QStringLiteral(".ini")), settings);
    EXPECT_TRUE(dialogs.History().empty()) << dialogs.Texts().join(" | ").toStdString();
  }
}

// program.ini keeps the current map's name as a value it cuts at the first "'" and trims of
// blanks: a waiting description under such a name is refused, as a capture's name would be.
TEST_F(MapListTest, NameThatWouldNotReadBackIsNotImported) {
  struct Case {
    const char *stem;
    const char *reason;
  };
  const Case cases[] = {
      {"Zed's", "it must not hold ' (program.ini would keep the name only up to it)."},
      {"Ridge ", "it must not start or end with a blank (program.ini would drop it)."},
      {" Ridge", "it must not start or end with a blank (program.ini would drop it)."},
  };
  for (const Case &c : cases) {
    const QString stem = QString::fromLatin1(c.stem);
    SCOPED_TRACE(c.stem);
    TempProgramDir folder;
    MapContext other{folder.Path(), sel, state, scales, dialogs, {}, {}};
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(folder.File(stem + QStringLiteral(".bmp")), "BMP"));
    folder.Write(stem + QStringLiteral(".mds"), "x,-80,45,-70,40,");
    dialogs.Clear();
    dialogs.AnswerMessage(MsgResult::Ok);
    SetMapCombo(other);
    EXPECT_TRUE(dialogs.AllAnswersUsed());
    EXPECT_EQ(dialogs.Texts(),
              QStringList{QLatin1Char('"') + stem + QStringLiteral("\" cannot be a map name: ") +
                          QString::fromLatin1(c.reason) +
                          QStringLiteral(" The map is not added to the maps: rename %1.bmp and "
                                         "%1.mds, and it is added at the next start.")
                              .arg(stem)});
    EXPECT_TRUE(state.MapCombo.isEmpty());
    EXPECT_EQ(sel.CurrentMapName, QStringLiteral("Old"));
    EXPECT_FALSE(folder.Exists(stem + QStringLiteral(".ini")));
  }
}

// Maps put in the folder by hand under names program.ini cannot keep are left out of the list,
// with one message naming them, so that a map the pilot picks is the map the next start opens:
// every listed map comes back from a save and a fresh read of program.ini.
TEST_F(MapListTest, MapsWhoseNamesProgramIniCannotKeepAreLeftOutWithOneMessage) {
  const QStringList kept = {QStringLiteral("Alpha"), QStringLiteral("Cr\u00eate \u00c9t\u00e9"),
                            QStringLiteral("Ridge 2")};
  const QStringList refused = {QStringLiteral(" Bald"), QStringLiteral("Hawk's Nest"),
                               QStringLiteral("Ridge "), QStringLiteral("\u017dilina")};
  for (const QString &stem : kept + refused) {
    WriteBitmap(stem + QStringLiteral(".bmp"), 40, 30);
    WriteLines(stem + QStringLiteral(".ini"), ExampleIni());
  }
  SetMapCombo(ctx);
  EXPECT_EQ(state.MapCombo, kept);
  EXPECT_EQ(dialogs.Texts(),
            QStringList{QStringLiteral(
                "These maps are left out of the map list, because program.ini could not keep "
                "their names for the next start: \" Bald\", \"Hawk's Nest\", \"Ridge \", "
                "\"\u017dilina\". A map name must not hold ', control characters or letters "
                "other than Western European ones, nor start or end with a blank. Rename a map's "
                "files (.bmp, .ini, .sca, .bin, .dat) to list it again.")});

  // Built again after a capture: told once a run.
  dialogs.Clear();
  SetMapCombo(ctx);
  EXPECT_EQ(state.MapCombo, kept);
  EXPECT_TRUE(dialogs.History().empty());

  TempProgramDir keys;
  const SecretBox secrets(keys.File(QStringLiteral("k")));
  ProgramSettings settings;
  settings.UserId = QStringLiteral("u");
  settings.UserPassword = QStringLiteral("p");
  settings.SoundModel = QStringLiteral("RUC2");
  for (const QString &picked : std::as_const(state.MapCombo)) {
    Selection picking;
    picking.CurrentMapName = picked;
    ASSERT_TRUE(putprogramini(dir.Path(), settings, picking, secrets));
    ProgramSettings readSettings;
    Selection restarted;
    readprogramini(dir.Path(), readSettings, restarted, dialogs, secrets, FixedClock{QDateTime()});
    EXPECT_EQ(restarted.CurrentMapName, picked);
  }
  EXPECT_TRUE(dialogs.History().empty());
}

TEST_F(MapListTest, ListsMapsInFolderOrderAndTheLastImportStaysCurrent) {
  WriteBitmap(QStringLiteral("Alpha.bmp"), 40, 30);
  WriteLines(QStringLiteral("Alpha.ini"), ExampleIni());
  WriteBitmap(QStringLiteral("Beta.bmp"), 40, 30);
  dir.Write(QStringLiteral("Beta.mds"), "x,-80,45,-70,40,");
  WriteBitmap(QStringLiteral("Gamma.bmp"), 40, 30); // neither settings nor description
  // Extensions in any case, and names listed without regard to case.
  WriteBitmap(QStringLiteral("upper.BMP"), 40, 30);
  WriteLines(QStringLiteral("upper.ini"), ExampleIni());
  WriteBitmap(QStringLiteral("Zeta.Bmp"), 40, 30);
  dir.Write(QStringLiteral("Zeta.mds"), "x,-80,45,-70,40,");
  for (const char *region : {"ne", "nw"}) {
    dialogs.AnswerInput(QString::fromLatin1(region));
    dialogs.AnswerMessage(MsgResult::Ok);
  }
  SetMapCombo(ctx);
  EXPECT_EQ(state.MapCombo, (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta"),
                                         QStringLiteral("upper"), QStringLiteral("Zeta")}));
  EXPECT_EQ(dialogs.History()[0].title, QStringLiteral("Beta"));
  EXPECT_EQ(dialogs.History()[2].title, QStringLiteral("Zeta"));
  EXPECT_EQ(sel.CurrentMapName, QStringLiteral("Zeta"));
  EXPECT_TRUE(ReadLines(QStringLiteral("Beta.ini")).contains(QStringLiteral("GetRegion = NE")));
  EXPECT_TRUE(ReadLines(QStringLiteral("Zeta.ini")).contains(QStringLiteral("GetRegion = NW")));
}

} // namespace
} // namespace kelvara::test
