#pragma once

#include <QDateTime>

namespace kelvara {

// The wall clock, behind an interface so that tests can fix "now".
class Clock {
public:
  virtual ~Clock() = default;
  virtual QDateTime Now() const = 0; // local time
};

class SystemClock : public Clock {
public:
  QDateTime Now() const override { return QDateTime::currentDateTime(); }
};

class FixedClock : public Clock {
public:
  explicit FixedClock(QDateTime now) : now_(std::move(now)) {}
  QDateTime Now() const override { return now_; }
  void Set(QDateTime now) { now_ = std::move(now); }

private:
  QDateTime now_;
};

} // namespace kelvara
