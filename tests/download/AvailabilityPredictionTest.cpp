#include "AvailabilityFixture.h"

#include "datastore/TextHelpers.h"
#include "download/AvailabilityGridOps.h"
#include "download/AvailabilityPrediction.h"

#include <QDir>
#include <QFile>

namespace kelvara::test {
namespace {

using Prediction = AvailabilityFixture;

TEST(MinutesText, WritesHoursAndMinutes) {
  EXPECT_EQ(MinutesText(5), "5 minutes");
  EXPECT_EQ(MinutesText(75), "1h 15m");
  EXPECT_EQ(MinutesText(-75), "-1h 15m");
  EXPECT_EQ(MinutesText(60), "1h 0m");
  EXPECT_EQ(MinutesText(0), "0 minutes");
  EXPECT_EQ(MinutesText(-5), "-5 minutes");
}

// A stored 12-hour forecast of 21z: its 12-hour entry (11:00) has passed, the 9-hour one is
// 14:00 and the 6-hour one 17:00 Zulu; the margin is 30 minutes.
TEST_F(Prediction, ShorterPeriodTurnsYellowWhenItsTimeLessTheMarginComes) {
  Store(1, 10, 12);
  SetLocalTime(9, 29); // 13:29 Zulu
  EXPECT_EQ(NextPeriodDesc(ctx, 1, 10),
            "The next shortest forecast period of 9hr could be available in 1 minutes.  The 9hr "
            "ideal availability is 6/15/26 10:00:00 AM");
  EXPECT_EQ(grid().Ptime(1, 10).BackColor, CellColour::ButtonFace);
  EXPECT_FALSE(sel.MoreDataAny);

  SetLocalTime(9, 30);
  EXPECT_EQ(NextPeriodDesc(ctx, 1, 10),
            "The next shortest forecast period is 9hr and it or a shorter forecast period COULD "
            "BE AVAILABLE NOW.  The 9hr ideal availability is 6/15/26 10:00:00 AM");
  EXPECT_EQ(grid().Ptime(1, 10).BackColor, CellColour::Yellow);
  EXPECT_TRUE(sel.MoreDataAny);
  EXPECT_TRUE(grid().MoreDataShown);
}

TEST_F(Prediction, YellowCellsOfWindDoNotShowGetYellowDataAndCloudbaseIsNeverYellow) {
  SetLocalTime(13, 0); // 17:00 Zulu: the 6-hour forecast of 21z is due
  // Parameter 11 is never requested, so nothing can make it current: never yellow.
  EXPECT_EQ(NextPeriodDesc(ctx, 11, 10), NotRequestedText);
  EXPECT_EQ(grid().Ptime(11, 10).BackColor, CellColour::ButtonFace);
  EXPECT_FALSE(sel.MoreDataAny);
  NextPeriodDesc(ctx, 6, 10);
  EXPECT_EQ(grid().Ptime(6, 10).BackColor, CellColour::Yellow);
  EXPECT_TRUE(sel.MoreDataAny);
  EXPECT_FALSE(grid().MoreDataShown);
  NextPeriodDesc(ctx, 5, 10);
  EXPECT_TRUE(grid().MoreDataShown);
}

TEST_F(Prediction, StoredSixHourForecastIsFinalAtAnyTime) {
  Store(1, 10, 6);
  for (int hour : {0, 9, 13, 23}) {
    SetLocalTime(hour, 59);
    EXPECT_EQ(NextPeriodDesc(ctx, 1, 10),
              "6hr forecasts are the shortest forecast period and this data will not be updated "
              "again.  It was ideally available at 6/15/26 1:00:00 PM");
    EXPECT_EQ(grid().Ptime(1, 10).BackColor, CellColour::ButtonFace) << hour;
  }
  EXPECT_FALSE(sel.MoreDataAny);
}

TEST_F(Prediction, NothingDueYetAnnouncesTheLongestPublishedPeriod) {
  SetLocalTime(0, 0); // 04:00 Zulu, before every entry of 3z less the margin
  EXPECT_EQ(NextPeriodDesc(ctx, 1, 16),
            "The next shortest forecast period of 24hr could be available in 30 minutes.  The "
            "24hr ideal availability is 6/15/26 1:00:00 AM");
  // With the 18-hour row empty for that hour, the row before it is announced.
  avail.AvailTable.minutes[5][16] = 0;
  EXPECT_TRUE(NextPeriodDesc(ctx, 1, 16)
                  .startsWith("The next shortest forecast period of 15hr could be available in "));
  EXPECT_EQ(grid().Ptime(1, 16).BackColor, CellColour::ButtonFace);
}

// 13z has an empty field in every line: it is never requested, so it must never turn yellow,
// whatever the time and whether or not something was stored for it.
TEST_F(Prediction, HourWithNoPublishedPeriodIsNeverPredicted) {
  ASSERT_FALSE(avail.AvailTable.Published(2));
  const QDateTime received(QDate(2026, 6, 15), QTime(8, 0));
  for (int hour : {0, 9, 23}) {
    SetLocalTime(hour, 0);
    for (int period : {0, 12, 6}) {
      Store(1, 2, period, received);
      if (period == 0)
        data.CellHeader(1, 2, 0) = 0; // nothing stored
      EXPECT_EQ(NextPeriodDesc(ctx, 1, 2), NotPublishedText) << hour << " " << period;
      EXPECT_EQ(grid().Ptime(1, 2).BackColor, CellColour::ButtonFace) << hour << " " << period;
    }
  }
  EXPECT_FALSE(sel.MoreDataAny);
  EXPECT_FALSE(grid().MoreDataShown);
  EXPECT_TRUE(AvailabilityText(ctx, 1, 2).startsWith("Successfully downloaded as of 6/15/2026"))
      << "the status tooltip is kept";

  // One published period is enough for the usual rule: due at 4:00 Zulu less the margin.
  avail.AvailTable.minutes[7][2] = 4 * 60;
  data.CellHeader(1, 2, 0) = 0;
  SetLocalTime(0, 0); // 04:00 Zulu
  EXPECT_TRUE(NextPeriodDesc(ctx, 1, 2).startsWith("The next shortest forecast period is 24hr"));
  EXPECT_EQ(grid().Ptime(1, 2).BackColor, CellColour::Yellow);
}

TEST_F(Prediction, OnlyYesterdayTodayAndTomorrowArePredicted) {
  // Local midnight: the calendar day counts, not 24 hours.
  SetLocalTime(23, 59, QDate(2026, 6, 13)); // two days before the selected date
  EXPECT_EQ(NextPeriodDesc(ctx, 1, 10), "No data available to download for this date.");
  EXPECT_EQ(grid().Ptime(1, 10).BackColor, CellColour::ButtonFace);
  ShowDownloadStatus(ctx, QString(), QDateTime(QDate(2026, 6, 13), QTime(23, 0)));
  EXPECT_TRUE(map.MapOptions.Caption.endsWith(".  ")) << map.MapOptions.Caption.toStdString();

  SetLocalTime(0, 0, QDate(2026, 6, 14)); // tomorrow is the selected date
  EXPECT_NE(NextPeriodDesc(ctx, 1, 10), "No data available to download for this date.");
  SetLocalTime(23, 59, QDate(2026, 6, 16)); // yesterday
  EXPECT_NE(NextPeriodDesc(ctx, 1, 10), "No data available to download for this date.");
  SetLocalTime(0, 0, QDate(2026, 6, 17));
  EXPECT_EQ(NextPeriodDesc(ctx, 1, 10), "No data available to download for this date.");
}

TEST_F(Prediction, PeriodsOutsideTheTableMeanNoIdealTimeAndNoStoredPeriod) {
  const QDateTime received(QDate(2026, 6, 15), QTime(8, 0));
  SetLocalTime(9, 29);
  for (int period : {30, 27, -6, 3, 0}) {
    Store(1, 10, period, received);
    EXPECT_FALSE(IdealTime(ctx, 1, 10, ReceiptStamp(data, 1, 10)) && period != 0) << period;
    EXPECT_TRUE(AvailabilityText(ctx, 1, 10).startsWith("Successfully downloaded as of 6/15/2026 8:00:00"));
    // Predicted as if nothing were stored: the 12-hour forecast is due.
    EXPECT_TRUE(NextPeriodDesc(ctx, 1, 10).startsWith("The next shortest forecast period is 12hr"))
        << period;
  }
  Store(1, 10, 30, received);
  EXPECT_TRUE(AvailabilityText(ctx, 1, 10).endsWith(
      ".  This data was not suppose to be available at all."));
}

TEST_F(Prediction, StatusTooltipComparesReceiptWithIdealTime) {
  // Received 5 minutes before the 9-hour ideal time of 21z (10:00 local).
  Store(1, 10, 9, QDateTime(QDate(2026, 6, 15), QTime(9, 55, 7)));
  EXPECT_EQ(AvailabilityText(ctx, 1, 10),
            "Successfully downloaded as of 6/15/2026 9:55:07.  This was 5 minutes before this "
            "data was ideally available as of 6/15/26 10:00:00 AM");
  data.CellHeader(2, 3, 0) = 5;
  data.CellHeader(2, 3, 9) = 2;
  EXPECT_EQ(AvailabilityText(ctx, 2, 3),
            "Incorrect Region Data from NW received 0/0/0 0:00:00.  This data was not suppose to "
            "be available at all.");
  EXPECT_EQ(AvailabilityText(ctx, 2, 4),
            "Data not asked for.  This data was not suppose to be available at all.");
  sel.DateNotDownloaded = true;
  EXPECT_EQ(AvailabilityText(ctx, 2, 4), "Data has not been requested yet");
}

TEST_F(Prediction, StatusCaptionTellsTheNextSixHourIdealTime) {
  rows.FirstTimeRow = 1;
  rows.LastTimeRow = 13;
  SetLocalTime(9, 29);
  int filesOK = 0;
  ctx.hooks.FilesOK = [&] { return filesOK; };
  ShowDownloadStatus(ctx, QStringLiteral("NE not there.zzd"));
  // 6-hour entries of 12z..0z are 8:00..20:00 Zulu, 4:00 AM..4:00 PM local; the next is 10:00.
  EXPECT_EQ(map.MapOptions.Caption,
            "Monday Jun 15 2026 Last download attempt .  Next ideal time is 10:00 AM");

  QDir(dir.Path()).mkdir("Zizadez Data");
  dir.Write("Zizadez Data/NE stored.zzd", "x");
  filesOK = 3;
  ShowDownloadStatus(ctx, QStringLiteral("NE stored.zzd"));
  EXPECT_TRUE(map.MapOptions.Caption.startsWith("Monday Jun 15 2026 Last data downloaded "));

  SetLocalTime(23, 0); // every 6-hour time has passed: the latest is told
  ShowDownloadStatus(ctx, QString(), QDateTime(QDate(2026, 6, 15), QTime(22, 5)));
  EXPECT_EQ(map.MapOptions.Caption, "Monday Jun 15 2026 Last download attempt 6/15/26 10:05:00 "
                                    "PM.  Next ideal time was Jun 15 at 4:00 PM");
}

TEST_F(Prediction, MinutesBeforeIsAskedUntilNotNegativeThenSavedAndRepainted) {
  dialogs.AnswerInput("-5");
  dialogs.AnswerMessage(MsgResult::Ok);
  dialogs.AnswerInput("45");
  MinBefClick(ctx);
  EXPECT_EQ(dialogs.Texts(), QStringList({MinBefPrompt, "Value must be greater than or equal to 0",
                                          MinBefPrompt}));
  EXPECT_EQ(settings.MinutesBefore, 45.0f);
  EXPECT_EQ(settings.MinBef, "45");
  EXPECT_EQ(calls, QStringList({"putprogramini"}));
  EXPECT_EQ(grid().NumBMs, "224 Zizadezs in set and 0 downloaded");

  dialogs.CancelInput();
  MinBefClick(ctx);
  EXPECT_EQ(settings.MinutesBefore, 45.0f);
}

// program.ini keeps the margin to 7 significant digits of a single-precision number: the box
// takes a number it gives back as typed at the next start, and refuses one it would change.
TEST_F(Prediction, MinutesBeforeTakesOnlyWhatProgramIniGivesBack) {
  struct Case {
    const char *typed;
    const char *keptAs; // nullptr: taken
  };
  const Case cases[] = {
      {"12.5", nullptr}, {"0.1", nullptr},          {"1e3", nullptr},
      {"4319.999", nullptr}, {"12.345678901", "12.34568"}, {"4319.9999", "4320"},
      {"1e-50", "0"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typed);
    dialogs.Clear();
    settings.MinutesBefore = 30;
    dialogs.AnswerInput(c.typed);
    if (c.keptAs) {
      dialogs.AnswerMessage(MsgResult::Ok);
      dialogs.AnswerInput("20");
    }
    MinBefClick(ctx);
    EXPECT_TRUE(dialogs.AllAnswersUsed());
    if (c.keptAs) {
      EXPECT_EQ(dialogs.Texts().value(1),
                QStringLiteral("Kelvara keeps the minutes to 7 significant digits, so ") + c.typed +
                    " would be kept as " + c.keptAs + ". Please type it again.");
      EXPECT_EQ(settings.MinutesBefore, 20);
    } else {
      EXPECT_EQ(dialogs.Texts(), QStringList({MinBefPrompt}));
      // As program.ini writes it and the next start reads it.
      EXPECT_EQ(LeadingNumber(NumberText(settings.MinutesBefore)),
                QString::fromLatin1(c.typed).toDouble());
    }
  }
}

// Huge margins overflowed the time arithmetic of every prediction.
TEST_F(Prediction, MinutesBeforeHasAnUpperBound) {
  dialogs.AnswerInput("2e17");
  dialogs.AnswerMessage(MsgResult::Ok);
  dialogs.AnswerInput("4320");
  MinBefClick(ctx);
  EXPECT_EQ(dialogs.Texts(), QStringList({MinBefPrompt, "Value must be less than or equal to 4320",
                                          MinBefPrompt}));
  EXPECT_EQ(settings.MinutesBefore, 4320.0f);
  // The largest margin makes every published period of the selected date due, at any time.
  SetLocalTime(0, 0);
  EXPECT_EQ(NextPeriodDesc(ctx, 1, 10),
            "The next shortest forecast period is 6hr and it COULD BE AVAILABLE NOW.  Its ideal "
            "availability time is 6/15/26 1:00:00 PM");
  SetLocalTime(0, 0, QDate(2026, 6, 14)); // tomorrow's date, too
  NextPeriodDesc(ctx, 1, 16);
  EXPECT_EQ(grid().Ptime(1, 16).BackColor, CellColour::Yellow);
}

} // namespace
} // namespace kelvara::test
