#include "ProviderDayFixture.h"
#include "SelectorFixture.h"

#include "datastore/DataSetFile.h"
#include "datastore/TextHelpers.h"
#include "download/AvailabilityGridOps.h"
#include "download/DownloadRun.h"
#include "download/ui/ThreadedTransfer.h"
#include "mainwindow/AppState.h"
#include "mainwindow/AvailabilityWiring.h"
#include "mainwindow/DateChange.h"
#include "mainwindow/DownloadWiring.h"
#include "mainwindow/ForecastViewer.h"
#include "mainwindow/MapChoice.h"
#include "mainwindow/Startup.h"

#include <TestProvider.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTimer>

namespace kelvara::test {
namespace {

namespace tp = kelvara::testprovider;

const QString GetOffer = "Would you like me to connect and see if I can get Today's yellow data?   "
                         "(Please have an internet connection established before you click 'Yes')";
const QString DayFile = "NE_100420_Tue_Apr_20_51C_51R.zzd";

// The value the program stores for a provider value.
std::int16_t Stored(double value) { return std::abs(value) > 32767 ? -1 : RoundToInt16(value); }

// The whole program state on the sample map (NE, four hours behind Zulu) at 10:00 local on
// Tuesday 20 April 2010, with the test provider on 127.0.0.1 as the forecast server.
class DownloadRunEndToEndTest : public ::testing::Test {
protected:
  DownloadRunEndToEndTest() {
    provider = PrepareProviderDay(dir, state);
  }
  ~DownloadRunEndToEndTest() override { provider->Stop(); }

  void StartUp() { StartUp(state, viewer); }
  void StartUp(AppState &program, ForecastViewer &window) {
    StartProgram(program, window, dir, dialogs, clock);
  }
  // The first activation of `window`, with the answers already queued.
  void ActivateAnswered(AppState &program, ForecastViewer &window) {
    ActivationHooks hooks;
    hooks.MapSelectorChanged = [&window] { SeeMapChange(window.Selectors()); };
    ASSERT_TRUE(RunActivation(program, 15, hooks));
  }
  // The first activation: the map change and Today's offer, answered as given.
  void Activate(MsgResult answer, std::initializer_list<MsgResult> more = {}) {
    dialogs.AnswerMessage(answer);
    if (answer == MsgResult::No)
      dialogs.AnswerMessage(MsgResult::Ok); // "There is no data on this computer ..."
    for (MsgResult next : more)
      dialogs.AnswerMessage(next);
    ActivationHooks hooks;
    hooks.MapSelectorChanged = [this] { SeeMapChange(viewer.Selectors()); };
    ASSERT_TRUE(RunActivation(state, 15, hooks));
    ASSERT_FALSE(dialogs.Texts().isEmpty());
    EXPECT_EQ(dialogs.Texts().first(), GetOffer);
  }
  DownloadRunContext &Run() { return viewer.Download().Run(); }
  QStringList RequestedFiles() const {
    QStringList files;
    for (const tp::RecordedRequest &r : provider->Requests())
      files << QString::fromStdString(r.file);
    return files;
  }
  QString Log() const { return QString::fromLatin1(dir.Read("Downloads.txt")); }
  // Saves `day` as Tuesday 20 April 2010 of region NE, as an earlier run would have.
  bool StoreToday(DataSet &day) {
    Tables tables;
    setparmdata(tables);
    setregiondata(tables);
    Selection sel;
    sel.CurRegion = 8; // NE
    sel.SelYear = 2010;
    sel.SelMonth = 4;
    sel.SelDay = 20;
    sel.SelWeekday = 3;
    day.DataChanged = true;
    return SaveDataSetFile(day, sel, tables, dir.Path(), dialogs, {});
  }
  DataSet StoredDay(const QString &name = DayFile) {
    DataSet stored;
    EXPECT_TRUE(LoadDataSetFile(stored, dir.Path(), name, dialogs));
    return stored;
  }

  TempProgramDir dir;
  ScriptedDialogs dialogs;
  FixedClock clock{QDateTime(QDate(2010, 4, 20), QTime(10, 0))};
  AppState state;
  ForecastViewer viewer{state, dialogs, clock};
  std::unique_ptr<tp::TestProvider> provider;
};

TEST_F(DownloadRunEndToEndTest, GetYellowDataStoresTheDueCellsSavesAndLogsTheBatch) {
  StartUp();
  Activate(MsgResult::No);
  AvailabilityContext &avail = viewer.Availability();
  // Only the hours the provider publishes stay in view (12z..14z are hidden by the map's first
  // look), so every request produces a file.
  for (int t : {5, 6, 8, 9, 11, 12})
    HSRowClick(avail, t);
  provider->ClearRequests();
  dialogs.Clear();

  GetForecastClick(Run()); // Today stayed selected after the No: nothing more to ask
  EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join(" | ").toStdString();

  const QStringList files = RequestedFiles();
  ASSERT_GE(files.size(), 3);
  EXPECT_EQ(files.mid(0, 2), QStringList({"wfpm.18z.data.zip", "previous.wfpm.18z.data.zip"}));
  EXPECT_EQ(files[2], "wfpm.15z.data.zip");
  EXPECT_FALSE(files.contains("zsfclclft.18z.data.zip")) << "cloudbase is never asked for";
  EXPECT_EQ(files.indexOf("blwinddeg.18z.data.zip"), files.indexOf("blwindkt.18z.data.zip") + 1);
  const int batch = int(files.size()) - 2;
  EXPECT_EQ(state.download.FilesOK, batch);
  EXPECT_EQ(state.run.RequestsSent, batch);

  // The day is saved and holds the provider's values.
  ASSERT_TRUE(dir.Exists("Zizadez Data/" + DayFile));
  const DataSet day = StoredDay();
  for (const auto &[p, hour] : {std::pair{1, 18}, {7, 18}, {12, 0}}) {
    const int t = TimeindexFromZuluTime(hour);
    EXPECT_EQ(day.CellHeader(p, t, 0), -1) << p << " " << hour;
    EXPECT_EQ(day.CellHeader(p, t, 8), 9);
    EXPECT_EQ(day.CellHeader(p, t, 2), hour);
    for (int c = 1; c <= 51; c += 5)
      for (int r = 1; r <= 51; r += 5)
        ASSERT_EQ(day.CellGrid(p, t, c, r), Stored(tp::Value(p, hour, 9 + c, 19 + r)))
            << "parameter " << p << " hour " << hour << " at " << c << "," << r;
  }
  EXPECT_EQ(day.CellHeader(11, 7, 0), 0);
  EXPECT_FALSE(state.dataSet.DataChanged);

  // The selectors and the map follow.
  EXPECT_EQ(state.selection.SeeDate, "Today");
  EXPECT_EQ(state.selection.SeeParameter, "Thermal Strength");
  EXPECT_EQ(state.selection.SeeTime, "2:00p");
  EXPECT_EQ(state.painter.PreviousMapName, "Mifflin") << "the map was drawn";
  EXPECT_FALSE(state.bar.Pwait.Visible);
  EXPECT_FALSE(state.run.RunInProgress);
  EXPECT_EQ(state.avail.grid.Forcast(1, 7).BackColor, CellColour::Green);

  const QString log = Log();
  EXPECT_TRUE(log.startsWith("\r\nDOWNLOADING FILES FOR NE\r\nTHIS EXPECTED DAY IS 20\r\n"
                             "THIS EXPECTED MONTH IS 4\r\nTHIS DOWNLOAD WAS STARTED AT "));
  EXPECT_EQ(log.count("      Got: " + state.download.ProviderBase + "/ZAVU/RUC/NE/FCST/"), batch);
  EXPECT_TRUE(log.contains("      Got: " + state.download.ProviderBase +
                           "/ZAVU/RUC/NE/FCST/wfpm.18z.data.zip?id=pilot&pw=****\r\n\r\n"));
  EXPECT_TRUE(log.contains(QString("GOT %1 FILES BUT ALSO GOT 0 FILES WITH ERRORS\r\nFinished at ").arg(batch)));
  EXPECT_TRUE(log.endsWith("\r\n\r\n\r\n\r\n"));
  EXPECT_FALSE(log.contains("secret"));
}

TEST_F(DownloadRunEndToEndTest, TheDownloadKeepsTheDamagedDayItReplaces) {
  // Today as an earlier run stored it, then damaged on disk.
  {
    DataSet day;
    day.Allocate(51, 51);
    day.CellHeader(1, 7, 0) = -1;
    day.CellGrid(1, 7, 10, 10) = 480;
    ASSERT_TRUE(StoreToday(day));
  }
  QByteArray damaged = dir.Read("Zizadez Data/" + DayFile);
  for (int i = 20; i < 30; ++i)
    damaged[i] = char(damaged[i] ^ 0xA5);
  dir.Write("Zizadez Data/" + DayFile, damaged);

  StartUp();
  dialogs.AnswerMessage(MsgResult::Ok);  // the refusal
  dialogs.AnswerMessage(MsgResult::Yes); // the offer, as for a day not stored
  ActivationHooks hooks;
  hooks.MapSelectorChanged = [this] { SeeMapChange(viewer.Selectors()); };
  ASSERT_TRUE(RunActivation(state, 15, hooks));
  const QStringList texts = dialogs.Texts();
  ASSERT_EQ(texts.size(), 2) << texts.join("\n").toStdString();
  EXPECT_TRUE(texts[0].contains(DayFile + " is damaged and was not loaded"));
  EXPECT_TRUE(texts[0].endsWith("kept in the same folder as \"" + DayFile + ".damaged\"."));
  EXPECT_EQ(texts[1], GetOffer);
  EXPECT_TRUE(dialogs.Unexpected().isEmpty());

  ASSERT_GT(state.download.FilesOK, 0);
  EXPECT_EQ(dir.Read("Zizadez Data/" + DayFile + ".damaged"), damaged);
  EXPECT_EQ(StoredDay().CellHeader(1, 7, 8), 9) << "the downloaded day replaced it";
  // The copy is no stored day: the date list shows the day once.
  EXPECT_EQ(state.bar.DateCombo.Items.count("Tue_Apr_20_2010"), 1)
      << state.bar.DateCombo.Items.join(", ").toStdString();
}

// Today stored under the map's window with the early hours, and a damaged file of today under
// another window that the loader meets first: the download of the other hours adds to the stored
// day, and the damaged file is kept aside.
TEST_F(DownloadRunEndToEndTest, ADamagedFileUnderAnotherWindowLeavesTheStoredHoursInPlace) {
  const QString otherWindow = "NE_100420_Tue_Apr_20_40C_41R.zzd"; // sorts before DayFile
  {
    DataSet day;
    day.Allocate(51, 51);
    for (int t = 1; t <= 3; ++t) { // 12z..14z, which no later run asks for again
      std::int16_t *record = day.HeaderRecord(1, t);
      record[0] = -1;
      record[3] = 4, record[4] = 20, record[5] = 2010; // received for today
      record[2] = std::int16_t(11 + t);
      record[8] = 3;
      record[12] = 10, record[13] = 60, record[14] = 20, record[15] = 70;
      day.CellGrid(1, t, 7, 9) = std::int16_t(500 + t);
    }
    ASSERT_TRUE(StoreToday(day));
  }
  const QByteArray damaged = "a day of another window, cut short";
  dir.Write("Zizadez Data/" + otherWindow, damaged);

  StartUp();
  dialogs.AnswerMessage(MsgResult::Ok);  // the refusal
  dialogs.AnswerMessage(MsgResult::Yes); // the offer to update the stored day
  ActivationHooks hooks;
  hooks.MapSelectorChanged = [this] { SeeMapChange(viewer.Selectors()); };
  ASSERT_TRUE(RunActivation(state, 15, hooks));
  const QStringList texts = dialogs.Texts();
  ASSERT_EQ(texts.size(), 2) << texts.join("\n").toStdString();
  EXPECT_TRUE(texts[0].contains(otherWindow + " is damaged and was not loaded"));
  EXPECT_EQ(texts[1], "Would you like me to connect and see if I can update Today's yellow data?");
  EXPECT_TRUE(dialogs.Unexpected().isEmpty());
  ASSERT_GT(state.download.FilesOK, 0);

  const DataSet day = StoredDay();
  for (int t = 1; t <= 3; ++t) {
    EXPECT_EQ(day.CellHeader(1, t, 0), -1) << "hour " << 11 + t;
    EXPECT_EQ(day.CellGrid(1, t, 7, 9), 500 + t) << "hour " << 11 + t;
  }
  const int t18 = TimeindexFromZuluTime(18);
  EXPECT_EQ(day.CellHeader(1, t18, 0), -1) << "the new hours joined them";
  EXPECT_EQ(day.CellGrid(1, t18, 7, 9), Stored(tp::Value(1, 18, 9 + 7, 19 + 9)));
  EXPECT_EQ(dir.Read("Zizadez Data/" + otherWindow + ".damaged"), damaged);
  EXPECT_FALSE(dir.Exists("Zizadez Data/" + otherWindow));
}

// A day of the window cols x rows holding `parameter` at 12z..14z (base + 1, 2, 3 at one
// point), a forecast period no later run asks for again. A window of 51 x 51 points is the one
// the provider sends for the map's region.
DataSet EarlyHours(int cols, int rows, int parameter, std::int16_t base) {
  DataSet d;
  d.Allocate(cols, rows);
  for (int t = 1; t <= 3; ++t) {
    std::int16_t *record = d.HeaderRecord(parameter, t);
    record[0] = -1;
    record[3] = 4, record[4] = 20, record[5] = 2010; // received for today
    record[2] = std::int16_t(11 + t);
    record[8] = 3;
    record[12] = std::int16_t(cols == 51 ? 10 : 1), record[13] = std::int16_t(record[12] + cols - 1);
    record[14] = std::int16_t(cols == 51 ? 20 : 1), record[15] = std::int16_t(record[14] + rows - 1);
    d.CellGrid(parameter, t, 7, 9) = std::int16_t(base + t);
  }
  return d;
}

// Today stored only under another window than the provider sends: the run starts today's file
// of the provider's window afresh and leaves the other as it was.
TEST_F(DownloadRunEndToEndTest, ADayStoredOnlyUnderAnotherWindowIsFetchedAfreshBesideIt) {
  const QString otherWindow = "Zizadez Data/NE_100420_Tue_Apr_20_40C_41R.zzd";
  DataSet other = EarlyHours(40, 41, 1, 900);
  ASSERT_TRUE(StoreToday(other));
  const QByteArray otherBytes = dir.Read(otherWindow);
  StartUp();
  dialogs.AnswerMessage(MsgResult::Yes);
  ActivateAnswered(state, viewer);
  EXPECT_EQ(dialogs.Texts(),
            QStringList({"Would you like me to connect and see if I can update Today's yellow data?"}));
  EXPECT_TRUE(dialogs.Unexpected().isEmpty());

  ASSERT_GT(state.download.FilesOK, 0);
  EXPECT_EQ(state.run.FilesRefused, 0);
  EXPECT_EQ(state.dataSet.SourceFile, DayFile);
  const DataSet saved = StoredDay();
  EXPECT_EQ(saved.CellHeader(1, TimeindexFromZuluTime(18), 0), -1);
  for (int t = 1; t <= 3; ++t)
    EXPECT_EQ(saved.CellHeader(1, t, 0), 0) << "nothing of the other window, hour " << 11 + t;
  EXPECT_EQ(dir.Read(otherWindow), otherBytes);
}

// A file beside today's own that is not its data: a copy a file manager or a sync tool made
// (each sorts before the day's file), or today under another window than the provider sends.
struct BesideFile {
  const char *name;
  int cols, rows;
};

class FilesBesideTheDay : public DownloadRunEndToEndTest,
                          public ::testing::WithParamInterface<BesideFile> {
protected:
  // Today's own file holds thermal strength at 12z..14z, which no run asks for again; the file
  // beside it holds the BL top at those hours, under its own window.
  void StoreBothDays() {
    const BesideFile &other = GetParam();
    DataSet beside = EarlyHours(other.cols, other.rows, 2, 900);
    ASSERT_TRUE(StoreToday(beside));
    const QString stored = "Zizadez Data/" + DataSetFileName("NE_100420_Tue_Apr_20", other.cols, other.rows);
    const QString name = "Zizadez Data/" + QString(other.name);
    if (stored != name) {
      ASSERT_TRUE(QFile::rename(dir.File(stored), dir.File(name)));
    }
    besideBytes = dir.Read(name);
    DataSet own = EarlyHours(51, 51, 1, 500);
    ASSERT_TRUE(StoreToday(own));
  }
  void ExpectOwnHoursKept(const DataSet &shown) {
    for (int t = 1; t <= 3; ++t) {
      EXPECT_EQ(shown.CellHeader(1, t, 0), -1) << "hour " << 11 + t;
      EXPECT_EQ(shown.CellGrid(1, t, 7, 9), 500 + t) << "hour " << 11 + t;
      EXPECT_EQ(shown.CellHeader(2, t, 0), 0) << "nothing of the other file, hour " << 11 + t;
    }
  }
  void ExpectFolderAsSaved() {
    const QStringList files = QDir(dir.File("Zizadez Data")).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files, QStringList({GetParam().name, DayFile}));
    EXPECT_EQ(dir.Read("Zizadez Data/" + QString(GetParam().name)), besideBytes);
  }
  QByteArray besideBytes;
};

TEST_P(FilesBesideTheDay, AreNeitherLoadedNorWrittenAndTheDayKeepsItsHours) {
  StoreBothDays();
  StartUp();
  dialogs.AnswerMessage(MsgResult::Yes);
  ActivateAnswered(state, viewer);
  EXPECT_EQ(dialogs.Texts(),
            QStringList({"Would you like me to connect and see if I can update Today's yellow data?"}));
  EXPECT_TRUE(dialogs.Unexpected().isEmpty());

  // The run added to today's own file.
  ASSERT_GT(state.download.FilesOK, 0);
  EXPECT_EQ(state.run.FilesRefused, 0) << "no reply refused for the window loaded first";
  EXPECT_EQ(state.dataSet.SourceFile, DayFile);
  const DataSet saved = StoredDay();
  ExpectOwnHoursKept(saved);
  const int t18 = TimeindexFromZuluTime(18);
  EXPECT_EQ(saved.CellHeader(1, t18, 0), -1) << "the new hours joined them";
  EXPECT_EQ(saved.CellGrid(1, t18, 7, 9), Stored(tp::Value(1, 18, 9 + 7, 19 + 9)));
  ExpectFolderAsSaved();
  EXPECT_EQ(state.bar.DateCombo.Items.mid(2), QStringList({"Tue_Apr_20_2010"}));

  // Started again, before any probe, the program shows what was saved, not the file that sorts
  // first. The first program has ended: the folder is free for the next.
  state.FolderLock.reset();
  AppState again;
  again.secrets = SecretBox(dir.File("keys"));
  again.download.ProviderBase = state.download.ProviderBase;
  ForecastViewer window{again, dialogs, clock};
  dialogs.Clear();
  dialogs.AnswerMessage(MsgResult::No);
  StartUp(again, window);
  ActivateAnswered(again, window);
  EXPECT_EQ(again.dataSet.SourceFile, DayFile);
  ExpectOwnHoursKept(again.dataSet);
  EXPECT_EQ(again.dataSet.CellGrid(1, t18, 7, 9), saved.CellGrid(1, t18, 7, 9));
  ExpectFolderAsSaved();
}

INSTANTIATE_TEST_SUITE_P(
    CopiesAndWindows, FilesBesideTheDay,
    ::testing::Values(BesideFile{"NE_100420_Tue_Apr_20_51C_51R (copy).zzd", 51, 51},
                      BesideFile{"NE_100420_Tue_Apr_20_51C_51R-old.zzd", 51, 51},
                      BesideFile{"NE_100420_Tue_Apr_20_51C_051R.zzd", 51, 51},
                      BesideFile{"NE_100420_Tue_Apr_20_51C_51R.sync-conflict-20100420-094512-ABCDEFG.zzd", 51, 51},
                      BesideFile{"NE_100420_Tue_Apr_20_40C_41R.zzd", 40, 41}),
    [](const auto &param) {
      const int i = int(param.index);
      return std::string(i == 4 ? "AnotherWindow" : "Copy" + std::to_string(i));
    });

// A run whose every file is answered with the same fault, and what the pilot is told of it.
struct FaultTold {
  tp::Fault fault;
  const char *why; // the first refused file's reason
};

class EveryFileFaulty : public DownloadRunEndToEndTest,
                        public ::testing::WithParamInterface<FaultTold> {};

TEST_P(EveryFileFaulty, TheQuestionAndTheSummarySayWhatCame) {
  const FaultTold &told = GetParam();
  provider->Configure([&told](tp::Config &c) { c.fault = told.fault; });
  StartUp();
  // The offer, going on past thermal strength, and the summary.
  Activate(MsgResult::Yes, {MsgResult::Yes, MsgResult::Ok});
  const QStringList texts = dialogs.Texts();
  ASSERT_GE(texts.size(), 3) << texts.join("\n").toStdString();
  const QString question = texts[1];
  const QString summary = texts[2];
  EXPECT_TRUE(question.startsWith("I have checked for new (yellow ones) Thermal Strength data "));
  EXPECT_TRUE(question.endsWith("Do you want me to finish checking all yellow data?"));
  const int asked = int(provider->Requests().size()) - 2;
  EXPECT_TRUE(summary.startsWith(QString("No new data received of the %1 files asked for.").arg(state.run.RequestsSent)))
      << summary.toStdString();
  EXPECT_FALSE(question.contains("did not find any")) << question.toStdString();
  EXPECT_TRUE(question.contains(" files received were refused, the first because " + QString(told.why) + "."))
      << question.toStdString();
  EXPECT_TRUE(summary.endsWith(QString(" %1 files received were refused, the first because %2.")
                                   .arg(asked)
                                   .arg(told.why)))
      << summary.toStdString();
  EXPECT_EQ(state.download.FilesOK, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, EveryFileFaulty,
    ::testing::Values(FaultTold{tp::Fault::WrongHour, "it was for 18z, not 15z"},
                      FaultTold{tp::Fault::WrongParameter, "it was BL Top, not Thermal Strength"},
                      FaultTold{tp::Fault::WrongRegion, "it was for region NW, not NE"},
                      FaultTold{tp::Fault::DamagedHeader, "its header is not sound: No Fcst= in header"},
                      FaultTold{tp::Fault::ShortBody, "it held 1326 of the 2601 numbers of its window"}),
    [](const auto &param) { return std::to_string(param.index); });

// A message the pilot reads holds words, never a reply's bytes or markup.
void ExpectPlainWords(const QString &text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if ((u < 0x20 && u != u'\n') || (u >= 0x7F && u <= 0x9F) || u == u'<' || u == u'>') {
      ADD_FAILURE() << "character " << int(u) << " in: " << text.toStdString();
      return;
    }
  }
  EXPECT_FALSE(text.contains("PK")) << text.toStdString();
}

// The date probe is served well and every file of the batch meets the same server fault, on a
// day that already holds a cell.
struct ReplyFault {
  tp::Fault fault;
  const char *why;     // the first failure as the pilot is told it
  const char *caption; // of a failed cell's label
  // The last line of the message each file gets at once when no reply came; none when one did.
  const char *eachFile = nullptr;
  // The server goes away after the date probe: every connection of the batch is refused.
  bool serverGone = false;
};

const char *const ReplyFaultNames[] = {"Http500",  "Http404",      "CrcError",  "Truncated",
                                       "NotZip",   "Silent",       "CloseMidBody", "ServerGone"};
const char *const NoResponse = "And got no response, possibly a bad internet connection or a firewall.";

class EveryBatchReplyFails : public DownloadRunEndToEndTest,
                             public ::testing::WithParamInterface<ReplyFault> {};

TEST_P(EveryBatchReplyFails, CountsAsFailedTellsTheFirstCauseAndWritesTheSummary) {
  const ReplyFault &told = GetParam();
  // Thermal strength at 21z, a final 6-hour forecast: stored, and never due again.
  const int t21 = TimeindexFromZuluTime(21);
  {
    DataSet day = EarlyHours(51, 51, 1, 500);
    std::int16_t *record = day.HeaderRecord(1, t21);
    std::copy(day.HeaderRecord(1, 1), day.HeaderRecord(1, 1) + 22, record);
    record[2] = 21;
    record[8] = 6;
    day.CellGrid(1, t21, 7, 9) = 321;
    ASSERT_TRUE(StoreToday(day));
  }
  const QByteArray storedBytes = dir.Read("Zizadez Data/" + DayFile);
  StartUp();
  dialogs.AnswerMessage(MsgResult::No);
  ActivateAnswered(state, viewer);
  AvailabilityContext &avail = viewer.Availability();
  // Only the hours the provider publishes stay in view, so that every request gets a reply.
  for (int t : {5, 6, 8, 9, 11, 12})
    HSRowClick(avail, t);
  provider->Configure([&told](tp::Config &c) {
    c.fault = told.fault;
    c.faultAfter = 2;
  });
  int transfers = 0;
  if (told.serverGone)
    viewer.Download().RequestHooks().Transfer = [&](const TransferRequest &r) {
      if (++transfers == 3)
        provider->Stop();
      return FetchReply(r);
    };
  // A server that does not answer is given up soon.
  if (told.fault == tp::Fault::Silent)
    state.download.Transfer.total = std::chrono::milliseconds(30);
  provider->ClearRequests();
  dialogs.Clear();
  const int t15 = TimeindexFromZuluTime(15);
  GridLabel failedLabel, storedLabel;
  CellColour failedBox = CellColour::ButtonFace;
  dialogs.WhileShown = [&](const ScriptedDialogs::Shown &box) {
    if (box.text.startsWith("I have checked for new"))
      dialogs.AnswerMessage(MsgResult::Yes); // finish checking after thermal strength
    if (!box.text.startsWith("No new data"))
      return;
    failedLabel = state.avail.grid.Forcast(1, t15);
    failedBox = state.avail.grid.Ptime(1, t15).BackColor;
    storedLabel = state.avail.grid.Forcast(1, t21);
  };
  GetForecastClick(Run());

  const int asked = state.run.RequestsSent;
  ASSERT_GE(asked, 3);
  if (!told.eachFile) {
    EXPECT_EQ(int(provider->Requests().size()) - 2, asked);
    EXPECT_EQ(RequestedFiles().value(2), "wfpm.15z.data.zip");
  }
  EXPECT_EQ(state.download.FilesOK, 0);
  EXPECT_EQ(state.download.FilesWrong, -asked) << "every request counted as a file with errors";
  EXPECT_EQ(state.run.FilesFailed, asked);
  EXPECT_EQ(state.run.FilesRefused, 0);

  const QString failed = QString("%1 files could not be received; the first got %2.").arg(asked);
  QStringList texts = dialogs.Texts();
  // Each file that got no reply is told at once, in one message of its own; the batch's question
  // and summary come as for every other failure.
  const QStringList eachFile = texts.filter(QRegularExpression("^Error \\d+ Asked for "));
  for (const QString &text : eachFile)
    texts.removeOne(text);
  EXPECT_EQ(eachFile.size(), told.eachFile ? asked : 0);
  for (const QString &text : eachFile)
    EXPECT_TRUE(text.endsWith(QString("&pw=****\n") + told.eachFile)) << text.toStdString();
  ASSERT_EQ(texts.size(), 2) << texts.join("\n").toStdString();
  EXPECT_TRUE(texts[0].startsWith("I have checked for new (yellow ones) Thermal Strength data and "
                                  "got none I could use: "))
      << texts[0].toStdString();
  EXPECT_TRUE(texts[0].endsWith(" could not be received; the first got " + QString(told.why) +
                                ".  Do you want me to finish checking all yellow data?"))
      << texts[0].toStdString();
  EXPECT_EQ(texts[1], QString("No new data received of the %1 files asked for. ").arg(asked) +
                          failed.arg(told.why));
  for (const QString &text : texts)
    ExpectPlainWords(text);
  EXPECT_TRUE(dialogs.Unexpected().isEmpty());

  // While the pilot reads the summary, the failed cell says so and is still due; nothing is
  // recorded for it, and the stored cell is left as it was.
  EXPECT_EQ(failedLabel.BackColor, CellColour::Red);
  EXPECT_EQ(failedLabel.Caption, told.caption);
  EXPECT_EQ(failedBox, CellColour::Yellow);
  EXPECT_EQ(storedLabel.BackColor, CellColour::Green);
  EXPECT_EQ(state.dataSet.CellHeader(1, t15, 0), 0) << "neither stored nor \"not available\"";
  EXPECT_NE(state.avail.grid.Forcast(1, t15).BackColor, CellColour::Orange);
  EXPECT_EQ(state.avail.grid.Ptime(1, t15).BackColor, CellColour::Yellow);
  EXPECT_EQ(state.avail.grid.Forcast(1, t21).BackColor, CellColour::Green);
  EXPECT_EQ(dir.Read("Zizadez Data/" + DayFile), storedBytes) << "nothing new, nothing written";

  const QString log = Log();
  EXPECT_TRUE(log.startsWith("\r\nDOWNLOADING FILES FOR NE\r\nTHIS EXPECTED DAY IS 20\r\n"))
      << log.left(300).toStdString();
  EXPECT_TRUE(log.contains("DOWNLOAD ERROR, asked for " + state.download.ProviderBase +
                           "/ZAVU/RUC/NE/FCST/wfpm.15z.data.zip?id=pilot&pw=**** and got " +
                           told.why + "\r\n"))
      << log.toStdString();
  EXPECT_EQ(log.count("DOWNLOAD ERROR, asked for "), asked);
  EXPECT_FALSE(log.contains("Got66")) << "through the batch's log";
  EXPECT_TRUE(log.contains(QString("GOT 0 FILES BUT ALSO GOT %1 FILES WITH ERRORS\r\nFinished at ").arg(asked)));
  EXPECT_FALSE(log.contains("secret"));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, EveryBatchReplyFails,
    ::testing::Values(
        ReplyFault{tp::Fault::Http500, "HTTP 500 Internal Server Error (\"The forecast server failed.\")", "500"},
        ReplyFault{tp::Fault::Http404, "HTTP 404 Not Found (\"No such forecast file.\")", "404"},
        ReplyFault{tp::Fault::CrcError, "a damaged archive (CRC error)", "zip"},
        ReplyFault{tp::Fault::TruncatedZip, "an incomplete archive (its end is missing)", "zip"},
        ReplyFault{tp::Fault::NotZip,
                   "a reply that is not a ZIP archive (\"The forecast you asked for is being "
                   "prepared; try again later.\")",
                   "zip"},
        ReplyFault{tp::Fault::Silent, "no response from the server (it did not answer in time)", "net",
                   NoResponse},
        ReplyFault{tp::Fault::CloseMidBody, "a reply that broke off before its end", "net",
                   "And the transfer broke off before the whole file had arrived, possibly a bad "
                   "internet connection."},
        ReplyFault{tp::Fault::None, "no connection to the server (it refused the connection)", "net",
                   NoResponse, true}),
    [](const auto &param) { return std::string(ReplyFaultNames[param.index]); });

// The batch's first file fails and the others come: they are the batch's day, stored, and the
// pilot hears of the one that failed.
TEST_F(DownloadRunEndToEndTest, AFailedFirstFileLeavesTheBatchsDayAndIsToldAtTheEnd) {
  StartUp();
  Activate(MsgResult::No);
  for (int t : {5, 6, 8, 9, 11, 12})
    HSRowClick(viewer.Availability(), t);
  provider->Configure([](tp::Config &c) { c.fileFaults["wfpm.15z.data.zip"] = tp::Fault::Http500; });
  provider->ClearRequests();
  dialogs.Clear();
  dialogs.AnswerMessage(MsgResult::Ok);
  GetForecastClick(Run());

  const int asked = int(provider->Requests().size()) - 2;
  ASSERT_GE(asked, 3);
  EXPECT_EQ(state.download.FilesOK, asked - 1) << "no file refused for another day";
  EXPECT_EQ(state.run.FilesRefused, 0);
  EXPECT_EQ(dialogs.Texts(),
            QStringList({QString("Received %1 files, but 1 file could not be received: it got HTTP "
                                 "500 Internal Server Error (\"The forecast server failed.\").")
                             .arg(asked - 1)}));
  const DataSet day = StoredDay();
  EXPECT_EQ(day.CellHeader(1, TimeindexFromZuluTime(15), 0), 0);
  EXPECT_EQ(day.CellHeader(1, TimeindexFromZuluTime(18), 0), -1);
  EXPECT_TRUE(Log().contains(QString("GOT %1 FILES BUT ALSO GOT 1 FILES WITH ERRORS\r\n").arg(asked - 1)));
}

TEST_F(DownloadRunEndToEndTest, ProbeFindsThePreviousDayOrNeither) {
  // The provider is a day ahead: the selected day is its previous one.
  provider->Configure([](tp::Config &c) { c.current = {2010, 4, 21}; });
  StartUp();
  Activate(MsgResult::Yes);
  const QStringList files = RequestedFiles();
  ASSERT_GT(files.size(), 2);
  EXPECT_EQ(files.mid(0, 2), QStringList({"wfpm.18z.data.zip", "previous.wfpm.18z.data.zip"}));
  for (const QString &file : files.mid(2))
    EXPECT_TRUE(file.startsWith("previous.")) << file.toStdString();
  EXPECT_TRUE(state.run.RequestPrefix.isEmpty()) << "the next run starts without a prefix";
  EXPECT_EQ(StoredDay().CellHeader(1, 7, 0), -1);

  // Five days ahead: neither probe names the selected day.
  provider->Configure([](tp::Config &c) { c.current = {2010, 4, 25}; });
  provider->ClearRequests();
  dialogs.Clear();
  dialogs.AnswerMessage(MsgResult::Ok);
  GetForecastClick(Run());
  EXPECT_EQ(RequestedFiles().size(), 2);
  EXPECT_EQ(dialogs.Texts(),
            QStringList({"Having trouble receiving the data for this map for Today.  Please try "
                         "again. 4/20 <> 4/25"}));
  EXPECT_EQ(state.selection.SeeDate, "Today");
  EXPECT_EQ(state.selection.LastDateText, "Today");
}

TEST_F(DownloadRunEndToEndTest, NoThermalStrengthAndNoEndsTheRequests) {
  // The probe's file (18z) is there, but its row is hidden and the other hours are not available.
  provider->Configure([](tp::Config &c) {
    for (const char *hour : {"15z", "21z", "0z"})
      c.fileFaults[std::string("wfpm.") + hour + ".data.zip"] = tp::Fault::NotAvailable;
  });
  StartUp();
  Activate(MsgResult::No);
  HSRowClick(viewer.Availability(), 7);
  provider->ClearRequests();
  dialogs.Clear();
  dialogs.AnswerMessage(MsgResult::No);
  GetForecastClick(Run());

  EXPECT_TRUE(dialogs.Unexpected().isEmpty());
  // Declined: no no-new-data message, and Today, which had nothing before either, stays.
  ASSERT_EQ(dialogs.Texts().size(), 1) << dialogs.Texts().join(" | ").toStdString();
  EXPECT_TRUE(dialogs.Texts()[0].startsWith("I have checked for new (yellow ones) Thermal Strength "
                                            "data and did not find any."))
      << dialogs.Texts()[0].toStdString();
  EXPECT_EQ(state.selection.SeeDate, "Today");
  EXPECT_TRUE(state.map.MapOptions.Visible);
  for (const QString &file : RequestedFiles())
    EXPECT_TRUE(file.contains("wfpm.")) << "nothing after thermal strength: " << file.toStdString();
  EXPECT_EQ(state.download.FilesOK, 0);
  EXPECT_FALSE(dir.Exists("Zizadez Data/" + DayFile)) << "nothing new, nothing saved";
  EXPECT_FALSE(state.run.RunInProgress);
  EXPECT_FALSE(state.bar.Pwait.Visible);
}

TEST_F(DownloadRunEndToEndTest, AutomaticRunRetriesUnavailableCellsInASecondPass) {
  // 6-hour forecasts are final, so nothing turns yellow again; the wind direction at 18z, fetched
  // with the wind speed though its column is hidden, is not available yet.
  provider->Configure([](tp::Config &c) {
    c.forecastPeriod = 6;
    c.fileFaults["blwinddeg.18z.data.zip"] = tp::Fault::NotAvailable;
  });
  StartUp();
  Activate(MsgResult::Yes);
  ASSERT_EQ(dialogs.Texts(), QStringList({GetOffer}));
  ASSERT_EQ(state.avail.grid.Forcast(7, 7).Caption, "na");

  // A tick with automatic retrieval on: the first pass finds nothing to ask for, so the second
  // pass asks again for the unavailable cells of the hours whose thermal strength is stored.
  provider->Configure([](tp::Config &c) { c.fileFaults.clear(); });
  provider->ClearRequests();
  state.run.AutoRetrieveTicked = true;
  state.settings.AutoR = -1;
  state.settings.AutoMin = 5;
  clock.Set(clock.Now().addSecs(600));
  UgreenTimer(Run());
  EXPECT_EQ(dialogs.Texts(), QStringList({GetOffer})) << "an automatic run asks nothing";
  EXPECT_EQ(RequestedFiles(), QStringList({"wfpm.18z.data.zip", "previous.wfpm.18z.data.zip",
                                           "blwinddeg.18z.data.zip"}));
  EXPECT_EQ(state.download.FilesOK, 1);
  EXPECT_EQ(StoredDay().CellHeader(7, 7, 0), -1);
  EXPECT_EQ(Log().count("DOWNLOADING FILES FOR NE"), 2) << "the second pass opens the log again";
  EXPECT_EQ(state.run.LastAutoRetrieve, clock.Now());
}

// Esc, or the main window being closed (which gives up the transfer the same way), while a
// silent server keeps the run waiting.
class SilentServerStop : public DownloadRunEndToEndTest,
                         public ::testing::WithParamInterface<bool> {};

TEST_P(SilentServerStop, KeepsTheWindowAliveAndStopsAfterThatFile) {
  const bool byClose = GetParam();
  provider->Configure([](tp::Config &c) { c.fileFaults["hft.15z.data.zip"] = tp::Fault::Silent; });
  StartUp();
  // The transfers run on a worker thread; the window's timer goes on meanwhile.
  ThreadedTransfer transfer;
  transfer.EscPressed = [this] { state.run.StopDownloads = true; };
  transfer.RequestTimeLimit = std::chrono::seconds(20);
  DownloadHooks &request = viewer.Download().RequestHooks();
  request.Yield = [&] { transfer.Yield(); };
  request.Transfer = [&](const TransferRequest &r) { return transfer.Transfer(r); };
  QLineEdit focus;
  focus.show();
  int ticksDuringSilence = 0;
  int requestsAtEsc = -1;
  bool secondRunStarted = false;
  QTimer timer;
  timer.setInterval(20);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (provider->Requests().empty() || RequestedFiles().last() != "hft.15z.data.zip")
      return;
    if (++ticksDuringSilence == 10) {
      // A minute tick while the run waits starts nothing.
      state.run.AutoRetrieveTicked = true;
      state.settings.AutoR = -1;
      const auto before = provider->Requests().size();
      UgreenTimer(Run());
      GetForecastClick(Run());
      secondRunStarted = provider->Requests().size() != before;
      requestsAtEsc = int(provider->Requests().size());
      if (byClose) {
        state.run.CloseRequested = true; // what the main window's close does
        transfer.Cancel();
      } else {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&focus, &esc);
      }
    }
  });
  timer.start();
  QElapsedTimer elapsed;
  elapsed.start();
  Activate(MsgResult::Yes);
  timer.stop();

  EXPECT_GE(ticksDuringSilence, 10) << "the timer fired while the file was awaited";
  EXPECT_FALSE(secondRunStarted);
  EXPECT_LT(elapsed.elapsed(), 15000) << "the transfer under way was ended";
  EXPECT_EQ(dialogs.Texts(), QStringList({GetOffer})) << "a stopped transfer is no connection trouble";
  EXPECT_EQ(state.run.FilesFailed, 0) << "nor a failed file";
  EXPECT_FALSE(Log().contains("DOWNLOAD ERROR")) << Log().toStdString();
  EXPECT_EQ(int(provider->Requests().size()), requestsAtEsc) << "no request after that file";
  EXPECT_FALSE(state.run.StopDownloads);
  EXPECT_EQ(StoredDay().CellHeader(1, 7, 0), -1) << "the closing steps saved what had come";
  EXPECT_FALSE(state.run.RunInProgress);
}

INSTANTIATE_TEST_SUITE_P(EscOrClose, SilentServerStop, ::testing::Bool(),
                         [](const auto &param) { return param.param ? "Close" : "Esc"; });

TEST_F(DownloadRunEndToEndTest, RefusalStopsTheRunAndItsClosingStepsStillRun) {
  provider->Configure([](tp::Config &c) { c.fileFaults["hft.15z.data.zip"] = tp::Fault::Refusal; });
  StartUp();
  Activate(MsgResult::Yes, {MsgResult::Ok});
  EXPECT_EQ(dialogs.Texts().value(1),
            "Your data request has been refused by Dr. Zarn.  Please make sure your Dr. Zarn "
            "Username and Password are correct.");
  EXPECT_EQ(RequestedFiles().last(), "hft.15z.data.zip");
  EXPECT_FALSE(state.run.StopDownloads);
  EXPECT_EQ(StoredDay().CellHeader(1, 7, 0), -1);
  EXPECT_TRUE(Log().contains("Got => ERROR => Sent to Dr. Zarns Registration Page =>"));
}

} // namespace
} // namespace kelvara::test
