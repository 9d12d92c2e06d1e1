#include "ForecastViewsFixture.h"

#include "download/DownloadRun.h"
#include "mainwindow/DownloadWiring.h"
#include "mainwindow/ui/DayFilesViews.h"
#include "mainwindow/ui/RefreshingDialogs.h"
#include "mapview/ui/ColorScaleWidget.h"
#include "mapview/ui/MapOptionsFrame.h"
#include "mapview/ui/MapPictureWidget.h"

#include <TestProvider.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <cmath>

namespace kelvara::test {
namespace {

namespace tp = kelvara::testprovider;

const QString TodayOffer = "Would you like me to connect and see if I can get Today's yellow data?   "
                           "(Please have an internet connection established before you click 'Yes')";
const QString YesterdayOffer =
    "Would you like me to connect and see if I can get Yesterday's yellow data?   "
    "(Please have an internet connection established before you click 'Yes')";
const QString TodayUpdate = "Would you like me to connect and see if I can update Today's yellow data?";
const QString StoredToday = "Tue_Apr_20_2010";
const QString DayFile = "NE_100420_Tue_Apr_20_51C_51R.zzd";

// The whole window on the sample map at 10:00 on Tuesday 20 April 2010, the test provider on
// 127.0.0.1 as the forecast server, and the boxes refreshing the window before they open, as in
// the program. Today is fetched at the first showing.
class ShownDayTest : public ::testing::Test {
protected:
  ShownDayTest() {
    PrepareWindowProgramDir(dir);
    state.secrets = SecretBox(dir.File("keys"));
    tp::Config config;
    config.current = {2010, 4, 20};
    // A window of 51 x 51 points around the sample map, so that its circles lie on the picture.
    ModelGrid grid;
    EXPECT_FALSE(ReadModelGridFile(dir.File("RUC20.bin"), grid));
    const GridPoint centre = NearestGridPoint(grid, 40.7, -77.6);
    config.windows["NE"] = {centre.col - 25, centre.col + 25, centre.row - 25, centre.row + 25};
    provider = std::make_unique<tp::TestProvider>(config);
    EXPECT_GT(provider->Start(), 0);
    state.download.ProviderBase = QString::fromStdString(provider->BaseUrl());
    dialogs.BeforeShow = [this] { views.Refresh(); };
    scripted.WhileShown = [this](const ScriptedDialogs::Shown &box) {
      if (box.text == TodayOffer)
        bareMap = state.map.map.Image().copy();
      if (box.text == YesterdayOffer)
        mapAtYesterdayOffer = state.map.map.Image().copy();
    };
  }
  ~ShownDayTest() override {
    form.hide();
    provider->Stop();
  }

  // Shows the window and fetches Today; its picture is the reference of Today's circles.
  void ShowToday() {
    scripted.AnswerMessage(MsgResult::Yes);
    ASSERT_TRUE(form.ShowFirstTime());
    QApplication::processEvents();
    ASSERT_EQ(scripted.Texts(), QStringList({TodayOffer}));
    ASSERT_EQ(state.selection.SeeParameter, "Thermal Strength");
    ASSERT_TRUE(state.shownOnMap.circles);
    todayMap = state.map.map.Image().copy();
    ASSERT_FALSE(bareMap.isNull());
    ASSERT_NE(todayMap, bareMap) << todayMap.width() << "x" << todayMap.height() << " "
                                 << bareMap.width() << "x" << bareMap.height();
    scripted.Clear();
  }
  void PickDate(int row) {
    SelectorBarView &bar = views.Bar();
    bar.DropButton(BarSelector::Date).click();
    QListWidget &dates = bar.List(BarSelector::Date);
    ASSERT_GT(dates.count(), row);
    emit dates.itemClicked(dates.item(row));
  }
  QPushButton &GetYellowData() {
    return *form.findChild<QPushButton *>(QStringLiteral("GetForecast"));
  }
  // The date label beside "Get Yellow Data".
  QLabel &DateLabel() {
    return *GetYellowData().parentWidget()->findChild<QLabel *>(QString(),
                                                                Qt::FindDirectChildrenOnly);
  }
  QStringList Unexpected() const { return scripted.Unexpected(); }
  // Drags the Middle pointer of the open colour window 40 pixels to the left.
  void DragMiddlePointer() {
    ColorScaleWidget &scale = views.ColorScale();
    ASSERT_TRUE(scale.isVisible());
    const auto mouse = [&](QEvent::Type type, QPointF at, Qt::MouseButton button,
                           Qt::MouseButtons held) {
      QMouseEvent event(type, at, scale.mapToGlobal(at), button, held, Qt::NoModifier);
      QApplication::sendEvent(&scale, &event);
    };
    const QPointF grip(state.colors.Window.p4[2].X1 / TwipsPerPixel, 700 / TwipsPerPixel);
    mouse(QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, grip - QPointF(40, 0), Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, grip - QPointF(40, 0), Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(state.colors.ScalesEdited);
  }
  // Every provider file names another hour: a run stores nothing. Answers for the offer and the
  // question after thermal strength.
  void FetchStoringNothing() {
    provider->Configure([](tp::Config &c) { c.fault = tp::Fault::WrongHour; });
    scripted.AnswerMessage(MsgResult::Yes);
    scripted.AnswerMessage(MsgResult::No);
  }

  TempProgramDir dir;
  ScriptedDialogs scripted;
  RefreshingDialogs dialogs{scripted};
  FixedClock clock{QDateTime(QDate(2010, 4, 20), QTime(10, 0))};
  AppState state;
  ForecastViewer viewer{state, dialogs, clock};
  Filesform form{state, dialogs, clock, dir.Path()};
  ForecastViews views{form, state, viewer};
  std::unique_ptr<tp::TestProvider> provider;
  QImage bareMap;
  QImage todayMap;
  QImage mapAtYesterdayOffer;
};

TEST_F(ShownDayTest, ARunOnADayWithoutDataThatStoresNothingGoesBackToTheDayShownBefore) {
  ShowToday();
  EXPECT_TRUE(state.bar.DateCombo.Items.contains(StoredToday))
      << "the day stored by the download is in the date list at once: "
      << state.bar.DateCombo.Items.join(", ").toStdString();

  struct Ending {
    const char *name;
    tp::Fault fault;
    std::initializer_list<MsgResult> answers; // after the offer, before the way back
  };
  const Ending endings[] = {
      // Every file names another hour: all refused. No to finishing the other parameters.
      {"every file refused", tp::Fault::WrongHour, {MsgResult::No}},
      // The provider never answers; Esc stops the run.
      {"Esc while the provider is silent", tp::Fault::Silent, {}},
  };
  for (const Ending &ending : endings) {
    SCOPED_TRACE(ending.name);
    provider->Configure([&](tp::Config &c) { c.fault = ending.fault; });
    scripted.Clear();
    mapAtYesterdayOffer = QImage();
    scripted.AnswerMessage(MsgResult::Yes);
    for (MsgResult answer : ending.answers)
      scripted.AnswerMessage(answer);

    QTimer esc;
    if (ending.fault == tp::Fault::Silent) {
      esc.setInterval(20);
      QObject::connect(&esc, &QTimer::timeout, [&] {
        if (!state.run.RunInProgress || provider->Requests().empty())
          return;
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&views.MapPicture(), &key);
      });
      esc.start();
    }
    provider->ClearRequests();
    PickDate(1); // "Yesterday", stored nowhere
    esc.stop();
    views.Refresh();

    EXPECT_EQ(scripted.Texts().value(0), YesterdayOffer) << scripted.Texts().join(" | ").toStdString();
    EXPECT_EQ(mapAtYesterdayOffer, bareMap)
        << "while Yesterday is asked about, the map shows no circles of Today";
    EXPECT_EQ(scripted.Texts().size(), 1 + qsizetype(ending.answers.size()))
        << "after the run, nothing more on the way back to Today: "
        << scripted.Texts().join(" | ").toStdString();
    EXPECT_TRUE(Unexpected().isEmpty()) << Unexpected().join(" | ").toStdString();
    EXPECT_TRUE(scripted.AllAnswersUsed());
    // Back on Today as a "No" would have gone, with Today's circles, bar and list.
    EXPECT_EQ(state.selection.SeeDate, "Today");
    EXPECT_EQ(views.Bar().Box(BarSelector::Date).text(), "Today");
    EXPECT_EQ(state.selection.SeeParameter, "Thermal Strength");
    EXPECT_EQ(state.map.map.Image(), todayMap);
    EXPECT_GT(state.painter.MaxValue, state.painter.MinValue) << "the scale has Today's range";
    EXPECT_EQ(DateLabel().text(), "Today");
    EXPECT_FALSE(state.run.RunInProgress);
  }
}

// A first start with nothing stored: the account questions cancelled (the password is then not
// asked for), No to Today's offer. Today stays with its boxes named and the bare map, and the
// grid stays open: the account can be entered, and the grid closed and opened again, without a
// word.
TEST_F(ShownDayTest, NothingStoredAndNoLeavesTodayNamedWithTheGridOpen) {
  dir.Write("program.ini", "Current Map = Mifflin\r\nCurrent Date = 100415\r\n");
  scripted.CancelInput();
  scripted.AnswerMessage(MsgResult::No);
  scripted.AnswerMessage(MsgResult::Ok);
  ASSERT_TRUE(form.ShowFirstTime());
  QApplication::processEvents();
  views.Refresh();
  EXPECT_EQ(scripted.Texts(),
            QStringList({"What is your Dr Zarn User ID?", TodayOffer,
                         "There is no data on this computer for this map for Today"}));
  SelectorBarView &bar = views.Bar();
  EXPECT_EQ(bar.Box(BarSelector::Date).text(), "Today");
  EXPECT_EQ(bar.Box(BarSelector::Parameter).text(), "Thermal Strength");
  EXPECT_EQ(bar.Box(BarSelector::Time).text(), "2:00p");
  EXPECT_FALSE(state.shownOnMap.circles);
  EXPECT_EQ(state.map.map.Image(), bareMap);
  EXPECT_TRUE(views.MapOptions().isVisible());
  EXPECT_TRUE(views.DrZarn().isVisible());

  scripted.Clear();
  scripted.AnswerInput("pilot");
  scripted.AnswerInput("secret");
  views.DrZarn().click();
  EXPECT_EQ(state.settings.UserId, "pilot");
  EXPECT_EQ(state.settings.UserPassword, "secret");

  scripted.Clear();
  bar.OptionsOnButton().click();
  EXPECT_FALSE(views.MapOptions().isVisible());
  bar.OptionsOnButton().click();
  EXPECT_TRUE(views.MapOptions().isVisible());
  EXPECT_TRUE(scripted.Texts().isEmpty()) << scripted.Texts().join(" | ").toStdString();
  EXPECT_EQ(bar.Box(BarSelector::Date).text(), "Today");

  // "Show Colors" over the bare map shows no scale, and a resize does not bring one up either.
  bar.SliderOnButton().click();
  EXPECT_FALSE(views.ColorScale().isVisible());
  form.resize(form.size() + QSize(40, 30));
  QApplication::processEvents();
  EXPECT_FALSE(views.ColorScale().isVisible()) << "a scale without circles after a resize";
  EXPECT_TRUE(Unexpected().isEmpty()) << Unexpected().join(" | ").toStdString();
}

TEST_F(ShownDayTest, TheBarsDownloadCommandsFollowTheDateAtOnce) {
  ShowToday();
  // What the minute tick would make of the grid for the day now shown.
  const auto tickSays = [this] {
    UgreenTimer(viewer.Download().Run());
    views.Refresh();
    return std::pair(GetYellowData().isVisible(), DateLabel().isVisible());
  };
  const auto shown = [this] { return std::pair(GetYellowData().isVisible(), DateLabel().isVisible()); };

  struct Step {
    const char *name;
    std::function<void()> act;
    QString date;
  };
  const Step steps[] = {
      {"a stored date", [this] { PickDate(2); }, StoredToday},
      {"back to Today", [this] {
         scripted.AnswerMessage(MsgResult::No); // the update offer, when yellow cells are due
         PickDate(0);
       }, "Today"},
      {"Reload Snapshot of the day", [this] {
         DayFilesViews &day = views.DayFiles();
         scripted.AnswerMessage(MsgResult::Ok); // "Saved as ..."
         day.SaveSnapButton().click();
         // The day changes on disk after the snapshot, so the snapshot is another day's state.
         QFile file(dir.File("Zizadez Data/" + DayFile));
         ASSERT_TRUE(file.open(QIODevice::ReadWrite));
         ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2010, 4, 20), QTime(11, 0)),
                                      QFileDevice::FileModificationTime));
         file.close();
         day.ReloadSnapButton().click();
         ASSERT_TRUE(day.File1().isVisible());
         emit day.File1().itemClicked(day.File1().item(0));
       }, "Today"},
  };
  for (const Step &step : steps) {
    SCOPED_TRACE(step.name);
    scripted.Clear();
    step.act();
    views.Refresh();
    EXPECT_EQ(state.selection.SeeDate, step.date);
    EXPECT_EQ(DateLabel().text(), step.date);
    const auto now = shown();
    EXPECT_EQ(now.first, now.second) << "the date label goes with its button";
    EXPECT_EQ(now, tickSays()) << "no waiting for the minute tick";
  }
}

// A dragged pointer, then another date: the question on the edited scale comes first, once,
// whatever the date brings next (a stored day, a question on fetching, a fetch storing nothing).
TEST_F(ShownDayTest, AnEditedScaleIsAskedAboutFirstAtADateChange) {
  ShowToday();
  views.Bar().SliderOnButton().click();
  struct Step {
    const char *name;
    int date;
    std::function<void()> answers; // after the scale's question
    QString second;                // the next box
  };
  const Step steps[] = {
      {"a stored date", 2, [] {}, QString()},
      {"back to Today", 0, [this] { scripted.AnswerMessage(MsgResult::No); }, TodayUpdate},
      {"Yesterday, No", 1, [this] {
         scripted.AnswerMessage(MsgResult::No);
         scripted.AnswerMessage(MsgResult::Ok);
       }, YesterdayOffer},
      {"Yesterday, a fetch storing nothing", 1, [this] { FetchStoringNothing(); }, YesterdayOffer},
  };
  for (const Step &step : steps) {
    SCOPED_TRACE(step.name);
    DragMiddlePointer();
    scripted.Clear();
    scripted.AnswerMessage(MsgResult::Yes); // keep it
    step.answers();
    PickDate(step.date);
    ASSERT_FALSE(scripted.Texts().isEmpty());
    const QString first = scripted.Texts().first();
    EXPECT_TRUE(first.startsWith(
        "The Color Scheme on the map used for Thermal Strength ( Unsaved User Defined )"))
        << first.toStdString();
    EXPECT_EQ(scripted.Texts().count(first), 1) << "asked once";
    EXPECT_EQ(scripted.Texts().value(1), step.second);
    EXPECT_TRUE(QString::fromLatin1(dir.Read("Mifflin.sca")).split("\r\n").value(0).contains(
        "User Defined"))
        << "Yes kept the edited scale in the map's scale file";
    EXPECT_TRUE(Unexpected().isEmpty()) << Unexpected().join(" | ").toStdString();
    EXPECT_TRUE(scripted.AllAnswersUsed());
    views.Refresh();
    if (!views.ColorScale().isVisible()) // a stored day without Today's parameter
      views.Bar().SliderOnButton().click();
  }
}

// The colour window lies over the grid's controls, the grid opened last. After each way back to
// Today, and after a scale kept with Yes, the grid is still on top and its controls take their
// clicks.
TEST_F(ShownDayTest, AfterAFallBackTheGridStaysAboveTheColourWindow) {
  ShowToday();
  SelectorBarView &bar = views.Bar();
  MapOptionsFrame &grid = views.MapOptions();
  ColorScaleWidget &colors = views.ColorScale();
  QWidget &client = *colors.parentWidget();
  ASSERT_TRUE(grid.isVisible());
  const NamedControls controls = GridControls(grid);
  ASSERT_EQ(controls.size(), 4u);
  const QPoint corner = CentreIn(client, controls.front().second) - QPoint(60, 20);
  state.colors.Window.Left = corner.x();
  state.colors.Window.Top = corner.y();
  bar.OptionsOnButton().click(); // the grid closes,
  bar.SliderOnButton().click();  // the colour window opens over its place,
  bar.OptionsOnButton().click(); // and the grid opens again, on top
  ASSERT_TRUE(grid.isVisible());
  ASSERT_TRUE(colors.isVisible());
  const auto gridOnTop = [&] {
    views.Refresh();
    ASSERT_TRUE(grid.isVisible());
    ASSERT_TRUE(colors.isVisible()) << "Today's circles and their scale are back";
    const int covered = ExpectControlsOnTop(client, colors, controls);
    EXPECT_GE(covered, 3) << "the colour window lies over the grid's controls";
  };
  gridOnTop();

  struct Step {
    const char *name;
    std::function<void()> act;
  };
  const Step steps[] = {
      {"Yesterday, No", [this] {
         scripted.AnswerMessage(MsgResult::No);
         scripted.AnswerMessage(MsgResult::Ok);
         PickDate(1);
       }},
      {"Yesterday, a fetch storing nothing", [this] {
         FetchStoringNothing();
         PickDate(1);
       }},
      {"a scale kept with Yes, then Yesterday, No", [this] {
         DragMiddlePointer();
         scripted.AnswerMessage(MsgResult::Yes);
         scripted.AnswerMessage(MsgResult::No);
         scripted.AnswerMessage(MsgResult::Ok);
         PickDate(1);
       }},
  };
  for (const Step &step : steps) {
    SCOPED_TRACE(step.name);
    scripted.Clear();
    step.act();
    EXPECT_EQ(state.selection.SeeDate, "Today");
    EXPECT_TRUE(scripted.AllAnswersUsed()) << scripted.Texts().join(" | ").toStdString();
    gridOnTop();
  }
  EXPECT_TRUE(Unexpected().isEmpty()) << Unexpected().join(" | ").toStdString();
}

TEST_F(ShownDayTest, ATaskIsDrawnOnlyOverTheMapItWasPlacedOn) {
  ShowToday();
  MapPictureWidget &map = views.MapPicture();
  const QImage without = map.grab().toImage();
  TaskOverlay &overlay = state.task.Overlay;
  overlay.c[1] = {true, 200, 200, 60};
  overlay.Map = "Mifflin";
  views.Refresh();
  EXPECT_NE(map.grab().toImage(), without) << "the task lies over its own map";
  overlay.Map = "Another map";
  views.Refresh();
  EXPECT_EQ(map.grab().toImage(), without) << "another map's task is not drawn here";
}

} // namespace
} // namespace kelvara::test
