/*
 * Runs the import of forecast texts against real files in temporary folders, with scripted dialogs
 * and a fixed clock standing in for the user and the time. Typically a test writes texts with
 * OlderFile and Put, lists the folder with Dir1Change, and then lets GetTheseClick import it
 * through the shared context. The listing has to come first when an entry is to be picked, because
 * FilesText is set from the entries it builds. Answers are queued before the click, since the
 * questions come up during it. Results are checked in the counters, the log and the data set read
 * back from disk.
 */
#include "datastore/DataSet.h"
#include "datastore/DataSetFile.h"
#include "datastore/DataSetHooks.h"
#include "datastore/Selection.h"
#include "datastore/Tables.h"
#include "download/TextImport.h"
#include "download/ui/GetFilesWindow.h"
#include "platform/Clock.h"
#include "platform/ScriptedDialogs.h"
#include "support/RecordedEnds.h"
#include "support/TempProgramDir.h"

#include "Printers.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>


namespace kelvara::test {
namespace {

// A forecast text of the older layout: "----", the title line with the valid time, the subgrid
// line, the analysis line, then the grid of `cols` x `rows` values (value = base + 100 * row +
// column). Blanks at the end pad it, or a cut ends it, to `size` bytes when given.
struct OlderFile {
  QString title = "Thermal Updraft Velocity W* [fpm]";
  QString valid = "Tue 08/03 1800Z(1400EDT)";
  QString subgrid = "NE = 10 29 20 34";
  int fcst = 9;
  int base = 0;
  QByteArray lineEnd = "\r\n";
  // Zero leaves the text at its natural length, 1480 bytes with the other defaults, which is
  // inside the range that the listing takes.
  qsizetype size = 0;

  QByteArray Bytes() const {
    QByteArray text = "----" + lineEnd;
    text += (title + "    " + QString::number(fcst) + "hrFcst  Valid " + valid).toLatin1() + lineEnd;
    text += ("20km_MAPS_subgrid: " + subgrid).toLatin1() + lineEnd;
    text += "Anal: 12Z    Fcst: " + QByteArray::number(fcst) + "hr" + lineEnd;
    for (int r = 1; r <= 15; ++r) {
      QByteArrayList row;
      // No two cells share a value, so swapped axes show up: with base 5000, row 2 and column 3
      // hold 5203 while row 3 and column 2 hold 5302.
      for (int c = 1; c <= 20; ++c)
        row << QByteArray::number(base + 100 * r + c);
      text += row.join(' ') + lineEnd;
    }
    // Padding goes after the last line end, so a padded text finishes in an unterminated line of
    // blanks. A cut can fall inside the grid: size 1000 drops the last 480 bytes of the default
    // text.
    if (size > 0)
      text = text.size() > size ? text.left(size) : text + QByteArray(size - text.size(), ' ');
    return text;
  }
};

// The listing's form of a default OlderFile: its second and third lines joined by one blank.
const QString TitleLines =
    "Thermal Updraft Velocity W* [fpm]    9hrFcst  Valid Tue 08/03 1800Z(1400EDT) "
    "20km_MAPS_subgrid: NE = 10 29 20 34";

// Gives each test its own program folder, text folder and import state. The initializer of ctx
// uses the members above it, so they have to stay declared before it.
class TextImportTest : public ::testing::Test {
protected:
  TextImportTest() {
    setparmdata(tables);
    setregiondata(tables);
    // The tests count the calls of this hook as saves, and each call brings the name of the data
    // set.
    hooks.ShowDownloadStatus = [this](const QString &name) { saves << name; };
  }

  QString Folder() const { return texts.path(); }
  // A failed ASSERT_TRUE leaves this function but not the calling test. The file is closed when
  // QFile goes out of scope, so its bytes are written out before the import looks at it.
  void Put(const QString &name, const QByteArray &bytes) const {
    QDir().mkpath(QFileInfo(Folder() + "/" + name).absolutePath());
    QFile file(Folder() + "/" + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // EXPECT_TRUE is used because a fatal assertion cannot stand in a function that returns a value.
  QByteArray Get(const QString &name) const {
    QFile file(Folder() + "/" + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }
  QString Log() const { return QString::fromLatin1(program.Read("Downloads.txt")); }
  // Reads the day into a fresh DataSet, so a test sees what was written and not what the import
  // left in data.
  DataSet Stored(const QString &name) {
    DataSet stored;
    EXPECT_TRUE(LoadDataSetFile(stored, program.Path(), name, dialogs)) << name.toStdString();
    return stored;
  }

  TempProgramDir program;
  QTemporaryDir texts;
  Tables tables;
  DataSet data;
  Selection sel;
  ScriptedDialogs dialogs;
  FixedClock clock{QDateTime(QDate(2010, 8, 3), QTime(10, 0))};
  DataSetHooks hooks;
  ImportState import;
  // Odd starting values reveal a counter that was not reset. filesWrong counts downwards, so two
  // bad files leave -2.
  int filesOk = 7;
  int filesWrong = -7;
  QStringList saves;
  bool ending = false;
  TextImportContext ctx{program.Path(), import, data,  sel,      tables, dialogs,
                        clock,          hooks,  filesOk, filesWrong, {},   &ending};
};

TEST_F(TextImportTest, ListingTakesOnlyQualifyingRegularFiles) {
  Put("a_5000.txt", OlderFile{.size = 5000}.Bytes());
  // The size has to lie strictly between 1000 and 15000 bytes: 1001 and 14999 are taken, 1000 and
  // 15000 are not.
  Put("b_1000.txt", OlderFile{.size = 1000}.Bytes());
  Put("c_1001.txt", OlderFile{.size = 1001}.Bytes());
  Put("d_14999.txt", OlderFile{.size = 14999}.Bytes());
  Put("e_15000.txt", OlderFile{.size = 15000}.Bytes());
  // This file and the next are in range by size, but neither contains "20km".
  Put("f_no20km.txt", OlderFile{.subgrid = "NE = 10 29 20 34", .size = 5000}.Bytes().replace("20km", "40km"));
  Put("g_twolines.txt", "----\r\n" + QByteArray(3000, 'x') + "\r\nlast");
  Put("sub/h.txt", OlderFile{.size = 5000}.Bytes());
  // Opening a FIFO for reading blocks until a writer appears, so it has to be sorted out by its
  // type before any open, or the test would hang.
  ASSERT_EQ(mkfifo(QFile::encodeName(Folder() + "/fifo.txt").constData(), 0644), 0);

  Dir1Change(import, Folder());
  const QString tail = "               >>>";
  EXPECT_EQ(import.Entries, QStringList({TitleLines + tail + "a_5000.txt", TitleLines + tail + "c_1001.txt",
                                         TitleLines + tail + "d_14999.txt"}));
  EXPECT_EQ(import.Files.size(), 7) << "the hidden list holds the folder's files, the FIFO left out";
}

TEST_F(TextImportTest, LfOnlyFileIsRewrittenOnceAndAReadOnlyOneIsLeftIntact) {
  const QByteArray lf = OlderFile{.lineEnd = "\n", .size = 5000}.Bytes();
  Put("lf.txt", lf);
  // It has the same line ends but does not qualify, so a rewrite has to depend on more than the
  // line ends.
  Put("lf_other.txt", QByteArray(lf).replace("20km", "40km"));
  Put("lf_readonly.txt", lf);
  // The text can still be read, so it stays an entry although its line ends cannot be changed in
  // place.
  QFile::setPermissions(Folder() + "/lf_readonly.txt", QFileDevice::ReadOwner);

  Dir1Change(import, Folder());
  QByteArray crlf = lf;
  crlf.replace("\n", "\r\n");
  // The padding blanks have no line end, and the rewrite closes that line too. The 5000 bytes
  // become 5021: 19 added carriage returns and the 2 bytes of the last line end.
  crlf += "\r\n";
  EXPECT_EQ(Get("lf.txt"), crlf);
  EXPECT_EQ(Get("lf_other.txt"), QByteArray(lf).replace("20km", "40km")) << "a file that does not qualify is never changed";
  EXPECT_EQ(Get("lf_readonly.txt"), lf);
  EXPECT_EQ(import.Entries.size(), 2) << import.Entries.join("\n").toStdString();

  Dir1Change(import, Folder());
  EXPECT_EQ(Get("lf.txt"), crlf) << "a rewritten file is not rewritten again";
  EXPECT_TRUE(QDir(Folder()).entryList(QDir::Files).filter(".tmp").isEmpty());
}

// The chosen entry fixes day 3 and month 8, and the question supplies the year that its text
// lacks. Of the seven files three are stored and two count as wrong, while the small text and the
// FIFO count as neither.
TEST_F(TextImportTest, ImportsTheChosenDateAndSavesOnce) {
  Put("1_ts18.txt", OlderFile{}.Bytes());
  Put("2_bltop21.txt", OlderFile{.title = "BL Top (TI=0) Height [x1000 ftMSL]",
                                 .valid = "Tue 08/03 2100Z(1700EDT)", .fcst = 12, .base = 5000}
                          .Bytes());
  // Too large for the listing, not for the import.
  Put("3_cape0.txt", OlderFile{.title = "CAPE [J/kg]", .valid = "Tue 08/03 0000Z(2000EDT)",
                               .base = 9000, .size = 16000}
                         .Bytes());
  Put("4_otherday.txt", OlderFile{.valid = "Mon 08/02 1500Z(1100EDT)"}.Bytes());
  Put("5_notforecast.txt", QByteArray(2000, 'x'));
  // It contains "20km" but has just 19 bytes, so it is passed over without being counted as wrong.
  Put("6_small.txt", "----\r\nsmall\r\n20km\r\n");
  ASSERT_EQ(mkfifo(QFile::encodeName(Folder() + "/7_fifo.txt").constData(), 0644), 0);

  Dir1Change(import, Folder());
  ASSERT_EQ(import.Entries.size(), 3) << "the 16000-byte file is not listed";
  import.FilesText = import.Entries[0];
  dialogs.AnswerInput("2010");
  GetTheseClick(ctx);

  ASSERT_EQ(dialogs.Texts(), QStringList({"What year number for this data? (1999-2100)"}));
  EXPECT_EQ(filesOk, 3);
  EXPECT_EQ(filesWrong, -2) << "another day and a file that is no forecast text";
  EXPECT_EQ(import.GetTheseCaption, "Get These Files");
  const QString name = "NE_100803_Tue_Aug_03_20C_15R.zzd";
  EXPECT_EQ(saves, QStringList({name})) << "one save for the whole import";
  // The typed year serves this one import and must not stay behind for later work.
  EXPECT_EQ(data.YearOverride, 0);

  DataSet stored = Stored(name);
  // Time index 7 is 18Z, 10 is 21Z, and 13 is 0000Z, which is still 20:00 of the same local day.
  // In the header, element 0 is -1 for a stored cell, 2 is the Zulu hour, 8 the forecast length
  // and 12 the first number of the subgrid line.
  EXPECT_EQ(stored.CellHeader(1, 7, 0), -1);
  EXPECT_EQ(stored.CellHeader(1, 7, 2), 18);
  EXPECT_EQ(stored.CellHeader(1, 7, 5), 2010);
  EXPECT_EQ(stored.CellHeader(1, 7, 8), 9);
  EXPECT_EQ(stored.CellHeader(1, 7, 9), 8);
  EXPECT_EQ(stored.CellHeader(1, 7, 12), 10);
  EXPECT_EQ(stored.CellGrid(1, 7, 1, 1), 101);
  // The column comes before the row: column 20 of row 15 is 100 * 15 + 20 = 1520.
  EXPECT_EQ(stored.CellGrid(1, 7, 20, 15), 1520);
  EXPECT_EQ(stored.CellHeader(2, 10, 8), 12);
  EXPECT_EQ(stored.CellGrid(2, 10, 3, 2), 5203);
  // 9000 + 100 * 15 + 20 = 10520, read from the text that was too large for the listing.
  EXPECT_EQ(stored.CellGrid(12, 13, 20, 15), 10520);

  const QString log = Log();
  EXPECT_TRUE(log.startsWith("\r\nDOWNLOADING FILES FOR NE\r\nTHIS EXPECTED DAY IS 3\r\n"
                             "THIS EXPECTED MONTH IS 8\r\n"));
  EXPECT_TRUE(log.contains("      Got: " + Folder() + "/1_ts18.txt\r\n\r\n"));
  EXPECT_TRUE(log.contains("DAY error, asked for " + Folder() + "/4_otherday.txt and got:"));
  EXPECT_TRUE(log.contains("PAGE ERROR, asked for " + Folder() + "/5_notforecast.txt"));
  EXPECT_TRUE(log.contains("GOT 3 FILES BUT ALSO GOT 2 FILES WITH ERRORS\r\nFinished at "));
  EXPECT_TRUE(log.endsWith("\r\n\r\n\r\n\r\n"));
}

// FilesText keeps its starting value here, so there is no entry to take a date from, and month,
// day, weekday and year are asked for in that order.
TEST_F(TextImportTest, DesignTextAsksForTheDateAndSubFoldersOneLevelDown) {
  Put("a.txt", OlderFile{}.Bytes());
  Put("sub/b.txt", OlderFile{.title = "BL Depth [x1000 ft]"}.Bytes());
  Put("sub/deeper/c.txt", OlderFile{.title = "CAPE [J/kg]"}.Bytes());
  Dir1Change(import, Folder());
  import.IncludeSubs = true;
  dialogs.AnswerInput("13"); // out of range: asked again
  dialogs.AnswerInput("8");
  dialogs.AnswerInput("3");
  // The blanks are dropped, or they would turn up in the stored file's name.
  dialogs.AnswerInput(" Tue ");
  dialogs.AnswerInput("2010");
  GetTheseClick(ctx);

  EXPECT_EQ(dialogs.Texts(),
            QStringList({"What month number for this data? (1-12)", "Please give a number from 1 to 12.",
                         "What month number for this data? (1-12)",
                         "What day number for this data? (1-31)", "What day of week? (Sun,Mon etc)",
                         "What year number for this data? (1999-2100)"}));
  EXPECT_EQ(filesOk, 2) << "the chosen folder and the one below it, not deeper";
  DataSet stored = Stored("NE_100803_Tue_Aug_03_20C_15R.zzd");
  // Parameter 13 came from sub/b.txt. Parameter 12 is in sub/deeper/c.txt alone, so its cell stays
  // empty.
  EXPECT_EQ(stored.CellHeader(13, 7, 0), -1);
  EXPECT_EQ(stored.CellHeader(12, 7, 0), 0);
}

TEST_F(TextImportTest, StoredDayIsExtendedAndNothingIsSavedWithoutNewData) {
  // The day is stored already with a 6-hour thermal strength forecast at 18z.
  data.Allocate(20, 15);
  sel.CurRegion = 8;
  // Region and date have to give the file name that the import derives from the texts, or it would
  // start a new day instead of extending this one.
  sel.SelYear = 2010, sel.SelMonth = 8, sel.SelDay = 3, sel.SelWeekday = 3;
  data.CellHeader(1, 7, 0) = -1;
  data.CellHeader(1, 7, 3) = 8; // received for that day
  data.CellHeader(1, 7, 4) = 3;
  data.CellHeader(1, 7, 5) = 2010;
  data.CellHeader(1, 7, 8) = 6;
  // The window of the subgrid "NE = 10 29 20 34".
  data.CellHeader(1, 7, 12) = 10;
  data.CellHeader(1, 7, 13) = 29;
  data.CellHeader(1, 7, 14) = 20;
  data.CellHeader(1, 7, 15) = 34;
  data.CellGrid(1, 7, 1, 1) = 42;
  data.DataChanged = true;
  ASSERT_TRUE(SaveDataSetFile(data, sel, tables, program.Path(), dialogs, {}));
  // Emptied, so that the 42 found after the import can only come from the file on disk.
  data = DataSet();

  Put("ts18.txt", OlderFile{}.Bytes());      // 9-hour: the stored 6-hour one stays
  Put("bl21.txt", OlderFile{.title = "BL Top (TI=0) Height [x1000 ftMSL]",
                            .valid = "Tue 08/03 2100Z(1700EDT)"}.Bytes());
  Dir1Change(import, Folder());
  import.FilesText = import.Entries[0];
  dialogs.AnswerInput("2010");
  GetTheseClick(ctx);
  EXPECT_EQ(filesOk, 1);
  // The 9-hour text that lost to the stored 6-hour forecast counts as wrong.
  EXPECT_EQ(filesWrong, -1);
  DataSet stored = Stored("NE_100803_Tue_Aug_03_20C_15R.zzd");
  EXPECT_EQ(stored.CellGrid(1, 7, 1, 1), 42);
  EXPECT_EQ(stored.CellHeader(2, 10, 0), -1);

  // Nothing new: a message, and the stored day is not written again.
  saves.clear();
  dialogs.Clear();
  // What remains is the 9-hour text, which loses again. FilesText is still set, so just the year
  // is asked for.
  QFile::remove(Folder() + "/bl21.txt");
  dialogs.AnswerInput("2010");
  GetTheseClick(ctx);
  EXPECT_EQ(dialogs.Texts(), QStringList({"What year number for this data? (1999-2100)",
                                          "No new data received"}));
  EXPECT_TRUE(saves.isEmpty());
}

// The counter is 0 and not 7, so it is reset even when the question is cancelled, whereas the log
// is not begun without an answer.
TEST_F(TextImportTest, CancelledYearImportsNothing) {
  Put("a.txt", OlderFile{}.Bytes());
  Dir1Change(import, Folder());
  import.FilesText = import.Entries[0];
  dialogs.CancelInput();
  GetTheseClick(ctx);
  EXPECT_EQ(filesOk, 0);
  EXPECT_TRUE(saves.isEmpty());
  EXPECT_FALSE(program.Exists("Downloads.txt"));
  EXPECT_EQ(import.GetTheseCaption, "Get These Files");
}

TEST_F(TextImportTest, WindowListsAFolderAndItsCloseEndsTheProgram) {
  Put("a.txt", OlderFile{}.Bytes());
  GetFilesWindow window(ctx);
  int ended = 0;
  // Replacing the end of the program with a counter lets the test go on after the close.
  window.EndProgramNow = [&] { ++ended; };
  EXPECT_EQ(window.Listing().currentText(), ImportFilesDesignText) << "empty until a folder is chosen";
  window.ChooseFolder(Folder());
  ASSERT_EQ(window.Listing().count(), 1);
  EXPECT_TRUE(window.Listing().itemText(0).endsWith(">>>a.txt"));
  window.close();
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(ending);

  // Unreplaced, the close ends the program from inside its event: no message, status 0.
  RecordedEnds ends;
  // Messages from earlier steps stay in the list, so the count before the close is the baseline.
  const qsizetype shown = dialogs.Texts().size();
  GetFilesWindow another(ctx);
  another.show();
  another.close();
  ASSERT_EQ(ends.Ends().size(), 1u);
  EXPECT_EQ(ends.Ends()[0].exitStatus, 0);
  EXPECT_EQ(dialogs.Texts().size(), shown);
}

} // namespace
} // namespace kelvara::test
