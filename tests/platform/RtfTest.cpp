/*
 * Checks the RTF reader and writer against QTextDocument: hand-written RTF is parsed and
 * inspected, damaged or foreign input is fed in, and a document built with a cursor is saved,
 * loaded and compared. RunsOf flattens a document into paragraphs of TextRun, so that looks are
 * compared run by run. Counts are asserted before the vectors are indexed, because a wrong
 * paragraph or run count would otherwise read past their end.
 */
#include "platform/Rtf.h"
#include "support/TempProgramDir.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace kelvara {
namespace {

struct TextRun {
  QString text;
  bool bold = false, italic = false, underline = false;
  double points = 0; // 0: not checked
  QColor color;      // invalid: no colour set
};

// The document's paragraphs, each as its runs of equal look.
std::vector<std::vector<TextRun>> RunsOf(const QTextDocument &doc) {
  std::vector<std::vector<TextRun>> out;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    // Added before the fragments are walked, so an empty paragraph still gets its own empty entry
    // and the index stays equal to the paragraph number.
    out.emplace_back();
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat f = it.fragment().charFormat();
      TextRun r{it.fragment().text(), f.fontWeight() >= QFont::DemiBold, f.fontItalic(),
            f.fontUnderline(), f.fontPointSize(), QColor()};
      // An unset foreground would come back as a default brush, whose colour is black. Asking for
      // the property first keeps "no colour" apart from an explicit black.
      if (f.hasProperty(QTextFormat::ForegroundBrush))
        r.color = f.foreground().color();
      out.back().push_back(r);
    }
  }
  return out;
}

TEST(Rtf, ReadsFormattingEscapesAndSkipsHiddenGroups) {
  const QByteArray rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
      "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}"
      "{\\*\\generator Some Writer;}{\\info{\\title Hidden}}"
      "\\pard\\qc\\fs32\\b Title\\b0\\par\n"
      "\\pard\\fs20 Plain {\\i slanted} {\\ul under}\\ulnone  {\\cf1 red} \\cf2 navy\\par\n"
      "Caf\\'e9 \\'80 \\u937?\\u-4064? \\{braces\\} back\\\\slash\\tab x\\line y"
      "{\\*\\unknowndest never shown}{\\pict\\pngblip 89504e47}\\bin2 {}z}";
  QTextDocument doc;
  ASSERT_TRUE(ReadRtf(rtf, doc));
  const auto runs = RunsOf(doc);
  // Two \par marks separate three paragraphs; the last one needs no mark of its own.
  ASSERT_EQ(runs.size(), 3u);

  ASSERT_EQ(runs[0].size(), 1u);
  EXPECT_EQ(runs[0][0].text, "Title");
  EXPECT_TRUE(runs[0][0].bold);
  EXPECT_DOUBLE_EQ(runs[0][0].points, 16);
  EXPECT_EQ(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  // The second \pard has to reset the centring that \qc set for the title.
  EXPECT_EQ(doc.begin().next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);

  QString second;
  for (const TextRun &r : runs[1]) {
    // Joined again because the blanks between the styled words lie in runs of their own; the whole
    // line then proves that no blank was lost or doubled.
    second += r.text;
    if (r.text == "slanted") {
      EXPECT_TRUE(r.italic && !r.bold);
    } else if (r.text == "under") {
      EXPECT_TRUE(r.underline);
    } else if (r.text == "red") {
      EXPECT_EQ(r.color, QColor(255, 0, 0));
    } else if (r.text == "navy") {
      EXPECT_EQ(r.color, QColor(0, 0, 128));
    }
    // \fs20 stands outside the groups, so the runs inside them must inherit its 10 points.
    EXPECT_DOUBLE_EQ(r.points, 10) << r.text.toStdString();
  }
  EXPECT_EQ(second.toStdString(), "Plain slanted under red navy");

  // \u-4064 is U+F020 written as a signed 16-bit number; the "?" after each \u is its stand-in.
  EXPECT_EQ(doc.begin().next().next().text().toStdString(),
            (QString::fromUtf8("Café € Ω") + QChar(0xF020) +
             QString::fromUtf8(" {braces} back\\slash\tx") + QChar::LineSeparator +
             QStringLiteral("yz"))
                .toStdString());
  EXPECT_FALSE(doc.toPlainText().contains("Hidden"));
  EXPECT_FALSE(doc.toPlainText().contains("Arial"));
}

TEST(Rtf, RefusesTextThatIsNotRtfAndSurvivesDamage) {
  QTextDocument doc;
  doc.setPlainText("kept");
  EXPECT_FALSE(ReadRtf("plain text, not rich", doc));
  EXPECT_FALSE(ReadRtf("", doc));
  // A refused input must leave the document's earlier content alone.
  EXPECT_EQ(doc.toPlainText().toStdString(), "kept");
  // Unbalanced braces, a cut escape and a truncated control word never crash and keep the text.
  for (const QByteArray &damaged : {QByteArray("{\\rtf1 open {\\b bold"), QByteArray("{\\rtf1 a}}}b"),
                                   QByteArray("{\\rtf1 cut\\'4"), QByteArray("{\\rtf1 x\\"),
                                   QByteArray("{\\rtf1 x\\'zz}"), QByteArray("{\\rtf1 \\bin999999 y}")}) {
    ASSERT_TRUE(ReadRtf(damaged, doc)) << damaged.constData();
  }
  // With "zz" not being hex digits, the escape itself is dropped and both letters stay as text.
  // The exact match also shows that a read replaces what the earlier ones left in the document.
  ASSERT_TRUE(ReadRtf("{\\rtf1 x\\'zz}", doc));
  EXPECT_EQ(doc.toPlainText().toStdString(), "xzz");
}

TEST(Rtf, WriterRoundTripsEveryLook) {
  QTextDocument doc;
  QTextCursor c(&doc);
  QTextCharFormat plain;
  plain.setFontPointSize(11);
  QTextCharFormat bold = plain;
  bold.setFontWeight(QFont::Bold);
  bold.setFontPointSize(18);
  QTextCharFormat fancy = plain;
  fancy.setFontItalic(true);
  fancy.setFontUnderline(true);
  fancy.setForeground(QColor(0, 128, 0));
  c.insertText("Heading", bold);
  QTextBlockFormat centred;
  centred.setAlignment(Qt::AlignHCenter);
  c.setBlockFormat(centred);
  // An explicit fresh format is needed here: insertBlock() without one would carry the heading's
  // centring into this paragraph.
  c.insertBlock(QTextBlockFormat());
  // Braces and the backslash are RTF syntax and must be escaped, while the two non-ASCII
  // characters must be written in 7-bit form.
  c.insertText(QString::fromUtf8("Lift {strong} at 5\\6 kt, Ålesund ") + QChar(0x2014) + " ", plain);
  c.insertText("green", fancy);
  c.insertBlock();
  // The first insertBlock() ends the "green" paragraph and the second leaves an empty one behind
  // it, so the document has four paragraphs, the third without runs.
  c.insertBlock(); // an empty paragraph survives too
  c.insertText(QStringLiteral("tab\there") + QChar::LineSeparator + QStringLiteral("next"), plain);

  const QByteArray rtf = WriteRtf(doc);
  for (const char ch : rtf)
    ASSERT_LT(static_cast<unsigned char>(ch), 0x80) << "the writer keeps to 7-bit text";

  test::TempProgramDir dir;
  ASSERT_TRUE(SaveRtfFile(dir.File("notes.rtf"), doc));
  QTextDocument back;
  QString error;
  ASSERT_TRUE(LoadRtfFile(dir.File("notes.rtf"), back, &error)) << error.toStdString();
  EXPECT_EQ(back.toPlainText().toStdString(), doc.toPlainText().toStdString());
  ASSERT_EQ(back.blockCount(), doc.blockCount());
  EXPECT_EQ(back.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

  const auto want = RunsOf(doc);
  const auto got = RunsOf(back);
  ASSERT_EQ(got.size(), want.size());
  for (size_t b = 0; b < want.size(); ++b) {
    // Equal run counts also mean that the writer neither splits a run nor merges neighbours of
    // different look.
    ASSERT_EQ(got[b].size(), want[b].size()) << "paragraph " << b;
    for (size_t r = 0; r < want[b].size(); ++r) {
      const TextRun &w = want[b][r];
      const TextRun &g = got[b][r];
      EXPECT_EQ(g.text.toStdString(), w.text.toStdString());
      EXPECT_EQ(g.bold, w.bold) << w.text.toStdString();
      EXPECT_EQ(g.italic, w.italic) << w.text.toStdString();
      EXPECT_EQ(g.underline, w.underline) << w.text.toStdString();
      EXPECT_DOUBLE_EQ(g.points, w.points) << w.text.toStdString();
      EXPECT_EQ(g.color, w.color) << w.text.toStdString();
    }
  }
}

TEST(Rtf, FileErrorsNameTheFile) {
  test::TempProgramDir dir;
  QTextDocument doc;
  QString error;
  // The three failures differ: no such file, a file that is not RTF, and a folder that does not
  // exist. Each uses another file name, so a message left in error by an earlier step cannot
  // satisfy a later check.
  EXPECT_FALSE(LoadRtfFile(dir.File("missing.rtf"), doc, &error));
  EXPECT_TRUE(error.contains("missing.rtf"));
  dir.Write("plain.rtf", "just text");
  EXPECT_FALSE(LoadRtfFile(dir.File("plain.rtf"), doc, &error));
  EXPECT_TRUE(error.contains("plain.rtf"));
  EXPECT_FALSE(SaveRtfFile(dir.File("no/such/folder/x.rtf"), doc, &error));
  EXPECT_TRUE(error.contains("x.rtf"));
}

} // namespace
} // namespace kelvara
