/*
 * Drives the download run's control flow (date probe, batch of yellow cells, automatic retrieval,
 * interval question) with no network or window. The fixture fills the run's hooks with lambdas:
 * GetWeb goes to a fake that records the file name and changes the counters, cell headers, labels
 * and selection the run reads afterwards, while many other hooks just note their name in `calls`.
 * A test sets `yellow` and `outcome`, starts the run, then compares `requests`, `calls`, `pwait`
 * and the dialogs. A run normally begins with two probe files, so the batch's own files are read
 * from index 2 on.
 */
#include "datastore/DataSet.h"
#include "datastore/ProgramSettings.h"
#include "datastore/Selection.h"
#include "datastore/Tables.h"
#include "download/DownloadRun.h"
#include "download/DownloadRunState.h"
#include "platform/Clock.h"
#include "platform/ScriptedDialogs.h"

#include "Printers.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <limits>
#include <map>
#include <set>


namespace kelvara::test {
namespace {

// The run's control flow over a scripted provider: the probe answers with the provider's current
// day (and the previous day for "previous." files), each batch request stores, refuses or finds
// nothing as `outcome` says, and every hook records its call.
class DownloadRunTest : public ::testing::Test {
protected:
  // What a batch request does to the state: Stored adds to filesOk and sets the cell's header to
  // -1, NotAvailable and Failed both take one from filesWrong, and Nothing changes none of these.
  // NotAvailable also captions the label "na", while Failed counts in run.FilesFailed.
  enum class Outcome { Stored, NotAvailable, Failed, Nothing };

  // AutoMin is 5, the interval that holds unless a test sets its own. SeeDate and LastDateText
  // start alike, so a run that puts the selector back shows up as "SeeDate:Today" in `calls`.
  DownloadRunTest() {
    setparmdata(tables);
    setregiondata(tables);
    sel.CurRegion = 2; // NW, time mark 21z: rows 4..16
    sel.SeeDate = sel.LastDateText = "Today";
    SelectToday();
    data.Allocate(5, 4);
    data.NCols = data.NColsLoaded = 5;
    data.NRows = data.NRowsLoaded = 4;
    settings.AutoMin = 5;

    DownloadRunHooks &h = ctx.hooks;
    h.GetWeb = [this](const QString &file, int p, int t) { GetWeb(file, p, t); };
    h.WriteBatchSummary = [this](int ok, int wrong) {
      calls << QString("summary %1 %2").arg(ok).arg(wrong);
    };
    h.CloseBatchLog = [this] { calls << "CloseBatchLog"; };
    // The grid the run sees comes from three places: yellow from the set, captions from `labels`,
    // and green from a header of -1, so a cell turns green as soon as the fake stores it.
    h.CellYellowAndVisible = [this](int p, int t) { return yellow.count({p, t}) > 0; };
    h.LabelCaption = [this](int p, int t) { return labels[{p, t}]; };
    h.LabelGreen = [this](int p, int t) { return data.CellHeader(p, t, 0) == -1; };
    h.RefreshParmTimes = [this] { calls << "RefreshParmTimes"; };
    h.Allgrey = [this] { calls << "Allgrey"; };
    h.ReapplyLook = [this] { calls << "ReapplyLook"; };
    h.MapOptionsVisible = [] { return true; };
    h.PwaitON = [this] { calls << "PwaitON"; };
    h.PwaitOFF = [this] { calls << "PwaitOFF"; };
    // Overwrites instead of collecting, so `pwait` ends as the last text of the run. A test that
    // needs the single progress lines replaces this hook.
    h.SetPwaitText = [this](const QString &text) { pwait = text; };
    h.SetDateCombo = [this] { calls << "SetDateCombo"; };
    h.DateFromDateCombo = [this] { SelectToday(); };
    h.SetSeeDateText = [this](const QString &text) { calls << "SeeDate:" + text; };
    h.SetParmTimeCombos = [this](const QString &p, const QString &t) { calls << "Combos:" + p + "," + t; };
    h.RedrawZizadez = [this] { calls << "Redraw"; };
    h.SaveDataSetFile = [this] { calls << "Save"; };
    h.Beep = [this] { calls << "Beep"; };
    h.putprogramini = [this] { calls << "putprogramini"; };
    h.ShowDownloadStatus = [this](const QDateTime &) { calls << "ShowDownloadStatus"; };
    h.RestartMinuteTimer = [this] { calls << "RestartMinuteTimer"; };
  }

  void SelectToday() {
    sel.SelYear = 2010;
    sel.SelMonth = 4;
    sel.SelDay = 15;
  }

  // Takes the place of transfer and intake. The order matters: the name is recorded, then
  // onRequest runs, then the reply takes effect. So onRequest sees requests.size() with the
  // current file counted, and can act as Esc or a timer tick during the transfer.
  void GetWeb(const QString &file, int p, int t) {
    requests << file;
    if (onRequest)
      onRequest();
    // This flag, not the file name, tells a probe from a batch request. It is cleared here, so the
    // run has to set it again before the second probe file, which would otherwise be handled as a
    // batch request.
    if (sel.DownloadPending) {
      sel.DownloadPending = false;
      const bool previous = file.startsWith("previous.");
      // With no answer the header text is emptied, so a header from an earlier reply can't pass
      // for this one, and ProbeTrouble carries the cause that the message quotes.
      data.HeaderText = probeAnswers ? "header" : "";
      run.ProbeTrouble = probeAnswers ? "" : "HTTP 404";
      sel.SelDay = previous ? 14 : serverToday; // the parse overwrites the selection
      return;
    }
    // Row to UTC hour: row 4 is (4 + 11) % 24 = 15z, row 10 is 21z and row 13 wraps to 0z. From
    // 12z on only every third hour has a file, so 16z, 17z, 19z, 20z, 22z and 23z return here with
    // no counter changed, while 1z and 2z go on.
    const int hour = (t + 11) % 24;
    if (hour >= 12 && hour % 3 != 0)
      return; // never published: no intake
    switch (outcome.count({p, t}) ? outcome[{p, t}] : Outcome::Nothing) {
    case Outcome::Stored:
      ++filesOk;
      data.CellHeader(p, t, 0) = -1;
      sel.SelDay = 99; // every header overwrites the selected date
      break;
    case Outcome::NotAvailable:
      --filesWrong;
      labels[{p, t}] = "na";
      break;
    case Outcome::Failed:
      --filesWrong;
      // Keeps the cause of the first failure alone, which works as long as the run puts
      // FilesFailed back to 0 when it starts.
      if (run.FilesFailed++ == 0)
        run.FirstFailure = "HTTP 500 Internal Server Error";
      break;
    case Outcome::Nothing:
      break;
    }
  }

  Tables tables;
  DataSet data;
  Selection sel;
  ProgramSettings settings;
  DownloadRunState run;
  ScriptedDialogs dialogs;
  FixedClock clock{QDateTime(QDate(2010, 4, 15), QTime(10, 0))};
  int first = 4, last = 16;
  // filesOk counts up and filesWrong counts down: -1 means one file with errors. The summary hook
  // receives that as a positive 1.
  int filesOk = 0, filesWrong = 0, batchDay = 0;
  // Built over the members above, so what the fake request changes is what the run reads when it
  // picks its closing words.
  DownloadRunContext ctx{run, sel, data, tables, settings, first, last, dialogs, clock,
                         filesOk, filesWrong, batchDay, {}};

  int serverToday = 15;
  bool probeAnswers = true;
  std::map<std::pair<int, int>, Outcome> outcome;
  std::map<std::pair<int, int>, QString> labels;
  std::set<std::pair<int, int>> yellow;
  std::function<void()> onRequest;
  QStringList requests;
  QStringList calls;
  QString pwait;
};

// Cells are visited parameter by parameter, and by row within a parameter. Parameter 6 (blwindkt)
// brings 7 (blwinddeg) with it though (7, 7) is not yellow, and parameter 11 is left out though
// (11, 7) is.
TEST_F(DownloadRunTest, BatchAsksForYellowCellsInOrderWithWindAfterSpeedAndNeverCloudbase) {
  for (int t = 4; t <= 16; ++t)
    yellow.insert({1, t});
  yellow.insert({6, 7});
  yellow.insert({11, 7});
  yellow.insert({12, 13});
  for (int t : {4, 7, 10, 13, 14, 15, 16})
    outcome[{1, t}] = Outcome::Stored;
  outcome[{6, 7}] = Outcome::Stored;
  outcome[{7, 7}] = Outcome::Stored;
  outcome[{12, 13}] = Outcome::NotAvailable;
  data.NoDataRead = true;

  GetForecastClick(ctx);

  // Both probe files go out, even though the first already answers with the selected day.
  EXPECT_EQ(requests.mid(0, 2), QStringList({"wfpm.21z.data.zip", "previous.wfpm.21z.data.zip"}));
  EXPECT_EQ(requests.mid(2), QStringList({"wfpm.15z.data.zip", "wfpm.16z.data.zip", "wfpm.17z.data.zip",
                                          "wfpm.18z.data.zip", "wfpm.19z.data.zip", "wfpm.20z.data.zip",
                                          "wfpm.21z.data.zip", "wfpm.22z.data.zip", "wfpm.23z.data.zip",
                                          "wfpm.0z.data.zip", "wfpm.1z.data.zip", "wfpm.2z.data.zip",
                                          "wfpm.3z.data.zip", "blwindkt.18z.data.zip",
                                          "blwinddeg.18z.data.zip", "cape.0z.data.zip"}));
  // Thirteen hours of wfpm, two wind files and one cape file make 16; the two probes are not
  // counted. Six of the 16 fall on hours without intake, so 9 stored and 1 refused add up to 10.
  EXPECT_EQ(run.RequestsSent, 16) << "skipped hours count";
  EXPECT_EQ(pwait, "Saving Data");
  EXPECT_TRUE(dialogs.History().empty());
  EXPECT_FALSE(calls.filter("summary").size()) << "skipped hours produce no intake";
  EXPECT_EQ(sel.SelDay, 15) << "the selected date is back after the headers overwrote it";
  // The date list is made once the day is saved: a day stored for the first time is in it.
  const QStringList closing = calls.mid(calls.indexOf("Combos:Thermal Strength,21z"));
  EXPECT_EQ(closing, QStringList({"Combos:Thermal Strength,21z", "Redraw", "Beep", "Save", "SetDateCombo",
                                  "PwaitOFF", "CloseBatchLog", "PwaitOFF", "ReapplyLook", "RefreshParmTimes"}));
  EXPECT_FALSE(run.RunInProgress);
  EXPECT_TRUE(run.RequestPrefix.isEmpty());
}

// The selected date is compared with the day of both probe files. The 15th against a current 15
// needs no prefix; the 14th against 16 and 14 gives "previous."; the 15th against 17 and 14
// matches neither, so no batch starts.
TEST_F(DownloadRunTest, ProbeSettlesTheDayOrRestoresTheSelector) {
  struct Case {
    int serverToday;
    bool answers;
    QString prefix;     // of the batch requests
    QString message;    // shown instead of a batch
  };
  const Case cases[] = {
      {15, true, "", ""},
      {16, true, "previous.", ""}, // the provider's previous day is the selected date
      {17, true, "", "Having trouble receiving the data for this map for Today.  Please try again. 4/15 <> 4/17"},
      {15, false, "", "Having trouble receiving the data for this map for Today.  Please try again. 4/15 <> HTTP 404"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.serverToday);
    requests.clear();
    calls.clear();
    dialogs.Clear();
    sel.SelDay = 15;
    serverToday = c.serverToday;
    probeAnswers = c.answers;
    // The previous day answers with the 14th: make it the selected date for the second case.
    if (c.prefix == "previous.")
      ctx.hooks.DateFromDateCombo = [this] { sel.SelYear = 2010, sel.SelMonth = 4, sel.SelDay = 14; };
    else
      ctx.hooks.DateFromDateCombo = [this] { SelectToday(); };
    yellow = {{1, 10}};
    outcome[{1, 10}] = Outcome::Stored;
    GetDataForDate(ctx);
    if (c.message.isEmpty()) {
      ASSERT_EQ(requests.size(), 3);
      EXPECT_EQ(requests[2], c.prefix + "wfpm.21z.data.zip");
      EXPECT_TRUE(dialogs.History().empty());
    } else {
      EXPECT_EQ(requests.size(), 2);
      EXPECT_EQ(dialogs.Texts(), QStringList({c.message}));
      // These are the last calls of the run: the grid goes grey and the selector goes back, with
      // no Save, Beep or SetDateCombo after them.
      EXPECT_EQ(calls.mid(calls.indexOf("Allgrey")), QStringList({"Allgrey", "SeeDate:Today", "PwaitOFF", "ReapplyLook"}));
    }
    EXPECT_TRUE(run.RequestPrefix.isEmpty());
  }
}

// No leaves it at four requests: two probes, then 18z and 21z of parameter 1, so (2, 10) is not
// asked for. The closing steps still save.
TEST_F(DownloadRunTest, ManualRunAsksAfterThermalStrengthAndNoEndsTheRequests) {
  yellow = {{1, 7}, {1, 10}, {2, 10}};
  outcome[{1, 7}] = Outcome::NotAvailable;
  data.NoDataRead = true;
  dialogs.AnswerMessage(MsgResult::No);
  GetDataForDate(ctx);
  ASSERT_EQ(dialogs.History().size(), 1u);
  EXPECT_TRUE(dialogs.History()[0].text.startsWith("I have checked for new (yellow ones) Thermal Strength"));
  EXPECT_EQ(dialogs.History()[0].defaultButton, MsgDefault::Second);
  EXPECT_EQ(requests.size(), 4) << "no request after parameter 1";
  EXPECT_TRUE(calls.contains("SeeDate:Today")) << "nothing arrived for a day without data: the selector goes back";
  EXPECT_FALSE(calls.contains("Beep"));
  EXPECT_TRUE(calls.contains("Save"));

  // Yes goes on; a batch without any file then says so in a box.
  requests.clear();
  dialogs.Clear();
  dialogs.AnswerMessage(MsgResult::Yes);
  dialogs.AnswerMessage(MsgResult::Ok);
  GetDataForDate(ctx);
  // Two probes and three batch files. One was refused and two had no outcome, so none counts as
  // new data.
  EXPECT_EQ(requests.size(), 5);
  EXPECT_EQ(dialogs.Texts().value(1), "No new data received of the 3 files asked for.");
}

// Each request takes 3 seconds; the question after thermal strength and the closing box wait
// ten minutes each for their answers. The progress line counts the requests only.
TEST_F(DownloadRunTest, TheProgressLineCountsTheTransfersNotTheWaitForAnAnswer) {
  // The two probes take 3 seconds each as well, yet the first line says 3 and not 9: the count
  // starts after them. The third line says 9 and not 609, because the 600 seconds of the question
  // before parameter 2 are left out.
  yellow = {{1, 7}, {1, 10}, {2, 10}};
  data.NoDataRead = true;
  onRequest = [this] { clock.Set(clock.Now().addSecs(3)); };
  dialogs.WhileShown = [this](const ScriptedDialogs::Shown &) {
    clock.Set(clock.Now().addSecs(600));
  };
  QStringList lines;
  ctx.hooks.SetPwaitText = [&lines](const QString &text) { lines << text; };
  dialogs.AnswerMessage(MsgResult::Yes);
  dialogs.AnswerMessage(MsgResult::Ok);
  GetDataForDate(ctx);
  EXPECT_EQ(lines.filter("Asked for"),
            QStringList({"Asked for 1, got 0 OK in 3 seconds. (ESC to abort)",
                         "Asked for 2, got 0 OK in 6 seconds. (ESC to abort)",
                         "Asked for 3, got 0 OK in 9 seconds. (ESC to abort)"}));
  EXPECT_EQ(dialogs.Texts().size(), 2);
}

// The yellow 18z cell comes first. After it come the cells captioned "na" in rows whose thermal
// strength is stored: (5, 10) and (6, 10) qualify and wind direction follows speed, but (5, 7)
// does not, since 18z thermal strength is not stored.
TEST_F(DownloadRunTest, AutomaticRunAsksNothingAndRetriesUnavailableCellsOfStoredHours) {
  data.CellHeader(1, 10, 0) = -1; // 21z thermal strength is stored, 18z is not
  labels[{5, 10}] = "na";
  labels[{6, 10}] = "na";
  labels[{5, 7}] = "na";
  yellow = {{1, 7}};
  outcome[{1, 7}] = Outcome::NotAvailable;
  outcome[{5, 10}] = Outcome::NotAvailable;
  outcome[{6, 10}] = Outcome::NotAvailable;
  run.AutoRetrieveTicked = true;
  settings.AutoR = -1;
  // Five minutes back, with AutoMin at 5, makes this very tick due.
  run.LastAutoRetrieve = clock.Now().addSecs(-5 * 60);
  UgreenTimer(ctx);

  EXPECT_TRUE(dialogs.History().empty());
  EXPECT_EQ(requests.mid(2), QStringList({"wfpm.18z.data.zip", "woustar.21z.data.zip",
                                          "blwindkt.21z.data.zip", "blwinddeg.21z.data.zip"}));
  EXPECT_EQ(pwait, "No new data received of the 4 files asked for.");
  // One refusal each for (1, 7), (5, 10) and (6, 10), while (7, 10) has no outcome. The total has
  // to cover both passes.
  EXPECT_EQ(filesWrong, -3) << "the first pass's refusal is added back";
  EXPECT_TRUE(calls.contains("ShowDownloadStatus"));
  EXPECT_EQ(run.LastAutoRetrieve, clock.Now());
  EXPECT_FALSE(run.AutoRetrieveRunning);
}

// Failed replies are told as failures, in a box only to a pilot who started the run.
TEST_F(DownloadRunTest, FailedRepliesAreToldWhereTheRunTellsThePilot) {
  const QString why = "1 file could not be received: it got HTTP 500 Internal Server Error.";
  struct Case {
    const char *name;
    bool automatic;
    bool oneStored;
    QStringList shown;
    QString pwait;
  };
  const Case cases[] = {
      {"automatic, nothing came", true, false, {}, "No new data received of the 1 files asked for. " + why},
      {"manual, one came", false, true, {"Received 1 file, but " + why}, "Saving Data"},
      {"automatic, one came", true, true, {}, "Asked for 2, got 1 OK in 0 seconds. (ESC to abort)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.Clear();
    calls.clear();
    pwait.clear();
    // A cell stored by the case before must count as not stored again.
    data.CellHeader(1, 7, 0) = data.CellHeader(1, 10, 0) = 0;
    yellow = {{1, 7}};
    outcome[{1, 7}] = Outcome::Failed;
    if (c.oneStored) {
      yellow.insert({1, 10});
      outcome[{1, 10}] = Outcome::Stored;
    }
    // Set by hand, because the run is started here without UgreenTimer.
    run.AutoRetrieveRunning = c.automatic;
    GetDataForDate(ctx);
    run.AutoRetrieveRunning = false;
    EXPECT_EQ(dialogs.Texts(), c.shown);
    EXPECT_EQ(pwait, c.pwait);
    // The loop does not reset the counters, so a steady 1 also shows that a run starts counting
    // from zero.
    EXPECT_TRUE(calls.contains(QString("summary %1 1").arg(c.oneStored ? 1 : 0)));
  }
}

// The stop flag is cleared at the start, so an earlier press does not end this run. Raised during
// the fourth request, it lets that file be stored and counted: two probes and two files give
// "summary 2 0", and the third cell is not asked for.
TEST_F(DownloadRunTest, EscStopsTheBatchAfterThatFileAndAStaleEscIsForgotten) {
  run.StopDownloads = true; // pressed while nothing ran
  yellow = {{1, 10}, {1, 13}, {1, 14}};
  for (const auto &cell : yellow)
    outcome[cell] = Outcome::Stored;
  onRequest = [this] {
    if (requests.size() == 4)
      run.StopDownloads = true;
  };
  GetDataForDate(ctx);
  EXPECT_EQ(requests.size(), 4) << "the batch stops after the file under way";
  EXPECT_FALSE(run.StopDownloads);
  EXPECT_TRUE(calls.contains("Save")) << "the closing steps still run";
  EXPECT_TRUE(calls.contains("summary 2 0"));

  // Esc during the probe ends the run at once.
  requests.clear();
  calls.clear();
  // Raised during the first probe, the flag keeps the second probe from being sent, and no closing
  // step such as Save is run.
  onRequest = [this] { run.StopDownloads = true; };
  GetDataForDate(ctx);
  EXPECT_EQ(requests.size(), 1);
  EXPECT_EQ(calls, QStringList({"PwaitON", "PwaitOFF", "ReapplyLook"}));
}

// CloseRequested ends the batch as Esc does, here after the first batch file. The hook notes
// RunInProgress, which must still be set when the close is asked for.
TEST_F(DownloadRunTest, ClosingTheWindowStopsAfterThatFileAndClosesAfterTheClosingSteps) {
  yellow = {{1, 10}, {1, 13}, {1, 14}};
  for (const auto &cell : yellow)
    outcome[cell] = Outcome::Stored;
  ctx.hooks.CloseMainWindow = [this] {
    calls << QString("CloseMainWindow (run in progress: %1)").arg(run.RunInProgress);
  };
  onRequest = [this] {
    if (requests.size() == 3)
      run.CloseRequested = true;
  };
  GetDataForDate(ctx);
  EXPECT_EQ(requests.size(), 3);
  ASSERT_TRUE(calls.contains("Save"));
  EXPECT_GT(calls.indexOf("CloseMainWindow (run in progress: 1)"), calls.indexOf("Save"))
      << "the window closes (queued) once the closing steps have run";
}

// The last retrieval lies 120 minutes back and 500 is used as 120, so the nested tick would be due
// if no run were in progress. That is what gives the zero its meaning.
TEST_F(DownloadRunTest, TickDuringARunStartsNothingAndTheNextTickStartsIt) {
  run.AutoRetrieveTicked = true;
  settings.AutoR = -1;
  settings.AutoMin = 500; // out of range in program.ini: used as 120
  run.LastAutoRetrieve = clock.Now().addSecs(-120 * 60);
  yellow = {{1, 10}};
  outcome[{1, 10}] = Outcome::Stored;
  // Starts at -1 to tell a hook that did not run from nested calls that asked for nothing.
  int nestedRequests = -1;
  onRequest = [&] {
    if (requests.size() == 1) {
      const qsizetype before = requests.size();
      UgreenTimer(ctx); // a tick while the run yields
      GetForecastClick(ctx);
      nestedRequests = int(requests.size() - before);
    }
  };
  GetForecastClick(ctx);
  EXPECT_EQ(nestedRequests, 0);
  EXPECT_EQ(requests.size(), 3);

  // The hook has to go first: after requests.clear() the size would reach 1 again and set off the
  // nested calls once more.
  onRequest = nullptr;
  requests.clear();
  clock.Set(clock.Now().addSecs(119 * 60));
  run.LastAutoRetrieve = clock.Now().addSecs(-119 * 60);
  UgreenTimer(ctx);
  EXPECT_TRUE(requests.isEmpty()) << "119 minutes: not yet";
  clock.Set(clock.Now().addSecs(60));
  UgreenTimer(ctx);
  EXPECT_EQ(requests.size(), 3);
}

// The interval is counted in whole minute boundaries against the value as given: 2.5 minutes
// waits for the third boundary.
TEST_F(DownloadRunTest, FractionalIntervalIsNotRounded) {
  run.AutoRetrieveTicked = true;
  settings.AutoR = 1;
  settings.AutoMin = 2.5f;
  yellow = {{1, 10}};
  outcome[{1, 10}] = Outcome::Stored;
  run.LastAutoRetrieve = clock.Now();
  clock.Set(clock.Now().addSecs(2 * 60));
  UgreenTimer(ctx);
  EXPECT_TRUE(requests.isEmpty()) << "two minutes: not yet";
  // Three is the first whole count of minutes not below 2.5; an interval rounded to 2 would have
  // fired on the tick before.
  clock.Set(clock.Now().addSecs(60));
  UgreenTimer(ctx);
  EXPECT_EQ(requests.size(), 3);
}

// 23:56:39 is 23 * 3600 + 56 * 60 + 39 = 86199 seconds into the day, one short of the limit, and
// 23:57 is 86220. That the warning was shown is not remembered, so two ticks give two boxes.
TEST_F(DownloadRunTest, MidnightWarningOnEveryTickAfter86200Seconds) {
  clock.Set(QDateTime(QDate(2010, 4, 15), QTime(23, 56, 39)));
  UgreenTimer(ctx);
  EXPECT_TRUE(dialogs.History().empty());
  clock.Set(QDateTime(QDate(2010, 4, 15), QTime(23, 57)));
  UgreenTimer(ctx);
  UgreenTimer(ctx);
  EXPECT_EQ(dialogs.Texts(), QStringList({MidnightWarning, MidnightWarning}));
}

// An answer outside 1 to 120 gets a message and then the question again, now offering the bound it
// crossed: 500 leads to a default of "120". The third case keeps the 5 minutes but ends with AutoR
// 0 and the option unticked, although the case before left AutoR at 1.
TEST_F(DownloadRunTest, IntervalQuestionKeepsItsBounds) {
  const QString prompt = "How many minute interval would you like me to check for new data if there "
                         "is yellow data in thermal strength";
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float autoMinBefore; // as program.ini held it
    QStringList answers;
    QStringList shown;
    QStringList defaults; // the default answer of each question, in order
    float autoMin;
    float autoR;
    QString caption;
  };
  // A stored value out of range is clamped for the question: 1e9 and infinity to 120, 0 and -3 to
  // 1. NaN, which no comparison can place, becomes 5. 2.3f has to read "2.3", not the longer
  // decimal of the float nearest to it.
  const Case cases[] = {
      {5, {"0", "1"}, {prompt, "Interval can not be less than 1 minute", prompt}, {"5", "1"}, 1, 1,
       "Auto Retrieve Data every minute"},
      {5, {"500", "30"}, {prompt, "Interval can not be more than 120 minutes", prompt},
       {"5", "120"}, 30, 1, "Auto Retrieve Data every 30 minutes"},
      {5, {""}, {prompt}, {"5"}, 5, 0, "Auto Retrieve Data"},
      // The question offers the interval in use, never a stored value outside 1..120.
      {1e9f, {"45"}, {prompt}, {"120"}, 45, 1, "Auto Retrieve Data every 45 minutes"},
      {inf, {"45"}, {prompt}, {"120"}, 45, 1, "Auto Retrieve Data every 45 minutes"},
      {0, {"45"}, {prompt}, {"1"}, 45, 1, "Auto Retrieve Data every 45 minutes"},
      {-3, {"45"}, {prompt}, {"1"}, 45, 1, "Auto Retrieve Data every 45 minutes"},
      {std::numeric_limits<float>::quiet_NaN(), {"45"}, {prompt}, {"5"}, 45, 1,
       "Auto Retrieve Data every 45 minutes"},
      {2.3f, {"2.3"}, {prompt}, {"2.3"}, 2.3f, 1, "Auto Retrieve Data every 2.3 minutes"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(QString("AutoMin %1, then %2").arg(c.autoMinBefore).arg(c.caption).toStdString());
    dialogs.Clear();
    calls.clear();
    settings.AutoMin = c.autoMinBefore;
    run.AutoRetrieveCaption = "Auto Retrieve Data";
    for (const QString &answer : c.answers)
      dialogs.AnswerInput(answer);
    // filter() is case-sensitive by default, so "Interval" matches the range messages but not the
    // prompt, which has the word in lower case. One Ok is scripted for each match.
    for (int i = 0; i < c.shown.filter("Interval").size(); ++i)
      dialogs.AnswerMessage(MsgResult::Ok);
    AutoRetrieveClick(ctx, true, /*setByCode=*/true);
    EXPECT_EQ(dialogs.Texts(), c.shown);
    QStringList defaults;
    for (const auto &box : dialogs.History())
      if (box.kind == ScriptedDialogs::Shown::Kind::Input)
        defaults << box.defaultText;
    EXPECT_EQ(defaults, c.defaults);
    EXPECT_EQ(settings.AutoMin, c.autoMin);
    EXPECT_EQ(settings.AutoR, c.autoR);
    EXPECT_EQ(run.AutoRetrieveCaption, c.caption);
    EXPECT_EQ(run.AutoRetrieveTicked, c.autoR != 0);
    EXPECT_FALSE(calls.contains("RestartMinuteTimer")) << "ticked by the date change: no immediate tick";
  }
  // Ticked by the user: the next retrieval is due at once.
  dialogs.Clear();
  dialogs.AnswerInput("10");
  AutoRetrieveClick(ctx, true, false);
  EXPECT_EQ(run.LastAutoRetrieve, clock.Now()) << "the immediate tick started a retrieval";
  EXPECT_TRUE(calls.contains("RestartMinuteTimer"));
}

// A refusal uses the same stop flag as Esc: the file under way is the last one, the closing steps
// still save, and the flag is down again at the end.
TEST_F(DownloadRunTest, RefusalStopsTheRun) {
  yellow = {{1, 10}, {1, 13}};
  onRequest = [this] {
    if (requests.size() == 3) {
      dialogs.Message("Your data request has been refused by Dr. Zarn.");
      run.StopDownloads = true;
    }
  };
  GetDataForDate(ctx);
  EXPECT_EQ(requests.size(), 3);
  EXPECT_FALSE(run.StopDownloads);
  EXPECT_TRUE(calls.contains("Save"));
}

} // namespace
} // namespace kelvara::test
