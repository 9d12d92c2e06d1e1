/*
 * Converts between RTF bytes and a QTextDocument. Reading is one pass: braces push and pop a stack
 * of formatting states, control words change the top state, and text collects in a pending run
 * that is inserted when its look changes or when a group, paragraph or alignment word ends it.
 * Writing walks the blocks and their fragments, restates the full look for each fragment, and
 * builds the body before the header because the colour table is complete only then.
 */
#include "platform/Rtf.h"

#include "platform/FileReplace.h"

#include <QColor>
#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <vector>

namespace kelvara {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F.
constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Byte 0x93, for example, reads slot 0x13 (19) of the table, while a byte outside 0x80..0x9F is
// its own code point.
QChar FromCp1252(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0)
    return QChar(Cp1252High[byte - 0x80]);
  return QChar(byte);
}

// Destinations whose text is never shown.
bool IsHiddenDestination(const QByteArray &word) {
  static const char *const hidden[] = {
      "fonttbl",   "stylesheet", "info",      "pict",       "object",    "header",
      "headerl",   "headerr",    "headerf",   "footer",     "footerl",   "footerr",
      "footerf",   "footnote",   "fldinst",   "listtable",  "listoverridetable",
      "rsidtbl",   "generator",  "xmlnstbl",  "themedata",  "colorschememapping",
      "latentstyles", "datastore", "filetbl", "revtbl",     "pgdsctbl",  "author",
      "operator",  "title",      "subject",   "keywords",   "comment",   "doccomm",
      "nonshppict", "shp",       "template"};
  for (const char *name : hidden)
    if (word == name)
      return true;
  return false;
}

// The formatting in force inside one brace group. An opening brace copies it and the closing brace
// drops the copy, so a \b inside a group ends with that group.
struct GroupState {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  int fontHalfPoints = 0; // 0: the document's default size
  int colorIndex = 0;     // 0: the default colour
  int unicodeSkip = 1;    // characters that stand in for each \uN
  bool hidden = false;    // inside a destination that is not shown
  bool colorTable = false;
  Qt::Alignment alignment = Qt::AlignLeft;
};

// Holds references to the caller's bytes and document, so both must outlive the reader.
class RtfReader {
public:
  RtfReader(const QByteArray &rtf, QTextDocument &document)
      : rtf_(rtf), document_(document), cursor_(&document) {}

  void Run() {
    document_.clear();
    cursor_ = QTextCursor(&document_);
    stack_.push_back(GroupState{});
    size_t i = 0;
    const size_t n = static_cast<size_t>(rtf_.size());
    while (i < n) {
      const char c = rtf_[static_cast<qsizetype>(i)];
      if (c == '{') {
        Flush();
        stack_.push_back(stack_.back());
        // A nested group inherits `hidden`, so its text stays out of sight, but its closing brace
        // must not close a colour entry of the table around it.
        stack_.back().colorTable = false;
        // Stays true only up to the first item after the brace. This is how "{\info" hides a group
        // while an \info later in the same group does not.
        groupStart_ = true;
        ++i;
        continue;
      }
      if (c == '}') {
        Flush();
        // Saves a last colour that was not closed by ";".
        if (stack_.back().colorTable)
          EndColorEntry(true);
        // Surplus closing braces leave the bottom state in place, so stack_.back() stays valid.
        if (stack_.size() > 1)
          stack_.pop_back();
        skipPending_ = 0; // a \uN's stand-in never reaches past its group
        groupStart_ = false;
        ++i;
        continue;
      }
      if (c == '\\') {
        // groupStart_ is cleared only after this call, because Word and the "\*" case still test
        // it.
        i = ControlAt(i);
        groupStart_ = false;
        continue;
      }
      groupStart_ = false;
      ++i;
      // Raw line breaks only lay out the RTF source; paragraphs come from \par or an escaped line
      // break.
      if (c == '\r' || c == '\n')
        continue;
      if (stack_.back().colorTable) {
        if (c == ';')
          EndColorEntry(false);
        continue;
      }
      AddChar(FromCp1252(static_cast<unsigned char>(c)));
    }
    // Keeps text left pending when the input stops without its closing brace.
    Flush();
    ApplyBlockFormat();
  }

private:
  GroupState &State() { return stack_.back(); }

  void AddChar(QChar ch) {
    if (skipPending_ > 0) {
      --skipPending_;
      return;
    }
    if (State().hidden)
      return;
    // Stray control characters (a NUL from a damaged file, \'01, \u1) are not text: the writer
    // cannot store them, so taking them in would show text that a save silently changes.
    if (ch.unicode() < 0x20 && ch != QLatin1Char('\t'))
      return;
    // Looks are compared when a character arrives, so "\b\b0" with no text between them does not
    // split the run.
    if (!pending_.isEmpty() && !SameLook(pendingState_, State()))
      Flush();
    if (pending_.isEmpty())
      pendingState_ = State();
    pending_ += ch;
  }

  // Compares just the fields that Flush turns into a character format; a different skip count, for
  // instance, needs no new run.
  static bool SameLook(const GroupState &a, const GroupState &b) {
    return a.bold == b.bold && a.italic == b.italic && a.underline == b.underline &&
           a.strike == b.strike && a.fontHalfPoints == b.fontHalfPoints &&
           a.colorIndex == b.colorIndex;
  }

  // Inserts the run with the state it was collected under, since control words may have changed
  // the current state in the meantime.
  void Flush() {
    if (pending_.isEmpty())
      return;
    QTextCharFormat format;
    format.setFontWeight(pendingState_.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(pendingState_.italic);
    format.setFontUnderline(pendingState_.underline);
    format.setFontStrikeOut(pendingState_.strike);
    if (pendingState_.fontHalfPoints > 0)
      format.setFontPointSize(pendingState_.fontHalfPoints / 2.0);
    const int index = pendingState_.colorIndex;
    // Index 0, an index past the table and an "auto" entry set no foreground, so the document's
    // own colour applies.
    if (index > 0 && index < static_cast<int>(colors_.size()) && colors_[index].isValid())
      format.setForeground(colors_[index]);
    ApplyBlockFormat();
    cursor_.insertText(pending_, format);
    pending_.clear();
  }

  // blockAlignment_ lives outside the group stack: a closing brace does not restore it, and it
  // holds until the next \pard or alignment word.
  void ApplyBlockFormat() {
    QTextBlockFormat block = cursor_.blockFormat();
    if (block.alignment() != blockAlignment_) {
      block.setAlignment(blockAlignment_);
      cursor_.setBlockFormat(block);
    }
  }

  void EndParagraph() {
    Flush();
    // Flush applies the alignment only when there is text, so this call covers an empty paragraph.
    ApplyBlockFormat();
    cursor_.insertBlock();
  }

  void EndColorEntry(bool atGroupEnd) {
    // A group's end only closes an entry that has begun; ";" closes one always (an empty entry
    // is the "auto" colour).
    if (atGroupEnd && !colorStarted_)
      return;
    // In "\colortbl ;\red255\green0\blue0;" the first ";" stores an invalid colour at index 0 and
    // the second stores red at index 1, which \cf1 then finds.
    colors_.push_back(colorStarted_ ? QColor(red_, green_, blue_) : QColor());
    red_ = green_ = blue_ = 0;
    colorStarted_ = false;
  }

  // Handles the control word or symbol at i (a backslash); returns the position after it.
  size_t ControlAt(size_t i) {
    const size_t n = static_cast<size_t>(rtf_.size());
    auto at = [this](size_t k) { return rtf_[static_cast<qsizetype>(k)]; };
    ++i;
    if (i >= n)
      return i;
    const char c = at(i);
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      ++i;
      switch (c) {
      case '\\':
      case '{':
      case '}': AddChar(QLatin1Char(c)); break;
      case '~': AddChar(QChar(0x00A0)); break;
      case '_': AddChar(QChar(0x2011)); break;
      case '-': break; // optional hyphen: shown only where a line breaks
      // At the start of a group this hides the whole group, whatever destination word follows.
      case '*':
        if (groupStart_)
          State().hidden = true;
        break;
      case '\r':
      case '\n':
        if (!State().hidden)
          EndParagraph();
        break;
      // Reads up to two hex digits: \'e9 gives 14 * 16 + 9 = 233, which is U+00E9. With fewer than
      // two digits nothing is added.
      case '\'': {
        int byte = 0;
        int digits = 0;
        while (digits < 2 && i < n && std::isxdigit(static_cast<unsigned char>(at(i)))) {
          byte = byte * 16 + QByteArray(1, at(i)).toInt(nullptr, 16);
          ++digits;
          ++i;
        }
        if (digits == 2)
          AddChar(FromCp1252(static_cast<unsigned char>(byte)));
        break;
      }
      default: break;
      }
      return i;
    }
    const size_t wordStart = i;
    while (i < n && std::isalpha(static_cast<unsigned char>(at(i))))
      ++i;
    const QByteArray word = rtf_.mid(static_cast<qsizetype>(wordStart),
                                     static_cast<qsizetype>(i - wordStart));
    bool hasParam = false;
    long param = 0;
    bool negative = false;
    // A minus sign belongs to the word only when a digit follows; otherwise it stays in the input
    // as text.
    if (i < n && at(i) == '-' && i + 1 < n && std::isdigit(static_cast<unsigned char>(at(i + 1)))) {
      negative = true;
      ++i;
    }
    while (i < n && std::isdigit(static_cast<unsigned char>(at(i)))) {
      hasParam = true;
      // The limit keeps the value at or below 999999999, which fits a 32-bit long. Further digits
      // are still consumed, so they do not turn up as text.
      if (param < 100000000)
        param = param * 10 + (at(i) - '0');
      ++i;
    }
    if (negative)
      param = -param;
    // One space only ends the control word; a second one is text.
    if (i < n && at(i) == ' ')
      ++i;
    if (word == "bin") {
      // Raw bytes follow; they are never text.
      const size_t skip = static_cast<size_t>(std::max(0L, param));
      // The limit n keeps the position inside the data when the count claims more bytes than
      // remain.
      return std::min(n, i + skip);
    }
    Word(word, hasParam, param);
    return i;
  }

  void Word(const QByteArray &word, bool hasParam, long param) {
    GroupState &s = State();
    // \b and \b1 switch on, \b0 switches off.
    const bool on = !hasParam || param != 0;
    if (groupStart_ && IsHiddenDestination(word)) {
      s.hidden = true;
      return;
    }
    // A new table replaces the earlier one. Runs look their colour up when they are flushed, so a
    // table must come before the text that uses it.
    if (word == "colortbl") {
      s.colorTable = true;
      s.hidden = true;
      colors_.clear();
      return;
    }
    if (s.colorTable) {
      const int value = static_cast<int>(std::clamp(param, 0L, 255L));
      if (word == "red")
        red_ = value, colorStarted_ = true;
      else if (word == "green")
        green_ = value, colorStarted_ = true;
      else if (word == "blue")
        blue_ = value, colorStarted_ = true;
      return;
    }
    if (word == "par") {
      if (!s.hidden)
        EndParagraph();
    } else if (word == "pard") {
      Flush();
      blockAlignment_ = Qt::AlignLeft;
    } else if (word == "ql" || word == "qc" || word == "qr" || word == "qj") {
      Flush();
      // Alignment covers a whole block, so the last such word before the paragraph ends decides
      // for all its text.
      blockAlignment_ = word == "qc"   ? Qt::AlignHCenter
                        : word == "qr" ? Qt::AlignRight
                        : word == "qj" ? Qt::AlignJustify
                                       : Qt::AlignLeft;
    } else if (word == "plain") {
      s.bold = s.italic = s.underline = s.strike = false;
      s.fontHalfPoints = 0;
      s.colorIndex = 0;
    } else if (word == "b") {
      s.bold = on;
    } else if (word == "i") {
      s.italic = on;
    } else if (word == "strike") {
      s.strike = on;
    } else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw" ||
               word == "ulth" || word == "ulwave" || word == "uldash") {
      s.underline = on;
    } else if (word == "ulnone") {
      s.underline = false;
    } else if (word == "fs") {
      // A missing or out-of-range size falls back to 0, the default size. Sizes are half points:
      // \fs25 becomes 12.5 points in Flush.
      s.fontHalfPoints = hasParam && param > 0 && param < 4000 ? static_cast<int>(param) : 0;
    } else if (word == "cf") {
      s.colorIndex = static_cast<int>(std::max(0L, param));
    } else if (word == "uc") {
      s.unicodeSkip = static_cast<int>(std::clamp(param, 0L, 10L));
    } else if (word == "u") {
      long code = param < 0 ? param + 65536 : param;
      if (code >= 0 && code <= 0xFFFF) {
        skipPending_ = 0;
        AddChar(QChar(static_cast<char16_t>(code)));
      }
      skipPending_ = s.unicodeSkip;
      return; // the skip applies to what follows, not to a control word's own delimiter
    } else if (word == "tab") {
      AddChar(QLatin1Char('\t'));
    } else if (word == "line") {
      AddChar(QChar::LineSeparator);
    } else if (word == "emdash") {
      AddChar(QChar(0x2014));
    } else if (word == "endash") {
      AddChar(QChar(0x2013));
    } else if (word == "bullet") {
      AddChar(QChar(0x2022));
    } else if (word == "lquote") {
      AddChar(QChar(0x2018));
    } else if (word == "rquote") {
      AddChar(QChar(0x2019));
    } else if (word == "ldblquote") {
      AddChar(QChar(0x201C));
    } else if (word == "rdblquote") {
      AddChar(QChar(0x201D));
    }
    // Any other word changes nothing we show.
  }

  const QByteArray &rtf_;
  QTextDocument &document_;
  QTextCursor cursor_;
  std::vector<GroupState> stack_;
  std::vector<QColor> colors_;
  int red_ = 0, green_ = 0, blue_ = 0;
  bool colorStarted_ = false;
  bool groupStart_ = false;
  int skipPending_ = 0;
  // Text not yet in the document, all of it in the look of pendingState_.
  QString pending_;
  GroupState pendingState_;
  Qt::Alignment blockAlignment_ = Qt::AlignLeft;
};

// Tests only the opening bytes after leading blanks, not whether the groups balance. Empty input
// gives false.
bool LooksLikeRtf(const QByteArray &rtf) {
  qsizetype i = 0;
  while (i < rtf.size() && (rtf[i] == ' ' || rtf[i] == '\r' || rtf[i] == '\n' || rtf[i] == '\t'))
    ++i;
  return rtf.mid(i, 5) == "{\\rtf";
}

// --- writer -------------------------------------------------------------------------------

void AppendEscaped(QByteArray &out, const QString &text) {
  for (const QChar ch : text) {
    const char16_t u = ch.unicode();
    if (u == '\\' || u == '{' || u == '}') {
      out += '\\';
      out += static_cast<char>(u);
    } else if (u == '\t') {
      // The space ends the control word, so a letter after the tab cannot become part of it; the
      // reader swallows it again.
      out += "\\tab ";
    } else if (u == QChar::LineSeparator || u == '\n') {
      out += "\\line ";
    } else if (u == 0x00A0) {
      out += "\\~";
    } else if (u >= 0x20 && u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x20) {
      // Other control characters have no place in rich text.
    } else {
      out += "\\u" + QByteArray::number(static_cast<int>(static_cast<int16_t>(u))) + '?';
    }
  }
}

// Finds or adds a colour. The result counts from 1 because slot 0 is the empty entry that WriteRtf
// puts first in the table.
int ColorIndex(std::vector<QColor> &table, const QColor &color) {
  for (size_t k = 0; k < table.size(); ++k)
    if (table[k] == color)
      return static_cast<int>(k) + 1;
  table.push_back(color);
  return static_cast<int>(table.size());
}

} // namespace

bool ReadRtf(const QByteArray &rtf, QTextDocument &document) {
  if (!LooksLikeRtf(rtf))
    return false;
  RtfReader(rtf, document).Run();
  return true;
}

QByteArray WriteRtf(const QTextDocument &document) {
  // A font sized in pixels reports a point size of -1, hence the fallback of 12.
  const double defaultPoints =
      document.defaultFont().pointSizeF() > 0 ? document.defaultFont().pointSizeF() : 12;
  std::vector<QColor> colors;
  QByteArray body;
  bool firstBlock = true;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    // \par goes between blocks, not after each one, so that reading the text back adds no empty
    // paragraph at the end.
    if (!firstBlock)
      body += "\\par\n";
    firstBlock = false;
    // Alignment carries over from paragraph to paragraph, so it is reset here; left-aligned blocks
    // then need no word of their own.
    body += "\\pard";
    const Qt::Alignment align = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignHCenter)
      body += "\\qc";
    else if (align & Qt::AlignRight)
      body += "\\qr";
    else if (align & Qt::AlignJustify)
      body += "\\qj";
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid())
        continue;
      const QTextCharFormat f = fragment.charFormat();
      const double points = f.fontPointSize() > 0 ? f.fontPointSize() : defaultPoints;
      // Fragments are not wrapped in groups, so \plain has to clear the previous one's look before
      // the new one is set. A size of 10.5 points is written as \fs21.
      body += "\\plain\\fs" + QByteArray::number(static_cast<int>(std::lround(points * 2)));
      if (f.fontWeight() >= QFont::DemiBold)
        body += "\\b";
      if (f.fontItalic())
        body += "\\i";
      if (f.fontUnderline())
        body += "\\ul";
      if (f.fontStrikeOut())
        body += "\\strike";
      if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        body += "\\cf" + QByteArray::number(ColorIndex(colors, f.foreground().color()));
      // Ends the last control word; without it, text starting with a digit would be read as that
      // word's number.
      body += ' ';
      AppendEscaped(body, fragment.text());
    }
  }
  QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss Arial;}}\n";
  if (!colors.empty()) {
    // The lone ";" fills slot 0, which keeps the numbers from ColorIndex in step with the entries
    // after it.
    out += "{\\colortbl ;";
    for (const QColor &c : colors)
      out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) +
             "\\blue" + QByteArray::number(c.blue()) + ';';
    out += "}\n";
  }
  out += body;
  out += "\n}\n";
  return out;
}

// Both failures return before the document is cleared, so its content survives them.
bool LoadRtfFile(const QString &path, QTextDocument &document, QString *error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error)
      *error = QStringLiteral("Cannot open %1: %2").arg(path, file.errorString());
    return false;
  }
  if (!ReadRtf(file.readAll(), document)) {
    if (error)
      *error = QStringLiteral("%1 is not a rich-text (RTF) file").arg(path);
    return false;
  }
  return true;
}

bool SaveRtfFile(const QString &path, const QTextDocument &document, QString *error) {
  // The optional holds the reason for a failure, so an empty one means success.
  const std::optional<QString> failure = WriteFileReplacing(path, WriteRtf(document));
  if (!failure)
    return true;
  if (error)
    *error = QStringLiteral("Cannot write %1: %2").arg(path, *failure);
  return false;
}

} // namespace kelvara
