/*
 * Builds the application object first, because applicationDirPath() needs it, then returns
 * RunProgram's result as the exit code.
 */
#include "mainwindow/Startup.h"
#include "mainwindow/ui/Program.h"
#include "platform/ui/ProgramApplication.h"

int main(int argc, char **argv) {
  kelvara::ProgramApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kelvara"));
  return kelvara::RunProgram(kelvara::NormaliseAppDir(QCoreApplication::applicationDirPath()));
}
