// program.ini as a pilot may have left it (hand-edited, cut short, another encoding). What was
// read and written back must read again to the same settings, so nothing is lost on a save.
#include "FuzzSupport.h"

#include "datastore/ProgramIni.h"
#include "datastore/ProgramSettings.h"
#include "datastore/Selection.h"
#include "platform/Clock.h"
#include "platform/ProgramEnd.h"
#include "platform/ScriptedDialogs.h"
#include "platform/SecretBox.h"

#include <QTemporaryDir>

using namespace kelvara;

namespace {

bool SameTexts(const ProgramSettings &a, const Selection &sa, const ProgramSettings &b,
               const Selection &sb) {
  return sa.CurrentMapName == sb.CurrentMapName && sa.CurDate == sb.CurDate &&
         sa.CurrentParameter == sb.CurrentParameter && sa.CurrentZuluHour == sb.CurrentZuluHour &&
         a.ScaleFactor == b.ScaleFactor && a.UserId == b.UserId &&
         a.UserPassword == b.UserPassword && a.SoundModel == b.SoundModel &&
         a.ZStartHour == b.ZStartHour && a.NumHours == b.NumHours;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  fuzz::StartGuiApplication(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static QTemporaryDir dir;
  static QTemporaryDir keyHome;
  static const SecretBox secrets(keyHome.path() + QStringLiteral("/kelvara"));
  static const FixedClock clock{QDateTime(QDate(2010, 4, 15), QTime(9, 30))};
  const QString appDir = dir.path() + QLatin1Char('/');
  fuzz::Require(fuzz::WriteFile(ProgramIniPath(appDir), fuzz::Bytes(data, size)), "cannot write");

  ProgramSettings settings;
  Selection selection;
  ScriptedDialogs dialogs;
  dialogs.AnswerInput(QStringLiteral("pilot"));
  dialogs.AnswerInput(QStringLiteral("secret"));
  try {
    readprogramini(appDir, settings, selection, dialogs, secrets, clock);
  } catch (const ProgramEnd &) {
    return 0;
  }

  // Whatever was read, the file now on disk must give it back.
  fuzz::Require(putprogramini(appDir, settings, selection, secrets), "cannot save");
  ProgramSettings again;
  Selection selectionAgain;
  ScriptedDialogs quiet;
  readprogramini(appDir, again, selectionAgain, quiet, secrets, clock);
  fuzz::Require(SameTexts(settings, selection, again, selectionAgain),
                "program.ini does not read back what was saved");
  return 0;
}
