/*
 * Cuts texts into tokens and converts between texts and numbers. TokenReader only moves a position
 * over a view it does not own, so the characters must outlive both the reader and the views it
 * returns. The QString tokenizers run a fresh reader for one token and write the remainder back,
 * which copies it on every call. Numbers are read by LeadingNumber, which ignores what follows the
 * number and falls back to 0 instead of failing.
 */
#include "datastore/TextHelpers.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <limits>
#include <string>

namespace kelvara {

namespace {

constexpr char Blank = ' ';

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

QString ToQString(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Shared by the QString tokenizers: run the reader on the text and hand back what is left.
template <typename Fn> auto CutFront(QString &source, Fn fn) {
  // The reader's views point into these bytes, which end with this function. `fn` must therefore
  // return a number or a QString that owns its text, not a view.
  const QByteArray bytes = source.toUtf8();
  TokenReader reader(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  auto token = fn(reader);
  source = ToQString(reader.Rest());
  return token;
}

// The power of ten of the first significant digit of an unsigned decimal number with optional
// fraction and exponent ("0.05e3" gives 1). from_chars reports a number too small for a double
// with the same code as one too large; this tells the two apart, which are hundreds of orders of
// magnitude apart. A number of zeros only gives 0.
std::int64_t DecimalOrder(std::string_view number) {
  std::size_t i = 0;
  std::int64_t order = 0;
  bool significant = false;
  for (; i < number.size() && IsDigit(number[i]); ++i) {
    // Each whole digit after the first nonzero one raises the order by one: "0120" ends at 2.
    if (significant)
      ++order;
    else
      significant = number[i] != '0';
  }
  if (i < number.size() && number[i] == '.') {
    // Used when the whole part is zero or absent: in "0.05" the 5 stands at place -2, and an
    // exponent of 3 then makes the order 1.
    std::int64_t place = -1;
    for (++i; i < number.size() && IsDigit(number[i]); ++i, --place)
      if (!significant && number[i] != '0') {
        significant = true;
        order = place;
      }
  }
  if (!significant)
    return 0;
  std::int64_t exponent = 0;
  bool negativeExponent = false;
  if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
    ++i;
    if (i < number.size() && (number[i] == '+' || number[i] == '-'))
      negativeExponent = number[i++] == '-';
    // Saturated: far beyond either end of the range, and no overflow on absurd exponents.
    constexpr std::int64_t Cap = std::int64_t(1) << 40;
    for (; i < number.size() && IsDigit(number[i]); ++i)
      exponent = std::min(Cap, exponent * 10 + (number[i] - '0'));
  }
  return order + (negativeExponent ? -exponent : exponent);
}

} // namespace

std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(Blank);
  if (first == std::string_view::npos)
    return {};
  // Needs no check of its own: a non-blank character was found above, so this search finds one
  // too.
  const auto last = text.find_last_not_of(Blank);
  return text.substr(first, last - first + 1);
}

QString TrimBlanks(const QString &text) {
  qsizetype first = 0;
  qsizetype last = text.size();
  while (first < last && text[first] == QLatin1Char(Blank))
    ++first;
  while (last > first && text[last - 1] == QLatin1Char(Blank))
    --last;
  return text.mid(first, last - first);
}

// Scans by hand to find where the number ends, then takes the cheap path for short whole numbers
// or hands exactly that span to from_chars.
double LeadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == Blank)
    ++i;
  // The sign is kept apart because from_chars does not accept a leading "+"; it is put back on the
  // result at the end.
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const std::size_t mantissaStart = i;
  std::size_t digits = 0;
  std::uint64_t whole = 0;
  while (i < text.size() && IsDigit(text[i])) {
    // A long run of digits may wrap around, which is well defined for an unsigned type and
    // harmless, since the sum is used only for up to 15 digits.
    whole = whole * 10 + static_cast<std::uint64_t>(text[i] - '0');
    ++i, ++digits;
  }
  // Grid bodies are mostly plain whole numbers: those need no floating-point parse, and up to
  // 15 digits the sum above is the exact value.
  if (digits > 0 && digits <= 15 &&
      (i == text.size() || (text[i] != '.' && text[i] != 'e' && text[i] != 'E'))) {
    const double value = static_cast<double>(whole);
    return negative ? -value : value;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i]))
      ++i, ++digits;
  }
  // No digit before or after the point, as in "-" or ".", is no number.
  if (digits == 0)
    return 0;
  std::size_t end = i;
  // The exponent counts only when a digit follows it: "5e+" reads as 5, while "5e+2" reads as 500.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-'))
      ++j;
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j]))
        ++j;
      end = j;
    }
  }
  double value = 0;
  const char *first = text.data() + mantissaStart;
  const char *last = text.data() + end;
  const auto result = std::from_chars(first, last, value, std::chars_format::general);
  // from_chars leaves `value` untouched here, so the order decides: "1e400" has order 400 and
  // becomes infinity, "1e-400" has order -400 and becomes 0.
  if (result.ec == std::errc::result_out_of_range)
    value = DecimalOrder(std::string_view(first, std::size_t(last - first))) >= 0
                ? std::numeric_limits<double>::infinity()
                : 0;
  else if (result.ec != std::errc())
    return 0;
  return negative ? -value : value;
}

double LeadingNumber(const QString &text) {
  const QByteArray bytes = text.toUtf8();
  return LeadingNumber(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

double FiniteLeadingNumber(const QString &text) {
  const double value = LeadingNumber(text);
  return std::isfinite(value) ? value : 0;
}

qsizetype ByteOrderMarkLength(QByteArrayView bytes) {
  // sizeof also counts the literal's closing zero byte: 4 - 1 gives the mark's 3.
  return bytes.startsWith(QByteArrayView(Utf8ByteOrderMark)) ? sizeof Utf8ByteOrderMark - 1 : 0;
}

bool StartsWithNumber(const QString &text) {
  qsizetype i = 0;
  while (i < text.size() && text[i] == QLatin1Char(Blank))
    ++i;
  if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
    ++i;
  // Lets ".5" and "-.5" count as numbers, as LeadingNumber reads them; a lone "." still fails the
  // digit test below.
  if (i < text.size() && text[i] == QLatin1Char('.'))
    ++i;
  return i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9');
}

// nearbyint follows the current floating-point rounding mode. Halves go to even (2.5 to 2, 3.5 to
// 4) only while that is the default mode.
double RoundHalfEven(double value) { return std::nearbyint(value); }

short RoundToInt16(double value) {
  const double r = RoundHalfEven(value);
  // The negated test also catches NaN, which fails every ordered comparison; casting it to short
  // below would be undefined.
  if (!(r >= std::numeric_limits<short>::min()))
    return std::numeric_limits<short>::min();
  if (r > std::numeric_limits<short>::max())
    return std::numeric_limits<short>::max();
  return static_cast<short>(r);
}

QString NumberText(double value, int significantDigits) {
  if (!std::isfinite(value))
    return QStringLiteral("0");
  // log10 of zero is minus infinity, which cannot be cast to int below.
  if (value == 0)
    return QStringLiteral("0");
  const int magnitude = static_cast<int>(std::floor(std::log10(std::abs(value))));
  // 12.25 has magnitude 1, so 7 digits leave 7 - 1 - 1 = 5 decimals: "12.25000", cut to "12.25"
  // below.
  const int decimals = std::max(0, significantDigits - 1 - magnitude);
  QString text = QString::number(value, 'f', decimals);
  // Zeros are cut only behind a decimal point; otherwise "30" would turn into "3".
  if (text.contains(QLatin1Char('.'))) {
    while (text.endsWith(QLatin1Char('0')))
      text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
      text.chop(1);
  }
  if (text == QLatin1String("-0"))
    text = QStringLiteral("0");
  return text;
}

double TokenReader::NextNumber() {
  while (pos_ < text_.size() && text_[pos_] == Blank)
    ++pos_;
  const std::size_t start = pos_;
  const auto blank = text_.find(Blank, start);
  std::string_view token;
  if (blank == std::string_view::npos) {
    token = text_.substr(start);
    pos_ = text_.size();
  } else {
    token = text_.substr(start, blank - start);
    // Steps over one blank only; the next call skips further ones.
    pos_ = blank + 1;
  }
  // An empty token, as at the end of the text, reads as 0 just like a written 0.
  const double value = LeadingNumber(token);
  // Any magnitude above 32767, infinity included, comes back as -1: "40000" and "-40000" both do.
  return std::abs(value) > 32767 ? -1 : value;
}

std::string_view TokenReader::NextTabField() {
  const auto tab = text_.find('\t', pos_);
  if (tab == std::string_view::npos) {
    // Only the last field is trimmed. A field ended by a Tab is returned with its blanks: " a \t b
    // " gives " a ", then "b".
    const auto field = TrimBlanks(text_.substr(pos_));
    pos_ = text_.size();
    return field;
  }
  const auto field = text_.substr(pos_, tab - pos_);
  pos_ = tab + 1;
  return field;
}

void TokenReader::TrimRest() {
  while (pos_ < text_.size() && text_[pos_] == Blank)
    ++pos_;
  std::size_t end = text_.size();
  while (end > pos_ && text_[end - 1] == Blank)
    --end;
  // Shortens the text itself, so a later Rest() lacks the trailing blanks too. When only blanks
  // were left, AtEnd() is now true.
  text_ = text_.substr(0, end);
}

std::string_view TokenReader::NextWord() {
  TrimRest();
  const auto blank = text_.find(Blank, pos_);
  if (blank == std::string_view::npos) {
    const auto word = text_.substr(pos_);
    pos_ = text_.size();
    return word;
  }
  const auto word = text_.substr(pos_, blank - pos_);
  pos_ = blank + 1;
  return word;
}

std::string_view TokenReader::NextCommaField() {
  TrimRest();
  const auto comma = text_.find(',', pos_);
  if (comma == std::string_view::npos) {
    const auto field = text_.substr(pos_);
    pos_ = text_.size();
    return field;
  }
  // TrimRest has cleared the blanks before the field, but not those before the comma. ",b" gives
  // an empty field and leaves "b", so an empty result does not mean the end.
  const auto field = TrimBlanks(text_.substr(pos_, comma - pos_));
  pos_ = comma + 1;
  return field;
}

double NextNumber(QString &source) {
  return CutFront(source, [](TokenReader &r) { return r.NextNumber(); });
}

QString NextTabField(QString &source) {
  return CutFront(source, [](TokenReader &r) { return ToQString(r.NextTabField()); });
}

QString NextWord(QString &source) {
  return CutFront(source, [](TokenReader &r) { return ToQString(r.NextWord()); });
}

QString NextCommaField(QString &source) {
  return CutFront(source, [](TokenReader &r) { return ToQString(r.NextCommaField()); });
}

QString ReplaceText(QString &text, const QString &searched, const QString &replacement) {
  // An empty searched text would match at every position.
  if (searched == replacement || searched.isEmpty())
    return text;
  // Left to right, restarting one character after each replacement so that an occurrence that
  // straddles the end of a replacement is still found. An occurrence that lies wholly inside the
  // replacement just inserted would be found again in every copy without end, so it is skipped.
  qsizetype p = text.indexOf(searched, 0, Qt::CaseSensitive);
  qsizetype guardEnd = -1;
  while (p >= 0) {
    // Replacing "a" by "aa" in "ba" gives "baa" with guardEnd 3; the match at 2 ends at 3, within
    // the inserted text, and is passed over.
    if (p + searched.size() <= guardEnd) {
      p = text.indexOf(searched, p + 1, Qt::CaseSensitive);
      continue;
    }
    text = text.left(p) + replacement + text.mid(p + searched.size());
    guardEnd = p + replacement.size();
    p = text.indexOf(searched, p + 1, Qt::CaseSensitive);
  }
  return text;
}

} // namespace kelvara
