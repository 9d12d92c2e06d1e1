/*
 * Checks how a map's colour scales pass between its .sca file, the table `scales` and the scale
 * window held in `colors`. The tests write small files into the fixture's directory, call the
 * reading, saving or copying functions, then compare table cells, file contents, dialog texts and
 * the recorded hook calls. Test cells spell out their own row and column, so a value that lands in
 * the wrong place is visible as such. Within a test, later steps build on the table and files that
 * earlier steps left, so their order matters.
 */
#include "MapFixture.h"

#include "mapview/ColorScaleState.h"
#include "mapview/ScaleFiles.h"

namespace kelvara::test {
namespace {

// Cell c of row p reads tag-p-c: Row(3, "t") runs from "t-3-0" to "t-3-17", joined by 17 Tabs.
QString Row(int p, const QString &tag) {
  QStringList columns;
  for (int c = 0; c < ScaleColumns; ++c)
    columns << QStringLiteral("%1-%2-%3").arg(tag).arg(p).arg(c);
  return columns.join(QLatin1Char('\t'));
}

// Lines count from 1 like the table's rows, so line p lands in row p. Asking for fewer than 15
// lines makes a file that ends before the later rows.
QStringList File(const QString &tag, int lines = 15) {
  QStringList rows;
  for (int p = 1; p <= lines; ++p)
    rows << Row(p, tag);
  return rows;
}

class MapScaleFilesTest : public MapFixture {
protected:
  // Parameter 3 is the shown one, which is why the saving and default-scale tests expect changes
  // in row 3 alone. Both hooks append to the same list, so their order can be checked too.
  MapScaleFilesTest() {
    sel.CurrentMapName = QStringLiteral("Example");
    sel.CurrentParameter = 3;
    ctx.hooks.RedrawZizadez = [this] { calls << QStringLiteral("RedrawZizadez"); };
    ctx.hooks.SetColorScheme = [this] { calls << QStringLiteral("SetColorScheme"); };
  }
  ColorScaleState colors;
};

TEST_F(MapScaleFilesTest, ReadsColumnsByTabsAndKeepsRowsAShortFileLacks) {
  // Row 4 lies beyond the three lines written below, so this cell shows whether a short file
  // touches rows it does not have.
  scales(4, 7) = QStringLiteral("previous map");
  // The second line stops after five fields, and the last of them is padded with blanks that the
  // reader must trim.
  WriteLines(QStringLiteral("Example.sca"),
             {Row(1, QStringLiteral("a")), QStringLiteral("c0\tc1\tc2\tc3\t User Defined  "),
              Row(3, QStringLiteral("a")) + QStringLiteral("\textra")});
  ReadMapScales(ctx.AppDir, sel.CurrentMapName, scales);
  EXPECT_EQ(scales(1, 17), QStringLiteral("a-1-17"));
  EXPECT_EQ(scales(2, 3), QStringLiteral("c3"));
  EXPECT_EQ(scales(2, 4), QStringLiteral("User Defined"));
  // A line that is present but short yields empty cells for its lacking columns, unlike a lacking
  // line, whose whole row stays as it was.
  for (int c = 5; c < ScaleColumns; ++c)
    EXPECT_TRUE(scales(2, c).isEmpty()) << c;
  EXPECT_EQ(scales(3, 17), QStringLiteral("a-3-17")); // text after an 18th Tab is dropped
  EXPECT_EQ(scales(4, 7), QStringLiteral("previous map"));

  // Reading a map without a scale file creates the file and leaves the table with the previous
  // map's values.
  ReadMapScales(ctx.AppDir, QStringLiteral("Missing"), scales);
  EXPECT_TRUE(dir.Exists(QStringLiteral("Missing.sca")));
  EXPECT_EQ(scales(1, 17), QStringLiteral("a-1-17"));
}

TEST_F(MapScaleFilesTest, DefaultScaleReplacesOnlyTheDefaultColumnsOfTheShownRow) {
  // The template is found whatever the case of its name.
  WriteLines(QStringLiteral("default SCALES.sca"), File(QStringLiteral("t")));
  // One uniform value in the whole table makes every overwritten cell stand out.
  for (int p = 1; p <= 15; ++p)
    for (int c = 0; c < ScaleColumns; ++c)
      scales(p, c) = QStringLiteral("m");
  const ScaleTable before = scales;
  ASSERT_TRUE(ReadDefaultScale(ctx.AppDir, 3, scales));
  for (int p = 1; p <= 15; ++p)
    for (int c = 0; c < ScaleColumns; ++c) {
      // Columns 0 to 3 and 5 to 9 come from the template. Column 4 holds the stored scheme's name
      // and columns 10 to 17 the user scheme, so both must survive.
      const bool replaced = p == 3 && c != 4 && c <= 9;
      EXPECT_EQ(scales(p, c), replaced ? QStringLiteral("t-3-%1").arg(c) : before(p, c))
          << p << "," << c;
    }

  // Two lines do not reach row 3, so the read reports failure. The row keeps what the successful
  // read put there, which the last check confirms after both failures.
  WriteLines(QStringLiteral("default SCALES.sca"), File(QStringLiteral("t"), 2));
  EXPECT_FALSE(ReadDefaultScale(ctx.AppDir, 3, scales));
  QFile::remove(dir.File(QStringLiteral("default SCALES.sca")));
  EXPECT_FALSE(ReadDefaultScale(ctx.AppDir, 3, scales));
  EXPECT_EQ(scales(3, 0), QStringLiteral("t-3-0"));
}

TEST_F(MapScaleFilesTest, SavingTheShownSchemeDependsOnWhatIsStored) {
  WriteLines(QStringLiteral("Example.sca"), File(QStringLiteral("f")));
  ReadMapScales(ctx.AppDir, sel.CurrentMapName, scales);
  const QByteArray original = dir.Read(QStringLiteral("Example.sca"));

  // Shown and stored are the default: nothing is written, the flags stay.
  colors.SavedSchemeName = colors.ColorScheme = SchemeDefault;
  // Set by hand so that the check after the save can tell whether the flag was left alone.
  colors.ScalesEdited = true;
  saveuser(ctx, colors);
  EXPECT_EQ(dir.Read(QStringLiteral("Example.sca")), original);
  EXPECT_TRUE(colors.ScalesEdited);

  // The default shown over a stored user scheme: the user columns stay.
  colors.SavedSchemeName = SchemeUser;
  // The shown scheme is the same as before; only the differing stored name makes this call write
  // the file and switch the flags.
  saveuser(ctx, colors);
  ReadMapScales(ctx.AppDir, sel.CurrentMapName, scales);
  EXPECT_EQ(scales(3, 4), SchemeDefault);
  EXPECT_EQ(scales(3, 12), QStringLiteral("f-3-12"));
  EXPECT_EQ(colors.SavedSchemeName, SchemeDefault);
  EXPECT_TRUE(colors.ScalesSaved);
  EXPECT_FALSE(colors.ScalesEdited);

  // An unsaved user scheme is saved from the window: a data-following pointer by name, a fixed
  // one by value, and a colour that is not pure without a letter.
  colors.ColorScheme = SchemeUnsavedUser;
  colors.UnsavedUserKept = true;
  auto &w = colors.Window;
  w.pval[1].Caption = QStringLiteral("Min");
  w.pval[2].Caption = QStringLiteral("3000");
  w.pval[3].Caption = QStringLiteral("7000.5");
  // The caption of pointer 2 equals this value. With red and green at 255 the colour is pure
  // yellow, so the cell becomes "3000Y".
  colors.MidValue = 3000;
  colors.HiValue = 7000.5;
  colors.MinR = 255;
  colors.MidR = colors.MidG = 255;
  // 128 is not a full component, so "7000.5" is stored without a colour letter.
  colors.MaxR = 128;
  w.grad[1].Caption = QStringLiteral(" CW ");
  w.grad[2].Caption = QStringLiteral("Linear");
  w.bog[1].Caption = QStringLiteral(" Weak");
  saveuser(ctx, colors);
  ReadMapScales(ctx.AppDir, sel.CurrentMapName, scales);
  EXPECT_EQ(scales(3, 4), SchemeUser);
  EXPECT_EQ(scales(3, 10), QStringLiteral("MinR"));
  EXPECT_EQ(scales(3, 11), QStringLiteral("CW"));
  EXPECT_EQ(scales(3, 12), QStringLiteral("3000Y"));
  EXPECT_EQ(scales(3, 14), QStringLiteral("7000.5"));
  EXPECT_EQ(scales(3, 15), QStringLiteral("Weak"));
  // Saving the user scheme leaves the default columns of row 3 and the cells of other rows as the
  // file had them.
  EXPECT_EQ(scales(3, 5), QStringLiteral("f-3-5"));
  EXPECT_EQ(scales(2, 10), QStringLiteral("f-2-10"));
  EXPECT_EQ(w.Caption, QStringLiteral(" User Defined Color Scheme "));
  EXPECT_EQ(colors.SavedSchemeName, SchemeUser);
  EXPECT_FALSE(colors.UnsavedUserKept);
}

TEST_F(MapScaleFilesTest, CopyFromTakesAnotherMapsScalesOrTheTemplate) {
  WriteLines(QStringLiteral("Example.sca"), File(QStringLiteral("own")));
  WriteLines(QStringLiteral("Default scales.sca"), File(QStringLiteral("template")));
  WriteLines(QStringLiteral("Ridge.sca"), File(QStringLiteral("ridge")));
  for (const char *answer : {"dr zarn", "  Dr Zarn ", "DR ZARN"}) {
    // The map's own scales are put back for every spelling, so a template row found afterwards
    // comes from this round's copy.
    WriteLines(QStringLiteral("Example.sca"), File(QStringLiteral("own")));
    dialogs.AnswerInput(QString::fromLatin1(answer));
    dialogs.AnswerMessage(MsgResult::Yes);
    CopyFrom_Click(ctx, colors);
    EXPECT_EQ(ReadLines(QStringLiteral("Example.sca"))[0], Row(1, QStringLiteral("template")))
        << answer;
    EXPECT_TRUE(dialogs.Texts().last().contains(QStringLiteral("from the map Default scales ")));
  }
  // An unknown name (or a path) is refused and asked again; No changes nothing.
  dialogs.Clear();
  calls.clear();
  // The two refused names and the accepted one are queued together, because a single click keeps
  // asking until a name fits.
  dialogs.AnswerInput(QStringLiteral("Nowhere"));
  dialogs.AnswerInput(QStringLiteral("../Example"));
  dialogs.AnswerInput(QStringLiteral("Ridge"));
  dialogs.AnswerMessage(MsgResult::No);
  CopyFrom_Click(ctx, colors);
  EXPECT_TRUE(dialogs.Texts().contains(QStringLiteral("No map file by the name of Nowhere")));
  EXPECT_TRUE(dialogs.Texts().contains(QStringLiteral("No map file by the name of ../Example")));
  EXPECT_EQ(ReadLines(QStringLiteral("Example.sca"))[0], Row(1, QStringLiteral("template")));
  EXPECT_TRUE(calls.isEmpty());

  // A confirmed copy clears the shown scheme's name, then has the scheme set anew before the map
  // is redrawn.
  colors.ColorScheme = SchemeUser;
  dialogs.AnswerInput(QStringLiteral("Ridge"));
  dialogs.AnswerMessage(MsgResult::Yes);
  CopyFrom_Click(ctx, colors);
  EXPECT_EQ(scales(15, 17), QStringLiteral("ridge-15-17"));
  EXPECT_TRUE(colors.ColorScheme.isEmpty());
  EXPECT_EQ(calls, (QStringList{QStringLiteral("SetColorScheme"), QStringLiteral("RedrawZizadez")}));

  // Cancel ends quietly.
  dialogs.CancelInput();
  CopyFrom_Click(ctx, colors);
}

TEST_F(MapScaleFilesTest, CopyingTheCurrentMapOntoItselfKeepsItsFile) {
  WriteLines(QStringLiteral("Example.sca"), File(QStringLiteral("own")));
  const QByteArray original = dir.Read(QStringLiteral("Example.sca"));
  // The name differs from the current map only in case, so source and target are the same file. A
  // copy that emptied the target before reading the source would lose the scales.
  dialogs.AnswerInput(QStringLiteral("example"));
  dialogs.AnswerMessage(MsgResult::Yes);
  CopyFrom_Click(ctx, colors);
  EXPECT_EQ(dir.Read(QStringLiteral("Example.sca")), original);
  EXPECT_EQ(scales(2, 2), QStringLiteral("own-2-2"));
}

} // namespace
} // namespace kelvara::test
