#include "platform/ProgramEnd.h"
#include "platform/ui/ProgramApplication.h"

#include <gtest/gtest.h>

// Every test binary runs headless with the program's own application object, so widgets, fonts
// and the edge of event delivery work as in the program.
int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  kelvara::ProgramApplication app(argc, argv);
  // The program would end here; a test that expects it records the end (test::RecordedEnds).
  app.OnEnd = [](const kelvara::ProgramEnd &end) {
    ADD_FAILURE() << "the program ended: " << end.Reason().toStdString();
  };
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
