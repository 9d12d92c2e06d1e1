#pragma once

#include <optional>

namespace kelvara {

// The hours a map's local time may lie ahead of Zulu: the span of the world's time zones. The
// program names hours by adding the offset to a Zulu hour (or taking it from a local one) and
// wrapping the sum once into the day, so an offset beyond this span names wrong hours, and a huge
// one overflows. Every source of the offset (a map's settings, a stored day, a received file)
// keeps to it.
inline constexpr int LowestUtcOffset = -12;
inline constexpr int HighestUtcOffset = 14;

inline bool IsUtcOffset(double hours) {
  return hours >= LowestUtcOffset && hours <= HighestUtcOffset;
}

// The offset a forecast header's valid hours give: local minus Zulu, less 24 when that is above
// 12. Nothing when either is not an hour of the day or the two make no time zone.
inline std::optional<int> UtcOffsetOfHours(int localHour, int zuluHour) {
  if (localHour < 0 || localHour > 23 || zuluHour < 0 || zuluHour > 23)
    return std::nullopt;
  int offset = localHour - zuluHour;
  if (offset > 12)
    offset -= 24;
  if (!IsUtcOffset(offset))
    return std::nullopt;
  return offset;
}

} // namespace kelvara
