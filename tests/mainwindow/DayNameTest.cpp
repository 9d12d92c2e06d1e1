// A day's file name holds only that day's cells, and the program writes no file through a link:
// the program started on a folder that a pilot, a file manager or a sync tool arranged, the day
// loaded, a download batch run and saved, and every stored file and cell compared afterwards.
#include "ProviderDayFixture.h"
#include "SelectorFixture.h"

#include "datastore/DataSetFile.h"
#include "mainwindow/AppState.h"
#include "mainwindow/AvailabilityWiring.h"
#include "mainwindow/ForecastViewer.h"
#include "mainwindow/MapChoice.h"
#include "mainwindow/Startup.h"

#include <TestProvider.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <functional>

namespace kelvara::test {
namespace {

namespace tp = kelvara::testprovider;

const QString Today = "NE_100420_Tue_Apr_20_51C_51R.zzd";
const QString Yesterday = "NE_100419_Mon_Apr_19_51C_51R.zzd";
const QString GetOffer = "Would you like me to connect and see if I can get Today's yellow data?   "
                         "(Please have an internet connection established before you click 'Yes')";
const QString UpdateOffer = "Would you like me to connect and see if I can update Today's yellow data?";

// A day of region NE holding `parameter` at 12z..14z (base + 1, 2, 3 at one point), hours that
// no later run asks for again, received for April `day` 2010 as the intake records it.
DataSet EarlyHours(int day, int parameter, std::int16_t base) {
  DataSet d;
  d.Allocate(51, 51);
  for (int t = 1; t <= 3; ++t) {
    std::int16_t *record = d.HeaderRecord(parameter, t);
    record[0] = -1;
    record[2] = std::int16_t(11 + t);
    record[3] = 4, record[4] = std::int16_t(day), record[5] = 2010;
    record[8] = 3;
    record[12] = 10, record[13] = 60, record[14] = 20, record[15] = 70;
    d.CellGrid(parameter, t, 7, 9) = std::int16_t(base + t);
  }
  return d;
}

// Every entry under `root` (links not followed), a link as the text of where it points.
using Files = QMap<QString, QByteArray>;
void AddFiles(Files &files, const QString &label, const QString &root) {
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo entry(it.next());
    const QString key = label + QDir(root).relativeFilePath(entry.filePath());
    if (entry.isSymLink()) {
      files[key] = "link to " + QFile::encodeName(entry.symLinkTarget());
    } else if (entry.isFile()) {
      QFile file(entry.filePath());
      files[key] = file.open(QIODevice::ReadOnly) ? file.readAll() : "unreadable";
    }
  }
}

struct Folders {
  QString data;    // the program's data folder, ending in "/"
  QString outside; // a folder outside the program folder, ending in "/"
};

struct Case {
  const char *name;
  std::function<void(const Folders &, TempProgramDir &)> arrange;
  // What the pilot is told, in order; %1 is the data folder, %2 the program folder.
  QStringList told;
  // The files the run may change or add: "data/<name>", "outside/<name>".
  QStringList changed;
  // Checks the files the case is about, after the run.
  std::function<void(const Folders &, TempProgramDir &, AppState &)> check;
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

class DayName : public ::testing::TestWithParam<Case> {
protected:
  DayName() {
    provider = PrepareProviderDay(dir, state);
    folders.data = dir.File("Zizadez Data/");
    folders.outside = outside.path() + "/";
  }
  ~DayName() override { provider->Stop(); }

  // Starts the program, which loads today, and answers its offer of today's data with Yes: the
  // batch runs and saves. Every other message is acknowledged.
  void RunTheDay(const QStringList &told) {
    for (const QString &text : told)
      dialogs.AnswerMessage(text == GetOffer || text == UpdateOffer ? MsgResult::Yes
                                                                    : MsgResult::Ok);
    StartProgram(state, viewer, dir, dialogs, clock);
    ActivationHooks activation;
    activation.MapSelectorChanged = [this] { SeeMapChange(viewer.Selectors()); };
    ASSERT_TRUE(RunActivation(state, 15, activation));
  }
  Files AllFiles() const {
    Files files;
    AddFiles(files, "data/", folders.data);
    AddFiles(files, "outside/", folders.outside);
    return files;
  }

  TempProgramDir dir;
  QTemporaryDir outside;
  Folders folders;
  ScriptedDialogs dialogs;
  FixedClock clock{QDateTime(QDate(2010, 4, 20), QTime(10, 0))};
  AppState state;
  ForecastViewer viewer{state, dialogs, clock};
  std::unique_ptr<tp::TestProvider> provider;
};

// Files a day the way an earlier run did, into the folder `data`.
void Store(DataSet day, int dayOfMonth, const QString &appDir) {
  Tables tables;
  setparmdata(tables);
  setregiondata(tables);
  Selection sel;
  sel.CurRegion = 8; // NE
  sel.SelYear = 2010;
  sel.SelMonth = 4;
  sel.SelDay = dayOfMonth;
  sel.SelWeekday = dayOfMonth - 17; // the 19th a Monday
  day.DataChanged = true;
  ScriptedDialogs quiet;
  ASSERT_TRUE(SaveDataSetFile(day, sel, tables, appDir, quiet, {}));
}

DataSet Loaded(const QString &appDir, const QString &name) {
  DataSet d;
  ScriptedDialogs quiet;
  EXPECT_TRUE(LoadDataSetFile(d, appDir, name, quiet)) << quiet.Texts().join(" | ").toStdString();
  return d;
}

// Today's file as the run saved it: every cell with data is of today and of no other day's file,
// the run's hours among them, and `kept` (today's hours stored before the run) still there.
void ExpectTodayOnly(const DataSet &today, bool kept) {
  int stored = 0;
  for (int p = 1; p <= ParmCount; ++p)
    for (int t = 1; t <= TimeCount; ++t) {
      const std::int16_t *record = today.HeaderRecord(p, t);
      if (record[0] != -1)
        continue;
      ++stored;
      EXPECT_EQ(QString("%1/%2/%3").arg(record[3]).arg(record[4]).arg(record[5]), "4/20/2010")
          << "parameter " << p << ", time " << t;
    }
  EXPECT_GT(stored, 3) << "the run's hours were saved";
  for (int t = 1; t <= 3; ++t) {
    EXPECT_EQ(today.CellHeader(2, t, 0), 0) << "yesterday's hour " << 11 + t;
    EXPECT_EQ(today.CellHeader(1, t, 0), kept ? -1 : 0) << "today's hour " << 11 + t;
    EXPECT_EQ(today.CellGrid(1, t, 7, 9), kept ? 500 + t : 0) << "today's hour " << 11 + t;
  }
}

const QString RefusedYesterday =
    "The data set %1" + Today + " is damaged and was not loaded: its cells are of Apr 19 2010, "
    "not of the day its name gives, Apr 20 2010. Before a download or a save replaces this "
    "file, it will be kept in the same folder as \"" + Today + ".damaged\".";

TEST_P(DayName, KeepsEveryStoredFileAndTellsThePilot) {
  const Case &c = GetParam();
  QDir().mkpath(folders.data);
  Store(EarlyHours(19, 2, 900), 19, dir.Path());
  c.arrange(folders, dir);
  const Files before = AllFiles();

  QStringList told = c.told;
  for (QString &text : told)
    text.replace("%1", folders.data).replace("%2", dir.Path());
  RunTheDay(told);

  EXPECT_EQ(dialogs.Texts(), told);
  EXPECT_TRUE(dialogs.Unexpected().isEmpty()) << dialogs.Unexpected().join(" | ").toStdString();
  const Files after = AllFiles();
  for (auto it = before.begin(); it != before.end(); ++it) {
    if (!c.changed.contains(it.key())) {
      EXPECT_EQ(after.value(it.key(), "gone"), it.value()) << it.key().toStdString();
    }
  }
  for (auto it = after.begin(); it != after.end(); ++it)
    EXPECT_TRUE(before.contains(it.key()) || c.changed.contains(it.key()))
        << "written: " << it.key().toStdString();
  // No file of the program's is left half-written, nor a temporary one beside it.
  for (const QString &name : after.keys())
    EXPECT_FALSE(name.contains(".kelvara-tmp-")) << name.toStdString();
  c.check(folders, dir, state);
}

const Case Cases[] = {
    {"CopyOfYesterday", // yesterday's file copied under today's name
     [](const Folders &f, TempProgramDir &) {
       ASSERT_TRUE(QFile::copy(f.data + Yesterday, f.data + Today));
     },
     {RefusedYesterday, GetOffer},
     {"data/" + Today, "data/" + Today + ".damaged"},
     [](const Folders &f, TempProgramDir &dir, AppState &) {
       // The copy is kept aside as it was; today's name holds today's cells alone.
       EXPECT_EQ(dir.Read("Zizadez Data/" + Today + ".damaged"),
                 dir.Read("Zizadez Data/" + Yesterday));
       EXPECT_FALSE(QFileInfo(f.data + Today).isSymLink());
       ExpectTodayOnly(Loaded(dir.Path(), Today), false);
     }},
    {"LinkToYesterday", // yesterday's file linked under today's name
     [](const Folders &f, TempProgramDir &) {
       ASSERT_TRUE(QFile::link(f.data + Yesterday, f.data + Today));
     },
     {RefusedYesterday, GetOffer},
     {"data/" + Today, "data/" + Today + ".damaged"},
     [](const Folders &f, TempProgramDir &dir, AppState &) {
       // The link itself is kept aside, still pointing at yesterday, which nothing wrote into.
       EXPECT_EQ(QFileInfo(f.data + Today + ".damaged").symLinkTarget(), f.data + Yesterday);
       EXPECT_FALSE(QFileInfo(f.data + Today).isSymLink());
       ExpectTodayOnly(Loaded(dir.Path(), Today), false);
     }},
    {"LinkToTodayElsewhere", // today's own file kept elsewhere, linked in
     [](const Folders &f, TempProgramDir &) {
       Store(EarlyHours(20, 1, 500), 20, f.outside);
       ASSERT_TRUE(QFile::link(f.outside + "Zizadez Data/" + Today, f.data + Today));
     },
     {UpdateOffer, "Could not save the data set %1" + Today +
                       ": it is a symbolic link, and the program writes no file through a link"},
     {},
     [](const Folders &, TempProgramDir &, AppState &state) {
       // Nothing was written, and the run's cells are still in memory as unsaved.
       EXPECT_TRUE(state.dataSet.DataChanged);
     }},
    {"LinkedDataFolder", // the whole data folder a link to one elsewhere
     [](const Folders &f, TempProgramDir &) {
       Store(EarlyHours(20, 1, 500), 20, f.outside);
       QDir().rename(f.data + Yesterday, f.outside + "Zizadez Data/" + Yesterday);
       ASSERT_TRUE(QDir(f.data).removeRecursively());
       ASSERT_TRUE(QFile::link(f.outside + "Zizadez Data", f.data.chopped(1)));
     },
     {UpdateOffer},
     {"data/" + Today, "outside/Zizadez Data/" + Today},
     [](const Folders &f, TempProgramDir &dir, AppState &) {
       EXPECT_TRUE(QFileInfo(f.data.chopped(1)).isSymLink());
       ExpectTodayOnly(Loaded(dir.Path(), Today), true);
     }},
    {"MapBesideDanglingLink", // a map waiting for its import beside a dangling link
     [](const Folders &f, TempProgramDir &dir) {
       dir.CopyShipped("Sample Mifflin.bmp", "Link.bmp");
       dir.Write("Link.mds", "map,-80,45,-70,40,\r\n");
       ASSERT_TRUE(QFile::link(f.outside + "Link.ini", dir.File("Link.ini")));
     },
     {"The map's file %2Link.ini is a symbolic link, and the program writes no file through a "
      "link. The map is not added to the maps: remove the link, and it is added at the next "
      "start.",
      GetOffer},
     {"data/" + Today},
     [](const Folders &f, TempProgramDir &dir, AppState &state) {
       EXPECT_EQ(QFileInfo(dir.File("Link.ini")).symLinkTarget(), f.outside + "Link.ini");
       EXPECT_FALSE(QFileInfo::exists(f.outside + "Link.ini"));
       // Nothing of the map, nor of the template it would be made from, was written.
       for (const char *name : {"Link.sca", "Link.bin", "Default Map.sca"})
         EXPECT_FALSE(dir.Exists(name)) << name;
       EXPECT_FALSE(state.bar.MapCombo.Items.contains("Link"));
       ExpectTodayOnly(Loaded(dir.Path(), Today), false);
     }},
};

INSTANTIATE_TEST_SUITE_P(Folders, DayName, ::testing::ValuesIn(Cases),
                         [](const auto &param) { return std::string(param.param.name); });

} // namespace
} // namespace kelvara::test
