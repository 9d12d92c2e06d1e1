/*
 * Checks how stored data set file names become the entries of the date selector, and how a chosen
 * entry becomes a year, month, day and weekday again. The tests put files in a temporary data
 * folder, set the region or shown date in the shared selection state, then call SetDateCombo or
 * DateFromDateCombo and read that state back.
 */
#include "SelectorFixture.h"

#include "mainwindow/DateList.h"

namespace kelvara::test {
namespace {

TEST(DateLabels, FromFileNamesAndMonthNames) {
  EXPECT_EQ(DateComboText("NW_100415_Thu_Apr_15_51C_51R.zzd"), "Thu_Apr_15_2010");
  // The year comes from the leading digits, 09 giving 2009, since the rest of the name carries
  // none; the window part is dropped.
  EXPECT_EQ(DateComboText("OKTX_091231_Thu_Dec_31_51C_51R.zzd"), "Thu_Dec_31_2009");
  EXPECT_EQ(DateComboText("NE.zzd"), "_20NE") << "no crash on a name of another shape";

  struct Case {
    const char *text;
    int month;
  };
  // Case does not matter, but the full month name gives 0 just as unknown text does.
  for (const Case &c : {Case{"JAN", 1}, Case{"apr", 4}, Case{"Dec", 12}, Case{"DECEMBER", 0},
                        Case{"", 0}, Case{"Foo", 0}})
    EXPECT_EQ(MonthNumber(c.text), c.month) << c.text;
}

class DateListTest : public SelectorFixture {
protected:
  // The content is no real data set, so the expected entries can come from the file names alone.
  void StoreFile(const QString &name) { dir.Write("Zizadez Data/" + name, "x"); }
};

TEST_F(DateListTest, TodayYesterdayAndTheRegionsStoredDatesOldestFirst) {
  SetDateCombo(ctx);
  EXPECT_EQ(bar.DateCombo.Items, QStringList({"Today", "Yesterday"}));

  sel.CurRegion = 2; // NW
  StoreFile("NW_100415_Thu_Apr_15_51C_51R.zzd");
  // Written after the April file yet expected before it: the order follows the date, not the order
  // of writing.
  StoreFile("NW_091231_Thu_Dec_31_51C_51R.zzd");
  StoreFile("NE_100416_Fri_Apr_16_51C_51R.zzd");
  // This note is what puts the star on the April 15 entry.
  StoreFile("NW_100415_Thu_Apr_15_2010.rtf");
  StoreFile("NW_100101_Fri_Jan_01_2010.rtf"); // a note without a data set lists nothing
  SetDateCombo(ctx);
  EXPECT_EQ(bar.DateCombo.Items,
            QStringList({"Today", "Yesterday", "Thu_Dec_31_2009", "Thu_Apr_15_2010*"}));
  // Here DataSetFiles[i] belongs to Items[i + 2], as Today and Yesterday have no file name in it.
  EXPECT_EQ(dates.DataSetFiles, QStringList({"NW_091231_Thu_Dec_31_51C_51R.zzd",
                                             "NW_100415_Thu_Apr_15_51C_51R.zzd"}));

  StoreFile("NW_100415_Thu_Apr_15_40C_41R.zzd"); // the same day under another window
  SetDateCombo(ctx);
  EXPECT_EQ(bar.DateCombo.Items,
            QStringList({"Today", "Yesterday", "Thu_Dec_31_2009", "Thu_Apr_15_2010*"}))
      << "a day stored under two windows is listed once";

  sel.CurRegion = 0; // a map whose region is unknown lists no stored dates
  SetDateCombo(ctx);
  EXPECT_EQ(bar.DateCombo.Items.size(), 2);
}

TEST_F(DateListTest, RebuildKeepsTheShownDateAndLoadsNothing) {
  StoreFile("NE_100415_Thu_Apr_15_51C_51R.zzd");
  sel.SeeDate = "Thu_Apr_15_2010";
  sel.LastDateText = "Today";
  // Columns and rows differ so that swapping them in the loaded sizes would show.
  data.NCols = 51;
  data.NRows = 40;
  SetDateCombo(ctx);
  EXPECT_EQ(sel.SeeDate, "Thu_Apr_15_2010");
  EXPECT_EQ(sel.LastDateText, "Thu_Apr_15_2010");
  EXPECT_EQ(data.NColsLoaded, 51);
  EXPECT_EQ(data.NRowsLoaded, 40);
  EXPECT_FALSE(sel.SuppressCombos);
  EXPECT_TRUE(calls.isEmpty());
}

TEST_F(DateListTest, SelectedDateFromTheText) {
  struct Case {
    const char *text;
    QDate now;
    int year, month, day, weekday;
    const char *curDate; // "" = left as it was
  };
  const QDate apr15(2010, 4, 15);
  // Weekdays count from Sunday as 1, so Thursday is 5, where QDate::dayOfWeek() gives 4.
  for (const Case &c : {Case{"Today", apr15, 2010, 4, 15, 5, "100415"},
                        Case{"Yesterday", apr15, 2010, 4, 14, 4, "100414"},
                        Case{"Yesterday", QDate(2010, 1, 1), 2009, 12, 31, 5, "091231"},
                        Case{"Thu_Dec_31_2009", apr15, 2009, 12, 31, 5, ""},
                        Case{"Sun_Jan_03_2010*", apr15, 2010, 1, 3, 1, ""},
                        Case{"", apr15, 2000, 0, 0, 0, ""}}) {
    clock.Set(QDateTime(c.now, QTime(23, 59)));
    // Reset for each case, so a date left by an earlier one cannot pass for "left as it was".
    sel.CurDate = "unchanged";
    sel.SeeDate = c.text;
    DateFromDateCombo(ctx);
    EXPECT_EQ(sel.SelYear, c.year) << c.text;
    EXPECT_EQ(sel.SelMonth, c.month) << c.text;
    EXPECT_EQ(sel.SelDay, c.day) << c.text;
    EXPECT_EQ(sel.SelWeekday, c.weekday) << c.text;
    EXPECT_EQ(sel.CurDate, *c.curDate ? QString(c.curDate) : QString("unchanged")) << c.text;
  }
}

} // namespace
} // namespace kelvara::test
