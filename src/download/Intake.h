#pragma once

#include <QByteArray>
#include <QString>
#include <string_view>

namespace kelvara {

struct DownloadContext;

// Where a received text's header begins and ends, for the header parser.
struct ReceivedHeader {
  bool hasMarker = false;  // the text holds "---"
  bool accepted = false;   // the parser took the header (HeaderText not empty)
  qsizetype bodyStart = 0; // the first byte after the header
  QString preview;         // the first 300 characters from the second "-" of the "---" on
};

// Parses the header of `text` at its first "---" as the forecast request does: NCols/NRows are
// first copied to NColsLoaded/NRowsLoaded, HeaderText is emptied, and the parser fills the
// header values. Only the header is converted; the body stays in `text`.
ReceivedHeader ParseReceivedHeader(DownloadContext &ctx, const QByteArray &text);

// Reads `count` blank-separated numbers off `body` (CR and LF count as blanks) into `values`,
// each rounded to 16 bits with halves to even; a number above 32767 in magnitude reads -1.
// Returns how many numbers the body held, at most `count`.
std::size_t ReadBodyValues(std::string_view body, std::size_t count, std::string &scratch,
                           std::int16_t *values);

// A reply of the batch that will be counted, a file or a failure: the batch's first one (no
// reply counted yet) fixes the day and month the batch expects, opens the download log and
// writes the batch header; a later one does nothing here.
void BeginBatchReply(DownloadContext &ctx);

// Takes one forecast text just extracted for the cell (FetchParmCol, FetchTimeRow): checks it
// against the request, stores it in the data set, paints the cell's label, counts it for the
// batch and writes the download log. The first file of a batch opens the log and writes the
// batch header; the log stays open until the batch closes it.
void ProcessDownload(DownloadContext &ctx, const QByteArray &text);

// The closing line of a batch in which every request produced an intake; the caller decides.
void WriteBatchSummary(DownloadContext &ctx);

} // namespace kelvara
