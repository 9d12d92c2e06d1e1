/*
 * Runs the map option commands with scripted dialog answers and checks that each accepted value
 * reaches the map state, the settings file and the screen together. A size command repeats its
 * question until the answer is valid or is given up, then saves and redraws once. The tests share
 * the Example map, which is loaded before each of them, and compare the exact sequence of dialogs.
 */
#include "MapFixture.h"

#include "mapview/GeoReference.h"
#include "mapview/MapOptionsCommands.h"
#include "mapview/MapSettings.h"

namespace kelvara::test {
namespace {

class MapOptionsTest : public MapFixture {
protected:
  MapOptionsTest() {
    sel.CurrentMapName = QStringLiteral("Example");
    WriteBitmap(QStringLiteral("Example.bmp"), 800, 600);
    WriteLines(QStringLiteral("Example.ini"), ExampleIni());
    ctx.hooks.RedrawZizadez = [this] { calls << QStringLiteral("RedrawZizadez"); };
    readmapini(ctx);
    loadmap(ctx, false);
  }
  // Compares whole lines, so "DataFontsize = 7.5" would not pass for "DataFontsize = 7.50".
  bool FileHas(const char *line) const {
    return ReadLines(QStringLiteral("Example.ini")).contains(QString::fromLatin1(line));
  }
};

// Up to the largest value the map's settings file is read with, so that what is typed comes
// back at the next start: a size beyond it would take minutes and gigabytes to paint.
TEST_F(MapOptionsTest, SizesAreAskedUntilPositiveAndWithinBounds) {
  struct Case {
    const char *prompt;
    void (*click)(MapContext &);
    const char *tooLarge, *largest, *typed, *saved;
  };
  // The circle is asked for as a diameter but saved as a radius, so 12 becomes 6. For the font the
  // typed value is the limit itself, 200, which shows that the limit is allowed.
  const Case cases[] = {
      {"What circle diameter for the data do you want (km)?", CircleDia_Click, "2e30", "1000",
       "12", "CircleRad = 6"},
      {"What font size for the data in the circles (pts)?", DFontsize_Click, "1500", "200", "200",
       "DataFontsize = 200"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.prompt);
    dialogs.Clear();
    calls.clear();
    // Text that is no number gets the same message as a negative one, while 2e30 is a valid number
    // and is stopped by the upper limit alone. Each refusal needs its message answered before the
    // question returns.
    for (const char *answer : {"abc", "-3", c.tooLarge}) {
      dialogs.AnswerInput(QString::fromLatin1(answer));
      dialogs.AnswerMessage(MsgResult::Ok);
    }
    dialogs.AnswerInput(QString::fromLatin1(c.typed));
    c.click(ctx);
    const QString prompt = QString::fromLatin1(c.prompt);
    EXPECT_EQ(dialogs.Texts(),
              (QStringList{prompt, QStringLiteral("Value must be greater than 0"), prompt,
                           QStringLiteral("Value must be greater than 0"), prompt,
                           QStringLiteral("Value must be less than or equal to ") +
                               QLatin1String(c.largest),
                           prompt}));
    EXPECT_TRUE(FileHas(c.saved));
    // Three refused answers cause no redraw; the accepted one causes a single redraw.
    EXPECT_EQ(calls, QStringList{QStringLiteral("RedrawZizadez")});
  }
  EXPECT_EQ(state.CircleRad, 6.0f);
  EXPECT_EQ(state.MapOptions.CircleDia, QStringLiteral("12"));
  EXPECT_EQ(state.DataFontsize, 200.0f);
  EXPECT_EQ(state.MapOptions.DFontsize, QStringLiteral("200"));
  // The geo-reference was taken again from the reference points, not widened twice.
  EXPECT_NEAR(state.LonPerPixel * 180 / 3.14159265358979, 1.0 / 60, 1e-9);
}

TEST_F(MapOptionsTest, CancelOrAnEmptyAnswerChangesNothing) {
  const QByteArray before = dir.Read(QStringLiteral("Example.ini"));
  dialogs.CancelInput();
  CircleDia_Click(ctx);
  // Blanks count as no answer, just like cancelling: no message follows and the question is not
  // repeated.
  dialogs.AnswerInput(QStringLiteral("  "));
  DFontsize_Click(ctx);
  EXPECT_EQ(dir.Read(QStringLiteral("Example.ini")), before);
  EXPECT_EQ(state.DataFontsize, 8.0f);
  EXPECT_TRUE(calls.isEmpty());
  EXPECT_EQ(dialogs.History()[1].text,
            QStringLiteral("What font size for the data in the circles (pts)?"));
}

TEST_F(MapOptionsTest, FontSizeAndSecondLineAreSaved) {
  setcoords(ctx);
  const double left = state.map.ScaleLeft(), width = state.map.ScaleWidth();
  // The size is written as it was typed.
  dialogs.AnswerInput(QStringLiteral("7.50"));
  DFontsize_Click(ctx);
  EXPECT_EQ(state.map.ScaleLeft(), left) << "the redraw paints over the same map";
  EXPECT_EQ(state.map.ScaleWidth(), width);
  EXPECT_EQ(state.DataFontsize, 7.5f);
  EXPECT_EQ(state.MapOptions.DFontsize, QStringLiteral("7.50"));
  EXPECT_TRUE(FileHas("DataFontsize = 7.50"));

  // While SuppressCombos is set, the click is ignored: the parameter stays at the 6 read from the
  // file, and nothing is redrawn.
  sel.SuppressCombos = true;
  AddData_Click(ctx, 3);
  EXPECT_EQ(state.AddedParameter, 6);
  sel.SuppressCombos = false;
  AddData_Click(ctx, 3);
  EXPECT_EQ(state.AddedParameter, 3);
  EXPECT_TRUE(FileHas("AddedParameter = 3"));
  // Saving the second line writes the font size again as typed, not as the number 7.5.
  EXPECT_TRUE(FileHas("DataFontsize = 7.50"));
  EXPECT_EQ(calls, (QStringList{QStringLiteral("RedrawZizadez"), QStringLiteral("RedrawZizadez")}));
}

} // namespace
} // namespace kelvara::test
