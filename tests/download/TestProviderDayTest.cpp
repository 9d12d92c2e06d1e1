// The stand-in provider's default texts must look like a soaring day to someone trying the
// program: each parameter in its own unit and range, smooth over the map, following the sun, and
// not the same everywhere and at every hour.
#include <gtest/gtest.h>

#include "TestProvider.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace tp = kelvara::testprovider;

namespace {

constexpr int ServedHours[] = {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 0, 1, 2, 3};
const char *const Regions[] = {"NE", "NW", "SE", "OKTX"};

struct Range {
  int parameter;
  double low, high; // every value lies in [low, high]
  double reach;     // and the day's values span at least this much of it
};

// Units as the map titles name them: fpm, feet, knots, degrees, %, J/kg, W/m2.
constexpr Range Ranges[] = {
    {1, 0, 800, 400},       {2, 300, 10000, 3000},   {3, 300, 10000, 2000},
    {4, 0, 4000, 1500},     {5, 0, 20, 8},           {6, 0, 30, 15},
    {7, 0, 359, 60},        {8, -150, 200, 100},     {9, 0, 100, 30},
    {10, -6000, 4000, 2000}, {11, 500, 12000, 2000}, {12, 0, 3000, 500},
    {13, 0, 8000, 3000},    {14, 0, 1000, 400},      {15, -4000, 3000, 1500},
};

// NE's window as the executable serves it, and a window elsewhere on the grid.
constexpr int FirstCol = 215, FirstRow = 97, Size = 51;

double Mean(const char *region, int parameter, int hour) {
  double sum = 0;
  for (int c = FirstCol; c < FirstCol + Size; ++c)
    for (int r = FirstRow; r < FirstRow + Size; ++r)
      sum += tp::DayValue(region, parameter, hour, c, r, -4);
  return sum / (Size * Size);
}

} // namespace

TEST(TestProviderDay, EveryParameterStaysInItsRangeAndIsSmooth) {
  for (const Range &range : Ranges) {
    double low = 1e9, high = -1e9, steepest = 0;
    for (const char *region : Regions)
      for (const int hour : ServedHours)
        for (int c = FirstCol; c < FirstCol + Size; c += 2)
          for (int r = FirstRow; r < FirstRow + Size; r += 2) {
            const double v = tp::DayValue(region, range.parameter, hour, c, r, -4);
            ASSERT_EQ(v, std::floor(v)) << "whole numbers, parameter " << range.parameter;
            low = std::min(low, v);
            high = std::max(high, v);
            double step = std::abs(tp::DayValue(region, range.parameter, hour, c + 1, r, -4) - v);
            if (range.parameter == 7)
              step = std::min(step, 360 - step); // north lies on both sides
            steepest = std::max(steepest, step);
          }
    EXPECT_GE(low, range.low) << "parameter " << range.parameter;
    EXPECT_LE(high, range.high) << "parameter " << range.parameter;
    EXPECT_GE(high - low, range.reach) << "parameter " << range.parameter << " hardly varies";
    // Neighbouring grid points 20 km apart never jump across a large part of the range.
    EXPECT_LE(steepest, 0.2 * (range.high - range.low)) << "parameter " << range.parameter;
  }
}

TEST(TestProviderDay, ThermalsAndHeatingFollowTheSun) {
  // Local hour = Zulu - 4: 10, 14, 19 and 23 o'clock.
  for (const int parameter : {1, 13, 14}) {
    const double morning = Mean("NE", parameter, 14);
    const double afternoon = Mean("NE", parameter, 18);
    const double evening = Mean("NE", parameter, 23);
    EXPECT_GT(afternoon, morning) << parameter;
    EXPECT_GT(afternoon, evening) << parameter;
  }
  EXPECT_GT(Mean("NE", 1, 18), 200) << "a usable afternoon";
  EXPECT_EQ(Mean("NE", 1, 3), 0) << "no thermals at night";
  EXPECT_EQ(Mean("NE", 14, 3), 0) << "no sun at night";
}

TEST(TestProviderDay, FieldsDifferByHourAndRegion) {
  const auto grid = [](const char *region, int parameter, int hour) {
    std::vector<double> values;
    for (int c = FirstCol; c < FirstCol + Size; c += 5)
      for (int r = FirstRow; r < FirstRow + Size; r += 5)
        values.push_back(tp::DayValue(region, parameter, hour, c, r, -4));
    return values;
  };
  for (const int parameter : {1, 2, 6, 7, 9, 12}) {
    EXPECT_NE(grid("NE", parameter, 17), grid("NE", parameter, 18)) << parameter;
    EXPECT_NE(grid("NE", parameter, 18), grid("SE", parameter, 18)) << parameter;
  }
}

TEST(TestProviderDay, TextsSayTestDataAndProbeValuesStayAvailable) {
  tp::Config config;
  config.windows["NE"] = {FirstCol, FirstCol + Size - 1, FirstRow, FirstRow + Size - 1};
  const std::string day = tp::ForecastText(config, "NE", 1, 18, false);
  EXPECT_NE(day.find("TEST DATA"), std::string::npos);
  std::istringstream body(day.substr(day.find("Indexs=")));
  std::string line;
  std::getline(body, line);
  double first = 0, second = 0;
  body >> first >> second;
  EXPECT_EQ(first, tp::DayValue("NE", 1, 18, FirstCol, FirstRow, config.utcOffset));
  EXPECT_EQ(second, tp::DayValue("NE", 1, 18, FirstCol + 1, FirstRow, config.utcOffset));

  // The coded values that the download tests check rounding and overflow with.
  config.values = tp::Values::Probe;
  const std::string probe = tp::ForecastText(config, "NE", 1, 18, false);
  EXPECT_NE(probe.find("TEST DATA"), std::string::npos);
  bool half = false, negative = false, tooLarge = false;
  std::istringstream numbers(probe.substr(probe.find("Indexs=")));
  std::getline(numbers, line);
  for (double v = 0; numbers >> v;) {
    half |= v != std::floor(v);
    negative |= v < 0;
    tooLarge |= v > 32767;
  }
  EXPECT_TRUE(half && negative && tooLarge);
}
