/*
 * Checks the text and byte helpers: functions that cut one token off the front of a string, text
 * replacement, number parsing and formatting, little-endian packing and a file existence test. The
 * cutting functions change the string they are given, so the tests compare both the returned token
 * and the text left over. Most tests run a table of cases and print the input on failure. Number
 * parsing is checked in two layers: NextNumber limits its result to a small range, while
 * LeadingNumber covers the whole range of a double.
 */
#include "datastore/BytePackers.h"
#include "datastore/FileHelpers.h"
#include "datastore/TextHelpers.h"
#include "support/TempProgramDir.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace kelvara;

namespace {

// One call of NextNumber: the text before it, the number returned, and what must remain in the
// text afterwards.
struct NumberCase {
  const char *source;
  double value;
  const char *rest;
};

TEST(Tokenizers, NextNumberCutsTokenAndOneBlank) {
  // Results from -32767 to 32767 pass through; anything beyond, including -32768, becomes -1, so a
  // returned -1 may also stand for an overflow. A token without a leading number gives 0 but is
  // still consumed. Only one blank after the token goes: "12  7" leaves " 7".
  const NumberCase cases[] = {
      {"   12 7", 12, "7"},
      {"7", 7, ""},
      {"40000 1", -1, "1"},
      {"32767", 32767, ""},
      {"-32767", -32767, ""},
      {"32768", -1, ""},
      {"-32768", -1, ""},
      {"abc 5", 0, "5"},
      {"", 0, ""},
      {"   ", 0, ""},
      {"12  7", 12, " 7"},
      {"-3.5e1x 2", -35, "2"},
      {"1.5 2", 1.5, "2"},
      {"+8", 8, ""},
      {"12\t3 4", 12, "4"}, // a Tab is no blank: it belongs to the token
      {"1e-400 3", 0, "3"},    // too small for a double: zero, not out of range
      {"1e400 3", -1, "3"},
      {"-1e400", -1, ""},
  };
  for (const auto &c : cases) {
    QString source = QString::fromLatin1(c.source);
    EXPECT_DOUBLE_EQ(NextNumber(source), c.value) << "source '" << c.source << "'";
    EXPECT_EQ(source, QString::fromLatin1(c.rest)) << "source '" << c.source << "'";
  }
}

TEST(Tokenizers, RepeatedCallsWalkTheText) {
  QString source = QStringLiteral("   12 7");
  EXPECT_EQ(NextNumber(source), 12);
  EXPECT_EQ(NextNumber(source), 7);
  EXPECT_TRUE(source.isEmpty());

  QString words = QStringLiteral("  alpha  beta");
  EXPECT_EQ(NextWord(words), QStringLiteral("alpha"));
  // Only one of the two blanks after "alpha" is cut; the next call skips the other as a leading
  // blank.
  EXPECT_EQ(words, QStringLiteral(" beta"));
  EXPECT_EQ(NextWord(words), QStringLiteral("beta"));
  EXPECT_TRUE(words.isEmpty());

  // The reader and the cutting functions see the same tokens.
  const std::string grid = "  1 -2 40000   abc 5";
  // The values read are 1, -2, -1 (40000 is out of range), 0 (for "abc") and 5. Comparing the
  // remainder after each step also catches a reader that returns the right number but consumes a
  // different amount of text.
  TokenReader reader(grid);
  QString cut = QString::fromStdString(grid);
  while (!reader.AtEnd()) {
    EXPECT_EQ(reader.NextNumber(), NextNumber(cut));
    EXPECT_EQ(QString::fromStdString(std::string(reader.Rest())), cut);
  }
  EXPECT_TRUE(cut.isEmpty());
}

TEST(Tokenizers, FieldSplitters) {
  struct Case {
    QString (*fn)(QString &);
    const char *source;
    const char *token;
    const char *rest;
  };
  // The splitters trim differently. NextTabField keeps the blanks around a field that ends in a
  // Tab, but trims the text when no Tab is found. NextCommaField trims the token and leaves the
  // remainder's leading blanks alone, and NextWord also drops blanks at the end of the remainder.
  const Case cases[] = {
      {NextTabField, "a\t b", "a", " b"},
      {NextTabField, " a \tb", " a ", "b"},
      {NextTabField, "  no tab  ", "no tab", ""},
      {NextTabField, "", "", ""},
      {NextWord, "  alpha  beta", "alpha", " beta"},
      {NextWord, "alpha beta   ", "alpha", "beta"},
      {NextWord, "   ", "", ""},
      {NextCommaField, " x ,y", "x", "y"},
      {NextCommaField, " x , y", "x", " y"},
      {NextCommaField, " lone  ", "lone", ""},
      {NextCommaField, ",a", "", "a"},
      {NextCommaField, "a b ,  c ,", "a b", "  c ,"},
  };
  for (const auto &c : cases) {
    QString source = QString::fromLatin1(c.source);
    EXPECT_EQ(c.fn(source), QString::fromLatin1(c.token)) << "source '" << c.source << "'";
    EXPECT_EQ(source, QString::fromLatin1(c.rest)) << "source '" << c.source << "'";
  }
}

TEST(ReplaceText, ReplacesEveryOccurrenceAndAlwaysEnds) {
  struct Case {
    const char *text, *searched, *replacement, *result;
  };
  // Text just inserted is not searched again on its own, or "a" to "aa" would never end. An
  // occurrence made of inserted and following text does count: "xyy" becomes "zxy", whose "xy" is
  // replaced in turn, giving "zzx". An empty search text changes nothing.
  const Case cases[] = {
      {"{day}/{day}", "{day}", "17", "17/17"},
      {"same", "am", "am", "same"},
      {"abc", "x", "y", "abc"},
      {"aaa", "a", "aa", "aaaaaa"},       // replacement holds the searched text
      {"a", "a", "xa", "xa"},             // ... from its second character on
      {"ab", "b", "bbb", "abbb"},
      {"xyy", "xy", "zx", "zzx"},         // an occurrence straddling a replacement's end
      {"{x}{x}", "{x}", "{x}{x}", "{x}{x}{x}{x}"},
      {"text", "", "q", "text"},
      {"Case case", "case", "X", "Case X"},
  };
  for (const auto &c : cases) {
    QString text = QString::fromLatin1(c.text);
    const QString result =
        ReplaceText(text, QString::fromLatin1(c.searched), QString::fromLatin1(c.replacement));
    EXPECT_EQ(result, QString::fromLatin1(c.result)) << c.text << " / " << c.searched;
    // The replacement happens in the caller's string as well, and the returned text must be equal
    // to it.
    EXPECT_EQ(text, result);
  }
}

TEST(Numbers, LeadingNumberRoundingAndText) {
  EXPECT_EQ(LeadingNumber(QStringLiteral("  45abc")), 45);
  EXPECT_EQ(LeadingNumber(QStringLiteral("abc")), 0);
  EXPECT_EQ(LeadingNumber(QStringLiteral("-.5")), -0.5);
  // An exponent sign without digits after it is ignored, so the number ends before the "e".
  EXPECT_EQ(LeadingNumber(QStringLiteral("2e")), 2);
  // Whole numbers take a shortcut; long ones and those with a fraction or exponent do not.
  EXPECT_EQ(LeadingNumber(std::string_view("+0032767 ")), 32767);
  EXPECT_EQ(LeadingNumber(std::string_view("-40000\r")), -40000);
  EXPECT_EQ(LeadingNumber(std::string_view("123456789012345678")), 123456789012345678.0);
  EXPECT_EQ(LeadingNumber(std::string_view("12e2")), 1200);
  EXPECT_EQ(LeadingNumber(std::string_view("7.")), 7);
  // Ties go to the even neighbour, so 2.5 goes down and 3.5 goes up.
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(3.5), 4);
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
  // Too large a value stops at the 16-bit limit; wrapping round would give 4464.
  EXPECT_EQ(RoundToInt16(70000), 32767);
  EXPECT_EQ(NumberText(30), QStringLiteral("30"));
  EXPECT_EQ(NumberText(0.5), QStringLiteral("0.5"));
  // Without a second argument the text has seven significant digits; the next line asks for 15.
  // Eight-digit 1e7 must still be written out without an exponent.
  EXPECT_EQ(NumberText(-77.1234567), QStringLiteral("-77.12346"));
  EXPECT_EQ(NumberText(40.123456789012345, 15), QStringLiteral("40.1234567890123"));
  EXPECT_EQ(NumberText(1e7), QStringLiteral("10000000"));
}

TEST(Numbers, BeyondTheRangeOfADoubleTooSmallIsZeroTooLargeIsInfinite) {
  constexpr double Inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char *text;
    double value;
  };
  // Neither the exponent nor the digits alone decide the range: "0.00001e-320" is 1e-325 and
  // becomes zero, "100000e305" is 1e310 and becomes infinite, yet "0.0001e312" is 1e308 and fits.
  // A zero stays zero whatever its exponent.
  const Case cases[] = {
      {"1e-400", 0},
      {"-1e-400", -0.0},
      {"  -2.5e-999x", -0.0},
      {"0.00001e-320", 0},
      {"123456e-330", 0},
      {"1e-99999999999999999999999", 0},
      {"1e400", Inf},
      {"-1e400", -Inf},
      {"1.8e308", Inf},
      {"100000e305", Inf},     // the digits before the point count
      {"0.00000000001e320", Inf},
      {"1e99999999999999999999999", Inf},
      // Inside the range, to its very ends, numbers read as they are.
      {"1e-320", 1e-320},
      {"-4.9e-324", -4.9e-324},
      {"0.0001e312", 1e308},
      {"1.7976931348623157e308", 1.7976931348623157e308},
      {"0e99999", 0},
      {"0.000e-500", 0},
  };
  for (const Case &c : cases) {
    const double value = LeadingNumber(std::string_view(c.text));
    EXPECT_EQ(value, c.value) << c.text;
    // -0.0 and 0.0 compare equal, so the sign needs its own check.
    EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.text;
  }
  // Callers that compute with the number take neither end's infinity.
  EXPECT_EQ(FiniteLeadingNumber(QStringLiteral("1e400")), 0);
  EXPECT_EQ(FiniteLeadingNumber(QStringLiteral("-1e-400")), 0);
}

TEST(BytePackers, LittleEndianRoundTrips) {
  // -2 is FFFE in 16 bits, and the low byte comes first.
  EXPECT_EQ(IntToBytes(-2), QByteArray::fromHex("FEFF"));
  EXPECT_EQ(BytesToInt(QByteArray::fromHex("FEFF")), -2);
  EXPECT_EQ(IntToBytes(-1), QByteArray::fromHex("FFFF"));
  for (std::int16_t v : {0, 1, 255, 256, 32767, -32768})
    EXPECT_EQ(BytesToInt(IntToBytes(v)), v);
  EXPECT_EQ(LongToBytes(0x01020304), QByteArray::fromHex("04030201"));
  // A float argument is packed as its bit pattern, 3F800000 for 1.0f, not converted to a whole
  // number.
  EXPECT_EQ(LongToBytes(1.0f), QByteArray::fromHex("0000803F"));
  // Exact comparison is right here, because packing must carry the bits over without rounding.
  for (float f : {0.0f, -1.5f, 0.7853982f, 1e-30f})
    EXPECT_EQ(BytesToSingle(LongToBytes(f)), f);
}

// A missing file and a missing folder both count as not found, but other failures to look up a
// path give true, so true alone does not prove that the file can be opened.
TEST(FileExists, EmptyMissingPresentAndUnreachable) {
  test::TempProgramDir dir;
  dir.Write("here.txt", "x");
  EXPECT_FALSE(FileExists(QString()));
  EXPECT_TRUE(FileExists(dir.File("here.txt")));
  EXPECT_FALSE(FileExists(dir.File("missing.txt")));
  EXPECT_FALSE(FileExists(dir.File("missing folder/missing.txt")));
  // A path that runs through a plain file cannot be searched: not a plain "not found".
  EXPECT_TRUE(FileExists(dir.File("here.txt/inner")));
}

} // namespace
