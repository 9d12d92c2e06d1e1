#pragma once

namespace kelvara {

// Shows the busy line for a scope and takes it away on every way out, exceptions included.
// Hooks is any hooks struct with optional PwaitON and PwaitOFF callbacks.
template <class Hooks>
class BusyLine {
public:
  explicit BusyLine(const Hooks &hooks) : hooks_(hooks) {
    if (hooks_.PwaitON)
      hooks_.PwaitON();
  }
  ~BusyLine() {
    if (hooks_.PwaitOFF)
      hooks_.PwaitOFF();
  }
  BusyLine(const BusyLine &) = delete;
  BusyLine &operator=(const BusyLine &) = delete;

private:
  const Hooks &hooks_;
};

} // namespace kelvara
