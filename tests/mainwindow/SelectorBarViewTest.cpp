#include "ForecastViewsFixture.h"
#include "ScreenChild.h"
#include "SelectorFixture.h"

#include "mainwindow/SelectorLayout.h"
#include "mainwindow/SelectorLists.h"
#include "mainwindow/TimeLists.h"
#include "mainwindow/ui/SelectorBarView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QWidget>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace kelvara::test {
namespace {

class SelectorBarViewTest : public SelectorFixture {
protected:
  void SetUp() override {
    client.resize(1000, 700);
    sel.UtcOffset = -5;
    Store(1, 18);
    Store(1, 21);
    Store(3, 21);
    data.NCols = data.NRows = 2;
    ASSERT_TRUE(SetParmTimeCombos(ctx, "Thermal Strength", "21z"));
    view = new SelectorBarView(ctx, client);
    client.show();
  }

  void SendToBox(BarSelector s, QEvent::Type type) {
    QLineEdit &box = view->Box(s);
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, QPointF(5, 5), box.mapToGlobal(QPointF(5, 5)), Qt::LeftButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(&box, &event);
  }
  void ClickBox(BarSelector s) { SendToBox(s, QEvent::MouseButtonPress); }
  static void Press(QWidget &target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&target, &press);
  }
  void Activate() {
    client.activateWindow();
    QApplication::setActiveWindow(&client);
    QApplication::processEvents();
  }

  QWidget client;
  SelectorBarView *view = nullptr; // owned by the client widget
};

TEST_F(SelectorBarViewTest, RendersTheModelAndRoutesClicks) {
  EXPECT_EQ(view->Box(BarSelector::Parameter).text(), "Thermal Strength");
  EXPECT_EQ(view->Box(BarSelector::Time).text(), "4:00p");
  EXPECT_EQ(view->List(BarSelector::Time).count(), 2);
  EXPECT_FALSE(view->List(BarSelector::Time).isVisible());
  EXPECT_GT(bar.sample.Height, 0);

  view->DropButton(BarSelector::Parameter).click();
  EXPECT_TRUE(view->List(BarSelector::Parameter).isVisible());
  ClickBox(BarSelector::Time);
  EXPECT_FALSE(view->List(BarSelector::Parameter).isVisible());
  EXPECT_TRUE(view->List(BarSelector::Time).isVisible());

  QListWidget &times = view->List(BarSelector::Time);
  emit times.itemClicked(times.item(0));
  EXPECT_EQ(view->Box(BarSelector::Time).text(), "1:00p");
  EXPECT_EQ(sel.CurrentZuluHour, 18);
  EXPECT_FALSE(times.isVisible());
  EXPECT_TRUE(calls.contains("RedrawZizadez"));

  view->NextTimeButton().click();
  EXPECT_EQ(view->Box(BarSelector::Time).text(), "4:00p");
}

TEST_F(SelectorBarViewTest, AnOpenListAnswersTheArrowsReturnAndEsc) {
  Activate();
  QListWidget &times = view->List(BarSelector::Time);
  view->DropButton(BarSelector::Time).click();
  ASSERT_TRUE(times.isVisible());
  EXPECT_EQ(QApplication::focusWidget(), &times) << "the open list takes the keyboard";
  EXPECT_EQ(times.currentRow(), 1) << "the shown time, 4:00p, is highlighted";

  Press(times, Qt::Key_Up);
  EXPECT_EQ(times.currentRow(), 0);
  EXPECT_EQ(view->Box(BarSelector::Time).text(), "4:00p") << "moving the highlight picks nothing";
  Press(times, Qt::Key_Escape);
  EXPECT_FALSE(times.isVisible());
  EXPECT_EQ(view->Box(BarSelector::Time).text(), "4:00p");
  EXPECT_EQ(sel.CurrentZuluHour, 21);
  EXPECT_FALSE(calls.contains("RedrawZizadez"));

  view->DropButton(BarSelector::Time).click();
  EXPECT_EQ(times.currentRow(), 1) << "opens on the shown time, not on the last highlight";
  Press(times, Qt::Key_Up);
  Press(times, Qt::Key_Return);
  EXPECT_FALSE(times.isVisible());
  EXPECT_EQ(view->Box(BarSelector::Time).text(), "1:00p");
  EXPECT_EQ(sel.CurrentZuluHour, 18);
  EXPECT_TRUE(calls.contains("RedrawZizadez"));
}

TEST_F(SelectorBarViewTest, ReturnOnTheDateListLoadsTheDayWhileTheListIsStillOpen) {
  Activate();
  sel.CurrentMapName = previousMap = "Mifflin";
  bar.DateCombo.Items = QStringList{"Today", "Yesterday", "Wed_Apr_14_2010*", "Thu_Apr_15_2010"};
  sel.SeeDate = sel.LastDateText = "Wed_Apr_14_2010*";
  storedDates << "Thu_Apr_15_2010";
  QListWidget &dateList = view->List(BarSelector::Date);
  bool openWhileLoading = false;
  const auto load = ctx.hooks.ReadBinData;
  ctx.hooks.ReadBinData = [&] {
    openWhileLoading = dateList.isVisible();
    return load();
  };

  view->DropButton(BarSelector::Date).click();
  EXPECT_EQ(dateList.currentRow(), 2);
  Press(dateList, Qt::Key_Down);
  Press(dateList, Qt::Key_Enter);
  EXPECT_EQ(CallsOf("ReadBinData"), QStringList({"ReadBinData:Thu_Apr_15_2010"}));
  EXPECT_TRUE(openWhileLoading) << "the list closes after the change, as after a click";
  EXPECT_FALSE(dateList.isVisible());
  EXPECT_EQ(view->Box(BarSelector::Date).text(), "Thu_Apr_15_2010");
}

// A double click on a text box is one click followed by a double-click event, as the window
// system delivers it: the list opens once and stays open.
TEST_F(SelectorBarViewTest, DoubleClickOnABoxOpensItsListOnce) {
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                            QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease})
    SendToBox(BarSelector::Date, type);
  EXPECT_TRUE(bar.DateCombo.Visible);
  EXPECT_TRUE(view->List(BarSelector::Date).isVisible());
  EXPECT_TRUE(view->Box(BarSelector::Date).selectedText().isEmpty());
}

TEST_F(SelectorBarViewTest, BusyLineHidesTheBar) {
  PwaitON(bar, [this] { view->RepaintBusyLine(); });
  view->Render();
  EXPECT_TRUE(view->BusyLine().isVisible());
  EXPECT_FALSE(view->Box(BarSelector::Map).isVisible());
  EXPECT_FALSE(view->PrevTimeButton().isVisible());
  PwaitOFF(bar);
  view->Render();
  EXPECT_FALSE(view->BusyLine().isVisible());
  EXPECT_TRUE(view->Box(BarSelector::Map).isVisible());
}

// A date label with its note mark and the longer parameter names are wider than their boxes in
// the design font on this system's fonts: they are set smaller and shown from their start.
TEST_F(SelectorBarViewTest, LongTextsAreShownWholeFromTheirStart) {
  sel.SeeDate = QStringLiteral("Wed_Dec_30_2026*");
  sel.SeeParameter = QStringLiteral("Max BL Convergence");
  view->Render();
  for (BarSelector s : {BarSelector::Date, BarSelector::Parameter}) {
    QLineEdit &box = view->Box(s);
    ASSERT_GT(box.width(), 40);
    QStyleOptionFrame frame;
    frame.initFrom(&box);
    frame.lineWidth = box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, &box);
    const QRect contents = box.style()->subElementRect(QStyle::SE_LineEditContents, &frame, &box);
    EXPECT_LE(QFontMetrics(box.font()).horizontalAdvance(box.text()), contents.width() - 4)
        << box.text().toStdString();
    EXPECT_EQ(box.cursorPosition(), 0);
  }
  const double design = view->Box(BarSelector::Date).font().pointSizeF();
  sel.SeeDate = QStringLiteral("Today");
  view->Render();
  EXPECT_GT(view->Box(BarSelector::Date).font().pointSizeF(), design);
  EXPECT_EQ(view->Box(BarSelector::Date).font().pointSizeF(), 9.0);
}

// The bar owns its row across the window: a map dragged up under the bar shows neither between
// the boxes nor right of the last button, and the mouse over the row's background is the mouse
// over the bare window. The lists are written in the window's font.
TEST_F(SelectorBarViewTest, TheBarsRowIsTheBarsAndItsListsUseTheWindowsFont) {
  auto *under = new QWidget(&client);
  QPalette red = under->palette();
  red.setColor(QPalette::Window, Qt::red);
  under->setPalette(red);
  under->setAutoFillBackground(true);
  under->setGeometry(0, 0, client.width(), 200);
  under->lower();
  under->show();
  view->Render();

  const int bottom = BarBottom(bar);
  ASSERT_GT(bottom, 15);
  const auto redPixels = [this](QRect area) {
    const QImage shot = client.grab(area).toImage();
    int count = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x)
        count += shot.pixelColor(x, y) == QColor(Qt::red) ? 1 : 0;
    return count;
  };
  EXPECT_EQ(redPixels(QRect(0, 0, client.width(), bottom)), 0);
  EXPECT_GT(redPixels(QRect(0, bottom, client.width(), 10)), 0) << "the map below the row";

  view->DropButton(BarSelector::Parameter).click();
  ASSERT_TRUE(view->List(BarSelector::Parameter).isVisible());
  QWidget &row = view->Row();
  QMouseEvent move(QEvent::MouseMove, QPointF(client.width() - 5, 5),
                   row.mapToGlobal(QPointF(client.width() - 5, 5)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(&row, &move);
  EXPECT_FALSE(view->List(BarSelector::Parameter).isVisible());

  for (BarSelector s : {BarSelector::Map, BarSelector::Date, BarSelector::Parameter,
                        BarSelector::Time})
    EXPECT_EQ(view->List(s).font(), client.font());
}

// The bar in the main window on a plain and on a scaled screen, with the window as narrow as it
// goes, a little wider, and widened again: every box and button lies whole within the bar's
// rows, apart from the others, and takes its own clicks; once the window is wider than 800 the
// bar is back on one row.
class SelectorBarWindowTest : public ForecastViewsTest {
protected:
  void ResizeClient(int width) {
    QWidget &client = *form.centralWidget();
    form.resize(width + form.width() - client.width(), form.height());
    QApplication::processEvents();
  }

  void ExpectEveryControlWholeAndReachable(const std::string &when) {
    SelectorBarView &bar = views.Bar();
    QWidget &client = *form.centralWidget();
    std::vector<std::pair<std::string, QWidget *>> controls;
    for (BarSelector s : {BarSelector::Map, BarSelector::Date, BarSelector::Parameter,
                          BarSelector::Time}) {
      const std::string name = "selector " + std::to_string(static_cast<int>(s));
      controls.emplace_back(name + " box", &bar.Box(s));
      controls.emplace_back(name + " button", &bar.DropButton(s));
    }
    for (QPushButton *button : {&bar.PrevTimeButton(), &bar.NextTimeButton(),
                                &bar.SliderOnButton(), &bar.OptionsOnButton()})
      controls.emplace_back(button->text().toStdString(), button);

    const int bottom = BarBottom(state.bar);
    const std::string where = when + ", client " + std::to_string(client.width()) + " wide";
    for (const auto &[name, control] : controls) {
      ASSERT_TRUE(control->isVisible()) << name << " " << where;
      const QRect place = control->geometry();
      // The time box stands a tenth of its height above the window's top edge, by design.
      const int raised = control == &bar.Box(BarSelector::Time) ? std::max(0, -place.top()) : 0;
      EXPECT_LE(raised, std::lround(0.1 * place.height())) << where;
      EXPECT_TRUE(QRect(0, -raised, client.width(), bottom + raised).contains(place))
          << name << " at " << place.x() << "," << place.y() << " " << place.width() << "x"
          << place.height() << " outside the bar's " << bottom << " pixels, " << where;
      for (const auto &[otherName, other] : controls)
        EXPECT_TRUE(other == control || !place.intersects(other->geometry()))
            << name << " overlaps " << otherName << ", " << where;
      const QWidget *hit = client.childAt(place.center());
      EXPECT_TRUE(hit == control || control->isAncestorOf(hit))
          << name << " lies under " << (hit ? hit->metaObject()->className() : "nothing") << ", "
          << where;
    }
  }
};

TEST_F(SelectorBarWindowTest, NoControlIsCutAtAnyWidthAndTheBarGoesBackToOneRow) {
  if (AskedScreen().isEmpty()) {
    RunOnScreens(dir, QStringLiteral("SelectorBarWindowTest.*"),
                 {{1024, 768, "1", "-"}, {1920, 1080, "1.5", "-"}});
    return;
  }
  StoreSampleDay(QDate(2010, 4, 20));
  dialogs.AnswerMessage(MsgResult::No); // the offer to bring today's yellow cells up to date
  ASSERT_TRUE(form.ShowFirstTime());
  QApplication::processEvents();
  QWidget &client = *form.centralWidget();
  const int fitted = client.width();
  ASSERT_GT(fitted, 800);

  // As narrow as the window goes: the bar decides how narrow that is.
  ResizeClient(1);
  EXPECT_EQ(client.width(), static_cast<int>(std::ceil(NarrowestBarWidth(state.bar))));
  ExpectEveryControlWholeAndReachable("narrowest");
  // About 680 pixels of a screen at scale 1.5, then 700 units, then as wide as it opened.
  for (const int width : {453, 700}) {
    ResizeClient(width);
    ASSERT_EQ(client.width(), width);
    ExpectEveryControlWholeAndReachable("narrowed");
  }
  ResizeClient(fitted);
  ExpectEveryControlWholeAndReachable("widened again");
  EXPECT_EQ(BarBottom(state.bar), std::ceil(state.bar.SeeMap.Height)) << "one row";
  EXPECT_EQ(views.Bar().OptionsOnButton().y(), 0);
  EXPECT_TRUE(dialogs.Unexpected().isEmpty()) << dialogs.Unexpected().join(" | ").toStdString();
}

} // namespace
} // namespace kelvara::test
