#include "platform/Rtf.h"

#include <QTextDocument>
#include <gtest/gtest.h>

namespace kelvara {
namespace {

// Control characters that reach the reader (a NUL from a damaged file, \'01, \u1) are not text:
// the writer cannot store them, so showing them would mean a save silently changes the text.
TEST(DamagedRtf, StrayControlCharactersAreNotTakenAsText) {
  const struct {
    const char *name;
    QByteArray rtf;
  } cases[] = {
      {"raw NUL and SOH", QByteArray("{\\rtf1 a\0b\x01" "c}", 13)},
      {"hex escape of a control code", "{\\rtf1 a\\'00b\\'1fc}"},
      {"unicode escape of a control code", "{\\rtf1 a\\u1?b\\u0?c}"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    QTextDocument document;
    ASSERT_TRUE(ReadRtf(c.rtf, document));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("abc"));

    QTextDocument again;
    ASSERT_TRUE(ReadRtf(WriteRtf(document), again));
    EXPECT_EQ(again.toPlainText(), document.toPlainText());
  }
}

TEST(DamagedRtf, TabsAndStandInsStillWork) {
  QTextDocument document;
  // A raw tab is a tab; the "?" standing in for \u1 is skipped even though \u1 itself is dropped.
  ASSERT_TRUE(ReadRtf("{\\rtf1 a\tb\\u1?c}", document));
  EXPECT_EQ(document.toPlainText(), QStringLiteral("a\tbc"));
}

} // namespace
} // namespace kelvara
