#pragma once

#include <QString>
#include <stdexcept>

namespace kelvara {

// Thrown where the program must end (a file it cannot run without is missing, no map at all).
// The message has already been shown when this is thrown; main() catches it and quits, a test
// catches it and checks the reason.
class ProgramEnd : public std::runtime_error {
public:
  explicit ProgramEnd(const QString &reason)
      : std::runtime_error(reason.toStdString()), reason_(reason) {}
  const QString &Reason() const { return reason_; }

private:
  QString reason_;
};

} // namespace kelvara
