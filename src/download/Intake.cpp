/*
 * Checks a downloaded forecast text against what was asked for and stores it in the data set.
 * ProcessDownload parses the header first, then compares the shared DataSet and Selection with the
 * fetch cell and the batch's day and month, and reads the body only when these agree. Each
 * processed text moves either FilesOK or FilesWrong by one; BeginBatchReply takes both at zero as
 * the start of a batch, so it has to run before they change. A refused file never overwrites the
 * record or values of a cell already stored.
 */
#include "download/Intake.h"

#include "datastore/DataSet.h"
#include "datastore/DataSetHooks.h"
#include "datastore/HeaderParser.h"
#include "datastore/ProgramSettings.h"
#include "datastore/Selection.h"
#include "datastore/Tables.h"
#include "datastore/TextHelpers.h"
#include "datastore/UtcOffset.h"
#include "download/DownloadContext.h"
#include "download/DownloadHooks.h"
#include "download/DownloadRunState.h"
#include "download/DownloadState.h"
#include "download/MaskingDialogs.h"
#include "platform/Clock.h"

#include <QDateTime>
#include <cmath>

namespace kelvara {

namespace {

constexpr int PreviewChars = 300;

// Item 0 of a cell's record. Stored is the one negative value, so `stored > 0` means that an
// earlier try ended in an error; the positive values also index Captions in ProcessDownload.
enum Status : std::int16_t {
  Stored = -1,
  WrongTime = 1,
  WrongParameter = 2,
  WrongMonth = 3,
  WrongDay = 4,
  WrongRegion = 5,
  HeaderOrPageError = 6,
};

GridLabel Label(const DownloadContext &ctx, int p, int t) {
  return ctx.hooks.GetLabel ? ctx.hooks.GetLabel(p, t) : GridLabel{};
}

void SetLabel(const DownloadContext &ctx, int p, int t, const GridLabel &label) {
  if (ctx.hooks.SetLabel)
    ctx.hooks.SetLabel(p, t, label);
}

// Reads the label back before changing it, so that its other members, such as the bold font,
// survive the repaint.
void PaintLabel(const DownloadContext &ctx, int p, int t, CellColour colour,
                const QString &caption) {
  GridLabel label = Label(ctx, p, t);
  label.BackColor = colour;
  label.Caption = caption;
  SetLabel(ctx, p, t, label);
}

void RefreshTips(const DownloadContext &ctx, int p, int t) {
  if (ctx.hooks.SetParmTimeTips)
    ctx.hooks.SetParmTimeTips(p, t);
}

// Rounds before comparing, as the record does when it stores the value: 32767.4 fits, while
// 32767.5 becomes 32768 and does not. NaN and infinities are refused too.
bool Fits16(double value) {
  const double r = RoundHalfEven(value);
  return std::isfinite(r) && r >= -32768 && r <= 32767;
}

// Takes an hour written with or without minutes: 1800 gives 18, and 18 or 24 stays as it is.
double Hour(double value) { return value > 24 ? value / 100 : value; }

// Header numbers that the status record keeps in 16 bits: one that does not fit is refused
// rather than stored wrapped or clipped.
QString Outside16Bits(DataSet &ds) {
  struct Key {
    const char *key;
    int word;
    bool hour;
  };
  static constexpr Key Keys[] = {{"ValidZ=", 1, true}, {"ValidLST=", 1, true}, {"Day=", 1, false},
                                 {"Day=", 2, false},   {"Day=", 3, false},     {"Fcst=", 1, false},
                                 {"AnalZ=", 1, false}};
  // The caller gets the message as the return value; HeaderError is put back after the loop, so
  // nothing the word lookups may write there remains.
  const QString kept = ds.HeaderError;
  QString error;
  for (const Key &k : Keys) {
    const QString word = GetWord(ds, QLatin1String(k.key), k.word);
    double value = LeadingNumber(word);
    if (k.hour)
      value = Hour(value);
    if (!Fits16(value)) {
      error = QStringLiteral("Header value outside the 16-bit range: ") + QLatin1String(k.key) +
              QLatin1Char(' ') + word.trimmed();
      break;
    }
  }
  ds.HeaderError = kept;
  return error;
}

// The window of the data set in memory: its allocated size and, when a stored cell knows it,
// its place in the model grid.
QString WindowMismatch(const DataSet &ds) {
  const QString fileWindow = QStringLiteral("Indexs= %1 %2 %3 %4")
                                 .arg(ds.CellColOffset)
                                 .arg(ds.IndexsValue2)
                                 .arg(ds.CellRowOffset)
                                 .arg(ds.IndexsValue4);
  // The body is later copied by the allocated size, so a header with other dimensions has to be
  // refused before any value is read.
  if (ds.NCols != ds.AllocatedCols() || ds.NRows != ds.AllocatedRows())
    return QStringLiteral("Data window %1 (%2 x %3 points) differs from the data set's window of "
                          "%4 x %5 points")
        .arg(fileWindow)
        .arg(ds.NCols)
        .arg(ds.NRows)
        .arg(ds.AllocatedCols())
        .arg(ds.AllocatedRows());
  for (int p = 1; p <= ParmCount; ++p)
    for (int t = 1; t <= TimeCount; ++t) {
      const std::int16_t *record = ds.HeaderRecord(p, t);
      // A zero in item 12 is taken as a record that does not know its grid place, so the search
      // goes on. The first stored cell that does know it settles the answer, and no later cell is
      // compared.
      if (record[0] != Stored || record[12] == 0)
        continue;
      if (record[12] != ds.CellColOffset || record[13] != ds.IndexsValue2 ||
          record[14] != ds.CellRowOffset || record[15] != ds.IndexsValue4)
        return QStringLiteral("Data window %1 differs from the data set's window Indexs= %2 %3 "
                              "%4 %5")
            .arg(fileWindow)
            .arg(record[12])
            .arg(record[13])
            .arg(record[14])
            .arg(record[15]);
      return QString();
    }
  return QString();
}

void WriteReceipt(std::int16_t *record, const QDateTime &now) {
  const QDate d = now.date();
  const QTime t = now.time();
  record[16] = static_cast<std::int16_t>(d.year());
  record[17] = static_cast<std::int16_t>(d.month());
  record[18] = static_cast<std::int16_t>(d.day());
  record[19] = static_cast<std::int16_t>(t.hour());
  record[20] = static_cast<std::int16_t>(t.minute());
  record[21] = static_cast<std::int16_t>(t.second());
}

// Needs the header already parsed: items 2 to 6 come from Selection, items 7 to 15 from the
// DataSet. Other code here reads some back by position: item 8 is the period a newer file must
// beat, items 2 and 7 give the UTC offset, and 12 to 15 are the window that WindowMismatch
// compares.
void WriteRecord(DownloadContext &ctx, int p, int t, std::int16_t status) {
  DataSet &ds = ctx.dataSet;
  const Selection &sel = ctx.selection;
  std::int16_t *r = ds.HeaderRecord(p, t);
  r[0] = status;
  r[1] = static_cast<std::int16_t>(p);
  r[2] = RoundToInt16(sel.CurrentZuluHour);
  r[3] = RoundToInt16(sel.SelMonth);
  r[4] = RoundToInt16(sel.SelDay);
  r[5] = RoundToInt16(sel.SelYear);
  r[6] = RoundToInt16(sel.SelWeekday);
  r[7] = RoundToInt16(ds.HdrValidLST);
  r[8] = RoundToInt16(ds.HdrFcst);
  r[9] = RoundToInt16(ds.HdrRegion);
  r[10] = RoundToInt16(ds.HdrAnalZ);
  r[11] = RoundToInt16(ds.HdrSpare);
  r[12] = RoundToInt16(ds.CellColOffset);
  r[13] = RoundToInt16(ds.IndexsValue2);
  r[14] = RoundToInt16(ds.CellRowOffset);
  r[15] = RoundToInt16(ds.IndexsValue4);
  WriteReceipt(r, ctx.clock.Now());
}

void WritePageErrorRecord(DownloadContext &ctx, int p, int t) {
  std::int16_t *r = ctx.dataSet.HeaderRecord(p, t);
  // Clears what an earlier reply left, since no header values belong to this one. The zero period
  // in item 8 lets any later good file for the cell be taken.
  for (int item = 0; item < 16; ++item)
    r[item] = 0;
  r[0] = HeaderOrPageError;
  WriteReceipt(r, ctx.clock.Now());
}

// A file that came with a forecast header and is not stored for what it holds; `reason` ends
// the sentence "the first because ...".
void CountRefused(DownloadContext &ctx, const QString &reason) {
  DownloadRunState &run = ctx.run;
  // Only the first reason of a run is kept, while the count goes on. The reason can quote header
  // text, so it is masked before it is kept.
  if (run.FilesRefused++ == 0)
    run.FirstRefusal = ctx.download.Mask.Apply(reason);
}

// A header can name a parameter outside the table; its bare number is then shown, and the table is
// not indexed with it.
QString ParameterName(const Tables &tables, int parameter) {
  return parameter >= 1 && parameter <= ParmCount ? tables.ParmTable(parameter, 1)
                                                  : QString::number(parameter);
}

void Log(DownloadContext &ctx, const QStringList &lines) {
  ctx.download.Log.Lines(lines);
}

// Takes the two characters just before the first " =" of the header text. When there is no such
// mark, or fewer than two characters stand before it, the code of the parsed region number is
// used.
QString RegionCaption(const DataSet &ds) {
  const qsizetype at = ds.HeaderText.indexOf(QStringLiteral(" ="));
  if (at >= 2)
    return ds.HeaderText.mid(at - 2, 2);
  return RegionCode(ds.HdrRegion);
}

// A header or page error, and a body that runs short of the window.
// `preview` is the start of what was received, a file of `receivedBytes` bytes.
void PageError(DownloadContext &ctx, int p, int t, const QString &preview, qsizetype receivedBytes,
               bool recordable) {
  DataSet &ds = ctx.dataSet;
  Log(ctx, {QStringLiteral("PAGE ERROR, asked for ") + ctx.download.LoggedUrl +
                QStringLiteral(" and got confused with ") +
                DownloadLogFile::Received(preview, receivedBytes),
            ds.HeaderError});
  // A cell that already holds a good forecast keeps its record, its tips and its label when a
  // later reply for it is bad.
  if (ds.CellHeader(p, t, 0) != Stored) {
    // Before the batch's data set exists, whatever is in memory belongs to another day.
    if (recordable) {
      ds.DataChanged = true;
      WritePageErrorRecord(ctx, p, t);
    }
    PaintLabel(ctx, p, t, CellColour::Orange, QStringLiteral("na"));
    RefreshTips(ctx, p, t);
  }
  // FilesWrong counts downwards: three bad replies leave -3, and WriteBatchSummary turns the sign
  // round.
  --ctx.download.FilesWrong;
}

// Turns the file's row-by-row order into the grid's columns, which are indexed from 1. With 3
// columns, column 2 starts at values[1] and its row 2 is values[4]. `values` must hold allocated
// columns times allocated rows numbers.
void CopyIntoGrid(DataSet &ds, int p, int t, const std::int16_t *values) {
  const int cols = ds.AllocatedCols();
  const int rows = ds.AllocatedRows();
  for (int c = 1; c <= cols; ++c) {
    std::int16_t *column = ds.GridColumn(p, t, c);
    const std::int16_t *from = values + (c - 1);
    for (int r = 1; r <= rows; ++r, from += cols)
      column[r] = *from;
  }
}

// Works from the hours in the cell's record, so WriteRecord has to run first for the same cell.
// The new offset is put into Selection before the hooks are called, so they find it there.
void LearnUtcOffset(DownloadContext &ctx, int p, int t) {
  const std::int16_t *r = ctx.dataSet.HeaderRecord(p, t);
  // A local hour that makes no time zone is not taken for the map.
  const std::optional<int> learned = UtcOffsetOfHours(r[7], r[2]);
  if (!learned || *learned == ctx.selection.UtcOffset)
    return;
  const int offset = *learned;
  ctx.selection.UtcOffset = offset;
  const DataSetHooks &h = ctx.dataHooks;
  if (h.ShowUtcOffset)
    h.ShowUtcOffset(offset);
  if (h.SetParmTimeCombos)
    h.SetParmTimeCombos(QString(), QString());
  if (h.putmapini)
    h.putmapini();
}

} // namespace

ReceivedHeader ParseReceivedHeader(DownloadContext &ctx, const QByteArray &text) {
  ReceivedHeader result;
  const qsizetype dash = text.indexOf("---");
  if (dash < 0)
    return result;
  result.hasMarker = true;
  // The header is taken from the second "-" of the marker to the fourth line end after it. In
  // "---\nA\nB\nC\n12 5" the marker is at 0, the fourth line end at 9, and the body starts at 10.
  const qsizetype start = dash + 1;
  qsizetype lf = start - 1;
  int found = 0;
  while (found < 4 && (lf = text.indexOf('\n', lf + 1)) >= 0)
    ++found;
  // Fewer than four line ends anywhere: a short prefix is refused just as the whole would be.
  const qsizetype headerEnd = found == 4 ? lf + 1 : std::min(text.size(), start + PreviewChars);
  result.preview = QString::fromLatin1(text.constData() + start,
                                       std::min<qsizetype>(text.size() - start, PreviewChars));
  QString replyText = QString::fromLatin1(text.constData() + start, headerEnd - start);

  DataSet &ds = ctx.dataSet;
  // The parser is about to replace NCols and NRows; ProcessDownload puts these copies back when it
  // refuses the header's window.
  ds.NColsLoaded = ds.NCols;
  ds.NRowsLoaded = ds.NRows;
  // Emptied so that text found here after the parse can only come from this header; `accepted`
  // rests on that.
  ds.HeaderText.clear();
  // The parser may quote the reply in its messages, so it is given dialogs that mask the password.
  MaskingDialogs dialogs(ctx.dialogs, ctx.download.Mask);
  GetHeaderDataFromText(replyText, ds, ctx.selection, ctx.tables, dialogs);
  result.accepted = !ds.HeaderText.isEmpty();
  result.bodyStart = headerEnd;
  return result;
}

std::size_t ReadBodyValues(std::string_view body, std::size_t count, std::string &scratch,
                           std::int16_t *values) {
  // Works on a copy because `body` is a view of the received bytes. The caller's buffer is used
  // again from file to file, which can save allocating it each time.
  scratch.assign(body);
  for (char &c : scratch)
    if (c == '\r' || c == '\n')
      c = ' ';
  // With no blanks at the end, the reader is at its end exactly when no number is left.
  while (!scratch.empty() && scratch.back() == ' ')
    scratch.pop_back();
  TokenReader reader(scratch);
  for (std::size_t i = 0; i < count; ++i) {
    // Stops at the first missing number and returns how many were read: "12 -3\r\n7\r\n" with a
    // count of 4 gives 3. Numbers beyond `count` are not looked at.
    if (reader.AtEnd())
      return i;
    values[i] = RoundToInt16(reader.NextNumber());
  }
  return count;
}

void BeginBatchReply(DownloadContext &ctx) {
  DownloadState &dl = ctx.download;
  if (dl.FilesOK != 0 || dl.FilesWrong != 0)
    return;
  const Selection &sel = ctx.selection;
  // Zero means that no day is fixed yet. A day already set is kept together with its month.
  if (dl.BatchDay == 0) {
    dl.BatchDay = sel.SelDay;
    dl.BatchMonth = sel.SelMonth;
  }
  dl.Log.Open(ctx.AppDir);
  dl.Log.BatchHeader(ctx.tables.RegionTable(sel.CurRegion, 1), sel.SelDay, sel.SelMonth,
                     ctx.clock.Now());
}

void ProcessDownload(DownloadContext &ctx, const QByteArray &text) {
  DataSet &ds = ctx.dataSet;
  Selection &sel = ctx.selection;
  DownloadState &dl = ctx.download;
  const int p = dl.FetchParmCol;
  const int t = dl.FetchTimeRow;

  // Has to come before the header parse, which is handed the same Selection: the batch's day and
  // month are taken from what was asked for, not from what the file says.
  BeginBatchReply(ctx);

  // The day's data set is made once per batch, from the first file that is surely of this
  // region and date window; until then nothing is written into whatever is in memory.
  bool recordable = !sel.DateNotDownloaded && ds.AllocatedCols() > 0;

  const ReceivedHeader header = ParseReceivedHeader(ctx, text);
  if (!header.accepted) {
    // Without the provider's marker the file is its word that the forecast is not out yet.
    if (header.hasMarker)
      CountRefused(ctx, QStringLiteral("its forecast header could not be read") +
                            (ds.HeaderError.isEmpty() ? QString()
                                                      : QStringLiteral(" (") + ds.HeaderError +
                                                            QLatin1Char(')')));
    PageError(ctx, p, t, header.hasMarker ? header.preview : QString::fromLatin1(text.left(PreviewChars)),
              text.size(), recordable);
    // Still magenta here means PageError left the label alone because the cell is already stored,
    // so it goes back to green with its caption.
    if (Label(ctx, p, t).BackColor == CellColour::Magenta)
      PaintLabel(ctx, p, t, CellColour::Green, Label(ctx, p, t).Caption);
    return;
  }

  // Runs only when the parser found no error of its own, so the parser's message is the one that
  // gets reported.
  if (ds.HeaderError.isEmpty())
    ds.HeaderError = Outside16Bits(ds);
  if (!recordable) {
    // Region and size must both fit before the allocation, because the size of this file becomes
    // the window that WindowMismatch demands of the files after it.
    if (ds.HeaderError.isEmpty() && ds.HdrRegion == sel.CurRegion && ds.NCols > 0) {
      ds.Allocate(ds.NCols, ds.NRows);
      sel.DateNotDownloaded = false;
      recordable = true;
    }
  } else if (ds.HeaderError.isEmpty()) {
    ds.HeaderError = WindowMismatch(ds);
  }
  const bool windowRefused = !ds.HeaderError.isEmpty();

  struct Check {
    bool failed;
    Status status;
    const char *kind;
  };
  // All checks run and each failure is logged. The first one gives the counted reason, while the
  // last one sets the label and the recorded status. A file with both the wrong time and the wrong
  // region is counted for its time, but its label shows the region and its record holds 5.
  const Check checks[] = {
      {t != sel.CurTimeIndex, WrongTime, "TIME error, asked for "},
      {p != sel.CurrentParameter, WrongParameter, "PARAMETER error, asked for "},
      {dl.BatchMonth != sel.SelMonth, WrongMonth, "MONTH error, asked for "},
      {dl.BatchDay != sel.SelDay, WrongDay, "DAY error, asked for "},
      {sel.CurRegion != ds.HdrRegion, WrongRegion, "REGION error, asked for "},
      {!ds.HeaderError.isEmpty(), HeaderOrPageError, "HEADER error, asked for "},
  };
  // Indexed by Status. The place for WrongRegion is empty because its caption is the region found
  // in the header.
  static const char *const Captions[] = {"", "T", "P", "M", "D", "", "H"};
  const QString regionCode = ctx.tables.RegionTable(sel.CurRegion, 1);
  const auto reason = [&](Status failed) {
    switch (failed) {
    case WrongTime:
      // Row 1 is 12z and the hours wrap at midnight: row 13 gives 24 % 24 = 0z and row 16 gives
      // 3z.
      return QStringLiteral("it was for %1z, not %2z").arg(sel.CurrentZuluHour).arg((t + 11) % 24);
    case WrongParameter:
      return QStringLiteral("it was %1, not %2")
          .arg(ParameterName(ctx.tables, sel.CurrentParameter), ParameterName(ctx.tables, p));
    case WrongMonth:
      return QStringLiteral("it was for month %1, not %2").arg(sel.SelMonth).arg(dl.BatchMonth);
    case WrongDay:
      return QStringLiteral("it was for day %1, not %2").arg(sel.SelDay).arg(dl.BatchDay);
    case WrongRegion:
      return QStringLiteral("it was for region %1, not %2").arg(RegionCaption(ds), regionCode);
    default:
      return QStringLiteral("its header is not sound: ") + ds.HeaderError;
    }
  };
  int status = 0;
  for (const Check &c : checks) {
    if (!c.failed)
      continue;
    if (status == 0)
      CountRefused(ctx, reason(c.status));
    status = c.status;
    const QString caption =
        c.status == WrongRegion ? RegionCaption(ds) : QLatin1String(Captions[c.status]);
    PaintLabel(ctx, p, t, CellColour::Red, caption);
    QStringList block{QLatin1String(c.kind) + dl.LoggedUrl + QStringLiteral(" and got:")};
    if (c.status == HeaderOrPageError)
      block << ds.HeaderError;
    block << ds.HeaderText << QString();
    Log(ctx, block);
    // The refused header has already replaced the data set's dimensions; the ones in force before
    // the parse are put back, so that they describe the data in memory again.
    if (c.status == WrongRegion || (c.status == HeaderOrPageError && windowRefused)) {
      ds.NCols = ds.NColsLoaded;
      ds.NRows = ds.NRowsLoaded;
    }
  }

  if (status != 0) {
    --dl.FilesWrong;
    // The failure is recorded only when the batch's data set exists and the cell holds no good
    // forecast that the status would hide.
    if (recordable && ds.CellHeader(p, t, 0) != Stored) {
      ds.DataChanged = true;
      WriteRecord(ctx, p, t, static_cast<std::int16_t>(status));
      RefreshTips(ctx, p, t);
    }
  } else {
    GridLabel label = Label(ctx, p, t);
    label.Caption = NumberText(ds.HdrFcst) + QStringLiteral("hr");
    SetLabel(ctx, p, t, label);
    const std::int16_t stored = ds.CellHeader(p, t, 0);
    const std::int16_t storedPeriod = ds.CellHeader(p, t, 8);
    // A file is taken over an earlier error, over an empty period, or when its forecast period is
    // shorter than the stored one. With 12 hours stored, a 6-hour file replaces it, while files of
    // 12 or 18 hours do not.
    if (stored > 0 || storedPeriod == 0 || storedPeriod > ds.HdrFcst) {
      const std::size_t count = std::size_t(ds.NCols) * std::size_t(ds.NRows);
      // The numbers go into a scratch buffer first and reach the grid only when the body proves
      // complete, so a short file cannot leave a cell half overwritten.
      dl.ValueScratch.resize(count);
      const std::string_view body(text.constData() + header.bodyStart,
                                  static_cast<std::size_t>(text.size() - header.bodyStart));
      const std::size_t read = ReadBodyValues(body, count, dl.BodyScratch, dl.ValueScratch.data());
      if (read < count) {
        ds.HeaderError = QStringLiteral("The data holds %1 of the %2 numbers of its %3 x %4 window")
                             .arg(read)
                             .arg(count)
                             .arg(ds.NCols)
                             .arg(ds.NRows);
        CountRefused(ctx, QStringLiteral("it held %1 of the %2 numbers of its window")
                              .arg(read)
                              .arg(count));
        // The header was good here, so the logged preview starts at the body, where the numbers
        // ran short.
        PageError(ctx, p, t, QString::fromLatin1(body.data(), std::min<qsizetype>(body.size(), PreviewChars)),
                  text.size(), recordable);
      } else {
        if (ctx.hooks.CheckBoxToButtonFace)
          ctx.hooks.CheckBoxToButtonFace(p, t);
        label = Label(ctx, p, t);
        label.BackColor = CellColour::Green;
        label.FontBold = true;
        SetLabel(ctx, p, t, label);
        ++dl.FilesOK;
        ds.DataChanged = true;
        // The record comes first because the UTC offset is worked out from it.
        WriteRecord(ctx, p, t, Stored);
        LearnUtcOffset(ctx, p, t);
        RefreshTips(ctx, p, t);
        CopyIntoGrid(ds, p, t, dl.ValueScratch.data());
        Log(ctx, {QStringLiteral("      Got: ") + dl.LoggedUrl, QString()});
      }
    } else {
      --dl.FilesWrong;
      // An equal period is counted as wrong too, but only a longer one gets a log entry.
      if (storedPeriod < ds.HdrFcst)
        Log(ctx, {QStringLiteral("FORECAST ERROR, asked for ") + dl.LoggedUrl +
                      QStringLiteral(" and got greater forecast period than already have."),
                  QString()});
    }
  }

  // Magenta is left over when the cell kept its stored forecast: the new file's period was no
  // shorter, or its body ran short. The label then returns to green.
  if (Label(ctx, p, t).BackColor == CellColour::Magenta)
    PaintLabel(ctx, p, t, CellColour::Green, Label(ctx, p, t).Caption);
}

void WriteBatchSummary(DownloadContext &ctx) {
  DownloadState &dl = ctx.download;
  dl.Log.Summary(dl.FilesOK, -dl.FilesWrong, ctx.clock.Now());
}

} // namespace kelvara
