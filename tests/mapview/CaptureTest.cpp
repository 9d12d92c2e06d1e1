#include "datastore/ProgramIni.h"
#include "datastore/ProgramSettings.h"
#include "datastore/Tables.h"
#include "mapview/Capture.h"
#include "mapview/GeoReference.h"
#include "mapview/MapIniFormat.h"
#include "mapview/MapSettings.h"
#include "mapview/MapFixture.h"
#include "platform/Clock.h"
#include "platform/Screen.h"
#include "platform/SecretBox.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace kelvara {
namespace {

const QString MainCaption = QStringLiteral("Kelvara main");

// The map "Old" is current (its settings, picture, scales and ticks on disk, the picture loaded);
// the screen shows a 1024 x 768 picture of another program.
class CaptureTest : public test::MapFixture {
protected:
  CaptureTest() {
    setparmdata(tables);
    setregiondata(tables);
    dir.CopyShipped(QStringLiteral("Default scales.sca"));
    WriteLines("Old.ini", test::ExampleIni());
    WriteBitmap("Old.bmp", 800, 500);
    sel.CurrentMapName = sel.SeeMap = QStringLiteral("Old");
    readmapini(ctx);
    loadmap(ctx, false);
    setcoords(ctx);

    QImage grab(1024, 768, QImage::Format_RGB32);
    for (int y = 0; y < grab.height(); ++y)
      for (int x = 0; x < grab.width(); ++x)
        grab.setPixel(x, y, qRgb(x % 256, y % 256, 128));
    screen.Picture = grab;

    // The previous map's turnpoints land on whatever picture is shown.
    ctx.hooks.DrawTurnpoints = [this] {
      Canvas &m = state.map;
      m.Box(state.ImageLeft, state.ImageTop, state.ImageRight, state.ImageBottom, Qt::red, true);
      calls << "DrawTurnpoints";
    };
    ctx.hooks.SeeMapChange = [this] { calls << "SeeMapChange:" + sel.SeeMap; };
    ctx.hooks.RedrawZizadez = [this] { calls << "RedrawZizadez"; };
    CaptureHooks &h = cctx.hooks;
    h.WindowState = [this] { return show; };
    h.ShowNormal = [this] { show = WindowShow::Normal; };
    h.ShowMaximized = [this] { show = WindowShow::Maximized; };
    h.ShrinkToTitleBar = [this] { calls << "ShrinkToTitleBar"; };
    h.SetCaption = [this](const QString &text) { caption = text; };
    h.OptionsButtonVisible = [] { return true; };
    h.hideoptions = [this] { calls << "hideoptions"; };
    h.optionson = [this] { calls << "optionson"; };
    h.Allall = [this] { calls << "Allall"; };
    h.MapListChanged = [this] { calls << "MapListChanged"; };
    h.SetParmTimeCombos = [this](const QString &p, const QString &t) {
      calls << "SetParmTimeCombos:" + p + "," + t;
    };
  }

  void Start() {
    dialogs.AnswerMessage(MsgResult::Yes);
    getmap_Click(cctx);
  }
  // The top-left corner at pixel (100, 80), 41.25 N 78.5 W.
  void FirstCorner(QPoint at = {100, 80}) {
    screen.Cursor = {at};
    dialogs.AnswerMessage(MsgResult::Yes);
    dialogs.AnswerMessage(MsgResult::Ok);
    dialogs.AnswerInput("41.25");
    dialogs.AnswerInput("-78.5");
    Filesform_KeyPress(cctx, '1');
  }
  // The answers for the bottom-right corner at pixel (900, 600), 40.15 N 76.7 W; the key "2"
  // then photographs the screen and goes on to the new map's questions.
  void SecondCorner(QPoint at = {900, 600}) {
    screen.Cursor = {at};
    dialogs.AnswerMessage(MsgResult::Ok);
    dialogs.AnswerInput("40.15");
    dialogs.AnswerInput("-76.7");
  }
  // The capture started and the first corner marked.
  void StartAndMarkFirstCorner() {
    Start();
    FirstCorner();
  }
  void NameDiameterRegion(const char *name = "Ridge", const char *diameter = "8") {
    dialogs.AnswerInput(name);
    dialogs.AnswerInput(diameter);
    dialogs.AnswerInput("ne");
    dialogs.AnswerMessage(MsgResult::Ok); // default colour scales
  }
  QStringList NewFiles() const {
    QStringList names = QDir(dir.Path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    for (const char *kept : {"Old.ini", "Old.bmp", "Old.sca", "Old.bin", "Default scales.sca"})
      names.removeAll(kept);
    return names;
  }
  void ExpectOldMapRestored() {
    EXPECT_EQ(state.mapTLlat, QStringLiteral("45"));
    EXPECT_EQ(state.mapBRlon, -70);
    EXPECT_EQ(state.mapTLlonXpos, 100);
    EXPECT_EQ(state.mapBRlatYpos, 450);
    EXPECT_EQ(state.CircleRad, 7);
    EXPECT_EQ(state.MapRegionCode, QStringLiteral("NE"));
    EXPECT_EQ(sel.UtcOffset, -4);
    EXPECT_EQ(sel.CurrentMapName, QStringLiteral("Old"));
    EXPECT_EQ(capture.CaptureMode, 0);
    EXPECT_FALSE(capture.Timer2);
  }

  Tables tables;
  CaptureState capture;
  ScriptedScreen screen;
  QString mainCaption = MainCaption;
  CaptureContext cctx{ctx, capture, tables, screen, mainCaption, {}};
  WindowShow show = WindowShow::Maximized;
  QString caption;
};

TEST_F(CaptureTest, CompletedCaptureSavesTheGrabAsANewMapAndOpensIt) {
  Start();
  EXPECT_EQ(capture.CaptureMode, -1);
  EXPECT_EQ(capture.CaptureStep, 1);
  EXPECT_TRUE(capture.Timer2);
  EXPECT_EQ(show, WindowShow::Normal);
  EXPECT_EQ(calls, QStringList({"hideoptions", "ShrinkToTitleBar"}));
  ASSERT_EQ(dialogs.History().size(), 1u);
  EXPECT_EQ(dialogs.History()[0].defaultButton, MsgDefault::Second);

  screen.Cursor = {{321, 654}};
  Timer2_Timer(cctx);
  EXPECT_EQ(caption, QStringLiteral("Mouse position is 321 654.  Move the mouse to the top left "
                                    "corner of the map you want to capture and then press 1."));

  FirstCorner();
  EXPECT_EQ(capture.CaptureStep, 2);
  EXPECT_EQ(capture.Corners.TLlonXpos, 100);
  EXPECT_EQ(capture.Corners.TLlatYpos, 80);
  calls.clear();
  SecondCorner();
  NameDiameterRegion("Ridge", "8");
  Filesform_KeyPress(cctx, '2');
  ASSERT_EQ(dialogs.History().size(), 1u + 4 + 3 + 4);
  EXPECT_TRUE(dialogs.AllAnswersUsed());
  Filesform_KeyPress(cctx, '2');
  EXPECT_EQ(dialogs.History().size(), 12u) << "the capture has ended";

  EXPECT_EQ(show, WindowShow::Maximized);
  EXPECT_EQ(caption, MainCaption);
  EXPECT_EQ(capture.CaptureMode, 0);
  EXPECT_EQ(capture.CaptureStep, 0);
  EXPECT_FALSE(capture.Timer2);
  EXPECT_EQ(screen.Grabs, 1);

  // The new map is current, listed, and opened through the map change.
  EXPECT_EQ(sel.CurrentMapName, QStringLiteral("Ridge"));
  EXPECT_EQ(sel.CurRegion, 8);
  EXPECT_EQ(sel.UtcOffset, 0);
  EXPECT_TRUE(state.MapCombo.contains("Ridge"));
  const QStringList tail = calls.mid(calls.indexOf("MapListChanged"));
  EXPECT_EQ(tail, QStringList({"MapListChanged", "optionson", "Allall", "SeeMapChange:Ridge",
                               "SetParmTimeCombos:Thermal Strength,18z", "RedrawZizadez"}));

  QStringList ini = ReadLines("Ridge.ini");
  for (const char *line : {"mapTLlat = 41.25", "mapTLlon = -78.5", "mapBRlat = 40.15",
                           "mapBRlon = -76.7", "mapTLlatYpos = 80", "mapTLlonXpos = 100",
                           "mapBRlatYpos = 600", "mapBRlonXpos = 900", "GetRegion = NE",
                           "CircleRad = 4", "MapZuluOffset = 0", "SliderLeft = 1", "SliderTop = 30",
                           "MapX = 0", "MapY = 0", "TPdiam = 1.5"})
    EXPECT_TRUE(ini.contains(QString::fromLatin1(line))) << line;
  EXPECT_EQ(dir.Read("Ridge.sca"), dir.Read("Default scales.sca"));
  EXPECT_TRUE(dir.Exists("Ridge.bin"));

  // The screen's size, white outside the corners, the photograph itself inside: neither the
  // turnpoints drawn on the shown picture nor anything else of the previous map.
  const QImage saved = QImage(dir.File("Ridge.bmp")).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(saved.size(), QSize(1024, 768));
  const QRgb white = qRgb(255, 255, 255);
  for (const QPoint p : {QPoint(99, 300), QPoint(901, 300), QPoint(500, 79), QPoint(500, 601),
                         QPoint(0, 0), QPoint(1023, 767)})
    EXPECT_EQ(saved.pixel(p), white) << p.x() << "," << p.y();
  for (int y = 80; y <= 600; y += 13)
    for (int x = 100; x <= 900; x += 17)
      ASSERT_EQ(saved.pixel(x, y), screen.Picture.pixel(x, y)) << x << "," << y;
  EXPECT_EQ(saved.pixel(900, 600), screen.Picture.pixel(900, 600));
  EXPECT_TRUE(calls.contains("DrawTurnpoints")) << "the turnpoints were drawn on the shown picture";
}

TEST_F(CaptureTest, CoordinatesOutOfRangeAreAskedAgainAndZeroCancels) {
  Start();
  screen.Cursor = {{100, 80}};
  dialogs.AnswerMessage(MsgResult::Yes);
  dialogs.AnswerMessage(MsgResult::Ok);
  for (const char *answer : {"60.5", "-1", "60", "-125.5", "3", "-125"}) {
    dialogs.AnswerInput(answer);
    if (QByteArray(answer) != "60" && QByteArray(answer) != "-125")
      dialogs.AnswerMessage(MsgResult::Ok);
  }
  Filesform_KeyPress(cctx, '1');
  EXPECT_EQ(capture.CaptureStep, 2);
  EXPECT_EQ(capture.Corners.TLlat, QStringLiteral("60"));
  EXPECT_EQ(capture.Corners.TLlon, QStringLiteral("-125"));
  EXPECT_EQ(dialogs.Texts().filter("Zizadezs are only available").size(), 4);
  EXPECT_EQ(dialogs.Texts().filter("less than 60.  Please re-enter.").size(), 1);
  EXPECT_EQ(dialogs.Texts().filter("less than 125 degrees. Please re-enter.").size(), 1);

  // 0, empty, Cancel and a text without a number cancel; the corner's key repeats the step.
  const std::vector<std::vector<const char *>> cancelling = {
      {"0"}, {"40", "0"}, {""}, {"40", "west"}};
  for (const auto &answers : cancelling) {
    Start();
    screen.Cursor = {{100, 80}};
    dialogs.AnswerMessage(MsgResult::Yes);
    dialogs.AnswerMessage(MsgResult::Ok);
    for (const char *answer : answers)
      dialogs.AnswerInput(answer);
    Filesform_KeyPress(cctx, '1');
    ExpectOldMapRestored();
    EXPECT_EQ(capture.CaptureStep, 1);
    EXPECT_TRUE(dialogs.AllAnswersUsed());
  }
  Start();
  screen.Cursor = {{100, 80}};
  dialogs.AnswerMessage(MsgResult::Yes);
  dialogs.AnswerMessage(MsgResult::Ok);
  dialogs.CancelInput();
  Filesform_KeyPress(cctx, '1');
  ExpectOldMapRestored();
  EXPECT_EQ(NewFiles(), QStringList());
}

TEST_F(CaptureTest, CircleDiameterFromOneTo28) {
  StartAndMarkFirstCorner();
  SecondCorner();
  dialogs.AnswerInput("Ridge");
  for (const char *answer : {"0.5", "30", "28"}) {
    dialogs.AnswerInput(answer);
    if (QByteArray(answer) != "28")
      dialogs.AnswerMessage(MsgResult::Ok);
  }
  dialogs.AnswerInput("NE");
  dialogs.AnswerMessage(MsgResult::Ok);
  Filesform_KeyPress(cctx, '2');
  EXPECT_EQ(dialogs.Texts().filter("Must be from 1 to 28").size(), 2);
  EXPECT_EQ(state.CircleRad, 14);
  EXPECT_EQ(sel.CurrentMapName, QStringLiteral("Ridge"));
}

TEST_F(CaptureTest, CancelAfterTheGrabRestoresTheMapAndWritesNothing) {
  struct Case {
    const char *name;
    std::vector<const char *> answers; // name, diameter, region; an empty text cancels
  };
  const Case cases[] = {{"name", {""}},
                        {"diameter", {"Ridge", "0"}},
                        {"region", {"Ridge", "9", "XX", ""}}};
  for (const Case &c : cases) {
    StartAndMarkFirstCorner();
    SecondCorner();
    for (const char *answer : c.answers) {
      dialogs.AnswerInput(answer);
      if (QByteArray(answer) == "XX")
        dialogs.AnswerMessage(MsgResult::Ok);
    }
    Filesform_KeyPress(cctx, '2');
    EXPECT_TRUE(dialogs.AllAnswersUsed()) << c.name;
    ExpectOldMapRestored();
    EXPECT_EQ(state.map.PixelWidth(), 800) << "the map's own picture is back: " << c.name;
    EXPECT_EQ(NewFiles(), QStringList()) << c.name;
  }
  EXPECT_EQ(dialogs.Texts().filter("XX is not a valid region").size(), 1);
}

TEST_F(CaptureTest, UnusableAndReservedNamesAreRefusedAndExistingMapsAsked) {
  dir.Write("Lone.dat", "1,Field,40,-77\r\n");
  StartAndMarkFirstCorner();
  SecondCorner();
  for (const char *refused : {"PROGRAM", "ruc20", "default scales", "Sample Mifflin", "Downloads",
                              "print", "Zed's", "../x", "a\\b", "c:d", ".hidden"}) {
    dialogs.AnswerInput(refused);
    dialogs.AnswerMessage(MsgResult::Ok);
  }
  dialogs.AnswerInput(QString(101, QLatin1Char('m')));
  dialogs.AnswerMessage(MsgResult::Ok);
  dialogs.AnswerInput("Old"); // an existing map: No asks again
  dialogs.AnswerMessage(MsgResult::No);
  dialogs.AnswerInput("Lone"); // only its turnpoints exist: asked too, Yes overwrites
  dialogs.AnswerMessage(MsgResult::Yes);
  dialogs.AnswerInput("8");
  dialogs.AnswerInput("NE");
  dialogs.AnswerMessage(MsgResult::Ok);
  Filesform_KeyPress(cctx, '2');
  EXPECT_TRUE(dialogs.AllAnswersUsed());
  EXPECT_EQ(dialogs.Texts().filter("cannot be a map name").size(), 12);
  // Input boxes already drop control characters; a name that still holds one is refused too.
  EXPECT_FALSE(MapNameProblem(QStringLiteral("tab\there")).isEmpty());
  EXPECT_TRUE(MapNameProblem(QStringLiteral("Ridge 2 (west)")).isEmpty());
  const auto overwrite = dialogs.Texts().filter("A map already exists by that name.");
  EXPECT_EQ(overwrite.size(), 2);
  EXPECT_EQ(sel.CurrentMapName, QStringLiteral("Lone"));
  EXPECT_TRUE(dir.Exists("Lone.bmp"));
  EXPECT_FALSE(dir.Exists("program.bmp"));
  EXPECT_FALSE(dir.Exists("program.ini"));
  EXPECT_FALSE(QFile::exists(dir.Path() + "../x.bmp"));
  for (const QString &name : NewFiles())
    EXPECT_TRUE(name.startsWith("Lone.")) << name.toStdString();
}

// The current map's name is kept in program.ini, one byte per letter: a name beyond Latin-1
// would come back as "?" and the next start would open another map.
TEST_F(CaptureTest, NameTheSettingsFilesCannotHoldIsAskedAgain) {
  StartAndMarkFirstCorner();
  SecondCorner();
  dialogs.AnswerInput(QStringLiteral("\u0141\u00f3d\u017a"));
  dialogs.AnswerMessage(MsgResult::Ok);
  NameDiameterRegion("Krak\u00f3w");
  Filesform_KeyPress(cctx, '2');
  EXPECT_TRUE(dialogs.AllAnswersUsed());
  EXPECT_TRUE(dialogs.Unexpected().isEmpty()) << dialogs.Unexpected().join("; ").toStdString();

  const QString namePrompt = QStringLiteral(
      "What name do you want to give this map? Make sure it is a valid filename with no extension.");
  EXPECT_EQ(dialogs.Texts().count(namePrompt), 2);
  const QStringList refusals = dialogs.Texts().filter("cannot be a map name");
  ASSERT_EQ(refusals.size(), 1);
  EXPECT_EQ(refusals[0],
            QStringLiteral("\"\u0141\u00f3d\u017a\" cannot be a map name: the settings files cannot "
                           "hold \u0141 \u017a. Please give the map another name, in Western "
                           "European letters."));
  EXPECT_EQ(sel.CurrentMapName, QStringLiteral("Krak\u00f3w"));
  EXPECT_TRUE(state.MapCombo.contains(QStringLiteral("Krak\u00f3w")));
  for (const QString &name : NewFiles())
    EXPECT_TRUE(name.startsWith(QStringLiteral("Krak\u00f3w."))) << name.toStdString();

  EXPECT_FALSE(MapNameProblem(QStringLiteral("Ridge \U0001FA82")).isEmpty()); // beyond 16 bits
  EXPECT_FALSE(MapNameProblem(QStringLiteral("\u20ac map")).isEmpty());
  EXPECT_TRUE(MapNameProblem(QStringLiteral("Z\u00fcrich \u00ff\u00c6")).isEmpty());
}

// program.ini keeps the current map's name; a name a new map may take is one that file gives
// back as it was written, so that the next start opens that map and not the first one.
TEST(MapNames, NameANewMapMayTakeReadsBackFromProgramIni) {
  struct Case {
    QString name;
    bool accepted;
  };
  const Case cases[] = {
      {QStringLiteral("Ridge 2 (west)"), true},
      {QStringLiteral("Z\u00fcrich \u00ff\u00c6"), true},
      {QStringLiteral("a=b"), true},
      {QStringLiteral("Lock  Haven; #2"), true},
      {QStringLiteral("Zed's"), false},
      {QStringLiteral("'quoted'"), false},
      {QStringLiteral("Ridge "), false},
      {QStringLiteral(" Ridge"), false},
  };
  test::TempProgramDir dir;
  const SecretBox secrets(dir.File(QStringLiteral("keys")));
  const FixedClock clock(QDateTime(QDate(2010, 4, 15), QTime(9, 30)));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    EXPECT_EQ(MapNameProblem(c.name).isEmpty(), c.accepted) << MapNameProblem(c.name).toStdString();
    ProgramSettings settings;
    settings.UserId = settings.UserPassword = settings.SoundModel = QStringLiteral("x");
    Selection written;
    written.CurrentMapName = c.name;
    ASSERT_TRUE(putprogramini(dir.Path(), settings, written, secrets));
    Selection read;
    ScriptedDialogs dialogs;
    readprogramini(dir.Path(), settings, read, dialogs, secrets, clock);
    EXPECT_EQ(read.CurrentMapName == c.name, c.accepted) << read.CurrentMapName.toStdString();
  }
}

TEST_F(CaptureTest, SecondCornerMustLieBelowRightOfTheFirst) {
  StartAndMarkFirstCorner();
  // Equal, left of, above, and on the same row: refused at once, the corner is asked again.
  for (const QPoint at : {QPoint(100, 80), QPoint(50, 600), QPoint(900, 20), QPoint(900, 80)}) {
    screen.Cursor = {at};
    dialogs.AnswerMessage(MsgResult::Ok);
    Filesform_KeyPress(cctx, '2');
    EXPECT_EQ(capture.CaptureStep, 2);
  }
  EXPECT_EQ(dialogs.Texts().filter("must lie to the right of and below").size(), 4);
  EXPECT_EQ(screen.Grabs, 0);

  // Coordinates that put the second corner north or west of the first: asked again too.
  screen.Cursor = {{900, 600}};
  dialogs.AnswerMessage(MsgResult::Ok);
  dialogs.AnswerInput("42");
  dialogs.AnswerInput("-76.7");
  dialogs.AnswerMessage(MsgResult::Ok);
  Filesform_KeyPress(cctx, '2');
  EXPECT_EQ(capture.CaptureStep, 2);
  EXPECT_EQ(dialogs.Texts().filter("must lie south and east").size(), 1);
  EXPECT_EQ(screen.Grabs, 0);

  SecondCorner();
  NameDiameterRegion();
  Filesform_KeyPress(cctx, '2');
  EXPECT_EQ(sel.CurrentMapName, QStringLiteral("Ridge"));
}

// Whatever ends a capture without a new map, the current map's settings are the ones it had
// before, in memory and in its file, even when something saves them afterwards (closing the map
// options, a pan, the shutdown all call putmapini).
TEST_F(CaptureTest, CaptureWithoutANewMapLeavesTheCurrentMapAsItWas) {
  // A file of an older version without the circle size: reading it again cannot bring back what
  // a capture put there.
  QStringList lines = test::ExampleIni();
  lines.removeAll(QStringLiteral("CircleRad = 7"));
  WriteLines("Old.ini", lines);
  readmapini(ctx);
  QByteArray file = dir.Read("Old.ini");
  const QByteArray settings = MapIniText(state, sel.UtcOffset);
  const auto expectUnchanged = [&](const char *how) {
    EXPECT_EQ(MapIniText(state, sel.UtcOffset), settings) << how;
    EXPECT_EQ(state.RegionList[1], QStringLiteral("NE")) << how;
    EXPECT_EQ(sel.CurrentMapName, QStringLiteral("Old")) << how;
    EXPECT_EQ(dir.Read("Old.ini"), file) << how;
    EXPECT_EQ(NewFiles(), QStringList()) << how;
    // Whatever saves the map's settings next writes what the map had.
    putmapini(ctx);
    EXPECT_EQ(dir.Read("Old.ini"), settings) << how;
    file = settings;
  };

  // Cancelled while the photograph is shown: at the circle size, and at the region after a
  // circle size and a refused region were given.
  for (const std::vector<const char *> &answers :
       {std::vector<const char *>{"Ridge", "0"}, {"Ridge", "12", "XX", ""}}) {
    StartAndMarkFirstCorner();
    SecondCorner();
    for (const char *answer : answers) {
      dialogs.AnswerInput(answer);
      if (QByteArray(answer) == "XX")
        dialogs.AnswerMessage(MsgResult::Ok);
    }
    Filesform_KeyPress(cctx, '2');
    ASSERT_TRUE(dialogs.AllAnswersUsed());
    expectUnchanged(answers[1]);
  }

  StartAndMarkFirstCorner();
  expectUnchanged("first corner marked");
  screen.Cursor = {{50, 600}};
  dialogs.AnswerMessage(MsgResult::Ok);
  Filesform_KeyPress(cctx, '2');
  expectUnchanged("second corner refused on screen");
  screen.Cursor = {{900, 600}};
  dialogs.AnswerMessage(MsgResult::Ok);
  dialogs.AnswerInput("42");
  dialogs.AnswerInput("-79");
  dialogs.AnswerMessage(MsgResult::Ok);
  Filesform_KeyPress(cctx, '2');
  expectUnchanged("second corner refused by its coordinates");
  SecondCorner();
  dialogs.CancelInput(); // the name
  Filesform_KeyPress(cctx, '2');
  ASSERT_TRUE(dialogs.AllAnswersUsed());
  expectUnchanged("cancelled at the name");

  // Given up: the window maximised in the middle of a capture, then closed.
  StartAndMarkFirstCorner();
  show = WindowShow::Maximized;
  Filesform_Resize(cctx, show);
  expectUnchanged("given up after the first corner");

  // The corners typed before a refusal are still the new map's when the capture goes on.
  StartAndMarkFirstCorner();
  screen.Cursor = {{50, 600}};
  dialogs.AnswerMessage(MsgResult::Ok);
  Filesform_KeyPress(cctx, '2');
  SecondCorner();
  NameDiameterRegion();
  Filesform_KeyPress(cctx, '2');
  ASSERT_EQ(sel.CurrentMapName, QStringLiteral("Ridge"));
  for (const char *line : {"mapTLlat = 41.25", "mapTLlon = -78.5", "mapTLlatYpos = 80",
                           "mapTLlonXpos = 100", "mapBRlatYpos = 600", "mapBRlonXpos = 900"})
    EXPECT_TRUE(ReadLines("Ridge.ini").contains(QString::fromLatin1(line))) << line;
  EXPECT_EQ(dir.Read("Old.ini"), settings);
}

TEST_F(CaptureTest, FailedGrabIsRefusedBeforeAnyQuestion) {
  QImage flat(1024, 768, QImage::Format_RGB32);
  flat.fill(Qt::black);
  const QImage good = screen.Picture;
  struct Case {
    const char *name;
    QImage picture;
    QSize screenSize;
  };
  const Case cases[] = {{"empty", QImage(), QSize(1024, 768)},
                        {"other size", good.copy(0, 0, 1024, 700), QSize(1024, 768)},
                        {"one colour", flat, QSize()}};
  for (const Case &c : cases) {
    screen.Picture = c.picture;
    screen.Size = c.screenSize;
    StartAndMarkFirstCorner();
    screen.Cursor = {{900, 600}};
    dialogs.AnswerMessage(MsgResult::Ok);
    dialogs.AnswerInput("40.15");
    dialogs.AnswerInput("-76.7");
    dialogs.AnswerMessage(MsgResult::Ok); // the refusal
    Filesform_KeyPress(cctx, '2');
    EXPECT_TRUE(dialogs.AllAnswersUsed()) << c.name;
    EXPECT_TRUE(dialogs.Texts().last().startsWith("The screen could not be captured")) << c.name;
    EXPECT_EQ(dialogs.Texts().filter("What name").size(), 0) << c.name;
    ExpectOldMapRestored();
    EXPECT_EQ(NewFiles(), QStringList()) << c.name;
    dialogs.Clear();
  }

  // A desktop that forbids grabbing says so before the capture starts.
  screen.Refusal = QStringLiteral("No grabbing here.");
  dialogs.AnswerMessage(MsgResult::Ok);
  getmap_Click(cctx);
  EXPECT_EQ(dialogs.Texts(), QStringList({"No grabbing here."}));
  EXPECT_EQ(capture.CaptureMode, 0);
}

TEST_F(CaptureTest, PictureThatCannotBeWrittenStopsEverythingElse) {
  QDir(dir.Path()).mkdir("Ridge.bmp"); // a folder where the picture should go
  StartAndMarkFirstCorner();
  SecondCorner();
  dialogs.AnswerInput("Ridge");
  dialogs.AnswerMessage(MsgResult::Yes); // overwrite
  dialogs.AnswerInput("8");
  dialogs.AnswerInput("NE");
  dialogs.AnswerMessage(MsgResult::Ok);
  dialogs.AnswerMessage(MsgResult::Ok); // could not be saved
  Filesform_KeyPress(cctx, '2');
  EXPECT_TRUE(dialogs.AllAnswersUsed());
  EXPECT_TRUE(dialogs.Texts().last().contains(dir.File("Ridge.bmp")));
  ExpectOldMapRestored();
  EXPECT_EQ(NewFiles(), QStringList({"Ridge.bmp"}));
}

TEST_F(CaptureTest, WindowStatesAndKeys) {
  Start();
  // Maximising ends the waiting step: "1" then does nothing, even in the normal state.
  show = WindowShow::Maximized;
  Filesform_Resize(cctx, show);
  EXPECT_EQ(capture.CaptureStep, 0);
  EXPECT_FALSE(capture.Timer2);
  EXPECT_EQ(caption, MainCaption);
  show = WindowShow::Normal;
  calls.clear();
  Filesform_Resize(cctx, show); // still capturing: back to a bare title bar
  EXPECT_EQ(calls, QStringList({"ShrinkToTitleBar"}));
  EXPECT_TRUE(capture.Timer2);
  Filesform_KeyPress(cctx, '1');
  EXPECT_TRUE(dialogs.History().size() == 1u) << "only the opening question was shown";

  // The keys act only in the normal state; a minimised window ignores them.
  Start();
  show = WindowShow::Minimized;
  Filesform_KeyPress(cctx, '1');
  EXPECT_EQ(capture.CaptureStep, 1);
  EXPECT_EQ(dialogs.History().size(), 2u);

  // No at the opening question starts nothing.
  capture = CaptureState();
  dialogs.AnswerMessage(MsgResult::No);
  getmap_Click(cctx);
  EXPECT_EQ(capture.CaptureMode, 0);
  EXPECT_EQ(capture.CaptureStep, 0);
}

TEST_F(CaptureTest, BlankingKeepsTheCornersAndClipsToThePicture) {
  QImage picture(20, 10, QImage::Format_RGB32);
  picture.fill(Qt::black);
  BlankOutsideCorners(picture, 5, 2, 14, 7);
  int kept = 0;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x)
      kept += picture.pixel(x, y) == qRgb(0, 0, 0);
  EXPECT_EQ(kept, 10 * 6);
  EXPECT_EQ(picture.pixel(5, 2), qRgb(0, 0, 0));
  EXPECT_EQ(picture.pixel(14, 7), qRgb(0, 0, 0));
  BlankOutsideCorners(picture, -5, -5, 100, 100); // corners outside the picture: nothing changes
  EXPECT_EQ(picture.pixel(5, 2), qRgb(0, 0, 0));
}

} // namespace
} // namespace kelvara
