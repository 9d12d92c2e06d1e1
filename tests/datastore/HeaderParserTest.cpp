/*
 * Parses the text header of a forecast reply into a DataSet and a Selection, and checks the
 * values, the error texts and what is left of the reply. The fixture fills the lookup tables
 * first; Parse then hands a reply to GetHeaderDataFromText, which takes the header off the text
 * and leaves the body. Outcomes show in HeaderError, which is empty on success, and in the dialog
 * history. The data set and selection live through a whole test, so a second Parse starts from the
 * values of the first.
 */
#include "datastore/DataSet.h"
#include "datastore/HeaderParser.h"
#include "datastore/Selection.h"
#include "datastore/Tables.h"
#include "platform/ScriptedDialogs.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace kelvara;

namespace {

// The defaults make a header that parses without error, so a test changes just the fields it is
// about.
struct HeaderFields {
  QString param = QStringLiteral("wfpm");
  QString validZ = QStringLiteral("2100");
  QString day = QStringLiteral("2010 4 15 THU");
  QString subgrid = QStringLiteral("NW");
  QString indexs = QStringLiteral("10 60 20 70");
};

// A reply cut right after the first "-" of its "---", with CR LF line ends as the provider
// sends them.
QString Reply(const HeaderFields &f) {
  // The arguments go in by number, not by position: the subgrid is %4 although it stands before
  // the day, %3. The header is the first four lines, and the body starts at "1 2 3".
  return QStringLiteral("-- wfpm forecast\r\nParam= %1 ValidZ= %2 ValidLST= 1400\r\n"
                        "Subgrid= %4 Day= %3 Fcst= 12\r\nIndexs= %5 AnalZ= 12\r\n"
                        "1 2 3\r\n4 5 6\r\n")
      .arg(f.param, f.validZ, f.day, f.subgrid, f.indexs);
}

class HeaderParser : public ::testing::Test {
protected:
  // Parameter and region codes are looked up in these tables, so they must be filled before the
  // first Parse.
  HeaderParser() { setparmdata(tables); setregiondata(tables); }

  void Parse(QString reply) {
    replyText = std::move(reply);
    GetHeaderDataFromText(replyText, dataSet, selection, tables, dialogs);
  }

  Tables tables;
  DataSet dataSet;
  Selection selection;
  ScriptedDialogs dialogs;
  QString replyText;
};

TEST_F(HeaderParser, FillsEveryValueAndLeavesTheBody) {
  Parse(Reply({}));
  EXPECT_EQ(dataSet.HeaderError, QString());
  EXPECT_TRUE(dataSet.HeaderText.endsWith(QStringLiteral("AnalZ= 12\r\n")));
  EXPECT_EQ(replyText, QStringLiteral("1 2 3\r\n4 5 6\r\n"));
  EXPECT_EQ(selection.CurrentParameter, 1);
  EXPECT_EQ(selection.CurrentZuluHour, 21);
  EXPECT_EQ(selection.CurTimeIndex, 10);
  EXPECT_EQ(dataSet.HdrValidLST, 14);
  EXPECT_EQ(selection.SelYear, 2010);
  EXPECT_EQ(selection.SelMonth, 4);
  EXPECT_EQ(selection.SelDay, 15);
  EXPECT_EQ(selection.SelWeekday, 5);
  EXPECT_EQ(dataSet.HdrFcst, 12);
  EXPECT_EQ(dataSet.HdrRegion, 2);
  EXPECT_EQ(dataSet.CellColOffset, 10);
  EXPECT_EQ(dataSet.IndexsValue2, 60);
  EXPECT_EQ(dataSet.CellRowOffset, 20);
  EXPECT_EQ(dataSet.IndexsValue4, 70);
  EXPECT_EQ(dataSet.HdrAnalZ, 12);
  // Both ends of a range count: columns 10 to 60 give 60 - 10 + 1 = 51, and so do rows 20 to 70.
  EXPECT_EQ(dataSet.NCols, 51);
  EXPECT_EQ(dataSet.NRows, 51);
  EXPECT_TRUE(dialogs.History().empty());
}

TEST_F(HeaderParser, ValidHourAndTimeIndex) {
  const struct {
    const char *word;
    int hour;
    int timeIndex;
  } cases[] = {{"21", 21, 10}, {"0", 0, 13}, {"2100", 21, 10}, {"6", 6, 19}, {"300", 3, 16}};
  // The hour may come as 21 or as 2100, where the last two digits are dropped. The time index is
  // the hour plus 13, wrapped at 24: 21 + 13 = 34 becomes 10, while 3 gives 16.
  for (const auto &c : cases) {
    HeaderFields f;
    f.validZ = QString::fromLatin1(c.word);
    Parse(Reply(f));
    EXPECT_EQ(selection.CurrentZuluHour, c.hour) << c.word;
    EXPECT_EQ(selection.CurTimeIndex, c.timeIndex) << c.word;
    EXPECT_EQ(dataSet.HeaderError, QString()) << c.word;
  }
}

TEST_F(HeaderParser, WeekdayNameInAnyCaseAndUnknownRegionOrWeekdayStayEmpty) {
  HeaderFields f;
  f.day = QStringLiteral("2010 4 15 thu");
  f.subgrid = QStringLiteral("nw");
  Parse(Reply(f));
  EXPECT_EQ(selection.SelWeekday, 5);
  EXPECT_EQ(dataSet.HdrRegion, 2);

  // The first Parse left 5 and 2 behind, so the zeros below show that an unknown name overwrites
  // the old value rather than keeping it.
  f.day = QStringLiteral("2010 4 15 THX");
  f.subgrid = QStringLiteral("ZZ");
  Parse(Reply(f));
  EXPECT_EQ(selection.SelWeekday, 0);
  EXPECT_EQ(dataSet.HdrRegion, 0);
  EXPECT_EQ(dataSet.HeaderError, QString()); // the intake reports these, not the parser
}

TEST_F(HeaderParser, ParameterCodeMustMatchExactly) {
  HeaderFields f;
  f.param = QStringLiteral("WFPM");
  // A value other than the one for wfpm, to show that a refused code leaves the earlier selection
  // alone.
  selection.CurrentParameter = 7;
  dialogs.AnswerMessage(MsgResult::Ok);
  const QString reply = Reply(f);
  Parse(reply);
  EXPECT_EQ(dataSet.HeaderError, QStringLiteral("Strange parameter found: WFPM"));
  EXPECT_TRUE(dataSet.HeaderText.isEmpty());
  EXPECT_EQ(selection.CurrentParameter, 7);
  ASSERT_EQ(dialogs.History().size(), 1u);
  // The message quotes the header up to the body, although HeaderText itself stays empty.
  EXPECT_EQ(dialogs.History()[0].text,
            QStringLiteral("Can't determine what Zizadez file this is: (Dr Zarn has likely changed "
                           "the name of this parameter in the data files, a program update must "
                           "be done) ") +
                reply.left(reply.indexOf(QStringLiteral("1 2 3"))));
}

TEST_F(HeaderParser, ShortIndexsLineBorrowsFromTheNextLine) {
  // The skip over "20" runs on to the next blank, past the line end and the next key.
  Parse(QStringLiteral("--\nParam= hft ValidZ= 18 ValidLST= 11 Day= 2010 4 15 THU AnalZ= 12\n"
                       "Indexs= 10 60 20\nFcst= 30 Subgrid= SE\nbody"));
  EXPECT_EQ(dataSet.HeaderError, QString());
  EXPECT_EQ(selection.CurrentParameter, 2);
  // The fourth value is the 30 that belongs to Fcst=, which is still found under its own key as
  // well. Rows 20 to 30 then give 30 - 20 + 1 = 11.
  EXPECT_EQ(dataSet.IndexsValue4, 30);
  EXPECT_EQ(dataSet.HdrFcst, 30);
  EXPECT_EQ(dataSet.NRows, 11);
}

TEST_F(HeaderParser, FirstOccurrenceOfAKeyCounts) {
  // The fourth line repeats ValidZ= and Param= with other values; taking the last match would give
  // hour 22 and parameter 1 instead of 15 and 12.
  Parse(QStringLiteral("--\nParam= cape ValidZ= 15 ValidLST= 8 Day= 2010 4 15 THU Fcst= 6\n"
                       "Subgrid= GP Indexs= 1 301 1 225 AnalZ= 12\nValidZ= 22 Param= wfpm\nbody"));
  EXPECT_EQ(dataSet.HeaderError, QString());
  EXPECT_EQ(selection.CurrentParameter, 12);
  EXPECT_EQ(selection.CurrentZuluHour, 15);
  EXPECT_EQ(dataSet.NCols, 301);
  EXPECT_EQ(dataSet.NRows, 225);
}

// A reply with too few line ends or an unknown parameter is refused before HeaderText is stored; a
// value missing later on leaves the header in place. The first reply has three line ends where
// four are needed. The second has no Param= at all, so the error ends with an empty code.
TEST_F(HeaderParser, RefusedHeaders) {
  const struct {
    const char *reply;
    const char *error;
    bool keepsHeader;
  } cases[] = {
      {"--\nParam= wfpm\nDay= 2010 4 15 THU\n", "Not 4 CRs in data", false},
      {"--\nValidZ= 21\nDay= 2010 4 15 THU\nIndexs= 1 2 3 4\nbody", "Strange parameter found: ",
       false},
      {"--\nParam= wfpm ValidZ= 21 ValidLST= 14 Day= 2010 4 15 THU Fcst= 12\nSubgrid= NW\n"
       "Indexs= 10 60 20 70\nbody",
       "No AnalZ= in header", true},
      {"--\nParam= wfpm ValidZ= 21 ValidLST= 14 Fcst= 12 Subgrid= NW Indexs= 10 60 20 70 "
       "AnalZ= 12 Day= 2010\n\n\nbody",
       "No word #2 after Day=", true},
  };
  for (const auto &c : cases) {
    dialogs.Clear();
    dialogs.AnswerMessage(MsgResult::Ok);
    Parse(QString::fromLatin1(c.reply));
    EXPECT_EQ(dataSet.HeaderError, QString::fromLatin1(c.error)) << c.reply;
    EXPECT_EQ(dataSet.HeaderText.isEmpty(), !c.keepsHeader) << c.reply;
  }
}

TEST_F(HeaderParser, WindowOutsideTheModelGridIsRefusedAndLeftEmpty) {
  // Reversed ends, one past the last column or row, zero, a negative start, and a number too large
  // for 32 bits, which must not wrap round into the valid range.
  const char *windows[] = {"10 9 20 70", "60 10 20 70", "1 302 1 225", "1 301 1 226",
                           "0 60 20 70", "10 60 -5 70", "1 99999999999 1 225"};
  for (const char *window : windows) {
    HeaderFields f;
    f.indexs = QString::fromLatin1(window);
    Parse(Reply(f));
    EXPECT_TRUE(dataSet.HeaderError.startsWith(QStringLiteral("Data window outside the model grid")))
        << window << ": " << dataSet.HeaderError.toStdString();
    EXPECT_EQ(dataSet.NCols, 0) << window;
    EXPECT_EQ(dataSet.NRows, 0) << window;
  }
  // The one-point window is the smallest that fits.
  HeaderFields f;
  // The last column and row are themselves inside the grid, and 301 - 301 + 1 = 1. This also shows
  // that a good header clears the error left by the refused ones.
  f.indexs = QStringLiteral("301 301 225 225");
  Parse(Reply(f));
  EXPECT_EQ(dataSet.HeaderError, QString());
  EXPECT_EQ(dataSet.NCols, 1);
  EXPECT_EQ(dataSet.NRows, 1);
}

} // namespace
