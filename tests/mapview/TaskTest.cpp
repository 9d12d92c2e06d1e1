/*
 * Tests how a typed task line is parsed, measured, saved and drawn, and how turnpoint sizes are
 * asked for. The ComputeTask tests call the functions directly on a generated table. The fixture
 * tests load an example map, queue dialog answers, run the command, and then inspect the dialog
 * history, the saved files, the overlay and the log of drawing hooks. Answers must be queued
 * before the command runs, in the order in which its dialogs appear.
 */
#include "MapFixture.h"

#include "datastore/Constants.h"
#include "mapview/GeoReference.h"
#include "mapview/MapInteraction.h"
#include "mapview/MapMouseState.h"
#include "mapview/MapSettings.h"
#include "mapview/TaskComputation.h"
#include "mapview/TurnpointState.h"
#include "mapview/Turnpoints.h"

#include <QFile>

namespace kelvara::test {
namespace {

constexpr double Deg = Pi / 180;

// Turnpoints 1..30 along the 42nd parallel, one tenth of a degree apart, from 75 W eastwards.
TurnpointTable Row30() {
  TurnpointTable table;
  for (int i = 1; i <= 30; ++i) {
    TurnpointRow row;
    row.Number = i;
    row.Lat = 42 * Deg;
    // Number 1 sits at exactly 75 W, so number 30 is at -75 + 2.9 = -72.1 degrees.
    row.Lon = (-75 + 0.1 * (i - 1)) * Deg;
    table.Rows.push_back(row);
  }
  return table;
}

// Builds a task line with a one mile radius at each point: Points(3) is "1-1,2-1,3-1".
QString Points(int count) {
  QStringList points;
  for (int i = 1; i <= count; ++i)
    points << QString::number(i) + "-1";
  return points.join(',');
}

TEST(ComputeTask, AcceptsAndRefusesTasksAsThePilotTypesThem) {
  const TurnpointTable table = Row30();
  // Kilometres become miles through feet: 3280.8 feet per kilometre, 5280 per mile.
  const double leg = DistanceKm(42 * Deg, -75 * Deg, 42 * Deg, -74.9 * Deg) * 3280.8 / 5280;
  const double twoLegs = DistanceKm(42 * Deg, -75 * Deg, 42 * Deg, -74.8 * Deg) * 3280.8 / 5280;
  // The distance runs between centres, less the first and last radius only. "1-5,3,2-1" goes from
  // 1 to 3 and back to 2, giving twoLegs + leg - 5 - 1, and Points(18) loses just 2 miles although
  // all its points have a radius. One trailing comma is accepted, while an empty entry in the
  // middle is refused. Twenty points is the most allowed.
  struct Case {
    QString line;
    bool valid;
    int points;
    double distance; // miles, checked for valid tasks
  } cases[] = {
      {"1-5,2-5", true, 2, leg - 10},
      {"1-5,2-5,", true, 2, leg - 10},
      {"1-5,3,2-1", true, 3, twoLegs + leg - 6},
      {"1-5,,2-5", false, 0, 0},
      {"1-5,tDt,2-5", false, 0, 0},
      {"1-5", false, 1, 0},
      {"", false, 1, 0},
      {"1-5,99-5", false, 2, 0},
      {Points(18), true, 18, 17 * leg - 2},
      {Points(20), true, 20, 19 * leg - 2},
      {Points(21), false, 21, 0},
  };
  for (const Case &c : cases) {
    TaskState task;
    task.TaskLine = c.line;
    ComputeTask(task, table);
    EXPECT_EQ(task.TaskValid, c.valid) << c.line.toStdString();
    EXPECT_EQ(task.TaskPointCount, c.points) << c.line.toStdString();
    // Lines with a single point are invalid but must still report a distance of 0; for other
    // refused lines the distance is left unchecked.
    if (c.valid || c.points == 1) {
      EXPECT_NEAR(task.TaskDistance, c.distance, 1e-9) << c.line.toStdString();
    }
  }
  TaskState noDash;
  noDash.TaskLine = "1,2-5";
  ComputeTask(noDash, table);
  // TaskTable is filled from index 1, and an entry without a dash gets radius 0.
  EXPECT_EQ(noDash.TaskTable[1].RadiusMiles, 0);
  EXPECT_EQ(noDash.TaskTable[2].RadiusMiles, 5);
}

TEST(ComputeTask, DistanceTextHasOneDecimalAndNoLeadingZero) {
  // A zero on either side of the point is dropped, so 12 becomes "12." and 0.04, which rounds to
  // 0.0, becomes a bare ".". Halves round away from zero: -3.25 gives "-3.3".
  const std::pair<double, const char *> cases[] = {
      {123.44, "123.4"}, {123.45, "123.5"}, {12, "12."}, {0.5, ".5"},
      {0, "."},          {0.04, "."},       {-3.25, "-3.3"}};
  for (const auto &[miles, text] : cases)
    EXPECT_EQ(FormatTaskDistance(miles), text) << miles;
}

// The example map (800 x 600 pixels, 45.625-38.125 N, 81.67-68.33 W) with turnpoints 1..30.
class TaskCommandTest : public MapFixture {
protected:
  TaskCommandTest() {
    ctx.hooks.ReadTurnpoints = [this] { turnpoints = Row30(); };
    // The drawing hooks only log their names, which lets tests check which steps ran and in what
    // order.
    ctx.hooks.DrawTurnpoints = [this] { calls << "DrawTurnpoints"; };
    ctx.hooks.RedrawZizadez = [this] { calls << "RedrawZizadez"; };
    interaction.hooks.BlankMapMargins = [this] { calls << "BlankMapMargins"; };
    interaction.hooks.ShowTaskForm = [this] { calls << "ShowTaskForm"; };
    sel.CurrentMapName = QStringLiteral("Example");
    WriteBitmap(QStringLiteral("Example.bmp"), 800, 600);
    WriteLines(QStringLiteral("Example.ini"), ExampleIni());
    readmapini(ctx);
    loadmap(ctx, false);
    setcoords(ctx);
    // Drops whatever loading logged, so the tests see only the calls made by the command under
    // test.
    calls.clear();
  }
  int VisibleCircles() const {
    int n = 0;
    for (const auto &c : task.Overlay.c)
      n += c.Visible;
    return n;
  }
  int VisibleLegs() const {
    int n = 0;
    for (const auto &l : task.Overlay.l)
      n += l.Visible;
    return n;
  }
  void Enter(const QString &line) {
    dialogs.AnswerInput(line);
    interaction.EditTask();
  }

  // These members must stay declared above interaction, which is constructed from them in
  // declaration order. Tests also change circlesState later and expect interaction to notice.
  TurnpointTable turnpoints;
  TaskState task;
  MapMouseState mouse;
  QString circlesState = QStringLiteral("Hide Circles");
  MapInteraction interaction{ctx, turnpoints, task, mouse, circlesState};
};

TEST_F(TaskCommandTest, AnAcceptedTaskIsSavedDrawnAndShown) {
  // An older task is on disk first, so the test shows that the accepted line replaces it.
  dir.Write("Task.txt", "4-2,5-2\r\n");
  Enter("1-5,2-5,3-10");
  const auto &asked = dialogs.History().front();
  EXPECT_EQ(asked.title, "Current Task");
  EXPECT_EQ(asked.text, "Enter the task (TP#-Rad,TP#-Rad,...)\r\n\r\ne.g. 1-5,23-10,27-20,3-1"
                        "\r\n\r\nThe radius is in miles");
  EXPECT_EQ(dir.Read("Task.txt"), "1-5,2-5,3-10\r\n");
  EXPECT_EQ(task.TaskForm.TaskText, "1-5,2-5,3-10");
  EXPECT_EQ(task.TaskForm.CenterDistance, FormatTaskDistance(task.TaskDistance));
  EXPECT_TRUE(task.TaskForm.Visible);
  EXPECT_EQ(calls, QStringList({"DrawTurnpoints", "BlankMapMargins", "RedrawZizadez",
                                "ShowTaskForm"}));
  EXPECT_EQ(VisibleCircles(), 3);
  EXPECT_EQ(VisibleLegs(), 2);
  // Circle 3 lies on turnpoint 3 with a radius of 10 miles across the picture.
  const QPointF centre = state.map.ToPixel(-74.8 * Deg, 42 * Deg);
  EXPECT_NEAR(task.Overlay.c[3].CentreX, centre.x(), 1e-6);
  EXPECT_NEAR(task.Overlay.c[3].Radius,
              MilesToPictureLon(10, state.map) / state.map.UnitsPerPixelX(), 1e-3);
  // Circles and legs count from 1, and leg n ends at circle n + 1, so leg 2 ends at the centre of
  // circle 3.
  EXPECT_NEAR(task.Overlay.l[2].X2, centre.x(), 1e-6);
  EXPECT_FALSE(task.Overlay.c[0].Visible);
  EXPECT_EQ(task.Overlay.Map, "Example") << "the pixels belong to this map's picture";
}

TEST_F(TaskCommandTest, EditingFiveDownToThreeLeavesThreeCirclesAndTwoLegs) {
  // The text names the next action, so "Show Circles" means that circles are hidden now. The
  // overlay is still updated, but RedrawZizadez must not be called.
  circlesState = QStringLiteral("Show Circles");
  Enter("1-1,2-1,3-1,4-1,5-1");
  EXPECT_EQ(VisibleCircles(), 5);
  dialogs.AnswerInput("1-1,2-1,3-1");
  interaction.EditTask();
  // The last dialog being the question itself shows that the shorter task was accepted without a
  // refusal message.
  EXPECT_EQ(dialogs.History().back().text.left(14), "Enter the task");
  EXPECT_EQ(VisibleCircles(), 3);
  EXPECT_EQ(VisibleLegs(), 2);
  EXPECT_FALSE(calls.contains("RedrawZizadez")) << "circles stay hidden";
}

TEST_F(TaskCommandTest, LongTasksDrawTheirFirstSeventeenCylinders) {
  Enter(Points(18));
  // The limit applies to drawing only: all 18 points are saved, while 17 circles and the 16 legs
  // between them are shown.
  EXPECT_EQ(dir.Read("Task.txt"), (Points(18) + "\r\n").toLatin1());
  EXPECT_EQ(VisibleCircles(), 17);
  EXPECT_EQ(VisibleLegs(), 16);
}

TEST_F(TaskCommandTest, ARefusedTaskIsAskedAgainAndLeavesTheSavedTask) {
  dir.Write("Task.txt", "1-5,2-5\r\n");
  Enter("1-5,2-5");
  // A copy, so later changes to the live overlay cannot alter the values compared against.
  const TaskOverlay before = task.Overlay;
  dialogs.AnswerInput("1-5,,2-5");
  dialogs.AnswerMessage(MsgResult::Ok);
  dialogs.AnswerInput(Points(21));
  dialogs.AnswerMessage(MsgResult::Ok);
  dialogs.CancelInput();
  dialogs.AnswerMessage(MsgResult::No);
  interaction.EditTask();
  const auto &h = dialogs.History();
  // Entry 0 is the question from Enter. Then come two rounds of question and refusal, the
  // cancelled question, and the deletion prompt at index 6.
  ASSERT_EQ(h.size(), 7u);
  EXPECT_EQ(h[1].title, "Current Task");
  EXPECT_EQ(h[2].text, "1-5,,2-5 is not a valid task");
  EXPECT_EQ(h[3].text.left(14), "Enter the task");
  EXPECT_EQ(h[4].text, Points(21) + " is not a valid task");
  EXPECT_EQ(h[6].text, "Shall I delete the current task?");
  EXPECT_EQ(h[6].buttons, MsgButtons::YesNo);
  EXPECT_EQ(dir.Read("Task.txt"), "1-5,2-5\r\n");
  EXPECT_EQ(task.TaskForm.TaskText, "1-5,2-5");
  EXPECT_EQ(task.Overlay.c[1].Visible, before.c[1].Visible);
  EXPECT_EQ(VisibleCircles(), 2);
}

TEST_F(TaskCommandTest, ConfirmedDeletionEmptiesTheTaskAndClearsTheMap) {
  Enter("1-5,2-5");
  ASSERT_EQ(VisibleCircles(), 2);
  // An empty answer leads to the deletion prompt instead of a refusal, so the next queued answer
  // is Yes.
  dialogs.AnswerInput("");
  dialogs.AnswerMessage(MsgResult::Yes);
  interaction.EditTask();
  EXPECT_EQ(dialogs.History().size(), 3u) << "no refusal and no second question";
  EXPECT_EQ(dir.Read("Task.txt"), "\r\n");
  EXPECT_EQ(VisibleCircles(), 0);
  EXPECT_EQ(VisibleLegs(), 0);
  EXPECT_EQ(task.TaskForm.CenterDistance, "");
  EXPECT_EQ(task.TaskDistance, 0);
  // The emptied file reads as an empty task next time.
  dialogs.CancelInput();
  // Cancelling brings up the deletion prompt even when the task is already empty, so it needs an
  // answer too.
  dialogs.AnswerMessage(MsgResult::No);
  interaction.EditTask();
  EXPECT_TRUE(task.TaskLine.isEmpty());
}

TEST_F(TaskCommandTest, TurnpointSizesAreAskedInTurnAndAppliedTogether) {
  // 0 is refused, too large is asked again, 0.5 taken; the ring width rounds half to even.
  for (const char *answer : {"0", "0.5", "100000", "9", "25", "2.5"}) {
    dialogs.AnswerInput(answer);
    // Each of these two answers opens a message box that must be dismissed before the same
    // question returns. That makes eight dialogs for four values, which is why the ring width
    // question is at index 7.
    if (QString(answer) == "0" || QString(answer) == "100000")
      dialogs.AnswerMessage(MsgResult::Ok);
  }
  interaction.tptSize();
  const auto &h = dialogs.History();
  EXPECT_EQ(h[0].text, "What diameter should the turnpoints be? (miles) (default = 1.25)");
  EXPECT_EQ(h[1].text, "Value must be greater than or equal to 0");
  EXPECT_EQ(h[3].text, "What font size for turnpoint numbers? (default = 6.5)");
  EXPECT_EQ(h[4].text.left(29), "Value must be less than or eq");
  EXPECT_EQ(h[7].text, "What draw width for rings (pixels) (default = 1)");
  EXPECT_EQ(state.TpDiameter, 0.5);
  EXPECT_EQ(state.TpFontSize, 9.0f);
  EXPECT_EQ(state.HomeRingSpacing, 25.0f);
  // 2.5 lies halfway between 2 and 3 and goes to the even 2.
  EXPECT_EQ(state.RingDrawWidth, 2);
  const QStringList ini = ReadLines("Example.ini");
  EXPECT_TRUE(ini.contains("TPdiam = 0.5"));
  EXPECT_TRUE(ini.contains("TPdw = 2"));
  EXPECT_EQ(calls.last(), "RedrawZizadez");
}

TEST_F(TaskCommandTest, CancellingAnySizeQuestionKeepsAllFour) {
  const QByteArray ini = dir.Read("Example.ini");
  dialogs.AnswerInput("3");
  dialogs.AnswerInput("12");
  dialogs.AnswerInput("40");
  // Three good answers come before the cancel, so the test proves that values are held back until
  // the fourth question is answered. State, settings file and drawing must all stay untouched.
  dialogs.CancelInput();
  interaction.tptSize();
  EXPECT_EQ(state.TpDiameter, 1.5);
  EXPECT_EQ(state.TpFontSize, 6.5f);
  EXPECT_EQ(state.HomeRingSpacing, 20.0f);
  EXPECT_EQ(state.RingDrawWidth, 2);
  EXPECT_EQ(dir.Read("Example.ini"), ini);
  EXPECT_TRUE(calls.isEmpty());
}

} // namespace
} // namespace kelvara::test
