#pragma once

#include <QByteArrayView>
#include <QString>
#include <cstddef>
#include <string_view>

namespace kelvara {

// Reads tokens off the front of a text without copying what is left: the hot path of forecast
// grids, where every number of a file goes through NextNumber. Blank means the space character
// only; Tab, CR and LF are ordinary characters here.
class TokenReader {
public:
  explicit TokenReader(std::string_view text) : text_(text) {}

  double NextNumber();
  std::string_view NextTabField();
  std::string_view NextWord();
  std::string_view NextCommaField();

  std::string_view Rest() const { return text_.substr(pos_); }
  bool AtEnd() const { return pos_ >= text_.size(); }

private:
  void TrimRest();

  std::string_view text_;
  std::size_t pos_ = 0;
};

// The leading number of a text (optional sign, digits, optional fraction and exponent), 0 when
// the text does not start with one. Leading blanks are skipped. A number too large for a double
// reads as the infinity of its sign, one too small for it as a zero of its sign.
double LeadingNumber(std::string_view text);
double LeadingNumber(const QString &text);
// The same, but a number too large for a double ("1e400") counts as none (0) as well: for texts
// whose numbers are computed with, where an infinity would spread into everything.
double FiniteLeadingNumber(const QString &text);
// Whether the text starts with a number LeadingNumber reads, rather than reading as 0 for want
// of one ("abc", "nan", an empty text).
bool StartsWithNumber(const QString &text);

// An editor that saved a text file as UTF-8 may have put this mark before its first line. It is
// no part of the text: a settings file's first key would not be found behind it.
inline constexpr char Utf8ByteOrderMark[] = "\xEF\xBB\xBF";
// How many bytes of a UTF-8 byte-order mark `bytes` start with: the mark's 3, or 0.
qsizetype ByteOrderMarkLength(QByteArrayView bytes);

// Rounds to the nearest integer with halves going to the even neighbour.
double RoundHalfEven(double value);
short RoundToInt16(double value); // saturates at the 16-bit range

// Decimal text with at most `significantDigits` significant digits and no trailing zeros
// ("30", "0.5", "-12.25"), never in exponent form.
QString NumberText(double value, int significantDigits = 7);

// Blank-only trimming, as the tokenizers do it.
std::string_view TrimBlanks(std::string_view text);
QString TrimBlanks(const QString &text);

// The caller's text variable is cut: the token is returned and removed from `source`.
double NextNumber(QString &source);
QString NextTabField(QString &source);
QString NextWord(QString &source);
QString NextCommaField(QString &source);

// Replaces every occurrence of `searched` in `text` (case counts) and returns the result, which
// `text` then holds too. Occurrences are found left to right in the original text only, so a
// replacement that contains the searched text is not replaced again and the call always ends.
QString ReplaceText(QString &text, const QString &searched, const QString &replacement);

} // namespace kelvara
