#include "ForecastViewsFixture.h"
#include "SampleDataSet.h"
#include "ScreenChild.h"
#include "SelectorFixture.h"

#include "datastore/ModelGridFile.h"
#include "mainwindow/AppState.h"
#include "mainwindow/ForecastViewer.h"
#include "mainwindow/ui/Filesform.h"
#include "mainwindow/ui/ForecastViews.h"
#include "mainwindow/ui/SelectorBarView.h"
#include "mapview/ScaleFiles.h"
#include "mapview/ui/ColorPickerWidget.h"
#include "mapview/ui/ColorScaleWidget.h"
#include "mapview/ui/MapOptionsFrame.h"
#include "mapview/ui/MapPictureWidget.h"
#include "platform/ProgramEnd.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

namespace kelvara::test {
namespace {

// The main window on the sample map with one stored day shown, its colour window driven with
// real mouse events.
class ColorWindowViewsTest : public ForecastViewsTest {
protected:
  // Shows the window, stores the day and picks it from the date list.
  void ShowStoredDay() {
    StoreSampleDay(QDate(2010, 4, 15));
    ASSERT_TRUE(form.ShowFirstTime());
    QApplication::processEvents();
    PickStoredDay();
    ASSERT_EQ(state.selection.SeeParameter, "Thermal Strength");
    dialogs.Clear();
  }

  void Mouse(QEvent::Type type, QWidget &widget, QPointF at, Qt::MouseButton button,
             Qt::MouseButtons held) {
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
  }
  // Twips of the colour window to its pixels.
  static QPointF Px(double x, double y) { return {x / TwipsPerPixel, y / TwipsPerPixel}; }
  void Press(QPointF at, Qt::MouseButton button = Qt::LeftButton) {
    Mouse(QEvent::MouseButtonPress, views.ColorScale(), at, button, button);
  }
  void MoveTo(QPointF at) {
    Mouse(QEvent::MouseMove, views.ColorScale(), at, Qt::NoButton, Qt::LeftButton);
  }
  void ReleaseAt(QPointF at) {
    Mouse(QEvent::MouseButtonRelease, views.ColorScale(), at, Qt::LeftButton, Qt::NoButton);
  }
  double Stem(int i) const { return state.colors.Window.p4[i].X1; }
  QString ScaleLine(int parameter) const {
    return QString::fromLatin1(dir.Read("Mifflin.sca")).split("\r\n").value(parameter - 1);
  }
  // The first point along the colour window's caption that another control lies over, as
  // "x,y under Class \"text\"", or empty when the pilot can take the caption anywhere.
  std::string CaptionCovered() {
    const ColorScaleWidget &colors = views.ColorScale();
    const QWidget &client = *colors.parentWidget();
    for (int x = 2; x < colors.width() - 2; x += 4) {
      for (int y : {1, ScaleCaptionHeight / 2, ScaleCaptionHeight - 2}) {
        const QPoint at = colors.mapTo(&client, QPoint(x, y));
        const QWidget *hit = client.childAt(at);
        if (!client.rect().contains(at) || hit == &colors || colors.isAncestorOf(hit))
          continue;
        QString text;
        if (const auto *button = qobject_cast<const QAbstractButton *>(hit))
          text = button->text();
        return QStringLiteral("%1,%2 under %3 \"%4\"")
            .arg(at.x())
            .arg(at.y())
            .arg(hit ? QString::fromLatin1(hit->metaObject()->className()) : QStringLiteral("nothing"))
            .arg(text)
            .toStdString();
      }
    }
    return {};
  }
  // Some of the caption's left part lies inside the window: the pilot can take it there.
  bool CaptionInReach() {
    const ColorScaleWidget &colors = views.ColorScale();
    const QRect caption(colors.pos(), QSize(colors.width(), ScaleCaptionHeight));
    return colors.parentWidget()->rect().intersected(caption).width() >= 20;
  }
  QString StoredLine(const QString &key) const {
    for (const QString &line : QString::fromLatin1(dir.Read("Mifflin.ini")).split("\r\n"))
      if (line.startsWith(key + QStringLiteral(" = ")))
        return line;
    return {};
  }
};

TEST_F(ColorWindowViewsTest, DragPickAndKeepTheSchemeThroughTheWidgets) {
  ShowStoredDay();
  views.Bar().SliderOnButton().click();
  ASSERT_TRUE(views.ColorScale().isVisible());
  EXPECT_EQ(views.Bar().SliderOnButton().text(), "Hide Colors");
  const QImage before = state.map.map.Image();

  // Drag the Middle pointer 40 pixels to the left.
  const QPointF grip = Px(Stem(2), 700);
  Press(grip);
  MoveTo(grip - QPointF(40, 0));
  EXPECT_EQ(state.map.map.Image(), before) << "the map waits for the release";
  ReleaseAt(grip - QPointF(40, 0));
  EXPECT_NEAR(Stem(2), grip.x() * TwipsPerPixel - 600, 1e-6);
  EXPECT_NE(state.colors.Window.pval[2].Caption, "Middle");
  EXPECT_EQ(state.colors.Window.Caption, " Unsaved User Defined Color Scheme ");
  EXPECT_TRUE(state.colors.ScalesEdited);
  EXPECT_NE(state.map.map.Image(), before) << "the release repaints the circles";

  // A right press on the Max pointer opens the picker beside it; its red box is clicked.
  bool pickerShown = false;
  QTimer::singleShot(0, [&] {
    ColorPickerWidget &picker = views.ColorPicker();
    pickerShown = picker.isVisible();
    const QPoint red = picker.BoxRect(0).center();
    Mouse(QEvent::MouseButtonRelease, picker, red, Qt::LeftButton, Qt::NoButton);
  });
  Press(Px(Stem(3), 700), Qt::RightButton);
  EXPECT_TRUE(pickerShown);
  EXPECT_FALSE(views.ColorPicker().isVisible());
  EXPECT_EQ(state.colors.MaxR * 65536 + state.colors.MaxG * 256 + state.colors.MaxB, 0xFF0000);

  // Another parameter: the question, and a Yes keeps the scheme in the map's scale file.
  dialogs.AnswerMessage(MsgResult::Yes);
  SelectorBarView &bar = views.Bar();
  bar.DropButton(BarSelector::Parameter).click();
  QListWidget &parameters = bar.List(BarSelector::Parameter);
  emit parameters.itemClicked(parameters.item(1));
  ASSERT_EQ(dialogs.History().size(), 1u);
  EXPECT_TRUE(dialogs.Texts().first().startsWith(
      "The Color Scheme on the map used for Thermal Strength ( Unsaved User Defined )"));
  const QStringList fields = ScaleLine(1).split('\t');
  ASSERT_EQ(fields.size(), 18);
  EXPECT_EQ(fields[4], "User Defined");
  EXPECT_TRUE(fields[14].endsWith('R')) << fields[14].toStdString();
  EXPECT_TRUE(dialogs.Unexpected().isEmpty()) << dialogs.Unexpected().join(" | ").toStdString();
}

TEST_F(ColorWindowViewsTest, TheWindowsPlaceIsKeptPerMap) {
  for (const char *ext : {".bmp", ".ini", ".sca", ".bin", ".dat"})
    dir.CopyShipped(QStringLiteral("Sample Mifflin") + ext, QStringLiteral("Ridge") + ext);
  ShowStoredDay();
  views.Bar().SliderOnButton().click();
  const QPoint ridgePlace = views.ColorScale().pos();

  // Dragged by a spot of the frame that is no pointer, label or bar.
  const QPointF grip = Px(3000, 100);
  Press(grip);
  MoveTo(grip + QPointF(60, 80));
  ReleaseAt(grip + QPointF(60, 80));
  const QPoint moved = views.ColorScale().pos();
  EXPECT_EQ(moved, ridgePlace + QPoint(60, 80));

  // Far off the main window: a strip stays inside.
  Press(grip);
  MoveTo(grip + QPointF(-5000, 3000));
  ReleaseAt(grip + QPointF(-5000, 3000));
  const QWidget &client = *views.ColorScale().parentWidget();
  EXPECT_EQ(views.ColorScale().geometry().right() + 1, 20);
  EXPECT_EQ(views.ColorScale().y(), client.height() - 20);
  // Taken back by its strip, still partly outside on the left.
  Press(grip);
  MoveTo(grip + QPointF(200, -300));
  ReleaseAt(grip + QPointF(200, -300));
  const QPoint kept = views.ColorScale().pos();
  ASSERT_LT(kept.x(), 0);

  SelectorBarView &bar = views.Bar();
  auto pickMap = [&](const QString &name) {
    bar.DropButton(BarSelector::Map).click();
    QListWidget &maps = bar.List(BarSelector::Map);
    const auto found = maps.findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    emit maps.itemClicked(found.first());
  };
  pickMap("Ridge");
  EXPECT_EQ(views.ColorScale().pos(), ridgePlace);
  pickMap("Mifflin");
  EXPECT_EQ(views.ColorScale().pos(), kept);
}

// The pilot left the colour window over the top of the data grid. A Right closes the grid and
// opens the colour window; "Show Data Grid" then brings the grid back over the colour window,
// and its controls take their clicks. Opened again, the colour window lies on top in its turn.
TEST_F(ColorWindowViewsTest, TheFrameOpenedLastLiesOnTopAndTakesTheClicks) {
  ShowStoredDay();
  SelectorBarView &bar = views.Bar();
  MapOptionsFrame &grid = views.MapOptions();
  ColorScaleWidget &colors = views.ColorScale();
  QWidget &client = *colors.parentWidget();
  if (!grid.isVisible())
    bar.OptionsOnButton().click();
  ASSERT_TRUE(grid.isVisible());

  const NamedControls controls = GridControls(grid);
  ASSERT_EQ(controls.size(), 4u);
  // The colour window's top left corner a little above and left of the box.
  const QPoint corner = CentreIn(client, controls.front().second) - QPoint(60, 20);
  state.colors.Window.Left = corner.x();
  state.colors.Window.Top = corner.y();

  bar.NextTimeButton().click();
  ASSERT_FALSE(grid.isVisible());
  ASSERT_TRUE(colors.isVisible());
  bar.OptionsOnButton().click();
  ASSERT_TRUE(grid.isVisible());
  const int covered = ExpectControlsOnTop(client, colors, controls);
  ASSERT_GE(covered, 3) << "the colour window lies over the grid's controls";

  bar.SliderOnButton().click(); // "Hide Colors"
  bar.SliderOnButton().click(); // "Show Colors"
  ASSERT_TRUE(colors.isVisible());
  ASSERT_TRUE(grid.isVisible());
  for (const auto &[caption, control] : controls) {
    const QPoint at = CentreIn(client, control);
    if (colors.geometry().contains(at)) {
      const QWidget *hit = client.childAt(at);
      EXPECT_TRUE(hit == &colors || colors.isAncestorOf(hit)) << caption.toStdString();
    }
  }
  EXPECT_TRUE(dialogs.Unexpected().isEmpty()) << dialogs.Unexpected().join(" | ").toStdString();
}

// The colour window's caption is what the pilot takes it by. On every screen the window opens
// with its caption clear of the selector bar, whether the bar has one row or two, and keeps it
// clear when the window narrows so that the bar takes a second row; the place the map's settings
// hold is left as it was. Taken by its caption, the window follows the mouse.
TEST_F(ColorWindowViewsTest, TheCaptionStaysClearOfTheSelectorBar) {
  if (AskedScreen().isEmpty()) {
    RunOnScreens(dir, QStringLiteral("ColorWindowViewsTest.TheCaptionStaysClearOfTheSelectorBar"),
                 {{1024, 768, "1", "-"},
                  {1024, 768, "1.5", "-"},
                  {1280, 720, "1.25", "-"},
                  {1920, 1080, "1.5", "-"}});
    return;
  }
  ShowStoredDay();
  SelectorBarView &bar = views.Bar();
  ColorScaleWidget &colors = views.ColorScale();
  QWidget &client = *colors.parentWidget();
  const int barBottom = bar.SliderOnButton().geometry().bottom() + 1;
  bar.SliderOnButton().click();
  ASSERT_TRUE(colors.isVisible());
  EXPECT_EQ(CaptionCovered(), "") << "client " << client.width() << " wide";
  EXPECT_TRUE(CaptionInReach());
  // Where the stored place is clear of the bar, the window opens there.
  if (barBottom <= 30) {
    EXPECT_EQ(colors.pos(), QPoint(1, 30));
  }
  EXPECT_EQ(StoredLine("SliderTop"), "SliderTop = 30");

  // Narrowed while open: "Show Colors" moves to a second row and the caption stays clear.
  form.resize(std::min(form.width(), 640), form.height());
  QApplication::processEvents();
  ASSERT_LE(client.width(), 800);
  ASSERT_GT(bar.SliderOnButton().y(), 0) << "the bar has two rows";
  EXPECT_EQ(CaptionCovered(), "") << "client " << client.width() << " wide";
  EXPECT_TRUE(CaptionInReach());
  EXPECT_EQ(StoredLine("SliderTop"), "SliderTop = 30");
  // As narrow as the window goes, the bar wraps onto more rows: the caption stays clear of them.
  const QSize twoRows = form.size();
  form.resize(1, form.height());
  QApplication::processEvents();
  ASSERT_GT(bar.SliderOnButton().y(), bar.PrevTimeButton().y()) << "the bar has more rows";
  EXPECT_EQ(CaptionCovered(), "") << "client " << client.width() << " wide";
  EXPECT_TRUE(CaptionInReach());
  form.resize(twoRows);
  QApplication::processEvents();

  // Taken by its caption and moved: the new place is the map's.
  const QPoint before = colors.pos();
  const QPointF grip(40, ScaleCaptionHeight / 2);
  Press(grip);
  MoveTo(grip + QPointF(30, 40));
  ReleaseAt(grip + QPointF(30, 40));
  EXPECT_EQ(colors.pos(), before + QPoint(30, 40));
  EXPECT_EQ(StoredLine("SliderTop"), QStringLiteral("SliderTop = %1").arg(colors.y()));
  // Pushed up against the bar, the caption stops below it.
  Press(grip);
  MoveTo(grip - QPointF(0, 400));
  ReleaseAt(grip - QPointF(0, 400));
  EXPECT_EQ(CaptionCovered(), "");
  EXPECT_LE(colors.y(), bar.SliderOnButton().geometry().bottom() + 2) << "the bar is in whole pixels";
  EXPECT_TRUE(dialogs.Unexpected().isEmpty()) << dialogs.Unexpected().join(" | ").toStdString();
}

// The picker takes the keyboard when it opens, and Escape gives the pick up as its close box
// does: no colour changes and the map has the keyboard again.
TEST_F(ColorWindowViewsTest, EscapeGivesAColourPickUp) {
  ShowStoredDay();
  form.activateWindow();
  QApplication::setActiveWindow(&form);
  views.Bar().SliderOnButton().click();
  const QColor maxColour(state.colors.MaxR, state.colors.MaxG, state.colors.MaxB);
  QWidget *keyboard = nullptr;
  QTimer::singleShot(0, [&] {
    ColorPickerWidget &picker = views.ColorPicker();
    keyboard = QApplication::focusWidget();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(keyboard ? keyboard : &picker, &escape);
    if (picker.isVisible()) // the test must not wait for ever
      Mouse(QEvent::MouseButtonRelease, picker, picker.CloseRect().center(), Qt::LeftButton,
            Qt::NoButton);
  });
  Press(Px(Stem(3), 700), Qt::RightButton);
  EXPECT_EQ(keyboard, &views.ColorPicker());
  EXPECT_FALSE(views.ColorPicker().isVisible());
  EXPECT_EQ(QColor(state.colors.MaxR, state.colors.MaxG, state.colors.MaxB), maxColour);
  EXPECT_FALSE(state.colors.ScalesEdited);
  EXPECT_EQ(QApplication::focusWidget(), &views.MapPicture());
}

} // namespace
} // namespace kelvara::test
