#include "ForecastViewsFixture.h"
#include "ScreenChild.h"

#include "download/ui/AvailabilityGridWidget.h"
#include "mainwindow/ui/AvailabilityViews.h"
#include "mapview/ui/MapOptionsFrame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStyle>

namespace kelvara::test {
namespace {

// The frame "Map Options" as a pilot opens it on a small or scaled screen: the window fits the
// screen, and every control of the frame lies whole inside the window's client area, below the
// selector bar, not cut by the frame and not scrolled away.
class MapOptionsFitTest : public ForecastViewsTest {
protected:
  // Lays the window out on this process's screen and checks every control of the frame.
  void CheckThisScreen() {
    // The screen is the one asked for, in logical pixels at its scale.
    const QStringList asked = AskedScreen();
    ASSERT_EQ(asked.size(), 4);
    const double scale = asked[2].toDouble();
    ASSERT_EQ(form.screen()->geometry().size(),
              QSize(qRound(asked[0].toInt() / scale), qRound(asked[1].toInt() / scale)))
        << "the screen of " << asked.join(' ').toStdString();
    StoreSampleDay(QDate(2010, 4, 20));
    dialogs.AnswerMessage(MsgResult::No);
    ASSERT_TRUE(form.ShowFirstTime());
    QApplication::processEvents();
    ASSERT_TRUE(state.map.MapOptions.Visible);
    const QRect screen = form.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(form.frameGeometry())) << Text(form.frameGeometry());

    QWidget &client = *form.centralWidget();
    SelectorBarView &bar = views.Bar();
    int barBottom = 0;
    for (QWidget *w : {static_cast<QWidget *>(&bar.Box(BarSelector::Time)),
                       static_cast<QWidget *>(&bar.DropButton(BarSelector::Time)),
                       static_cast<QWidget *>(&bar.NextTimeButton()),
                       static_cast<QWidget *>(&bar.OptionsOnButton())})
      barBottom = std::max(barBottom, w->geometry().bottom() + 1);
    const QRect room(0, barBottom, client.width(), client.height() - barBottom);

    MapOptionsFrame &frame = views.MapOptions();
    const QRect frameRect = frame.geometry();
    EXPECT_TRUE(room.contains(frameRect)) << Text(frameRect) << " in " << Text(room);
    const QPoint centre = client.rect().center();
    EXPECT_LE(std::abs(frameRect.center().x() - centre.x()), 1) << "centred across the window";
    if (frameRect.top() > barBottom + 1) { // the bar is placed in whole pixels
      EXPECT_LE(std::abs(frameRect.center().y() - centre.y()), 1) << "centred where it fits";
    }
    const QScrollArea *scroll = frame.findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    const QRect shown(scroll->viewport()->mapTo(&client, QPoint(0, 0)), scroll->viewport()->size());
    if (asked[3] == QLatin1String("scrolls")) {
      // Too small a window for the frame: its contents scroll, at their full size.
      EXPECT_TRUE(scroll->verticalScrollBar()->isVisible() ||
                  scroll->horizontalScrollBar()->isVisible());
      const QWidget *contents = scroll->widget();
      EXPECT_EQ(contents->size(), contents->sizeHint()) << "no control is squeezed";
      return;
    }

    QSet<const QWidget *> checked;
    for (QWidget *w : frame.findChildren<QWidget *>()) {
      if (!w->isVisible() || w->parentWidget() == scroll || w == scroll->viewport() ||
          w->isAncestorOf(scroll))
        continue;
      const QRect at(w->mapTo(&client, QPoint(0, 0)), w->size());
      const std::string name = Name(w);
      EXPECT_TRUE(room.contains(at)) << name << " at " << Text(at);
      EXPECT_TRUE(shown.contains(at)) << name << " at " << Text(at) << " cut by the frame";
      EXPECT_GE(w->width(), TextWidth(w)) << name << " does not show its text whole";
      checked.insert(w);
    }
    AvailabilityGridWidget &grid = views.Availability().Grid();
    const auto *getForecast = frame.findChild<QWidget *>(QStringLiteral("GetForecast"));
    const auto *autoRetrieve = frame.findChild<QWidget *>(QStringLiteral("AutoRetrieve"));
    for (const QWidget *w : std::initializer_list<const QWidget *>{
             &frame.CloseButton(), grid.Caption(), grid.HSCol(1), grid.HSCol(15), grid.Showall(),
             grid.HSRow(13), grid.Ptime(1, 13), grid.Forcast(15, 13), grid.AddData(1),
             grid.AddData(0), grid.Showing(0), grid.Showing(3), grid.NumBMs(), grid.MinBef(),
             &views.DrZarn(), getForecast, autoRetrieve})
      EXPECT_TRUE(checked.contains(w)) << (w ? Name(w) : std::string("a missing control"))
                                       << " is shown and was checked";

    // The map settings' boxes hold a few characters, not the frame's width.
    for (QLineEdit *box : frame.findChildren<QLineEdit *>())
      EXPECT_LE(box->width(), box->fontMetrics().horizontalAdvance(QString(10, QLatin1Char('0'))))
          << Name(box);

    // The busy line lies at the frame's bottom left corner, whole in the window.
    const QRect busy = bar.BusyLine().geometry();
    EXPECT_TRUE(room.contains(busy)) << "busy line at " << Text(busy);
    EXPECT_EQ(busy.bottom(), frameRect.bottom());
  }

  static std::string Text(const QRect &r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
        .toStdString();
  }
  static std::string Name(const QWidget *w) {
    QString text;
    if (const auto *label = qobject_cast<const QLabel *>(w))
      text = label->text();
    else if (const auto *button = qobject_cast<const QAbstractButton *>(w))
      text = button->text();
    return (QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" \"") + text +
            QLatin1Char('"'))
        .toStdString();
  }
  // The width a control needs to show its one-line text.
  static int TextWidth(const QWidget *w) {
    const QStyle *style = w->style();
    if (const auto *label = qobject_cast<const QLabel *>(w))
      return label->wordWrap() ? 0 : label->fontMetrics().horizontalAdvance(label->text());
    if (const auto *box = qobject_cast<const QCheckBox *>(w))
      return style->pixelMetric(QStyle::PM_IndicatorWidth) +
             style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing) +
             box->fontMetrics().horizontalAdvance(box->text());
    if (const auto *option = qobject_cast<const QRadioButton *>(w))
      return style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
             style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing) +
             option->fontMetrics().horizontalAdvance(option->text());
    if (const auto *button = qobject_cast<const QPushButton *>(w))
      return button->fontMetrics().horizontalAdvance(button->text()) + 4;
    return 0;
  }
};

TEST_F(MapOptionsFitTest, EveryControlLiesInsideTheWindowOnSmallAndScaledScreens) {
  if (qEnvironmentVariableIsSet(ScreenVariable)) {
    CheckThisScreen();
    return;
  }
  RunOnScreens(dir, QStringLiteral("MapOptionsFitTest.*"),
               {{1024, 768, "1", "fits"},
                {1280, 720, "1", "fits"},
                {1366, 768, "1", "fits"},
                {1920, 1080, "1", "fits"},
                {1920, 1080, "1.25", "fits"},
                {1920, 1080, "1.5", "fits"},
                {800, 600, "1", "scrolls"}});
}

} // namespace
} // namespace kelvara::test
