#pragma once

#include <QString>

namespace kelvara {

// Words a server put in a page, a status line or a text, fit for a message: the page's body when
// it has one, with markup, scripts, control bytes and angle brackets left out and blanks run
// together; at most about `maxChars` characters, cut at a word and marked " ...".
QString ServerWords(const QString &text, qsizetype maxChars);

struct DownloadContext;

// Fetches the file RequestFile for the cell (FetchParmCol, FetchTimeRow): paints the cell's label
// while it is asked for, skips the hours the provider does not publish, downloads the reply into
// "Data.zip" in the download folder (two tries), extracts it, and hands the text to the date
// probe's header parse (DownloadPending) or to ProcessDownload. A reply without a file is
// examined for the provider's refusal, which sets StopDownloads, and logged.
void GetWeb(DownloadContext &ctx);

} // namespace kelvara
