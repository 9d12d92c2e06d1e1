/*
 * Carries out the user's commands for the task and for the turnpoint sizes. A typed task is
 * computed on a copy of the state, and only a valid one replaces the current task, goes to
 * Task.txt and is drawn. Deleting works in the other direction: the file is emptied first and the
 * state follows. The size questions likewise collect all their answers before any setting changes,
 * then store the settings and reload the map.
 */
#include "mapview/MapInteraction.h"

#include "datastore/FileHelpers.h"
#include "datastore/Selection.h"
#include "datastore/TextHelpers.h"
#include "mapview/GeoReference.h"
#include "mapview/MapContext.h"
#include "mapview/MapIniFormat.h"
#include "mapview/MapSettings.h"
#include "mapview/MapState.h"
#include "mapview/TaskComputation.h"
#include "platform/Dialogs.h"
#include "platform/FileReplace.h"

#include <QFile>
#include <array>
#include <cmath>

namespace kelvara {

namespace {

const QString TaskPrompt = QStringLiteral(
    "Enter the task (TP#-Rad,TP#-Rad,...)\r\n\r\ne.g. 1-5,23-10,27-20,3-1\r\n\r\nThe radius is in miles");

QString TaskFilePath(const MapContext &ctx) { return ctx.AppDir + QStringLiteral("Task.txt"); }

// A file that cannot be opened and one without lines both give an empty text, which EditTask shows
// as an empty prompt.
QString FirstLine(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return QString();
  const QStringList lines = SplitTextLines(file.readAll());
  return lines.isEmpty() ? QString() : lines.first();
}

} // namespace

// Adds the line end itself, so deleting a task leaves a file holding just an empty line. A failure
// is reported here, and callers need no message of their own.
bool MapInteraction::WriteTaskFile(const QString &line) {
  const QString path = TaskFilePath(map_);
  const std::optional<QString> error = WriteFileReplacing(path, line.toLatin1() + "\r\n");
  if (error)
    map_.dialogs.Message(QStringLiteral("The task could not be saved to ") + path +
                         QStringLiteral(" (") + *error + QLatin1Char(')'));
  return !error;
}

// The file takes precedence over the line in memory whenever it exists. Cancelling and clearing
// the prompt are treated alike: both lead to the delete question, and answering no keeps the task.
void MapInteraction::EditTask() {
  const QString path = TaskFilePath(map_);
  if (FileExists(path))
    task_.TaskLine = FirstLine(path);
  QString shown = task_.TaskLine;
  for (;;) {
    const QString answer =
        map_.dialogs.Input(TaskPrompt, QStringLiteral("Current Task"), shown).value_or(QString());
    if (answer.isEmpty()) {
      if (map_.dialogs.Message(QStringLiteral("Shall I delete the current task?"),
                               MsgButtons::YesNo) == MsgResult::Yes)
        DeleteTask();
      return;
    }
    // The answer is checked on its own, so that a refused one changes neither the saved task nor
    // what the task window shows.
    TaskState candidate = task_;
    candidate.TaskLine = answer;
    ComputeTask(candidate, turnpoints_);
    if (!candidate.TaskValid) {
      map_.dialogs.Message(answer + QStringLiteral(" is not a valid task"));
      // Offers the refused text again, so the user can correct it instead of retyping it.
      shown = answer;
      continue;
    }
    task_ = candidate;
    // A failed save is reported but does not stop the new task from being used and drawn.
    WriteTaskFile(task_.TaskLine);
    RedrawMapTask();
    task_.TaskForm.TaskText = task_.TaskLine;
    task_.TaskForm.Visible = true;
    CallHook(hooks.ShowTaskForm);
    return;
  }
}

// The file is emptied before the state, so that when this fails the task stays both on disk and on
// screen.
void MapInteraction::DeleteTask() {
  if (!WriteTaskFile(QString()))
    return;
  task_.TaskLine.clear();
  task_.TaskPointCount = 0;
  task_.TaskDistance = 0;
  task_.TaskValid = false;
  task_.TaskForm.TaskText.clear();
  task_.TaskForm.CenterDistance.clear();
  PlaceTaskOverlay(task_, map_.state.map); // no points: every circle and leg hidden
}

// The order matters: the picture is reloaded first, the turnpoints are drawn onto it, and the
// overlay comes after because its pixel positions are worked out from the picture's size and
// scale.
void MapInteraction::RedrawMapTask() {
  ReloadMapPicture(map_);
  CallHook(map_.hooks.DrawTurnpoints);
  CallHook(hooks.BlankMapMargins);
  PlaceTaskOverlay(task_, map_.state.map);
  task_.Overlay.Map = map_.sel.CurrentMapName;
  if (circlesState_ == QLatin1String("Hide Circles"))
    CallHook(map_.hooks.RedrawZizadez);
}

// Asks four questions in turn, repeating each until its answer is accepted; a cancelled or empty
// answer ends the command with every setting unchanged.
void MapInteraction::tptSize() {
  MapState &s = map_.state;
  struct Question {
    QString prompt;
    double current;
    // Digits passed to NumberText: 15 for the setting held as a double, 7 for the others, since a
    // float carries about that many.
    int digits;
    double largest; // the bound the settings file is read with too
  };
  const std::array<Question, 4> questions = {{
      {QStringLiteral("What diameter should the turnpoints be? (miles) (default = 1.25)"),
       s.TpDiameter, 15, LargestTpDiameterMiles},
      {QStringLiteral("What font size for turnpoint numbers? (default = 6.5)"), s.TpFontSize, 7,
       LargestTpFontSize},
      {QStringLiteral("What ring spacing about home turnpoint (miles) (default = 20)"),
       s.HomeRingSpacing, 7, LargestHomeRingSpacingMiles},
      {QStringLiteral("What draw width for rings (pixels) (default = 1)"),
       static_cast<double>(s.RingDrawWidth), 7, LargestRingDrawWidth},
  }};
  std::array<double, 4> answers{};
  for (size_t i = 0; i < questions.size(); ++i) {
    const Question &q = questions[i];
    for (;;) {
      const auto answer = map_.dialogs.Input(q.prompt, QString(), NumberText(q.current, q.digits));
      if (!answer || answer->isEmpty())
        return; // nothing is applied until every answer is in
      const double value = LeadingNumber(*answer);
      if (!(value > 0)) {
        map_.dialogs.Message(QStringLiteral("Value must be greater than or equal to 0"));
        continue;
      }
      if (value > q.largest) {
        map_.dialogs.Message(QStringLiteral("Value must be less than or equal to ") +
                             NumberText(q.largest));
        continue;
      }
      answers[i] = value;
      break;
    }
  }
  s.TpDiameter = answers[0];
  s.TpFontSize = static_cast<float>(answers[1]);
  s.HomeRingSpacing = static_cast<float>(answers[2]);
  // The width is a whole number of pixels, and halves go to the even neighbour: 2.5 becomes 2 and
  // 3.5 becomes 4.
  s.RingDrawWidth = static_cast<int>(RoundHalfEven(answers[3]));

  // The new values have to be stored before readmapini runs, or the reload would bring back the
  // old ones.
  putmapini(map_);
  loadmap(map_, true);
  readmapini(map_);
  setcoords(map_);
  CallHook(map_.hooks.RedrawZizadez);
}

} // namespace kelvara
