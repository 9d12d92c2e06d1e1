/*
 * Checks the fixed lookup tables: the index for a Zulu hour, region codes and numbers, parameter
 * texts, and day and month abbreviations. Plain lookup functions are called directly, while a
 * Tables object is first filled by setregiondata or setparmdata and only then read cell by cell.
 * Much of the checking concerns input outside the tables, which is answered with 0 or an empty
 * string instead of an error.
 */
#include "datastore/DateNames.h"
#include "datastore/Tables.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace kelvara;

namespace {

// The expected index runs on across midnight: hours 12 to 23 give hour - 11 (21 gives 10), and
// hours 0 to 3 give hour + 13 (3 gives 16). The hours tried from 4 to 11, and the impossible 24
// and -1, give 0, so 0 means that there is no index.
TEST(Tables, TimeIndexOfZuluHours) {
  const struct {
    int hour;
    int index;
  } cases[] = {{12, 1}, {21, 10}, {23, 12}, {0, 13}, {3, 16}, {4, 0}, {6, 0}, {11, 0}, {24, 0}, {-1, 0}};
  for (const auto &c : cases)
    EXPECT_EQ(TimeindexFromZuluTime(c.hour), c.index) << "hour " << c.hour;
}

// Codes match in either case, and an unknown or empty code gives 0. The way back is not
// symmetrical: number 0 has the code "?", while numbers past either end give an empty string.
TEST(Tables, RegionCodesAndNumbers) {
  EXPECT_EQ(RegionNumber(QStringLiteral("nw")), 2);
  EXPECT_EQ(RegionNumber(QStringLiteral("OKTX")), 5);
  EXPECT_EQ(RegionNumber(QStringLiteral("SE")), 9);
  EXPECT_EQ(RegionNumber(QStringLiteral("XX")), 0);
  EXPECT_EQ(RegionNumber(QString()), 0);
  EXPECT_EQ(RegionCode(0), QStringLiteral("?"));
  EXPECT_EQ(RegionCode(1), QStringLiteral("CANV"));
  EXPECT_EQ(RegionCode(9), QStringLiteral("SE"));
  EXPECT_TRUE(RegionCode(10).isEmpty());
  EXPECT_TRUE(RegionCode(-1).isEmpty());

  Tables tables;
  setregiondata(tables);
  // Column 1 of the filled table must agree with both lookup functions for each region, so
  // reordering the regions in one place alone fails here.
  for (int r = 1; r <= RegionCount; ++r) {
    EXPECT_EQ(RegionNumber(tables.RegionTable(r, 1)), r);
    EXPECT_EQ(RegionCode(r), tables.RegionTable(r, 1));
  }
  EXPECT_EQ(tables.RegionTable(4, 2), QStringLiteral("21z"));
  EXPECT_EQ(tables.RegionTable(5, 2), QStringLiteral("18z"));
}

TEST(Tables, ParameterTableKeepsItsMarks) {
  Tables tables;
  setparmdata(tables);
  EXPECT_TRUE(tables.ParmTable(1, 0).isEmpty());
  EXPECT_EQ(tables.ParmTable(1, 2), QStringLiteral("wfpm"));
  EXPECT_EQ(tables.ParmTable(7, 1), QStringLiteral("Wind Direction"));
  // The backticks belong to the stored text, so this comparison fails if filling the table strips
  // or converts them.
  EXPECT_EQ(tables.ParmTable(8, 3), QStringLiteral("BL Max. Up/Down Motion [x10`S`-2`N`kt]"));
  EXPECT_EQ(tables.ParmTable(15, 2), QStringLiteral("zblcldifft"));
}

TEST(DateNames, AbbreviationsAndDayNumbers) {
  EXPECT_EQ(DayAbbrev(1), QStringLiteral("Sun"));
  EXPECT_EQ(DayAbbrev(7), QStringLiteral("Sat"));
  EXPECT_EQ(MonthAbbrev(1), QStringLiteral("Jan"));
  EXPECT_EQ(MonthAbbrev(12), QStringLiteral("Dec"));
  for (int outside : {0, 8, 13, -1}) {
    EXPECT_TRUE(DayAbbrev(outside).isEmpty()) << outside;
    // 8 is past the last day but is a valid month, so only the day lookup is expected to come back
    // empty for it.
    if (outside != 8) {
      EXPECT_TRUE(MonthAbbrev(outside).isEmpty()) << outside;
    }
  }
  EXPECT_EQ(DayNumber(QStringLiteral("THU")), 5);
  EXPECT_EQ(DayNumber(QStringLiteral("thu")), 5);
  EXPECT_EQ(DayNumber(QStringLiteral("Sun")), 1);
  // The whole text must match an abbreviation; a longer name is not recognised by its first three
  // letters.
  EXPECT_EQ(DayNumber(QStringLiteral("THURSDAY")), 0);
  EXPECT_EQ(DayNumber(QString()), 0);
}

} // namespace
