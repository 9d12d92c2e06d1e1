#pragma once

namespace kelvara {

// The 15-digit value the program has always used; every degree/radian conversion goes through it
// so that stored and computed positions agree to the last bit.
inline constexpr double Pi = 3.14159265358979;

inline constexpr int GridCols = 301; // model grid columns
inline constexpr int GridRows = 225; // model grid rows
inline constexpr int ParmCount = 15;
inline constexpr int TimeCount = 16;
inline constexpr int RegionCount = 9;

} // namespace kelvara
