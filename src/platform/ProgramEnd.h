#pragma once

#include <QString>
#include <stdexcept>

namespace kelvara {

// Thrown where the program must end (a file it cannot run without is missing, no map at all).
// The message has already been shown when this is thrown. It travels up to the edge of Qt's
// event delivery (ProgramApplication), which ends the program with the exit status; a test
// catches it and checks the reason.
class ProgramEnd : public std::runtime_error {
public:
  // A status of 1 says the program could not go on; an end the pilot chose exits with 0.
  explicit ProgramEnd(const QString &reason, int exitStatus = 1)
      : std::runtime_error(reason.toStdString()), reason_(reason), exitStatus_(exitStatus) {}
  const QString &Reason() const { return reason_; }
  int ExitStatus() const { return exitStatus_; }

private:
  QString reason_;
  int exitStatus_;
};

} // namespace kelvara
