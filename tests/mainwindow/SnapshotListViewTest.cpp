#include "ForecastViewsFixture.h"
#include "ScreenChild.h"

#include "mainwindow/WindowFit.h"
#include "mainwindow/ui/DayFilesViews.h"
#include "mapview/ui/MapOptionsFrame.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace kelvara::test {
namespace {

TEST(WindowFit, SnapshotListLeavesTheBarAndItsButtonUncovered) {
  const QSize client(1008, 700);
  const QList<QRect> bar{{0, 0, 600, 23}, {0, 23, 160, 23}}; // a second row at the left
  const QRect row(300, 120, 400, 30);                        // "Reload Snapshot" and its row
  struct Case {
    const char *what;
    QRect wanted;
    QSize client;
    QRect buttonRow;
    QRect placed;
  };
  const Case cases[] = {
      {"the top centre, clear of both", {700, 0, 300, 140}, client, row, {700, 0, 300, 140}},
      {"over the bar: under the button's row", {284, 0, 440, 140}, client, row,
       {284, 152, 440, 140}},
      {"over the button's row only", {284, 100, 440, 140}, client, row, {284, 152, 440, 140}},
      {"no button on screen: under the bar", {284, 0, 440, 140}, client, {}, {284, 48, 440, 140}},
      {"little room below, none above: cut to the room below", {284, 0, 440, 140}, {1008, 200},
       {300, 50, 400, 30}, {284, 82, 440, 118}},
      {"less room below than above: between the bar and the row", {284, 0, 440, 140},
       {1008, 290}, {300, 200, 400, 30}, {284, 58, 440, 140}},
      {"wider than the window: kept inside", {-100, 0, 1200, 140}, client, row,
       {0, 152, 1008, 140}},
  };
  for (const Case &c : cases) {
    const QRect placed = SnapshotListPlace(c.wanted, c.client, bar, c.buttonRow);
    EXPECT_EQ(placed, c.placed) << c.what;
    for (const QRect &control : bar)
      EXPECT_FALSE(placed.intersects(control)) << c.what;
    EXPECT_FALSE(placed.intersects(c.buttonRow)) << c.what;
  }
}

// The snapshot list as a pilot opens it in the window on a small and on a scaled screen.
class SnapshotListViewTest : public ForecastViewsTest {
protected:
  QString DataSet() const {
    const QStringList sets =
        QDir(dir.File("Zizadez Data")).entryList({QStringLiteral("*.zzd")}, QDir::Files);
    return sets.size() == 1 ? dir.File("Zizadez Data/" + sets.first()) : QString();
  }
  static void Touch(const QString &path, const QDateTime &modified) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
  }
  static void Key(int key, const QString &text = QString()) {
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "no control has the keyboard";
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(focus, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    if (QWidget *after = QApplication::focusWidget())
      QApplication::sendEvent(after, &release);
  }
  static std::string Text(const QRect &r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
        .toStdString();
  }
  // Every control of the bar, and the row of "Reload Snapshot", are clear of the open list,
  // which lies whole in the window above the map and the frame.
  void ExpectClear(const char *when) {
    QListWidget &list = views.DayFiles().File1();
    QWidget &client = *form.centralWidget();
    ASSERT_TRUE(list.isVisible()) << when;
    const QRect at = list.geometry();
    EXPECT_TRUE(client.rect().contains(at)) << when << ": " << Text(at);
    SelectorBarView &bar = views.Bar();
    std::vector<QWidget *> controls{&bar.PrevTimeButton(), &bar.NextTimeButton(),
                                    &bar.SliderOnButton(), &bar.OptionsOnButton()};
    for (BarSelector s : {BarSelector::Map, BarSelector::Date, BarSelector::Parameter,
                          BarSelector::Time}) {
      controls.push_back(&bar.Box(s));
      controls.push_back(&bar.DropButton(s));
    }
    for (QWidget *w : controls)
      EXPECT_FALSE(w->isVisible() && at.intersects(w->geometry()))
          << when << ": over " << w->metaObject()->className() << " at " << Text(w->geometry());
    QWidget &row = *views.DayFiles().ReloadSnapButton().parentWidget();
    const QRect rowAt(row.mapTo(&client, QPoint(0, 0)), row.size());
    EXPECT_FALSE(at.intersects(rowAt)) << when << ": over the row at " << Text(rowAt);
    // The first entry is seen: no bar control, nor the map or the frame, is drawn over it.
    const QPoint first = list.viewport()->mapTo(&client, list.visualItemRect(list.item(0)).center());
    QWidget *top = client.childAt(first);
    EXPECT_TRUE(top == &list || list.isAncestorOf(top) ||
                top == &bar.List(BarSelector::Date) || bar.List(BarSelector::Date).isAncestorOf(top))
        << when << ": " << (top ? top->metaObject()->className() : "nothing");
  }

  void CheckThisScreen() {
    const QStringList asked = AskedScreen();
    ASSERT_EQ(asked.size(), 4);
    const double scale = asked[2].toDouble();
    ASSERT_EQ(form.screen()->geometry().size(),
              QSize(qRound(asked[0].toInt() / scale), qRound(asked[1].toInt() / scale)));
    StoreSampleDay(QDate(2010, 4, 20));
    dialogs.AnswerMessage(MsgResult::No);
    ASSERT_TRUE(form.ShowFirstTime());
    form.activateWindow();
    QApplication::setActiveWindow(&form);
    QApplication::processEvents();
    ASSERT_TRUE(views.MapOptions().isVisible());
    const QString zzd = DataSet();
    ASSERT_FALSE(zzd.isEmpty());

    // Two snapshots of the day, and a third state loaded now.
    DayFilesViews &files = views.DayFiles();
    const QDateTime morning(QDate(2010, 4, 20), QTime(9, 0, 0));
    const QDateTime noon(QDate(2010, 4, 20), QTime(12, 0, 0));
    Touch(zzd, morning);
    files.SaveSnapButton().click();
    Touch(zzd, noon);
    files.SaveSnapButton().click();
    Touch(zzd, QDateTime(QDate(2010, 4, 20), QTime(15, 0, 0)));
    files.ReloadSnapButton().setFocus(Qt::TabFocusReason);
    Key(Qt::Key_Space, QStringLiteral(" "));
    QListWidget &list = files.File1();
    ASSERT_EQ(list.count(), 2);
    ExpectClear("opened");
    // Opening the date list renders the bar again; the list stays clear of it and in sight.
    views.Bar().DropButton(BarSelector::Date).click();
    ExpectClear("with the date list open");
    // Where the two lists meet (on a narrow window), the one opened last lies on top.
    QListWidget &dates = views.Bar().List(BarSelector::Date);
    if (const QRect both = dates.geometry() & list.geometry(); !both.isEmpty()) {
      QWidget *top = form.centralWidget()->childAt(both.center());
      EXPECT_TRUE(top == &dates || dates.isAncestorOf(top))
          << (top ? top->metaObject()->className() : "nothing");
    }
    views.Bar().DropButton(BarSelector::Date).click();

    // Esc closes it with no change, and the keyboard is back on the button: Space opens it again.
    list.setFocus(Qt::OtherFocusReason);
    Key(Qt::Key_Escape);
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(QFileInfo(zzd).lastModified().time(), QTime(15, 0, 0)) << "nothing was loaded";
    ASSERT_EQ(QApplication::focusWidget(), &files.ReloadSnapButton());
    Key(Qt::Key_Space, QStringLiteral(" "));
    ASSERT_TRUE(list.isVisible());
    ASSERT_EQ(QApplication::focusWidget(), &list) << "the open list has the keyboard";

    // The arrows and Return pick an entry: the second, the noon snapshot.
    EXPECT_EQ(list.currentRow(), 0);
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(QFileInfo(zzd).lastModified(), noon) << "the noon snapshot is the data set";
    EXPECT_EQ(QApplication::focusWidget(), &files.ReloadSnapButton());
  }
};

// Today's file is damaged on disk, and a snapshot of it was saved earlier: the first start
// refuses the file, keeps Today with the frame open, and "Reload Snapshot" puts the snapshot back.
TEST_F(SnapshotListViewTest, ARefusedDaysSnapshotIsPutBackFromTheWindow) {
  StoreSampleDay(QDate(2010, 4, 20));
  const QString zzd = DataSet();
  ASSERT_FALSE(zzd.isEmpty());
  const QDateTime morning(QDate(2010, 4, 20), QTime(9, 0, 0));
  Touch(zzd, morning);
  const QString snapshot = zzd.chopped(3) + "snap04-20-2010_09~00~00";
  ASSERT_TRUE(QFile::copy(zzd, snapshot));
  Touch(snapshot, morning);
  const QByteArray stored = dir.Read("Zizadez Data/" + QFileInfo(zzd).fileName());
  const QByteArray damaged = stored.left(stored.size() / 2);
  dir.Write("Zizadez Data/" + QFileInfo(zzd).fileName(), damaged);

  dialogs.AnswerMessage(MsgResult::Ok); // the refusal
  dialogs.AnswerMessage(MsgResult::No); // the offer to fetch the day, should it come
  ASSERT_TRUE(form.ShowFirstTime());
  QApplication::processEvents();
  const QStringList shown = dialogs.Texts();
  ASSERT_FALSE(shown.isEmpty());
  EXPECT_TRUE(shown.first().contains(" is damaged and was not loaded")) << shown.first().toStdString();
  for (const QString &text : shown)
    EXPECT_FALSE(text.startsWith("There is no data on this computer")) << text.toStdString();
  EXPECT_EQ(views.Bar().Box(BarSelector::Date).text(), "Today");
  ASSERT_TRUE(views.MapOptions().isVisible());

  DayFilesViews &files = views.DayFiles();
  ASSERT_TRUE(files.ReloadSnapButton().isVisible());
  files.ReloadSnapButton().click();
  QListWidget &list = files.File1();
  ASSERT_TRUE(list.isVisible());
  ASSERT_EQ(list.count(), 1);
  EXPECT_EQ(list.item(0)->text(), QFileInfo(snapshot).fileName());
  emit list.itemClicked(list.item(0));

  EXPECT_FALSE(list.isVisible());
  EXPECT_EQ(dir.Read("Zizadez Data/" + QFileInfo(zzd).fileName()), stored);
  EXPECT_EQ(dir.Read("Zizadez Data/" + QFileInfo(zzd).fileName() + ".damaged"), damaged);
  EXPECT_EQ(views.Bar().Box(BarSelector::Date).text(), "Today");
  EXPECT_EQ(views.Bar().Box(BarSelector::Parameter).text(), "Thermal Strength");
  EXPECT_GT(state.dataSet.NCols, 0);
  EXPECT_FALSE(state.selection.DateNotDownloaded);
  EXPECT_TRUE(dialogs.Unexpected().isEmpty()) << dialogs.Unexpected().join(" | ").toStdString();
}

TEST_F(SnapshotListViewTest, TheListLeavesTheBarAndItsButtonInReachAndAnswersTheKeys) {
  if (!AskedScreen().isEmpty()) {
    CheckThisScreen();
    return;
  }
  RunOnScreens(dir, QStringLiteral("SnapshotListViewTest.*"),
               {{1024, 768, "1", "-"}, {1024, 768, "1.5", "-"}, {1920, 1080, "1.5", "-"}});
}

} // namespace
} // namespace kelvara::test
