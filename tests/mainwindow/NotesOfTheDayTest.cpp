/*
 * These tests drive the note window in a temporary program folder and then look at the files it
 * left there. Each one sets the day in `state.selection`, opens the note with RTB_Click, changes
 * its document and closes it with Unload. Notes are read back from the disk apart from the window,
 * so a test can tell what is shown from what is stored.
 */
#include "SelectorFixture.h"

#include "mainwindow/AppState.h"
#include "mainwindow/DateList.h"
#include "mainwindow/NotesOfTheDay.h"
#include "platform/Rtf.h"

#include <QTextCursor>

namespace kelvara::test {
namespace {

class NotesOfTheDayTest : public ::testing::Test {
protected:
  NotesOfTheDayTest() {
    state.AppDir = dir.Path();
    setregiondata(state.tables);
    setparmdata(state.tables);
    state.selection.CurRegion = 2; // NW
    Pick("Thu_Apr_15_2010");
    notes.hooks.SetDateCombo = [this] { SetDateCombo(ctx); };
  }

  void TearDown() override {
    EXPECT_TRUE(dialogs.Unexpected().isEmpty()) << dialogs.Unexpected().join(" | ").toStdString();
  }

  // Only the selection moves to the day; an open note window goes on showing the old day until the
  // next RTB_Click.
  void Pick(const QString &date) {
    state.selection.SeeDate = date;
    DateFromDateCombo(ctx);
  }
  // A new cursor stands at the start of the document, so it is moved to the end first: typed text
  // follows what the note already holds.
  void Type(const QString &text) {
    QTextCursor cursor(&notes.Document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
  }
  // Loads the file into a document of its own, so edits not yet saved cannot show up here. A file
  // that fails to load gives "(no note)", which no empty note could be mistaken for.
  QString NoteText(const QString &name) {
    QTextDocument document;
    return LoadRtfFile(dir.File("Zizadez Data/" + name), document) ? document.toPlainText()
                                                                  : "(no note)";
  }

  TempProgramDir dir;
  AppState state;
  ScriptedDialogs dialogs;
  FixedClock clock{QDateTime(QDate(2010, 4, 20), QTime(10, 0))};
  QString previousMap;
  // Built from `dir`, `state`, `dialogs`, `clock` and `previousMap`, so it must be declared after
  // them; members are constructed in the order they are declared.
  SelectorContext ctx{dir.Path(),  state.selection, state.bar,    state.dataSet,
                      state.tables, state.timeRows, state.dates,  state.map,
                      state.colors, previousMap,    state.settings, dialogs,
                      clock,        {}};
  NotesOfTheDay notes{state, dialogs};
};

TEST_F(NotesOfTheDayTest, ANoteIsSavedUnderItsDayAndDeletedWhenEmptied) {
  state.dataSet.YearOverride = 2011; // not applied to notes
  // Region 2 gives NW, 15 April 2010 gives 100415, and the date text ends the name; with the
  // override applied the year would not be 2010.
  EXPECT_EQ(NoteFileName(state), "NW_100415_Thu_Apr_15_2010.rtf");
  dir.Write("Zizadez Data/NW_100415_Thu_Apr_15_51C_51R.zzd", "x");

  notes.RTB_Click();
  EXPECT_TRUE(notes.Visible());
  EXPECT_EQ(notes.Caption(), "NW_100415_Thu_Apr_15_2010.rtf");
  EXPECT_TRUE(notes.Document().isEmpty());
  Type("Strong thermals over the ridge");
  EXPECT_TRUE(notes.Unload());
  EXPECT_FALSE(notes.Visible());
  EXPECT_EQ(NoteText("NW_100415_Thu_Apr_15_2010.rtf"), "Strong thermals over the ridge");
  EXPECT_EQ(state.bar.DateCombo.Items.last(), "Thu_Apr_15_2010*");

  notes.RTB_Click();
  EXPECT_EQ(notes.Document().toPlainText(), "Strong thermals over the ridge");
  // An emptied document makes Unload delete the file, and the day loses its star in the date list.
  notes.Document().clear();
  EXPECT_TRUE(notes.Unload());
  EXPECT_FALSE(dir.Exists("Zizadez Data/NW_100415_Thu_Apr_15_2010.rtf"));
  EXPECT_EQ(state.bar.DateCombo.Items.last(), "Thu_Apr_15_2010");
}

TEST_F(NotesOfTheDayTest, ReopeningForAnotherDayFilesTheShownNoteFirst) {
  notes.RTB_Click();
  Type("Thursday");
  notes.RTB_Click();
  EXPECT_EQ(notes.Document().toPlainText(), "Thursday") << "the same day keeps its edits";

  // The window still holds Thursday's text here, so the next click has to file it under Thursday's
  // name, not under the day now selected.
  Pick("Fri_Apr_16_2010");
  notes.RTB_Click();
  EXPECT_EQ(notes.Caption(), "NW_100416_Fri_Apr_16_2010.rtf");
  EXPECT_TRUE(notes.Document().isEmpty()) << "a day without a note starts empty";
  EXPECT_EQ(NoteText("NW_100415_Thu_Apr_15_2010.rtf"), "Thursday");
  Type("Friday");

  Pick("Thu_Apr_15_2010");
  notes.RTB_Click();
  EXPECT_EQ(notes.Document().toPlainText(), "Thursday");
  EXPECT_EQ(NoteText("NW_100416_Fri_Apr_16_2010.rtf"), "Friday");
}

TEST_F(NotesOfTheDayTest, ANoteThatCannotBeReadIsNeitherShownNorOverwritten) {
  dir.Write("Zizadez Data/NW_100415_Thu_Apr_15_2010.rtf", "plain words, not rich text");
  notes.RTB_Click();
  EXPECT_FALSE(notes.Visible());
  ASSERT_EQ(dialogs.Texts().size(), 1);
  EXPECT_TRUE(dialogs.Texts().first().contains("could not be opened"));
  // With no note shown, Unload succeeds and writes nothing, which leaves the unreadable file as it
  // was.
  EXPECT_TRUE(notes.Unload());
  EXPECT_EQ(dir.Read("Zizadez Data/NW_100415_Thu_Apr_15_2010.rtf"), "plain words, not rich text");
}

TEST_F(NotesOfTheDayTest, ANoteThatCannotBeSavedKeepsTheWindowOpen) {
  notes.RTB_Click();
  Type("keep me");
  // A plain file takes the folder's name, so no note can be created below it.
  dir.Write("Zizadez Data", "a file where the folder should be");
  EXPECT_FALSE(notes.Unload());
  EXPECT_TRUE(notes.Visible());
  EXPECT_EQ(notes.Document().toPlainText(), "keep me");
  ASSERT_EQ(dialogs.Texts().size(), 1);
  EXPECT_TRUE(dialogs.Texts().first().startsWith("The note could not be saved"));
}

} // namespace
} // namespace kelvara::test
