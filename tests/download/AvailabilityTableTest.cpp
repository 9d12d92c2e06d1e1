/*
 * Checks how Availability.txt becomes a table of minutes after midnight Zulu, indexed by period
 * row (1 is 6 hours, each further row 3 hours more, up to 24) and time column. The parsing tests
 * feed text directly, while the others read a file from a temporary program directory with
 * scripted dialogs. Zero means midnight, which the table uses for "not published", so empty fields
 * and reads outside the table give the same answer.
 */
#include "datastore/Tables.h"
#include "download/AvailabilityTable.h"
#include "download/RequestUrl.h"
#include "platform/ProgramEnd.h"
#include "platform/ScriptedDialogs.h"
#include "support/TempProgramDir.h"

#include <gtest/gtest.h>

namespace kelvara::test {
namespace {

// An empty field is valid and gives 0, the same as "0:00", whereas malformed text gives no value.
// Hours may have one digit but minutes need two: "9:05" is 9 * 60 + 5 = 545, and "1:5" is refused.
TEST(AvailabilityTime, ReadsHoursAndMinutesWhateverTheLocale) {
  struct Case {
    const char *text;
    std::optional<int> minutes;
  } const cases[] = {
      {"14:00", 840}, {"9:05", 545}, {"09:05", 545}, {" 23:59 ", 1439}, {"", 0},
      {"0:00", 0},    {"24:00", {}}, {"12:60", {}},  {"2pm", {}},       {"14.00", {}},
      {"1:5", {}},    {"14:00:00", {}}, {":30", {}}, {"123:00", {}},    {"-1:00", {}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ParseAvailabilityTime(QString::fromLatin1(c.text)), c.minutes) << c.text;
}

TEST(AvailabilityTable, ShippedTableFollowsItsRule) {
  TempProgramDir dir;
  dir.CopyShipped(AvailabilityFileName);
  ScriptedDialogs dialogs;
  const AvailabilityTimes table = ReadAvailability(dir.Path(), dialogs);
  EXPECT_EQ(table(2, 10), 14 * 60); // 9-hour forecast of 21z
  EXPECT_EQ(table(1, 10), 17 * 60); // its 6-hour forecast comes later in the day
  EXPECT_TRUE(table.IsMidnight(7, 1)); // a 24-hour forecast of 12z is not published that day
  for (int t = 1; t <= 16; ++t)
    for (int r = 2; r <= 7; ++r) {
      // A longer period must come out strictly earlier, as with 14:00 for 9 hours against 17:00
      // for 6 hours in column 10. It follows that a published row has every shorter period
      // published too.
      if (!table.IsMidnight(r, t)) {
        EXPECT_GT(table(r - 1, t), table(r, t)) << "row " << r << " time " << t;
      }
    }
  EXPECT_TRUE(dialogs.History().empty());
}

// An hour the table publishes but the request never asks for stays yellow all day; an hour asked
// for but never published is never offered.
TEST(AvailabilityTable, ShippedTablePublishesExactlyTheRequestedHours) {
  TempProgramDir dir;
  dir.CopyShipped(AvailabilityFileName);
  ScriptedDialogs dialogs;
  const AvailabilityTimes table = ReadAvailability(dir.Path(), dialogs);
  for (int hour = 0; hour < 24; ++hour) {
    const int t = TimeindexFromZuluTime(hour);
    // Index 0 means that the hour has no column in the table.
    if (t == 0)
      continue;
    bool published = false;
    for (int r = 1; r <= AvailabilityTimes::Rows; ++r)
      published = published || !table.IsMidnight(r, t);
    // Equality checks both directions at once; a single published period is enough for the hour to
    // count.
    EXPECT_EQ(published, HourIsRequested(hour)) << hour << "z";
  }
}

TEST(AvailabilityTable, LinesAndFieldsBeyondTheTableAreIgnoredAndGapsAreMidnight) {
  // The label is skipped and fields count from 1, so the double tab leaves column 2 empty and
  // 10:00 lands in column 3. Line endings are mixed on purpose.
  QByteArray text = "heading\r\n6hr\t8:00\t\t10:00\r\n";
  // Each row has fifteen times of 1:00, then 2:00 in column 16. The seventeenth field is no time
  // at all, and parsing succeeds only if it is never read.
  for (int row = 2; row <= 7; ++row)
    text += "label\t1:00\t1:00\t1:00\t1:00\t1:00\t1:00\t1:00\t1:00\t1:00\t1:00\t1:00\t1:00\t1:00"
            "\t1:00\t1:00\t2:00\tnot a time\n";
  text += "extra line\twhatever\n";
  QString error;
  const std::optional<AvailabilityTimes> table = ParseAvailability(text, error);
  // Stops the test here on failure, since the lines below dereference the optional.
  ASSERT_TRUE(table) << error.toStdString();
  EXPECT_EQ((*table)(1, 1), 480);
  EXPECT_TRUE(table->IsMidnight(1, 2));
  EXPECT_EQ((*table)(1, 3), 600);
  EXPECT_TRUE(table->IsMidnight(1, 16));
  EXPECT_EQ((*table)(7, 16), 120);
  // Outside the table reads as midnight instead of past its end.
  EXPECT_TRUE(table->IsMidnight(9, 3));
  EXPECT_TRUE(table->IsMidnight(-2, 3));
  EXPECT_TRUE(table->IsMidnight(3, 17));
}

TEST(AvailabilityTable, MissingShortOrDamagedFileEndsTheStartNamingIt) {
  // Heading and seven labels without any times: the least that is accepted, with every entry left
  // at midnight.
  const QByteArray good = "h\n6\n9\n12\n15\n18\n21\n24\n";
  struct Case {
    const char *what;
    std::optional<QByteArray> bytes;
  } const cases[] = {
      {"missing", std::nullopt},
      {"seven lines", QByteArray("h\n6\n9\n12\n15\n18\n21\n")},
      {"bad time", QByteArray("h\n6\t8:00\n9\t25:00\n12\n15\n18\n21\n24\n")},
      {"locale time", QByteArray("h\n6\t8:00 PM\n9\n12\n15\n18\n21\n24\n")},
  };
  for (const Case &c : cases) {
    // A fresh directory for each case keeps an earlier file from standing in for the missing one.
    TempProgramDir dir;
    if (c.bytes)
      dir.Write(AvailabilityFileName, *c.bytes);
    ScriptedDialogs dialogs;
    EXPECT_THROW(ReadAvailability(dir.Path(), dialogs), ProgramEnd) << c.what;
    // Exactly one message must precede the ProgramEnd exception; the assertion also guards the
    // front() call below.
    ASSERT_EQ(dialogs.History().size(), 1u) << c.what;
    EXPECT_TRUE(dialogs.Texts().front().contains(dir.File(AvailabilityFileName))) << c.what;
  }
  TempProgramDir dir;
  dir.Write(AvailabilityFileName, good);
  ScriptedDialogs dialogs;
  const AvailabilityTimes table = ReadAvailability(dir.Path(), dialogs);
  EXPECT_TRUE(table.IsMidnight(1, 1));
}

} // namespace
} // namespace kelvara::test
