/*
 * Swaps the application's OnEnd handler for one that appends to a list, and puts the previous
 * handler back on destruction. Recorders that overlap must therefore be destroyed in the reverse
 * order of their creation.
 */
#include "RecordedEnds.h"

#include "platform/ProgramEnd.h"
#include "platform/ui/ProgramApplication.h"

#include <gtest/gtest.h>

namespace kelvara::test {

namespace {

ProgramApplication *App() {
  auto *app = qobject_cast<ProgramApplication *>(QCoreApplication::instance());
  EXPECT_NE(app, nullptr) << "the test binary runs without the program's application";
  return app;
}

} // namespace

RecordedEnds::RecordedEnds() {
  if (ProgramApplication *app = App()) {
    before_ = app->OnEnd;
    app->OnEnd = [this](const ProgramEnd &end) {
      ends_.push_back({end.Reason(), end.ExitStatus()});
    };
  }
}

RecordedEnds::~RecordedEnds() {
  if (ProgramApplication *app = App())
    app->OnEnd = before_;
}

} // namespace kelvara::test
