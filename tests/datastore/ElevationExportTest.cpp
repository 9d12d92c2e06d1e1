/*
 * Exports elevation planes as text files for a window of columns and rows that the user types in.
 * The fixture fills planes 3 to 5 with values that follow from column and row, and queues the
 * answers in ScriptedDialogs before ZarnElev_Click asks for the four limits. The files are then
 * read back from the temporary folder, while the dialog history shows what was asked or reported.
 */
#include "datastore/ElevationExport.h"
#include "datastore/ModelGrid.h"
#include "platform/ScriptedDialogs.h"
#include "support/TempProgramDir.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace kelvara;
using kelvara::test::TempProgramDir;

namespace {

class ElevationExportTest : public ::testing::Test {
protected:
  // Plane 4 depends on the row alone, planes 3 and 5 on the column alone, so swapped axes would
  // show in the output. Point (2, 2) holds 1002, 20 and 0.2.
  ElevationExportTest() {
    for (int r = 1; r <= GridRows; ++r)
      for (int c = 1; c <= GridCols; ++c) {
        grid->GridPoints(c, r, 3) = float(1000 + c);
        grid->GridPoints(c, r, 4) = float(10 * r);
        grid->GridPoints(c, r, 5) = 0.1f * float(c);
      }
  }
  void Answer(const QStringList &answers) {
    for (const QString &a : answers)
      dialogs.AnswerInput(a);
  }
  QStringList Written() const {
    return QDir(dir.Path()).entryList(QStringList{"Ruc_*"}, QDir::Files, QDir::Name);
  }

  TempProgramDir dir;
  std::unique_ptr<ModelGrid> grid = std::make_unique<ModelGrid>();
  ScriptedDialogs dialogs;
};

TEST_F(ElevationExportTest, TheDefaultWindowWritesThreeGridsInTheOldTextLayout) {
  Answer({"2", "300", "2", "224"});
  ASSERT_TRUE(ZarnElev_Click(dir.Path(), *grid, dialogs));
  QStringList prompts;
  for (const auto &shown : dialogs.History())
    prompts << shown.text;
  EXPECT_EQ(prompts, QStringList({"X from", "X to", "Y from", "Y to"}));
  EXPECT_EQ(Written(), QStringList({"Ruc_ElevationsStdDev_2_300_2_224.txt",
                                    "Ruc_Elevations_2_300_2_224.txt",
                                    "Ruc_Model-Gtopo30_2_300_2_224.txt"}));

  struct Case {
    const char *file, *title, *firstValues;
  };
  // The third file is plane 3 minus plane 4: in row 2 that is 1002 - 20 = 982, then 983 and 984.
  for (const Case &c :
       {Case{"Ruc_Elevations_2_300_2_224.txt", "Average GTOPO30 Elevation [ft]    -hrFcst ", "20 20 20"},
        Case{"Ruc_ElevationsStdDev_2_300_2_224.txt",
             "Standard Deviation of GTOPO30 Elevations [ft]    -hrFcst ", "0.2 0.3 0.4"},
        Case{"Ruc_Model-Gtopo30_2_300_2_224.txt", "Model minus Gtopo30 [ft]    -hrFcst ",
             "982 983 984"}}) {
    const QList<QByteArray> lines = dir.Read(c.file).split('\n');
    // Both ends of the window count: rows 2 to 224 give 223 lines, at indexes 4 to 226, and
    // columns 2 to 300 give 299 values a line.
    ASSERT_EQ(lines.size(), 4 + 223 + 1) << c.file; // the last LF leaves an empty piece
    EXPECT_EQ(lines[0], "----");
    EXPECT_EQ(lines[1], c.title);
    EXPECT_EQ(lines[2], "20km_MAPS_subgrid: VORN = 2 300 2 224");
    EXPECT_EQ(lines[3], "Anal: -Z    Fcst: -hr");
    EXPECT_TRUE(lines[4].startsWith(QByteArray(c.firstValues) + ' ')) << lines[4].left(40).data();
    EXPECT_EQ(lines[4].split(' ').size(), 299);
    EXPECT_FALSE(lines[226].endsWith(' '));
    EXPECT_TRUE(lines.last().isEmpty());
  }
}

TEST_F(ElevationExportTest, ACancelOrAWindowOutsideTheGridWritesNothing) {
  dialogs.AnswerInput("2");
  dialogs.AnswerInput("300");
  dialogs.CancelInput();
  EXPECT_FALSE(ZarnElev_Click(dir.Path(), *grid, dialogs));
  EXPECT_TRUE(Written().isEmpty());
  EXPECT_EQ(dialogs.History().size(), 3u) << "no message after a Cancel";

  // Columns run from 1 to 301 and rows from 1 to 225. The limits become part of the file names, so
  // an answer that is not a whole number has to be refused before a file is opened.
  for (const QStringList &window :
       {QStringList{"0", "300", "2", "224"}, QStringList{"2", "302", "2", "224"},
        QStringList{"2", "300", "2", "226"}, QStringList{"10", "9", "2", "224"},
        QStringList{"2.5", "300", "2", "224"}, QStringList{"2", "300", "../x", "224"}}) {
    dialogs.Clear();
    Answer(window);
    EXPECT_FALSE(ZarnElev_Click(dir.Path(), *grid, dialogs)) << window.join(",").toStdString();
    EXPECT_TRUE(Written().isEmpty()) << window.join(",").toStdString();
    EXPECT_EQ(dialogs.History().back().kind, ScriptedDialogs::Shown::Kind::Message);
  }

  dialogs.Clear();
  // Blanks around a number are accepted and do not reach the file name. The highest column and row
  // are still inside, and one row is enough.
  Answer({" 1", "301 ", "225", "225"});
  EXPECT_TRUE(ZarnElev_Click(dir.Path(), *grid, dialogs));
  EXPECT_TRUE(Written().contains("Ruc_Elevations_1_301_225_225.txt"));
}

} // namespace
