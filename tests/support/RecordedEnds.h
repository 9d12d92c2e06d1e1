#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace kelvara {
class ProgramEnd;
}

namespace kelvara::test {

// While it lives, an end of the program that reaches the edge of event delivery is recorded
// here instead of failing the test.
class RecordedEnds {
public:
  struct End {
    QString reason;
    int exitStatus;
  };
  RecordedEnds();
  ~RecordedEnds();
  RecordedEnds(const RecordedEnds &) = delete;
  RecordedEnds &operator=(const RecordedEnds &) = delete;

  const std::vector<End> &Ends() const { return ends_; }
  bool Empty() const { return ends_.empty(); }

private:
  std::vector<End> ends_;
  std::function<void(const ProgramEnd &)> before_;
};

} // namespace kelvara::test
