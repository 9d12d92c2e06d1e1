/*
 * Drives the whole main window through its widgets, with scripted dialog answers in place of a
 * user, and checks what the boxes, lists, messages, program state and files show afterwards. Each
 * test shows the form first, since start-up fills the selector bar, and queues the answer to a
 * question before the click that raises it. The tests end by requiring that no unexpected dialog
 * came up.
 */
#include "ForecastViewsFixture.h"
#include "SampleDataSet.h"

#include "datastore/ModelGridFile.h"
#include "mainwindow/AppState.h"
#include "mainwindow/ForecastViewer.h"
#include "mainwindow/ui/Comments.h"
#include "mainwindow/ui/DayFilesViews.h"
#include "mainwindow/ui/Filesform.h"
#include "mainwindow/ui/MaintenanceFrame.h"
#include "mainwindow/ui/ForecastViews.h"
#include "mainwindow/ui/SelectorBarView.h"
#include "mapview/ui/MapPictureWidget.h"
#include "platform/ProgramEnd.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QCheckBox>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

namespace kelvara::test {
namespace {

TEST_F(ForecastViewsTest, FirstShowDrawsTheMapAndAStoredDayCanBeBrowsed) {
  // The day is stored before the window comes up.
  StoreSampleDay(QDate(2010, 4, 15));

  dialogs.AnswerMessage(MsgResult::No); // the offer to fetch today's yellow cells
  ASSERT_TRUE(form.ShowFirstTime());
  QApplication::processEvents();
  SelectorBarView &bar = views.Bar();
  EXPECT_EQ(bar.Box(BarSelector::Map).text(), "Mifflin");
  EXPECT_TRUE(views.MapPicture().isVisible());
  EXPECT_GT(views.MapPicture().width(), 1000);
  EXPECT_EQ(dialogs.Texts().last(), "There is no data on this computer for this map for Today");

  bar.DropButton(BarSelector::Date).click();
  QListWidget &dates = bar.List(BarSelector::Date);
  ASSERT_TRUE(dates.isVisible());
  ASSERT_EQ(dates.count(), 3);
  // Rows 0 and 1 are "Today" and "Yesterday", so row 2 is the stored day. Emitting the list's
  // signal stands in for a mouse click on that row.
  emit dates.itemClicked(dates.item(2));
  EXPECT_FALSE(dates.isVisible());
  EXPECT_EQ(bar.Box(BarSelector::Date).text(), "Thu_Apr_15_2010");
  EXPECT_EQ(bar.Box(BarSelector::Parameter).text(), "Thermal Strength");
  EXPECT_EQ(bar.Box(BarSelector::Time).text(), "2:00p");
  EXPECT_EQ(bar.List(BarSelector::Time).count(), 3);

  // The closed list gave the keyboard back to the map, where the Right key steps the time.
  ASSERT_EQ(form.focusWidget(), &views.MapPicture());
  QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
  QApplication::sendEvent(form.focusWidget(), &right);
  EXPECT_EQ(bar.Box(BarSelector::Time).text(), "5:00p");
  // The sample day is stored with an offset of -4 hours: 5:00p is 17:00 local, and 17 + 4 = 21.
  EXPECT_EQ(state.selection.CurrentZuluHour, 21);
  EXPECT_TRUE(dialogs.Unexpected().isEmpty()) << dialogs.Unexpected().join(" | ").toStdString();
}

TEST_F(ForecastViewsTest, SnapshotsAndANoteFromTheMapOptionsAndTheNoteIsKeptAtShutdown) {
  StoreSampleDay(QDate(2010, 4, 15));
  ASSERT_TRUE(form.ShowFirstTime());
  QApplication::processEvents();
  PickStoredDay();
  // Start-up puts up messages of its own; dropping them lets the count of 1 below stand for the
  // snapshot's message alone.
  dialogs.Clear();

  DayFilesViews &day = views.DayFiles();
  dialogs.AnswerMessage(MsgResult::Ok);
  day.SaveSnapButton().click();
  ASSERT_EQ(dialogs.Texts().size(), 1);
  EXPECT_TRUE(dialogs.Texts().first().startsWith("Saved as ")) << dialogs.Texts().first().toStdString();

  dialogs.AnswerMessage(MsgResult::Ok);
  // The one snapshot matches what is loaded, so a message replaces the choice and the list File1
  // stays hidden.
  day.ReloadSnapButton().click();
  EXPECT_EQ(dialogs.Texts().last(),
            "There is only one saved snapshot and it is the same as what is currently loaded");
  EXPECT_FALSE(day.File1().isVisible());

  day.NotesButton().click();
  Comments &notes = day.NotesWindow();
  ASSERT_TRUE(notes.isVisible());
  EXPECT_EQ(notes.windowTitle(), "NE_100415_Thu_Apr_15_2010.rtf");
  // The text is only typed here, with no save command, so the file found after closing can come
  // only from the shutdown.
  notes.CommentsRTB().setPlainText("Cloudbase 6000 ft by noon");

  form.close();
  EXPECT_TRUE(dir.Exists("Zizadez Data/NE_100415_Thu_Apr_15_2010.rtf"))
      << "the open note is saved when the program ends";
  EXPECT_FALSE(notes.isVisible());
  EXPECT_TRUE(dialogs.Unexpected().isEmpty()) << dialogs.Unexpected().join(" | ").toStdString();
}

TEST_F(ForecastViewsTest, MaintenanceControlsStayHiddenButTheirCommandsRun) {
  ASSERT_TRUE(form.ShowFirstTime());
  QApplication::processEvents();
  // Visibility is set in the state, and Refresh carries it to the widgets. With the options open,
  // a hidden maintenance frame cannot be put down to closed options.
  state.map.MapOptions.Visible = true;
  views.Refresh();
  MaintenanceFrame &frame = views.Maintenance();
  EXPECT_FALSE(frame.isVisible());
  EXPECT_FALSE(frame.LesznoThermals().isVisible());
  dialogs.Clear();

  dialogs.AnswerMessage(MsgResult::Ok);
  // Qt's click() needs a button to be enabled, not visible, so the command runs from the hidden
  // frame.
  frame.LesznoThermals().click();
  ASSERT_EQ(dialogs.Texts().size(), 1);
  EXPECT_TRUE(dialogs.Texts().first().contains("thermals.txt"));

  // Cancelling the first question ends the command, which is why "X from" is still the last text.
  dialogs.CancelInput();
  frame.ZarnElev().click();
  EXPECT_EQ(dialogs.Texts().last(), "X from");

  dialogs.AnswerMessage(MsgResult::Ok);
  frame.Command4().click();
  EXPECT_TRUE(dialogs.Texts().last().contains("RUC20kmlatlon.txt")) << "no input files here";
  // The command that stopped for want of its input leaves the existing grid file in place.
  EXPECT_TRUE(dir.Exists("RUC20.bin"));

  frame.TopoHgts().click();
  EXPECT_EQ(state.painter.Maintenance.TopoHgts, 1);
  EXPECT_TRUE(dialogs.Unexpected().isEmpty()) << dialogs.Unexpected().join(" | ").toStdString();
}

} // namespace
} // namespace kelvara::test
