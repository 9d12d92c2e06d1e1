#include "support/TempProgramDir.h"

#include <QProcess>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace kelvara::test {
namespace {

// A program folder after its first start: the sample map under its own name, and a program.ini
// that names it and an account, so that no question comes before the step under test.
void PrepareStartedProgramDir(const TempProgramDir &dir) {
  for (const char *name : {"Default scales.sca", "RUC20.bin", "SoundingURL.txt",
                           "Availability.txt", "Du Zorad Help Detailed.rtf"})
    dir.CopyShipped(name);
  for (const char *suffix : {".bmp", ".ini", ".sca", ".bin", ".dat"})
    dir.CopyShipped(QStringLiteral("Sample Mifflin") + suffix, QStringLiteral("Mifflin") + suffix);
  dir.Write("program.ini", "Current Map = Mifflin\r\nCurrent Date = 100415\r\nUserid = u\r\n"
                           "Password = p\r\n");
}

// Every way the program ends by itself, run as the real program in its own process: the message
// said once, then a normal exit with the program's status, never an abort.
TEST(ProgramEnd, EveryEndIsAMessageThenANormalExit) {
  struct Case {
    const char *what;
    std::function<void(const TempProgramDir &)> spoil;
    QStringList keys; // typed once the main window is up
    const char *message; // how the message that says why begins
  };
  const auto remove = [](std::initializer_list<const char *> names) {
    return [names = std::vector<const char *>(names)](const TempProgramDir &dir) {
      for (const char *name : names)
        QFile::remove(dir.File(name));
    };
  };
  const Case cases[] = {
      {"no map at all on a first start",
       remove({"program.ini", "Mifflin.bmp"}),
       {},
       "No map files, please put a map in the Kelvara directory"},
      {"no map with a settings file", remove({"Mifflin.ini"}), {},
       "No maps in the Kelvara directory with an ini file."},
      {"no map at all after a first start", remove({"Mifflin.ini", "Mifflin.bmp"}), {},
       "No maps in the Kelvara directory"},
      {"a damaged RUC20.bin",
       [](const TempProgramDir &dir) { dir.Write("RUC20.bin", "not a model grid"); },
       {},
       "The model-grid file RUC20.bin"},
      {"a damaged Availability.txt",
       [](const TempProgramDir &dir) { dir.Write("Availability.txt", "heading\n6hr\t8:00\n"); },
       {},
       "The availability table"},
      {"no SoundingURL.txt", remove({"SoundingURL.txt"}), {}, "The sounding address file"},
      {"no help text when help is opened", remove({"Du Zorad Help Detailed.rtf"}), {"F1"},
       "The help text"},
  };

  struct Run {
    const Case *c;
    std::unique_ptr<TempProgramDir> dir;
    std::unique_ptr<QProcess> process;
  };
  std::vector<Run> runs;
  for (const Case &c : cases) {
    Run run{&c, std::make_unique<TempProgramDir>(), std::make_unique<QProcess>()};
    PrepareStartedProgramDir(*run.dir);
    c.spoil(*run.dir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The key that seals the password is kept per user: this user's is the test's own.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), run.dir->File(QStringLiteral("config")));
    run.process->setProcessEnvironment(env);
    run.process->start(QStringLiteral(KELVARA_PILOT), QStringList{run.dir->Path()} + c.keys);
    runs.push_back(std::move(run));
  }

  for (Run &run : runs) {
    const std::string what = run.c->what;
    QProcess &p = *run.process;
    if (!p.waitForFinished(60000)) {
      p.kill();
      p.waitForFinished();
      ADD_FAILURE() << what << ": the program did not end\n"
                    << p.readAllStandardOutput().toStdString();
      continue;
    }
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << what << ": " << err.toStdString();
    EXPECT_EQ(p.exitCode(), 1) << what << ": " << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("terminate called"))) << what;
    const QString box = QStringLiteral("box: ") + QString::fromLatin1(run.c->message);
    const QStringList said = out.split(QLatin1Char('\n')).filter(
        QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(box)));
    EXPECT_EQ(said.size(), 1) << what << ":\n" << out.toStdString();
  }
}

} // namespace
} // namespace kelvara::test
