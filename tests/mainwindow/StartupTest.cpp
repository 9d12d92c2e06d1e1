/*
 * Checks the program's start, its activation and its shutdown over temporary program folders, and
 * some single steps such as the sample renaming and the loading of the help text. Many tests hand
 * in hooks that note their names in a list, which shows what ran and in what order; one test puts
 * the real viewer behind the hooks instead. The order matters because steps rely on earlier ones:
 * AppDir is set before the availability table is read, and program.ini exists before the tables
 * are built. AppState carries the results onward, including the lock on the program folder.
 */
#include "mainwindow/AppState.h"
#include "mainwindow/AvailabilityWiring.h"
#include "mainwindow/ForecastViewer.h"
#include "mainwindow/MapChoice.h"
#include "mainwindow/HelpText.h"
#include "mainwindow/SampleMap.h"
#include "mainwindow/Startup.h"
#include "platform/Clock.h"
#include "platform/ProgramEnd.h"
#include "platform/ScriptedDialogs.h"
#include "support/TempProgramDir.h"

#include <QDir>
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace kelvara {
namespace {

const char *const SampleFiles[] = {"Sample Mifflin.bmp", "Sample Mifflin.dat", "Sample Mifflin.sca",
                                   "Sample Mifflin.bin", "Sample Mifflin.ini"};
const char *const MifflinFiles[] = {"Mifflin.bmp", "Mifflin.dat", "Mifflin.sca", "Mifflin.bin",
                                    "Mifflin.ini"};

// The root folder has to stay "/" and not become "//". File names are joined straight on to the
// result, as UnZipTemp is, so a missing slash would give a wrong path.
TEST(Startup, AppDirGetsExactlyOneTrailingSlash) {
  const struct {
    const char *in, *out;
  } cases[] = {{"/", "/"}, {"/opt/kelvara", "/opt/kelvara/"}, {"/opt/kelvara/", "/opt/kelvara/"}};
  for (const auto &c : cases)
    EXPECT_EQ(NormaliseAppDir(c.in).toStdString(), c.out);
}

// Mifflin.bmp decides for the whole set: if it exists, no sample is touched, even where the new
// name is free. Without it each sample takes its new name or, if that name is in use, is deleted.
// So in the third case Mifflin.dat keeps its own content and no Sample file is left.
TEST(Startup, SampleMapRenaming) {
  struct Case {
    const char *name;
    std::vector<const char *> before;
    std::vector<std::pair<const char *, QByteArray>> after; // file and the content it must hold
  };
  const Case cases[] = {
      {"Mifflin.bmp present: no sample file is touched",
       {"Mifflin.bmp", "Sample Mifflin.bmp", "Sample Mifflin.ini"},
       {{"Mifflin.bmp", "Mifflin.bmp"},
        {"Sample Mifflin.bmp", "Sample Mifflin.bmp"},
        {"Sample Mifflin.ini", "Sample Mifflin.ini"}}},
      {"all five samples take the name Mifflin",
       {"Sample Mifflin.bmp", "Sample Mifflin.dat", "Sample Mifflin.sca", "Sample Mifflin.bin",
        "Sample Mifflin.ini"},
       {{"Mifflin.bmp", "Sample Mifflin.bmp"},
        {"Mifflin.dat", "Sample Mifflin.dat"},
        {"Mifflin.sca", "Sample Mifflin.sca"},
        {"Mifflin.bin", "Sample Mifflin.bin"},
        {"Mifflin.ini", "Sample Mifflin.ini"}}},
      {"an existing Mifflin.dat is kept and its sample is deleted",
       {"Mifflin.dat", "Sample Mifflin.bmp", "Sample Mifflin.dat", "Sample Mifflin.sca",
        "Sample Mifflin.bin", "Sample Mifflin.ini"},
       {{"Mifflin.bmp", "Sample Mifflin.bmp"},
        {"Mifflin.dat", "Mifflin.dat"},
        {"Mifflin.sca", "Sample Mifflin.sca"},
        {"Mifflin.bin", "Sample Mifflin.bin"},
        {"Mifflin.ini", "Sample Mifflin.ini"}}},
      {"no sample files: nothing happens", {"Other.bmp"}, {{"Other.bmp", "Other.bmp"}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    test::TempProgramDir dir;
    for (const char *f : c.before)
      dir.Write(f, f); // each file holds its own first name
    RenameSampleMap(dir.Path());
    // The whole listing is compared, so a file left over fails the test just as a lost one does.
    // The cases give their files in the order bmp, dat, sca, bin, ini, while the listing comes by
    // name; hence the sort of expected.
    QStringList left = QDir(dir.Path()).entryList(QDir::Files, QDir::Name);
    QStringList expected;
    for (const auto &[file, content] : c.after) {
      expected << file;
      EXPECT_EQ(dir.Read(file), content) << file;
    }
    expected.sort();
    EXPECT_EQ(left, expected);
  }
}

// One blocked target must not stop the rest: the folder stays, its sample is deleted like the
// others, and Mifflin.bmp still gets its name.
TEST(Startup, SampleMapRenamingIgnoresAFolderInTheWay) {
  test::TempProgramDir dir;
  for (const char *f : SampleFiles)
    dir.Write(f, "x");
  QDir(dir.Path()).mkpath(QStringLiteral("Mifflin.sca/inner")); // cannot be replaced or removed
  RenameSampleMap(dir.Path());
  EXPECT_TRUE(QFileInfo(dir.File("Mifflin.sca")).isDir());
  for (const char *f : SampleFiles)
    EXPECT_FALSE(dir.Exists(f)) << f;
  EXPECT_TRUE(dir.Exists("Mifflin.bmp"));
}

// The line end is cut off with its carriage return, and a line without an end counts too. A UTF-8
// byte-order mark is dropped; left in, it would become the first character of the address.
TEST(Startup, SoundingTemplateIsTheFirstLine) {
  test::TempProgramDir dir;
  ScriptedDialogs dialogs;
  dir.Write("SoundingURL.txt", "http://x/{day}?a=b\r\nsecond line\r\n");
  EXPECT_EQ(ReadSoundingTemplate(dir.Path(), dialogs), "http://x/{day}?a=b");
  dir.Write("SoundingURL.txt", "no line end");
  EXPECT_EQ(ReadSoundingTemplate(dir.Path(), dialogs), "no line end");
  dir.Write("SoundingURL.txt", "\xEF\xBB\xBFhttps://x/{day}\n");
  EXPECT_EQ(ReadSoundingTemplate(dir.Path(), dialogs), "https://x/{day}");
  EXPECT_TRUE(dialogs.History().empty());
}

class StartupRun : public ::testing::Test {
protected:
  StartupRun() {
    state.secrets = SecretBox(keyHome.File("kelvara"));
    dir.CopyShipped(QStringLiteral("SoundingURL.txt"));
    dir.Write("Lock Haven.bmp", "BM");
    hooks.AllocateTaskTable = [this] { calls << "task"; };
    hooks.SetGetForecastTooltip = [this](const QString &tip) { calls << "tooltip"; tooltip = tip; };
    hooks.ReadAvailabilityTable = [this] {
      calls << "availability";
      EXPECT_EQ(state.AppDir, dir.Path()) << "the table is read after AppDir is known";
    };
    hooks.AllocatePresets = [this] { calls << "presets"; };
    hooks.BuildTables = [this] {
      calls << "tables";
      EXPECT_TRUE(dir.Exists("program.ini")) << "tables come after program.ini";
    };
    hooks.BuildMapList = [this] { calls << "maps"; };
    hooks.PlaceSnapshotList = [this] { calls << "snapshots"; };
    hooks.LoadModelGrid = [this] { calls << "grid"; };
  }
  void Start() {
    // The folder as the system names it, without its trailing "/".
    QString folder = dir.Path();
    // RunStartup has to put the slash back: state.AppDir is compared with dir.Path(), which ends
    // in one.
    folder.chop(1);
    RunStartup(state, folder, QStringLiteral("Kelvara caption"), dialogs, clock, hooks);
  }

  // Declared before state and therefore destroyed after it, so the folder lock that state holds is
  // gone before the folder is.
  test::TempProgramDir dir;
  test::TempProgramDir keyHome;
  AppState state;
  ScriptedDialogs dialogs;
  FixedClock clock{QDateTime(QDate(2010, 4, 15), QTime(8, 0))};
  StartupHooks hooks;
  QStringList calls;
  QString tooltip;
};

TEST_F(StartupRun, FirstStartRunsEveryStepInOrder) {
  for (const char *f : SampleFiles)
    dir.Write(f, "sample");
  dialogs.AnswerInput("pilot");
  dialogs.AnswerInput("pw");
  Start();
  EXPECT_EQ(calls, QStringList({"task", "tooltip", "availability", "presets", "tables", "maps",
                                "snapshots", "grid"}));
  EXPECT_TRUE(tooltip.startsWith("If you think that you should see more yellow data"));
  EXPECT_EQ(state.AppDir, dir.Path());
  EXPECT_EQ(state.CirclesState, "Hide Circles");
  EXPECT_TRUE(state.SoundingTemplate.contains("{latdec},{londec}"));
  EXPECT_EQ(state.UnzipTempFolder, dir.Path() + "UnZipTemp");
  EXPECT_TRUE(QFileInfo(state.UnzipTempFolder).isDir());
  EXPECT_EQ(state.MainCaption, "Kelvara caption");
  // This is the value without a FirstPointerHalfWidth hook; a test that sets the hook gets the
  // hook's own value, -90.
  EXPECT_FLOAT_EQ(state.PointerOffset, -180);
  EXPECT_EQ(state.settings.UserId, "pilot");
  // program.ini is read before the sample renaming: the first picture then was the sample's.
  EXPECT_EQ(state.selection.CurrentMapName, "Lock Haven");
  for (const char *f : MifflinFiles)
    EXPECT_TRUE(dir.Exists(f)) << f;
}

// A folder left from an earlier run is no error, and the finished Data.zip in it is kept; the two
// files ending in .part are cleared.
TEST_F(StartupRun, ExistingUnzipTempAndPointerHookAreFine) {
  QDir(dir.Path()).mkdir("UnZipTemp");
  dir.Write("UnZipTemp/Data.zip", "old");
  // What a transfer and an extraction leave when the program is killed during them.
  dir.Write("UnZipTemp/Data.zip.part", "half");
  dir.Write("UnZipTemp/.unzip-4242-1.part", "half");
  dialogs.AnswerInput("pilot");
  dialogs.AnswerInput("pw");
  hooks.FirstPointerHalfWidth = [] { return -90.0f; };
  Start();
  EXPECT_TRUE(dir.Exists("UnZipTemp/Data.zip"));
  EXPECT_FALSE(dir.Exists("UnZipTemp/Data.zip.part"));
  EXPECT_FALSE(dir.Exists("UnZipTemp/.unzip-4242-1.part"));
  EXPECT_FLOAT_EQ(state.PointerOffset, -90);
}

// A kill during a save leaves the save's temporary file beside the file it was to replace; the
// next start clears those of the program's own name rule, and nothing of the pilot's.
TEST_F(StartupRun, LeftTemporaryFilesGoAndEverythingElseStays) {
  const QString day = "Zizadez Data/NE_100420_Tue_Apr_20_51C_51R.zzd";
  const QStringList left = {day + ".kelvara-tmp-bhtExD", "Mifflin.ini.kelvara-tmp-VcRFLC",
                            "Notes.rtf.kelvara-tmp-000000"};
  // What goes is a file name followed by .kelvara-tmp- and exactly six ASCII letters or digits.
  // Among the names kept are near misses: five or seven characters, a hyphen, an accented letter,
  // nothing before the mark, or something after the six. The last one fits the pattern but lies in
  // Maps, and the clearing does not reach there; it does reach the program folder itself and
  // Zizadez Data.
  const QStringList kept = {
      day, "Mifflin.ini", "Mifflin.ini.VcRFLC", "Mifflin.ini.backup",
      "Mifflin.ini.kelvara-tmp-VcRFL", "Mifflin.ini.kelvara-tmp-VcRFLCx",
      "Mifflin.ini.kelvara-tmp-VcR-LC", "Mifflin.ini.kelvara-tmp-VcR\u00e9LC", ".kelvara-tmp-VcRFLC",
      "Mifflin.ini.kelvara-tmp-VcRFLC.old", "Maps/Ridge.ini.kelvara-tmp-VcRFLC"};
  for (const QString &name : left + kept) {
    QDir().mkpath(QFileInfo(dir.File(name)).path());
    dir.Write(name, "the pilot's");
  }
  // A folder and a link of such a name were not made by a save: both stay, and so does what the
  // link points at.
  QDir().mkpath(dir.File("Zizadez Data/Folder.kelvara-tmp-abcdef"));
  ASSERT_TRUE(QFile::link(dir.File("Mifflin.ini"), dir.File("Link.ini.kelvara-tmp-abcdef")));
  dialogs.AnswerInput("pilot");
  dialogs.AnswerInput("pw");
  Start();
  for (const QString &name : left)
    EXPECT_FALSE(dir.Exists(name)) << name.toStdString();
  for (const QString &name : kept)
    EXPECT_EQ(dir.Read(name), "the pilot's") << name.toStdString();
  EXPECT_TRUE(QFileInfo(dir.File("Zizadez Data/Folder.kelvara-tmp-abcdef")).isDir());
  EXPECT_TRUE(QFileInfo(dir.File("Link.ini.kelvara-tmp-abcdef")).isSymLink());
}

// SoundingURL.txt is read after the availability table and before program.ini, so a failure here
// asks for no account and leaves no program.ini behind. An empty first line counts as no address,
// even with one on the second line. Both rounds share one state, so the notes and messages are
// cleared for each.
TEST_F(StartupRun, MissingOrEmptySoundingFileEndsTheStartWithItsName) {
  for (const QByteArray &content : {QByteArray(), QByteArray("\r\nhttp://second-line-only\r\n")}) {
    SCOPED_TRACE(content.isNull() ? "missing" : "empty first line");
    calls.clear();
    dialogs.Clear();
    if (content.isNull())
      QFile::remove(dir.File("SoundingURL.txt"));
    else
      dir.Write("SoundingURL.txt", content);
    EXPECT_THROW(Start(), ProgramEnd);
    ASSERT_EQ(dialogs.Texts().size(), 1) << "no account question before the end";
    EXPECT_TRUE(dialogs.Texts()[0].contains("SoundingURL.txt"));
    EXPECT_EQ(calls, QStringList({"task", "tooltip", "availability"}));
    EXPECT_FALSE(dir.Exists("program.ini"));
  }
}

// One running program per program folder. A second start on a folder another program holds says
// so and ends before it writes any file; a lock whose program is gone (a crash left it) is taken
// over; and the folder is free again once its program has ended.
TEST(Startup, AProgramFolderIsOneRunningProgramsAndALockLeftByACrashIsTakenOver) {
  enum class Holder { RunningProgram, CrashedProgram, EndedProgram };
  const struct {
    const char *what;
    Holder holder;
    bool starts;
  } cases[] = {
      {"another program runs on the folder", Holder::RunningProgram, false},
      {"the program before crashed", Holder::CrashedProgram, true},
      {"the program before ended", Holder::EndedProgram, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    test::TempProgramDir dir;
    test::TempProgramDir keyHome;
    dir.CopyShipped(QStringLiteral("SoundingURL.txt"));
    for (const char *f : SampleFiles)
      dir.Write(f, "sample");
    const QString lockPath = dir.File(FolderLockFileName);
    ScriptedDialogs dialogs;
    AppState first;
    first.AppDir = dir.Path();
    // The first program is only another AppState in this same process, which is why the message
    // about a running program is expected to name this process's own id.
    TakeProgramFolder(first, dialogs);
    ASSERT_TRUE(first.FolderLock && first.FolderLock->isLocked());
    if (c.holder == Holder::EndedProgram)
      first.FolderLock.reset();
    if (c.holder == Holder::CrashedProgram) {
      // The lock as a program left it that is no longer running.
      QProcess gone;
      gone.start(QStringLiteral("true"), {});
      ASSERT_TRUE(gone.waitForStarted());
      // Taken before waitForFinished, because QProcess gives 0 as the id once the child has ended.
      // After the wait, the id is that of a process that is gone.
      const qint64 pid = gone.processId();
      ASSERT_TRUE(gone.waitForFinished());
      QFile file(lockPath);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      // The lock file is read before the unlock and written again after it with only its first
      // line, the process id, replaced. It thus keeps its real format but names a program that no
      // longer runs.
      QList<QByteArray> lines = file.readAll().split('\n');
      file.close();
      first.FolderLock->unlock();
      first.FolderLock.reset();
      lines[0] = QByteArray::number(pid);
      dir.Write(FolderLockFileName, lines.join('\n'));
    }
    // Listed before the second start, while the samples still have their old names; a refused
    // start must end before the renaming, or the lists would differ.
    QStringList folderBefore = QDir(dir.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    AppState second;
    second.secrets = SecretBox(keyHome.File("kelvara"));
    const FixedClock clock(QDateTime(QDate(2010, 4, 15), QTime(8, 0)));
    dialogs.AnswerInput("pilot");
    dialogs.AnswerInput("pw");
    if (!c.starts) {
      EXPECT_THROW(RunStartup(second, dir.Path(), "Kelvara", dialogs, clock, {}), ProgramEnd);
      ASSERT_EQ(dialogs.Texts().size(), 1) << "no account question before the end";
      EXPECT_EQ(dialogs.Texts()[0],
                QString("Kelvara is already running on the program folder %1 (process %2). Only "
                        "one Kelvara at a time can use a program folder, so this one ends without "
                        "changing any of its files.")
                    .arg(QDir::toNativeSeparators(dir.Path()))
                    .arg(QCoreApplication::applicationPid()));
      EXPECT_EQ(QDir(dir.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), folderBefore);
      EXPECT_TRUE(first.FolderLock->isLocked()) << "the running program keeps its folder";
      continue;
    }
    // A start with no hooks at all still takes the lock and writes program.ini.
    RunStartup(second, dir.Path(), "Kelvara", dialogs, clock, {});
    EXPECT_TRUE(dir.Exists("program.ini"));
    ASSERT_TRUE(second.FolderLock);
    EXPECT_TRUE(second.FolderLock->isLocked());
    QFile file(lockPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readLine().trimmed(), QByteArray::number(QCoreApplication::applicationPid()));
  }
}

// RunActivation sets SeeMap to CurrentMapName before it calls MapSelectorChanged, and makes that
// call only if the two differed. The selector does not show Mifflin at first, so the first run
// changes the map; in the second run both agree and the count stays at 1.
TEST(Activation, MapChangesOnlyWhenTheSelectorShowsAnotherMap) {
  AppState state;
  state.selection.CurrentMapName = "Mifflin";
  int mapChanges = 0;
  QStringList calls;
  ActivationHooks hooks;
  hooks.ReallocateDataSetFiles = [&] { calls << "files"; };
  hooks.LayoutSelectorBar = [&] { calls << "layout"; };
  hooks.PlaceBusyLineAndOptions = [&] { calls << "place"; };
  hooks.MapSelectorChanged = [&] {
    ++mapChanges;
    EXPECT_EQ(state.selection.SeeMap, "Mifflin");
  };
  EXPECT_TRUE(RunActivation(state, 15, hooks));
  EXPECT_EQ(mapChanges, 1);
  EXPECT_EQ(calls, QStringList({"files", "layout", "place"}));
  EXPECT_FLOAT_EQ(state.FormScale, 15);
  EXPECT_TRUE(RunActivation(state, 15, hooks));
  EXPECT_EQ(mapChanges, 1) << "the selector already shows the map: nothing is reloaded";

  state.EndingProgram = true;
  calls.clear();
  EXPECT_FALSE(RunActivation(state, 15, hooks));
  EXPECT_TRUE(calls.isEmpty());
}

// The real start and first activation, over a program folder with the maps "Mifflin" and "Ridge"
// and two pictures named like the program's own files, each with a settings file of its stem.
// Beside the program folder lies another folder with a whole map "evil" in it.
TEST(StartupOpensAMap, WhateverProgramIniNames) {
  struct Case {
    const char *name;
    QByteArray currentMap; // program.ini's lines before the account; {outside}: the other folder
    const char *opened;
    QStringList told; // how each message the start shows begins
    QByteArray firstMapLines = {}; // put at the end of Mifflin.ini
  };
  const QString notUsable = QStringLiteral("Some settings in ");
  const QString damaged = QStringLiteral("Some settings of the map \"Mifflin\" in ");
  // A usable name is opened, an empty or missing one falls back to the first map in silence, and a
  // name that is no map of the program folder falls back with one message. The last two cases add
  // damaged settings to the fallback map. The byte-order mark is a string literal of its own
  // because the C of Current is a hex digit and would be read as part of the \xBF escape.
  const Case cases[] = {
      {"the map it names", "Current Map = Ridge   'map file name\r\n", "Ridge", {}},
      {"a byte-order mark before the first key",
       "\xEF\xBB\xBF" "Current Map = Ridge   'map file name\r\n", "Ridge", {}},
      {"an empty name: the first map", "Current Map =    'map file name\r\n", "Mifflin", {}},
      {"no name: the first map", "Current Date = 100420\r\n", "Mifflin", {}},
      {"the program's own file: the first map", "Current Map = program\r\n", "Mifflin",
       {notUsable}},
      {"the template map: the first map", "Current Map = Default Map\r\n", "Mifflin",
       {notUsable}},
      {"a map outside the program folder: the first map",
       "Current Map = ../{outside}/evil   'map file name\r\n", "Mifflin", {notUsable}},
      {"a map named by a path into the folder beside it: the first map",
       "Current Map = {outsidePath}evil\r\n", "Mifflin", {notUsable}},
      // The fallback's own map change reads the first map's settings, then the map change that
      // asked for it reads them again.
      {"no name, and the first map's settings damaged: said once",
       "Current Date = 100420\r\n", "Mifflin", {damaged},
       "mapTLlat = 95\r\nCircleRad = -3\r\n"},
      {"a refused name, and the first map's settings damaged: each said once",
       "Current Map = ../{outside}/evil\r\n", "Mifflin", {notUsable, damaged},
       "mapTLlat = 95\r\nCircleRad = -3\r\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    test::TempProgramDir dir;
    test::TempProgramDir outside;
    for (const char *ext : {".bmp", ".ini", ".sca", ".bin", ".dat"})
      outside.CopyShipped(QStringLiteral("Sample Mifflin") + ext, QStringLiteral("evil") + ext);
    // Lists each file with a hash of its content, so that an added file and a changed one both
    // show up in the comparison.
    const auto outsideFiles = [&] {
      QStringList files;
      for (const QString &name : QDir(outside.Path()).entryList(QDir::Files, QDir::Name))
        files << name + ": " + QString::number(qHash(outside.Read(name)));
      return files;
    };
    const QStringList outsideBefore = outsideFiles();
    for (const char *name : {"Default Map.ini", "Default scales.sca", "RUC20.bin",
                             "SoundingURL.txt", "Availability.txt"})
      dir.CopyShipped(name);
    for (const char *ext : {".bmp", ".ini", ".sca", ".bin", ".dat"})
      for (const char *map : {"Mifflin", "Ridge"})
        dir.CopyShipped(QStringLiteral("Sample Mifflin") + ext, QLatin1String(map) + ext);
    // With these pictures, Default Map and program each have a .bmp and a .ini of the same stem
    // and look like maps by their files alone. MapCombo must still list just Mifflin and Ridge.
    dir.CopyShipped(QStringLiteral("Sample Mifflin.bmp"), QStringLiteral("Default Map.bmp"));
    dir.CopyShipped(QStringLiteral("Sample Mifflin.bmp"), QStringLiteral("program.bmp"));
    if (!c.firstMapLines.isEmpty())
      dir.Write("Mifflin.ini", dir.Read("Mifflin.ini") + c.firstMapLines);
    QByteArray currentMap = c.currentMap;
    currentMap.replace("{outsidePath}", outside.Path().toUtf8());
    // Path() ends in a slash, so with "." added, dir() gives the folder itself and dirName() its
    // bare name. After ../ that name leads from the program folder to the folder beside it.
    currentMap.replace("{outside}", QFileInfo(outside.Path() + ".").dir().dirName().toUtf8());
    dir.Write("program.ini", currentMap + "Userid = pilot\r\nPassword = pw\r\n"
                                          "SoundModel = RUC2\r\n");

    ScriptedDialogs dialogs;
    const FixedClock clock(QDateTime(QDate(2010, 4, 20), QTime(10, 0)));
    AppState state;
    state.secrets = SecretBox(dir.File("keys"));
    ForecastViewer viewer(state, dialogs, clock);
    StartupHooks start;
    start.BuildTables = [&] { viewer.BuildTables(); };
    start.BuildMapList = [&] { viewer.BuildMapList(); };
    start.LoadModelGrid = [&] { viewer.LoadModelGrid(); };
    start.ReadAvailabilityTable = [&] { ReadAvailabilityTable(state, dialogs); };
    RunStartup(state, dir.Path(), "Kelvara", dialogs, clock, start);
    EXPECT_EQ(state.map.MapCombo, QStringList({"Mifflin", "Ridge"}));
    // program.ini holds no margin: the first start's is shown and used.
    EXPECT_EQ(state.settings.MinBef, "30");

    ActivationHooks activation;
    activation.MapSelectorChanged = [&] { SeeMapChange(viewer.Selectors()); };
    // Answers each dialog as it appears, because their number differs from case to case: No to a
    // question, which also turns down the offer to fetch data, and Ok to a plain message.
    dialogs.WhileShown = [&](const ScriptedDialogs::Shown &shown) {
      if (shown.buttons == MsgButtons::YesNo)
        dialogs.AnswerMessage(MsgResult::No);
      else
        dialogs.AnswerMessage(MsgResult::Ok);
    };
    ASSERT_TRUE(RunActivation(state, 15, activation));
    EXPECT_EQ(state.selection.CurrentMapName, QString::fromLatin1(c.opened));
    EXPECT_EQ(state.selection.SeeMap, QString::fromLatin1(c.opened));
    EXPECT_TRUE(state.map.map.HasPicture());
    EXPECT_EQ(state.selection.CurRegion, 8);

    // Saves program.ini, so the checks on the file below see the map that was opened and not the
    // refused name: after Current Map = program it has to begin with Current Map = Mifflin.
    RunShutdown(state, dialogs, {});
    QStringList told;
    for (const auto &shown : dialogs.History())
      // Leaving out the offer to fetch today's data: a note that none is stored, and the question.
      if (shown.kind == ScriptedDialogs::Shown::Kind::Message &&
          shown.buttons != MsgButtons::YesNo &&
          !shown.text.startsWith("There is no data on this computer"))
        told << shown.text;
    // Has to stop the test on a mismatch, because the loop below uses positions of told as indexes
    // into c.told and could read past its end.
    ASSERT_EQ(told.size(), c.told.size()) << told.join("\n----\n").toStdString();
    for (int i = 0; i < told.size(); ++i)
      EXPECT_TRUE(told[i].startsWith(c.told[i])) << told[i].toStdString();
    EXPECT_EQ(outsideFiles(), outsideBefore) << "nothing written outside the program folder";
    const QByteArray ini = dir.Read("program.ini");
    EXPECT_TRUE(ini.startsWith("Current Map = " + QByteArray(c.opened) + "   '")) << ini.data();
    EXPECT_TRUE(ini.contains("\r\nUserid = pilot\r\n")) << ini.data();
    EXPECT_TRUE(ini.contains("\r\nMinutesBefore = 30\r\n")) << ini.data();
    // The template map's settings must come through start and shutdown byte for byte, even when
    // program.ini names Default Map as the current map.
    QFile shippedTemplate(test::ShippedDataDir() + "Default Map.ini");
    ASSERT_TRUE(shippedTemplate.open(QIODevice::ReadOnly));
    EXPECT_EQ(dir.Read("Default Map.ini"), shippedTemplate.readAll());
  }
}

// The order is fixed: program.ini is saved, then the map options are hidden if they are visible,
// then the colour scheme is offered for keeping. The offer comes in both cases, while
// HideMapOptions must not be called for options that are already hidden.
TEST(Shutdown, SavesProgramIniAndClosesOnlyAVisibleOptionsFrame) {
  for (const bool optionsVisible : {false, true}) {
    SCOPED_TRACE(optionsVisible ? "options shown" : "options hidden");
    test::TempProgramDir dir;
    test::TempProgramDir keyHome;
    ScriptedDialogs dialogs;
    AppState state;
    state.secrets = SecretBox(keyHome.File("kelvara"));
    state.AppDir = dir.Path();
    state.selection.CurrentMapName = "Mifflin";
    state.selection.CurDate = "100416";
    state.selection.CurrentParameter = 4;
    state.selection.CurrentZuluHour = 21;
    QStringList calls;
    ShutdownHooks hooks;
    hooks.MapOptionsVisible = [&] { return optionsVisible; };
    hooks.HideMapOptions = [&] {
      calls << "hide options";
      EXPECT_TRUE(dir.Exists("program.ini")) << "program.ini is saved first";
    };
    hooks.OfferToKeepColourScheme = [&] { calls << "colour scheme"; };
    RunShutdown(state, dialogs, hooks);
    const QString ini = QString::fromUtf8(dir.Read("program.ini"));
    EXPECT_TRUE(ini.startsWith("Current Map = Mifflin   '"));
    EXPECT_TRUE(ini.contains("Current Date = 100416   '"));
    EXPECT_TRUE(ini.contains("Current Parameter = 4   '"));
    EXPECT_TRUE(ini.contains("Current Time = 21   '"));
    EXPECT_EQ(calls, optionsVisible ? QStringList({"hide options", "colour scheme"})
                                    : QStringList({"colour scheme"}));
    EXPECT_TRUE(dialogs.History().empty()) << dialogs.Texts().join(" | ").toStdString();
  }
}

// The map, date and hour of a shutdown whose save fails are lost: the pilot is told once, with
// the file, and the rest of the shutdown goes on.
TEST(Shutdown, AProgramIniThatCannotBeWrittenIsNamedOnceAndTheShutdownGoesOn) {
  test::TempProgramDir dir;
  QDir(dir.Path()).mkdir("program.ini"); // a folder where the file should go
  ScriptedDialogs dialogs;
  AppState state;
  state.secrets = SecretBox(dir.File("keys"));
  state.AppDir = dir.Path();
  state.selection.CurrentMapName = "Mifflin";
  QStringList calls;
  ShutdownHooks hooks;
  hooks.MapOptionsVisible = [] { return true; };
  hooks.HideMapOptions = [&] { calls << "hide options"; };
  hooks.OfferToKeepColourScheme = [&] { calls << "colour scheme"; };
  RunShutdown(state, dialogs, hooks);
  ASSERT_EQ(dialogs.Texts().size(), 1);
  EXPECT_TRUE(dialogs.Texts()[0].startsWith("The program settings could not be saved to " +
                                            dir.File("program.ini") + " ("))
      << dialogs.Texts()[0].toStdString();
  // Both hooks come after the save, so the failure has to be dealt with inside RunShutdown; an
  // exception out of it would skip them.
  EXPECT_EQ(calls, QStringList({"hide options", "colour scheme"}));
  EXPECT_TRUE(QFileInfo(dir.File("program.ini")).isDir());
}

// A missing help file gives one message with its name and then ProgramEnd. Once the file is there,
// the same document loads without a message. The check on the beginning of the plain text shows
// that the RTF was converted, since the raw file would begin with its markup.
TEST(HelpText, ShippedTextLoadsAndAMissingOneEndsTheProgram) {
  test::TempProgramDir dir;
  ScriptedDialogs dialogs;
  QTextDocument doc;
  EXPECT_THROW(LoadHelpText(dir.Path(), doc, dialogs), ProgramEnd);
  ASSERT_EQ(dialogs.Texts().size(), 1);
  EXPECT_TRUE(dialogs.Texts()[0].contains("Du Zorad Help Detailed.rtf"));

  dir.CopyShipped(HelpFileName);
  dialogs.Clear();
  LoadHelpText(dir.Path(), doc, dialogs);
  EXPECT_TRUE(dialogs.History().empty());
  EXPECT_TRUE(doc.toPlainText().startsWith("Kelvara Help"));
  EXPECT_TRUE(doc.toPlainText().contains("Get Yellow Data"));
}

} // namespace
} // namespace kelvara
