#include "ForecastViewsFixture.h"
#include "SampleDataSet.h"

#include "datastore/ModelGridFile.h"
#include "download/ui/AvailabilityGridWidget.h"
#include "mainwindow/ui/AvailabilityViews.h"
#include "mainwindow/ui/SelectorBarView.h"
#include "mapview/MapSettings.h"
#include "mapview/TickFile.h"

#include <QApplication>
#include <QFile>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>

namespace kelvara::test {
namespace {

// The colour a control shows behind its text.
QColor Background(QWidget *w) {
  const QImage shot = w->grab().toImage();
  return QColor(shot.pixel(shot.width() - 2, 2));
}

// Today's data set is stored; the program starts on the sample map (NE, 4 hours behind Zulu) at
// 10:00 local, 14:00 Zulu, declines the offer to fetch, and shows the grid.
class AvailabilityViewsTest : public ForecastViewsTest {
protected:
  void SetUp() override {
    StoreSampleDay(QDate(2010, 4, 20));
    dialogs.AnswerMessage(MsgResult::No);
    ASSERT_TRUE(form.ShowFirstTime());
    QApplication::processEvents();
    ASSERT_EQ(dialogs.Texts().size(), 1);
    EXPECT_EQ(dialogs.Texts().first(),
              "Would you like me to connect and see if I can update Today's yellow data?");
  }

  AvailabilityGridWidget &Grid() { return views.Availability().Grid(); }
  QByteArray Ini() const { return dir.Read("Mifflin.ini"); }
};

TEST_F(AvailabilityViewsTest, GridShowsStoredAndDueCellsAndFollowsItsButtons) {
  AvailabilityGridWidget &grid = Grid();
  ASSERT_TRUE(state.map.MapOptions.Visible);
  ASSERT_TRUE(grid.isVisible());
  EXPECT_TRUE(grid.Caption()->text().startsWith("Tuesday Apr 20 2010 Last download attempt "))
      << grid.Caption()->text().toStdString();

  // 18z of Thermal Strength is stored as a 6-hour forecast: green, with its status tooltip.
  QLabel *stored = grid.Forcast(1, 7);
  EXPECT_EQ(stored->text(), "6hr");
  EXPECT_EQ(Background(stored), QColor(0, 255, 0));
  EXPECT_EQ(stored->toolTip(), "Successfully downloaded as of 0/0/0 0:00:00.  This data was not "
                               "suppose to be available at all.")
      << "the sample day carries no receipt time";
  EXPECT_EQ(grid.Ptime(1, 7)->text(), "2p");
  // Nothing stored for BL Top at 21z, whose 9-hour forecast is due at 14:00 Zulu less 30 minutes.
  EXPECT_EQ(Background(grid.Ptime(2, 10)), QColor(255, 255, 0));
  EXPECT_TRUE(grid.Ptime(2, 10)->toolTip().contains("COULD BE AVAILABLE NOW"));
  EXPECT_FALSE(grid.Ptime(7, 7)->isVisible());
  EXPECT_FALSE(grid.Ptime(11, 7)->isVisible());

  // Hiding a parameter saves the first look at once and hides its cells.
  ASSERT_EQ(grid.HSCol(4)->text(), "Hide");
  grid.HSCol(4)->click();
  EXPECT_EQ(state.avail.grid.HSCol[4].Caption, "Show");
  EXPECT_EQ(grid.HSCol(4)->text(), "Show");
  EXPECT_FALSE(grid.Ptime(4, 7)->isVisible());
  EXPECT_TRUE(Ini().contains("HSCols = 111011011011101\r\n")) << Ini().toStdString();

  grid.HSRow(5)->click();
  EXPECT_FALSE(grid.Ptime(1, 5)->isVisible());
  EXPECT_FALSE(grid.Forcast(1, 5)->isVisible());
  EXPECT_TRUE(Ini().contains("HSRows = 0001011111111\r\n")) << Ini().toStdString();

  // The third look hides more parameters; the first look's changes stay saved.
  grid.Showing(2)->click();
  EXPECT_EQ(state.avail.grid.LookSel, 2);
  EXPECT_TRUE(grid.Showing(2)->isChecked());
  EXPECT_EQ(Background(grid.Showing(2)), QColor(255, 255, 255));
  EXPECT_FALSE(grid.Ptime(5, 7)->isVisible());
  EXPECT_TRUE(grid.Ptime(4, 7)->isVisible());
  EXPECT_TRUE(Ini().contains("HSCols = 111011011011101\r\n"));

  // "All" shows every cell of the range and no Hide/Show button.
  grid.Showing(3)->click();
  EXPECT_TRUE(grid.Ptime(5, 7)->isVisible());
  EXPECT_TRUE(grid.Ptime(1, 5)->isVisible());
  EXPECT_FALSE(grid.HSCol(1)->isVisible());
  EXPECT_TRUE(dialogs.Unexpected().isEmpty()) << dialogs.Unexpected().join(" | ").toStdString();
}

TEST_F(AvailabilityViewsTest, TicksAreKeptInTheMapsTickFileWhenTheGridCloses) {
  AvailabilityGridWidget &grid = Grid();
  grid.Ptime(6, 8)->click();
  EXPECT_EQ(state.avail.grid.Ptime(6, 8).Value, 1);
  EXPECT_EQ(state.avail.grid.Ptime(7, 8).Value, 1) << "wind direction follows wind speed";
  EXPECT_EQ(grid.Ptime(6, 8)->checkState(), Qt::Checked);

  views.Bar().OptionsOnButton().click();
  EXPECT_FALSE(state.map.MapOptions.Visible);
  EXPECT_EQ(views.Bar().OptionsOnButton().text(), "Show Data Grid");
  const QByteArray ticks = dir.Read("Mifflin.bin");
  ASSERT_EQ(ticks.size(), 544);
  const auto tick = [&](int p, int t) { return ticks[2 * (16 * t + p)]; };
  EXPECT_EQ(tick(6, 8), 1);
  EXPECT_EQ(tick(7, 8), 1);
  EXPECT_EQ(tick(6, 9), 0);

  // The map's ticks come back when it is read again.
  state.avail.grid.Ptime(6, 8).Value = 0;
  readmapbin(viewer.Map());
  EXPECT_EQ(state.avail.grid.Ptime(6, 8).Value, 1);
}

TEST_F(AvailabilityViewsTest, SecondDataLineIsChosenUnderItsColumnAndKeptWithTheMap) {
  AvailabilityGridWidget &grid = Grid();
  ASSERT_EQ(state.selection.CurrentParameter, 1) << "the map shows Thermal Strength";
  EXPECT_TRUE(grid.AddData(0)->isChecked()) << "the sample map prints no second line";
  EXPECT_EQ(grid.AddData(0)->text(), "none");
  for (int p : {7, 11})
    EXPECT_FALSE(grid.AddData(p)->isVisible()) << "parameter " << p << "'s column is not shown";
  // Each choice lies under its own column.
  for (int p : {1, 3, 15}) {
    ASSERT_TRUE(grid.AddData(p)->isVisible());
    const QRect option = grid.AddData(p)->geometry();
    const QRect cell = grid.Ptime(p, 16)->geometry().united(grid.Forcast(p, 16)->geometry());
    EXPECT_GE(option.left(), cell.left()) << p;
    EXPECT_LE(option.right(), cell.right()) << p;
    EXPECT_GT(option.top(), cell.bottom()) << p;
  }
  // A screen reader tells the choices apart by their columns' names.
  EXPECT_EQ(grid.AddData(3)->accessibleName(), "2nd line: Critical Height");
  QSet<QString> names;
  for (int p = 1; p <= 15; ++p)
    names.insert(grid.AddData(p)->accessibleName());
  EXPECT_EQ(names.size(), 15);
  const QImage without = state.map.map.Image().copy();

  // Critical Height is stored too: its value goes under every circle at once.
  grid.AddData(3)->click();
  EXPECT_EQ(state.map.AddedParameter, 3);
  EXPECT_TRUE(grid.AddData(3)->isChecked());
  EXPECT_FALSE(grid.AddData(0)->isChecked());
  EXPECT_TRUE(grid.Showing(0)->isChecked()) << "the looks are a choice of their own";
  EXPECT_TRUE(Ini().contains("AddedParameter = 3\r\n")) << Ini().toStdString();
  EXPECT_EQ(state.colors.Window.Datasc[2].Caption, state.tables.ParmTable(3, 1));
  const QImage with = state.map.map.Image().copy();
  EXPECT_NE(with, without);

  // Read again as at the next start: the stored choice is selected without acting on it.
  int clicks = 0;
  QObject::connect(&grid, &AvailabilityGridWidget::AddDataClicked, [&] { ++clicks; });
  state.map.AddedParameter = 0;
  state.map.MapOptions.AddData = 0;
  views.Refresh();
  ASSERT_TRUE(grid.AddData(0)->isChecked());
  readmapini(viewer.Map());
  views.Refresh();
  EXPECT_EQ(state.map.AddedParameter, 3);
  EXPECT_TRUE(grid.AddData(3)->isChecked());
  EXPECT_EQ(clicks, 0);

  grid.AddData(0)->click();
  EXPECT_EQ(state.map.AddedParameter, 0);
  EXPECT_TRUE(Ini().contains("AddedParameter = 0\r\n"));
  EXPECT_EQ(state.map.map.Image(), without) << "no second line once none is chosen";
  EXPECT_TRUE(dialogs.Unexpected().isEmpty()) << dialogs.Unexpected().join(" | ").toStdString();
}

} // namespace
} // namespace kelvara::test

namespace kelvara::test {
namespace {

TEST_F(ForecastViewsTest, StartEndsWithAMessageWhenTheAvailabilityTableIsDamaged) {
  for (const char *content : {static_cast<const char *>(nullptr), "heading\n6hr\t8:00\n"}) {
    if (content)
      dir.Write("Availability.txt", content);
    else
      QFile::remove(dir.File("Availability.txt"));
    QString reason;
    dialogs.Clear();
    try {
      form.ShowFirstTime();
      ADD_FAILURE() << "the start went on";
    } catch (const ProgramEnd &end) {
      reason = end.Reason();
    }
    EXPECT_TRUE(reason.contains(dir.File("Availability.txt"))) << reason.toStdString();
    ASSERT_FALSE(dialogs.Texts().isEmpty());
    EXPECT_EQ(dialogs.Texts().last(), reason);
    EXPECT_FALSE(form.isVisible());
  }
}

} // namespace
} // namespace kelvara::test
