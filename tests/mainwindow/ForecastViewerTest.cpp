#include "SampleDataSet.h"
#include "SelectorFixture.h"

#include "mainwindow/AppState.h"
#include "mainwindow/AvailabilityWiring.h"
#include "mainwindow/DateChange.h"
#include "mainwindow/ForecastViewer.h"
#include "mainwindow/MapChoice.h"
#include "mainwindow/Startup.h"
#include "mapview/ColorScaleLetters.h"
#include "mapview/Turnpoints.h"

#include <QImage>
#include <cmath>

namespace kelvara::test {
namespace {

// The real program state in a fresh program folder with the shipped files: start-up, the first
// activation's map change, then a stored NE day picked from the date list.
class ForecastViewerTest : public ::testing::Test {
protected:
  ForecastViewerTest() {
    for (const char *name : {"Default Map.ini", "Default scales.sca", "RUC20.bin",
                             "Sample Mifflin.bmp", "Sample Mifflin.ini", "Sample Mifflin.sca",
                             "Sample Mifflin.bin", "Sample Mifflin.dat", "SoundingURL.txt",
                             "Availability.txt"})
      dir.CopyShipped(name);
    state.secrets = SecretBox(dir.File("keys"));
  }

  void StartUp() {
    dialogs.AnswerInput("pilot");
    dialogs.AnswerInput("secret");
    StartupHooks hooks;
    hooks.BuildTables = [this] { viewer.BuildTables(); };
    hooks.BuildMapList = [this] { viewer.BuildMapList(); };
    hooks.LoadModelGrid = [this] { viewer.LoadModelGrid(); };
    hooks.ReadAvailabilityTable = [this] { ReadAvailabilityTable(state, dialogs); };
    RunStartup(state, dir.Path(), "Kelvara", dialogs, clock, hooks);
  }

  void Activate() {
    ActivationHooks hooks;
    hooks.MapSelectorChanged = [this] { SeeMapChange(viewer.Selectors()); };
    ASSERT_TRUE(RunActivation(state, 15, hooks));
  }

  TempProgramDir dir;
  ScriptedDialogs dialogs;
  FixedClock clock{QDateTime(QDate(2010, 4, 20), QTime(10, 0))};
  AppState state;
  ForecastViewer viewer{state, dialogs, clock};
};

TEST_F(ForecastViewerTest, StoredDayIsDrawnAndItsListsOfferWhatItHolds) {
  StartUp();
  // A first start takes the first picture, "Sample Mifflin", which the renaming then moves.
  EXPECT_EQ(state.selection.CurrentMapName, "Sample Mifflin");
  const SampleDataSet stored = StoreSampleDataSet(dir.Path(), state.tables, state.modelGrid,
                                                  QDate(2010, 4, 15), 40.7, -77.6, -4);

  dialogs.AnswerMessage(MsgResult::No); // the offer to fetch today's yellow cells
  Activate();
  Selection &sel = state.selection;
  // The map change fell back to the first map with a settings file.
  EXPECT_EQ(sel.CurrentMapName, QString("Mifflin"));
  EXPECT_EQ(sel.SeeMap, QString("Mifflin"));
  EXPECT_EQ(sel.CurRegion, 8);
  ASSERT_TRUE(state.map.map.HasPicture());
  // Nothing is stored for today and nothing was fetched: the day is refused.
  EXPECT_EQ(dialogs.Texts().last(), "There is no data on this computer for this map for Today");
  EXPECT_EQ(state.bar.DateCombo.Items, QStringList({"Today", "Yesterday", "Thu_Apr_15_2010"}));
  const QImage before = state.map.map.Image().copy();

  DateComboClick(viewer.Selectors(), 2);
  EXPECT_EQ(sel.SeeDate, "Thu_Apr_15_2010");
  EXPECT_EQ(state.dataSet.NCols, stored.cols);
  EXPECT_EQ(state.bar.ParameterCombo.Items, QStringList({"Thermal Strength", "Critical Height"}));
  EXPECT_EQ(state.bar.TimeCombo.Items, QStringList({"11:00a", "2:00p", "5:00p"}));
  EXPECT_EQ(sel.SeeParameter, "Thermal Strength");
  EXPECT_EQ(sel.SeeTime, "2:00p") << "the region's time mark, 18z, in the map's local time";
  EXPECT_EQ(sel.CurTimeIndex, 7);
  EXPECT_EQ(sel.Fcst, "6hr");
  EXPECT_FALSE(state.bar.Pwait.Visible);
  EXPECT_TRUE(state.bar.SeeMap.Visible);

  // Each point of the window inside the picture carries a circle in its value's colour.
  Canvas &map = state.map.map;
  const QImage &after = map.Image();
  const double radiusPixels = state.map.CircleRadius / map.UnitsPerPixelX();
  ASSERT_GT(radiusPixels, 4);
  int circles = 0;
  for (int c = 1; c <= stored.cols; ++c) {
    for (int r = 1; r <= stored.rows; ++r) {
      const int col = stored.firstCol + c - 1, row = stored.firstRow + r - 1;
      const QPointF centre = map.ToPixel(state.modelGrid.GridPoints(col, row, 2),
                                         state.modelGrid.GridPoints(col, row, 1));
      const int margin = static_cast<int>(radiusPixels) + 2; // whole circles only
      if (!after.rect().adjusted(margin, margin, -margin, -margin).contains(centre.toPoint()))
        continue;
      const QColor expected = ColorFromNumber(
          viewer.Colors().ColorOfValue(state.dataSet.CellGrid(1, 7, c, r)));
      int matching = 0;
      for (int k = 0; k < 8; ++k) {
        const double a = k * Pi / 4;
        const QPoint p(static_cast<int>(std::lround(centre.x() + 0.8 * radiusPixels * std::cos(a))),
                       static_cast<int>(std::lround(centre.y() + 0.8 * radiusPixels * std::sin(a))));
        if (after.pixelColor(p) == expected)
          ++matching;
      }
      EXPECT_GE(matching, 5) << "circle at column " << c << ", row " << r;
      ++circles;
    }
  }
  EXPECT_GE(circles, 30) << "the sample window lies over the Mifflin map";
  EXPECT_NE(before, after);
  EXPECT_TRUE(dialogs.Unexpected().isEmpty()) << dialogs.Unexpected().join(" | ").toStdString();
}

} // namespace
} // namespace kelvara::test

namespace kelvara::test {
namespace {

TEST_F(ForecastViewerTest, TheMapsTurnpointsAreReadAndDrawnWithItsPicture) {
  StartUp();
  Activate();
  ASSERT_EQ(state.turnpoints.TurnpointCount(), 12);
  EXPECT_EQ(state.turnpoints.HomeTurnpoint, 1);
  EXPECT_EQ(state.turnpoints.Rows[1].Name, "UNIVERSITY PARK");
  // A turnpoint's disc lies on the picture beside its number.
  Canvas &map = state.map.map;
  const TurnpointRow &tp = state.turnpoints.Rows[8];
  const QPointF centre = map.ToPixel(tp.Lon, tp.Lat);
  const double radiusPixels = MilesToPictureLon(state.map.TpDiameter, map) / map.UnitsPerPixelX();
  ASSERT_GT(radiusPixels, 3);
  const QPoint edge(qRound(centre.x()), qRound(centre.y() - 0.8 * radiusPixels));
  EXPECT_EQ(map.Image().pixelColor(edge), QColor(255, 255, 254));
}

} // namespace
} // namespace kelvara::test
