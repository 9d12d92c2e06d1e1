#include "SelectorFixture.h"

#include "mainwindow/DateChange.h"
#include "mainwindow/TimeLists.h"

#include <QFile>
#include <QRegularExpression>
#include <functional>

namespace kelvara::test {
namespace {

const QString NoDataFor =
    " on this computer for this map and none is available to download.";
const QString NothingForToday = "There is no data on this computer for this map for Today";

class DateChangeTest : public SelectorFixture {
protected:
  void SetUp() override {
    sel.CurrentMapName = previousMap = "Mifflin";
    bar.DateCombo.Items = QStringList{"Today", "Yesterday", "Wed_Apr_14_2010*", "Thu_Apr_15_2010"};
  }

  // What a run stores: a cell of day `day` of April 2010 in the map's region, in a data set of
  // the window the date change had put aside.
  void StoreDayCell(int day) {
    data.NCols = 5;
    data.NRows = 4;
    Store(1, 21);
    const int t = TimeindexFromZuluTime(21);
    data.CellHeader(1, t, 3) = 4;
    data.CellHeader(1, t, 4) = static_cast<int16_t>(day);
    data.CellHeader(1, t, 5) = 2010;
  }

  // The previous date is shown with a loaded data set.
  void ShowStoredDate(const QString &text) {
    storedDates << text;
    sel.SeeDate = sel.LastDateText = text;
    data.NCols = data.NColsLoaded = 5;
    data.NRows = data.NRowsLoaded = 4;
    sel.SelYear = 2010;
    sel.SelMonth = 4;
    sel.SelDay = 14;
  }
};

TEST_F(DateChangeTest, PickingAStoredDateLoadsIt) {
  storedDates << "Wed_Apr_14_2010*";
  sel.CurDate = "100101";
  sel.MoreDataAny = true;
  bar.DateCombo.Visible = true;
  DateComboClick(ctx, 2);
  EXPECT_EQ(calls, QStringList({"ReadBinData:Wed_Apr_14_2010*"}));
  EXPECT_EQ(sel.SeeDate, "Wed_Apr_14_2010*");
  EXPECT_EQ(sel.LastDateText, "Wed_Apr_14_2010*");
  EXPECT_EQ(sel.SelDay, 14);
  EXPECT_EQ(sel.CurDate, "100101") << "only Today and Yesterday move CurDate";
  EXPECT_FALSE(data.NoDataRead);
  EXPECT_FALSE(sel.DateNotDownloaded);
  EXPECT_FALSE(bar.DateCombo.Visible);
  EXPECT_FALSE(bar.BusyPointer);
  EXPECT_TRUE(dialogs.History().empty());
}

TEST_F(DateChangeTest, StoredDateWhoseFileWasDeletedBringsThePreviousDateBack) {
  ShowStoredDate("Wed_Apr_14_2010*");
  DateComboClick(ctx, 3); // its file is gone
  ASSERT_EQ(dialogs.Texts(), QStringList({"No data for Thu_Apr_15_2010" + NoDataFor}));
  EXPECT_EQ(sel.SeeDate, "Wed_Apr_14_2010*");
  EXPECT_EQ(sel.LastDateText, "Wed_Apr_14_2010*");
  EXPECT_EQ(calls.filter("ReadBinData").size(), 1) << "the previous date is not reloaded";
  EXPECT_EQ(data.NCols, 5);
  EXPECT_EQ(data.NRows, 4);
  EXPECT_EQ(sel.SelDay, 14) << "the selected date stays with the data shown";
  EXPECT_TRUE(data.NoDataRead);
}

TEST_F(DateChangeTest, EmptiedTextAsksForADate) {
  ShowStoredDate("Thu_Apr_15_2010");
  SetSeeDateText(ctx, "");
  EXPECT_EQ(dialogs.Texts(),
            QStringList({"To view previous days data, please select a Date from the first "
                         "dropdown to the right of the map names dropdown at the top os screen"}));
  EXPECT_EQ(sel.SeeDate, "");
}

TEST_F(DateChangeTest, TodayWithoutDataAndNoYellowGoesBackToThePreviousDate) {
  ShowStoredDate("Wed_Apr_14_2010*");
  Store(1, 18);
  sel.SeeParameter = "Thermal Strength";
  sel.CurrentZuluHour = 18;
  sel.CurDate = "100101";
  DateComboClick(ctx, 0);

  EXPECT_EQ(dialogs.Texts(), QStringList({NothingForToday})) << "nothing is asked";
  EXPECT_EQ(sel.CurDate, "100415");
  EXPECT_EQ(sel.SeeDate, "Wed_Apr_14_2010*");
  EXPECT_EQ(sel.LastDateText, "Wed_Apr_14_2010*");
  EXPECT_EQ(calls.filter("ReadBinData"),
            QStringList({"ReadBinData:Today", "ReadBinData:Wed_Apr_14_2010*"}));
  EXPECT_EQ(optionsCaption, "Thursday Apr 15 2010 No download attempt yet");
  EXPECT_FALSE(sel.DateNotDownloaded);
  EXPECT_EQ(data.NCols, 5);
  // Same map: the lists are refilled from the day in memory and the map drawn.
  EXPECT_EQ(bar.TimeCombo.Items.size(), 1);
  EXPECT_EQ(calls.last(), "HideShowButtons(false)");
  EXPECT_TRUE(calls.contains("RedrawZizadez"));
  EXPECT_TRUE(calls.contains("ApplyShowing(3)"));
  EXPECT_TRUE(calls.contains("HighlightShowing(3)"));
}

// Nothing to go back to: a first start, a new map (its change makes Today the date to go back
// to), or Today picked again while it has nothing. Today stays with its boxes named and nothing
// drawn, whatever day of another map memory holds, and the grid stays open.
TEST_F(DateChangeTest, WithoutAPreviousDateTodayStaysNamedWithTheGridOpen) {
  struct Case {
    const char *name;
    QString lastDate, parameter, time; // before
    QString parameterAfter, timeAfter;
  };
  const Case cases[] = {
      {"first start", "", "", "", "Thermal Strength", "2:00p"},
      {"a new map", "Today", "", "", "Thermal Strength", "2:00p"},
      {"Today again, a parameter named", "Today", "Wind Speed", "", "Wind Speed", "2:00p"},
      {"a new map, named before", "Today", "Wind Speed", "4:00p", "Wind Speed", "4:00p"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    sel.CurrentMapName = "Ridge";
    sel.UtcOffset = -4;
    sel.SeeDate = "Today";
    sel.LastDateText = c.lastDate;
    sel.SeeParameter = c.parameter;
    sel.SeeTime = c.time;
    sel.CurrentParameter = ParmIndexOfSeeParameter(tables, c.parameter);
    data.Allocate(5, 4);
    data.NCols = data.NColsLoaded = 5; // the day of the map left
    data.NRows = data.NRowsLoaded = 4;
    Store(1, 18);
    bar.ParameterCombo.Items = QStringList{"Thermal Strength"};
    map.MapOptions.Visible = false;
    yellowCells = true;
    calls.clear();
    dialogs.Clear();
    dialogs.AnswerMessage(MsgResult::No);
    dialogs.AnswerMessage(MsgResult::Ok);
    SeeDateChange(ctx);

    EXPECT_EQ(dialogs.Texts().value(1), NothingForToday);
    EXPECT_EQ(sel.SeeDate, "Today");
    EXPECT_EQ(sel.LastDateText, "Today");
    EXPECT_EQ(sel.SeeParameter, c.parameterAfter);
    EXPECT_EQ(sel.SeeTime, c.timeAfter);
    EXPECT_EQ(sel.CurrentParameter, c.parameter.isEmpty() ? 1 : 6);
    EXPECT_EQ(calls.filter("ReadBinData").size(), 1) << "nothing else is loaded";
    EXPECT_EQ(data.NCols, 0) << "nothing of another day is shown";
    EXPECT_EQ(data.NColsLoaded, 0);
    EXPECT_TRUE(bar.ParameterCombo.Items.isEmpty()) << "nothing to pick";
    EXPECT_TRUE(calls.contains("RedrawZizadez")) << "the map is drawn bare";
    EXPECT_TRUE(map.MapOptions.Visible) << "the grid stays open";
    EXPECT_EQ(calls.filter("optionson").size(), 1);
  }
}

// Going back to the day shown before, after a No or after a run that stored nothing, only
// restores it: no offer to update it, and no word on a day without data either. Only the No
// is told why the date goes back.
TEST_F(DateChangeTest, GoingBackAsksNothing) {
  const QString YesterdayOffer =
      "Would you like me to connect and see if I can get Yesterday's yellow data?   "
      "(Please have an internet connection established before you click 'Yes')";
  struct Case {
    const char *name;
    bool todayStored;
    MsgResult answer;
  };
  const Case cases[] = {
      {"No, back to a stored Today", true, MsgResult::No},
      {"a run that stored nothing, back to a stored Today", true, MsgResult::Yes},
      {"No, back to a Today without data", false, MsgResult::No},
      {"a run that stored nothing, back to a Today without data", false, MsgResult::Yes},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    storedDates = c.todayStored ? QStringList{"Today"} : QStringList{};
    sel.SeeDate = sel.LastDateText = "Today";
    sel.SeeParameter = "Thermal Strength";
    sel.SeeTime = "2:00p";
    yellowCells = true;
    calls.clear();
    dialogs.Clear();
    dialogs.AnswerMessage(c.answer);
    QStringList texts{YesterdayOffer};
    if (c.answer == MsgResult::No) {
      dialogs.AnswerMessage(MsgResult::Ok);
      texts << "There is no data on this computer for this map for Yesterday";
    }
    SetSeeDateText(ctx, "Yesterday");
    EXPECT_EQ(dialogs.Texts(), texts);
    EXPECT_EQ(sel.SeeDate, "Today");
    EXPECT_EQ(sel.LastDateText, "Today");
    EXPECT_EQ(calls.filter("ReadBinData"),
              QStringList({"ReadBinData:Yesterday", "ReadBinData:Today"}));
    EXPECT_EQ(calls.filter("GetDataForDate").size(), c.answer == MsgResult::Yes ? 1 : 0);
    EXPECT_FALSE(dates.GoingBack);
  }
}

// Every stored file of the day was refused as damaged: the day stays selected, with its
// parameter and time lists empty, and the frame that holds "Reload Snapshot" stays open for
// Today. A refused file of another day changes nothing.
TEST_F(DateChangeTest, ADayWhoseFilesWereRefusedStaysSelected) {
  const QString folder = dir.Path() + "Zizadez Data/";
  struct Case {
    const char *date;
    const char *refusedFile;
    QString dateAfter;
    QStringList texts;
  };
  const Case cases[] = {
      {"Today", "NE_100415_Thu_Apr_15_51C_51R.zzd", "Today", {}},
      {"Thu_Apr_15_2010", "NE_100415_Thu_Apr_15_51C_51R.zzd", "Thu_Apr_15_2010", {}},
      {"Today", "NE_100414_Wed_Apr_14_51C_51R.zzd", "Wed_Apr_14_2010*", {NothingForToday}},
      {"Thu_Apr_15_2010", "NE_100414_Wed_Apr_14_51C_51R.zzd", "Wed_Apr_14_2010*",
       {"No data for Thu_Apr_15_2010" + NoDataFor}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.date) + " with " + c.refusedFile + " refused");
    ShowStoredDate("Wed_Apr_14_2010*");
    Store(1, 18);
    bar.ParameterCombo.Items = QStringList{"Thermal Strength"}; // the lists of the day shown
    bar.TimeCombo.Items = QStringList{"2:00p"};
    map.MapOptions.Visible = false;
    dir.Write(QString("Zizadez Data/") + c.refusedFile, "damaged");
    data.DamagedFiles = QStringList{folder + c.refusedFile};
    dialogs.Clear();
    calls.clear();
    SetSeeDateText(ctx, c.date);
    EXPECT_EQ(dialogs.Texts(), c.texts);
    EXPECT_EQ(sel.SeeDate, c.dateAfter);
    EXPECT_EQ(sel.LastDateText, c.dateAfter);
    if (c.dateAfter == c.date) {
      EXPECT_EQ(sel.SelDay, 15);
      EXPECT_EQ(data.NCols, 0) << "nothing of the day is loaded";
      EXPECT_EQ(data.NColsLoaded, 0);
      EXPECT_TRUE(bar.ParameterCombo.Items.isEmpty()) << "nothing of another day to pick";
      EXPECT_TRUE(bar.TimeCombo.Items.isEmpty());
      EXPECT_EQ(calls.filter("ReadBinData").size(), 1) << "the previous date is not reloaded";
      EXPECT_EQ(map.MapOptions.Visible, c.dateAfter == "Today");
      EXPECT_EQ(sel.DateNotDownloaded, c.dateAfter == "Today");
    }
    QFile::remove(folder + c.refusedFile);
  }
}

TEST_F(DateChangeTest, YellowCellsOfAStoredTodayOfferAnUpdate) {
  storedDates << "Today";
  yellowCells = true;
  settings.AutoR = 1;
  dialogs.AnswerMessage(MsgResult::Yes);
  SetSeeDateText(ctx, "Today");
  ASSERT_EQ(dialogs.History().size(), 1u);
  const auto &asked = dialogs.History()[0];
  EXPECT_EQ(asked.text, "Would you like me to connect and see if I can update Today's yellow data?");
  EXPECT_EQ(asked.buttons, MsgButtons::YesNo);
  EXPECT_EQ(asked.defaultButton, MsgDefault::Second);
  EXPECT_TRUE(map.MapOptions.Visible);
  EXPECT_EQ(calls.filter(QRegularExpression("GetDataForDate|TickAutoRetrieve")),
            QStringList({"GetDataForDate", "TickAutoRetrieve(by code)"}));
  EXPECT_FALSE(dates.AutoRetrieveSetByCode);
  EXPECT_FALSE(calls.contains("ApplyShowing(3)")) << "yellow cells keep the look";

  // Already ticked: it stays as it is.
  calls.clear();
  storedDates << "Yesterday";
  dialogs.AnswerMessage(MsgResult::No);
  SetSeeDateText(ctx, "Yesterday");
  EXPECT_FALSE(calls.contains("GetDataForDate"));
  dialogs.AnswerMessage(MsgResult::Yes);
  SetSeeDateText(ctx, "Today");
  EXPECT_TRUE(calls.contains("GetDataForDate"));
  EXPECT_FALSE(calls.contains("TickAutoRetrieve(by code)"));
}

TEST_F(DateChangeTest, NoOfferWhileADownloadRunIsUnderWay) {
  // The run puts the selector back to a recent date: that change loads it and asks nothing.
  storedDates << "Yesterday";
  yellowCells = true;
  ctx.hooks.DownloadRunInProgress = [] { return true; };
  SetSeeDateText(ctx, "Yesterday");
  EXPECT_TRUE(dialogs.History().empty());
  EXPECT_FALSE(calls.contains("GetDataForDate"));
}

TEST_F(DateChangeTest, NothingStoredWithYellowCellsOffersToGetThem) {
  ShowStoredDate("Thu_Apr_15_2010");
  yellowCells = true;
  ctx.hooks.GetDataForDate = [this] {
    calls << "GetDataForDate";
    StoreDayCell(15); // the run brings today's thermal strength
  };
  dialogs.AnswerMessage(MsgResult::Yes);
  SetSeeDateText(ctx, "Today");
  EXPECT_EQ(dialogs.Texts(),
            QStringList({"Would you like me to connect and see if I can get Today's yellow data?   "
                         "(Please have an internet connection established before you click 'Yes')"}));
  EXPECT_TRUE(sel.DateNotDownloaded);
  EXPECT_EQ(sel.SeeDate, "Today");
  EXPECT_TRUE(calls.contains("GetDataForDate"));
  EXPECT_FALSE(calls.contains("TickAutoRetrieve(by code)")) << "AutoR is off";

  // Answering No refuses the date.
  dialogs.Clear();
  SetSeeDateText(ctx, "Thu_Apr_15_2010");
  dialogs.AnswerMessage(MsgResult::No);
  SetSeeDateText(ctx, "Yesterday");
  EXPECT_EQ(dialogs.Texts().last(),
            "There is no data on this computer for this map for Yesterday");
  EXPECT_EQ(sel.SeeDate, "Thu_Apr_15_2010");
}

// A run on a day without data that stores nothing of it goes back as "No" does, however it
// ended, but without a word: the run has said what went wrong, or the pilot stopped it. Never
// the box naming one day over another day's data.
TEST_F(DateChangeTest, ARunThatStoresNothingOfTheDayGoesBackAsNoDoes) {
  struct Ending {
    const char *name;
    std::function<void()> run;
  };
  const Ending endings[] = {
      {"stopped before any reply", [] {}},
      {"every file refused", [this] {
         data.Allocate(5, 4);
         data.NCols = 5;
         data.NRows = 4;
         data.CellHeader(1, TimeindexFromZuluTime(21), 0) = 1; // the wrong hour
       }},
      {"a header of another day, then stopped", [this] {
         data.NCols = 5;
         data.NRows = 4;
         sel.SelDay = 14; // what the probe's header left behind
       }},
  };
  for (const Ending &ending : endings) {
    SCOPED_TRACE(ending.name);
    data = DataSet();
    ShowStoredDate("Thu_Apr_15_2010");
    StoreDayCell(14); // the day shown, in memory under the date change
    yellowCells = true;
    calls.clear();
    dialogs.Clear();
    ctx.hooks.GetDataForDate = [&] {
      calls << "GetDataForDate";
      ending.run();
    };
    dialogs.AnswerMessage(MsgResult::Yes);
    SetSeeDateText(ctx, "Today");
    EXPECT_EQ(dialogs.Texts().size(), 1) << "only the offer";
    EXPECT_EQ(sel.SeeDate, "Thu_Apr_15_2010");
    EXPECT_EQ(sel.LastDateText, "Thu_Apr_15_2010");
    EXPECT_FALSE(sel.DateNotDownloaded);
    EXPECT_EQ(calls.filter("ReadBinData"),
              QStringList({"ReadBinData:Today", "ReadBinData:Thu_Apr_15_2010"}))
        << "the day shown before is loaded again";
  }
}

TEST_F(DateChangeTest, SuppressCombosKeepsTheDateChangeQuiet) {
  sel.SuppressCombos = true;
  SetSeeDateText(ctx, "Today");
  EXPECT_EQ(sel.SeeDate, "Today");
  EXPECT_TRUE(calls.isEmpty());
  EXPECT_TRUE(sel.LastDateText.isEmpty());
}

} // namespace
} // namespace kelvara::test
