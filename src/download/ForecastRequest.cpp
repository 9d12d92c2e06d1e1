#include "download/ForecastRequest.h"

#include "datastore/DataSet.h"
#include "datastore/ProgramSettings.h"
#include "datastore/Selection.h"
#include "datastore/Tables.h"
#include "datastore/TextHelpers.h"
#include "download/DownloadContext.h"
#include "download/DownloadHooks.h"
#include "download/DownloadRunState.h"
#include "download/DownloadState.h"
#include "download/Intake.h"
#include "download/MaskingDialogs.h"
#include "download/UnzipTempFolder.h"
#include "platform/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace kelvara {

namespace {

const QString ZipName = QStringLiteral("Data.zip");

QByteArray ReadWhole(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return QByteArray();
  return file.readAll();
}

// Whether the start of a reply reads as text: a page, not an archive's bytes.
bool ReadsAsText(const QByteArray &raw) {
  const QByteArray start = raw.left(2048);
  return std::none_of(start.begin(), start.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x20 && u != '\t' && u != '\n' && u != '\r') || u == 0x7F;
  });
}

// What the pilot is told of a reply that came and held no file the program could take: the HTTP
// status with the server's own words, or the archive's fault. Never the reply's bytes.
QString ReplyFailure(long httpStatus, const QByteArray &reasonPhrase, const QByteArray &raw,
                     bool cutOff, qsizetype cap, const UnzipResult &unzip) {
  constexpr qsizetype PageWords = 80;
  const QString page = ReadsAsText(raw) ? ServerWords(QString::fromLatin1(raw.left(16384)), PageWords)
                                        : QString();
  const QString quoted = page.isEmpty() ? QString() : QStringLiteral(" (\"") + page + QStringLiteral("\")");
  if (httpStatus >= 400) {
    const QString reason = ServerWords(QString::fromLatin1(reasonPhrase), 40);
    return QStringLiteral("HTTP ") + QString::number(httpStatus) +
           (reason.isEmpty() ? QString() : QLatin1Char(' ') + reason) +
           (page.compare(reason, Qt::CaseInsensitive) == 0 ? QString() : quoted);
  }
  if (cutOff)
    return QStringLiteral("a reply larger than %1 bytes").arg(cap);
  switch (unzip.fault) {
  case UnzipFault::NotZip:
    // An archive's opening without its closing directory: one cut short on the way.
    return raw.startsWith("PK\x03\x04") ? QStringLiteral("an incomplete archive (its end is missing)")
                                         : QStringLiteral("a reply that is not a ZIP archive") + quoted;
  case UnzipFault::Damaged:
    return QStringLiteral("a damaged archive (") + unzip.cause + QLatin1Char(')');
  case UnzipFault::Limits:
    return QStringLiteral("an archive past the size limits (") + unzip.cause + QLatin1Char(')');
  case UnzipFault::Local:
    return QStringLiteral("an archive that could not be unpacked here (") + unzip.cause +
           QLatin1Char(')');
  case UnzipFault::None:
    break;
  }
  return unzip.skipped == 0 ? QStringLiteral("an archive without a file")
                            : QStringLiteral("an archive without a file that may be written (%1 %2 refused)")
                                  .arg(unzip.skipped)
                                  .arg(unzip.skipped == 1 ? QStringLiteral("entry") : QStringLiteral("entries"));
}

// The block of a reply without a file, through the batch's log when it is open.
// `cutOff`: `raw` is the start of a reply stopped at the size cap. `probing`: the request is one
// of the date probe's. `broken`: the reply began to arrive and broke off.
// `failure`: why the request failed (empty when it is not counted as failed), logged after the
// reply. `replied`: a reply came, so the no-response message is not for it.
void LogReplyWithoutFile(DownloadContext &ctx, const QByteArray &raw, bool cutOff, bool probing,
                         bool broken, const QString &failure, bool replied) {
  DownloadState &dl = ctx.download;
  const bool ownLog = !dl.Log.IsOpen();
  if (ownLog)
    dl.Log.Open(ctx.AppDir);
  const QDateTime now = ctx.clock.Now();
  const QString shown = dl.ReplyText.left(2000);
  dl.Log.Lines({QString(),
                DownloadLogFile::PrintZone(DownloadLogFile::ShortDate(now.date())) +
                    DownloadLogFile::PrintZone(DownloadLogFile::LongTime(now.time())) +
                    QStringLiteral("Asked for ") + dl.LoggedUrl,
                (ownLog ? QStringLiteral("Got66 =>") : QStringLiteral("Got =>")) +
                    (cutOff ? DownloadLogFile::Received(shown, qsizetype(dl.Transfer.maxBytes), true)
                            : DownloadLogFile::Received(shown, raw.size())) +
                    QStringLiteral("<= End")});
  QStringList rest;
  // A transfer the user stopped (Esc, or closing the window) is no connection trouble.
  const bool userStopped = ctx.run.StopDownloads || ctx.run.CloseRequested;
  if (TrimBlanks(shown).isEmpty()) {
    MaskingDialogs dialogs(ctx.dialogs, dl.Mask);
    if (!replied && !userStopped && !(probing && ctx.run.ProbeNoResponseShown)) {
      if (probing)
        ctx.run.ProbeNoResponseShown = true;
      dialogs.Message(QStringLiteral("Error ") + QString::number(dl.RequestErrorCode) +
                      QStringLiteral(" Asked for ") + dl.LoggedUrl +
                      (broken ? QStringLiteral("\nAnd the transfer broke off before the whole "
                                               "file had arrived, possibly a bad internet "
                                               "connection.")
                              : QStringLiteral("\nAnd got no response, possibly a bad internet "
                                               "connection or a firewall.")));
    }
    rest << QStringLiteral("GDATA66 len=") + QString::number(raw.size()) + QStringLiteral(" =>") +
                DownloadLogFile::Received(QString::fromLatin1(raw.left(80)), raw.size()) +
                QStringLiteral("<= End");
  }
  if (!failure.isEmpty())
    rest << QStringLiteral("DOWNLOAD ERROR, asked for ") + dl.LoggedUrl + QStringLiteral(" and got ") +
                failure;
  rest << QString();
  dl.Log.Lines(rest);
  if (ownLog)
    dl.Log.Close();
}

} // namespace

QString ServerWords(const QString &text, qsizetype maxChars) {
  static const QRegularExpression body(QStringLiteral("<body[^>]*>(.*)"),
                                       QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression code(QStringLiteral("<(script|style)\\b.*?(</\\1\\s*>|$)"),
                                       QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression markup(QStringLiteral("<[^>]*(>|$)"));
  const QRegularExpressionMatch inBody = body.match(text);
  QString words = inBody.hasMatch() ? inBody.captured(1) : text;
  words.replace(code, QStringLiteral(" "));
  words.replace(markup, QStringLiteral(" "));
  words.replace(QLatin1String("&nbsp;"), QLatin1String(" "))
      .replace(QLatin1String("&quot;"), QLatin1String("\""))
      .replace(QLatin1String("&#39;"), QLatin1String("'"))
      .replace(QLatin1String("&amp;"), QLatin1String("&"));
  for (QChar &c : words) {
    const char16_t u = c.unicode();
    if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == u'<' || u == u'>')
      c = QLatin1Char(' ');
  }
  words = words.simplified();
  if (words.size() > maxChars) {
    const qsizetype cut = words.lastIndexOf(QLatin1Char(' '), maxChars);
    words = words.left(cut > 0 ? cut : maxChars) + QStringLiteral(" ...");
  }
  return words;
}

void GetWeb(DownloadContext &ctx) {
  DownloadState &dl = ctx.download;
  const DownloadHooks &hooks = ctx.hooks;
  const int p = dl.FetchParmCol;
  const int t = dl.FetchTimeRow;
  const bool probing = ctx.selection.DownloadPending;
  if (probing)
    ctx.run.ProbeTrouble.clear();

  GridLabel label = hooks.GetLabel ? hooks.GetLabel(p, t) : GridLabel{};
  if (!label.Visible) {
    label.Caption.clear();
    label.Visible = true;
  }
  const CellColour before = label.BackColor;
  label.BackColor = CellColour::Magenta;
  if (hooks.SetLabel)
    hooks.SetLabel(p, t, label);
  if (hooks.Yield)
    hooks.Yield();

  const auto restoreLabel = [&] {
    if (!hooks.GetLabel || !hooks.SetLabel)
      return;
    GridLabel now = hooks.GetLabel(p, t);
    if (now.BackColor == CellColour::Magenta) {
      now.BackColor = before;
      hooks.SetLabel(p, t, now);
    }
  };

  // The provider publishes 12z..21z only every three hours: the others stay magenta until the
  // next repaint of the grid.
  if (!HourIsRequested(RequestHour(dl.RequestFile)))
    return;

  const QString password = ctx.settings.UserPassword;
  dl.Mask.SetSecret(password);
  const QString region = ctx.tables.RegionTable(ctx.selection.CurRegion, 1);
  dl.RequestUrl = ProviderUrl(dl.ProviderBase, region, dl.RequestFile, ctx.settings.UserId,
                              password, false);
  dl.LoggedUrl = ProviderUrl(dl.ProviderBase, region, dl.RequestFile, ctx.settings.UserId,
                             password, true);

  if (!EmptyUnzipTemp(ctx.AppDir, ctx.UnzipTempFolder)) {
    MaskingDialogs(ctx.dialogs, dl.Mask)
        .Message(QStringLiteral("The download folder ") + ctx.UnzipTempFolder +
                 QStringLiteral(" is not a plain folder inside the program folder, so nothing can "
                                "be downloaded.  Please remove it and start the program again."));
    ctx.run.StopDownloads = true;
    restoreLabel();
    return;
  }
  const QString zipPath = ctx.UnzipTempFolder + QLatin1Char('/') + ZipName;

  dl.RequestErrorCode = 0;
  QByteArray raw;
  bool cutOff = false;
  bool broken = false;
  long httpStatus = 0;
  QByteArray reasonPhrase;
  bool arrived = false; // a try ended with the server's complete reply, empty or not
  bool cancelled = false;
  TransferResult trouble; // the last try that failed with a cause, for the pilot's words
  trouble.failed = true;
  for (int attempt = 0; attempt < 2; ++attempt) {
    TransferRequest request{dl.RequestUrl, zipPath, dl.Transfer, nullptr};
    const TransferResult result = hooks.Transfer ? hooks.Transfer(request) : FetchReply(request);
    if (result.errorCode != 0)
      dl.RequestErrorCode = result.errorCode;
    if (result.failed && (result.errorCode != 0 || result.brokenOff))
      trouble = result;
    cancelled = result.cancelled;
    broken = result.brokenOff;
    httpStatus = result.httpStatus;
    reasonPhrase = result.reasonPhrase;
    arrived = !result.failed;
    if (!result.failed && QFileInfo(zipPath).size() > 0) {
      raw = ReadWhole(zipPath);
      break;
    }
    // An oversized reply is not asked for again: it counts as a reply without a file.
    if (result.tooLarge) {
      raw = result.head;
      cutOff = true;
      break;
    }
    if (result.cancelled)
      break;
  }

  UnzipResult unzip;
  if (QFileInfo::exists(zipPath))
    unzip = ExtractAll(zipPath, ctx.UnzipTempFolder, dl.Unzip);
  QFile::remove(zipPath);

  const QStringList files =
      QDir(ctx.UnzipTempFolder)
          .entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::System, QDir::Name);
  if (!files.isEmpty()) {
    const QString path = ctx.UnzipTempFolder + QLatin1Char('/') + files.first();
    const QByteArray text = ReadWhole(path);
    if (ctx.selection.DownloadPending) {
      const ReceivedHeader header = ParseReceivedHeader(ctx, text);
      if (!header.hasMarker) {
        ctx.dataSet.HeaderText.clear();
        ctx.run.ProbeTrouble = dl.Mask.Apply(ServerWords(QString::fromLatin1(text.left(2000)), 60));
      } else if (!header.accepted) {
        ctx.run.ProbeTrouble = QStringLiteral("a forecast header that could not be read");
      }
      ctx.selection.DownloadPending = false;
    } else {
      ProcessDownload(ctx, text);
    }
    dl.ReplyText.clear();
    QFile::remove(path);
  } else {
    ctx.dataSet.HeaderText.clear();
    ctx.selection.DownloadPending = false;
    dl.ReplyText = TrimBlanks(QString::fromLatin1(raw));
    const bool refused = dl.ReplyText.contains(QStringLiteral("Registration System"));
    if (refused) {
      MaskingDialogs(ctx.dialogs, dl.Mask)
          .Message(QStringLiteral("Your data request has been refused by Dr. Zarn.  Please make "
                                  "sure your Dr. Zarn Username and Password are correct."));
      dl.ReplyText = QStringLiteral(" ERROR => Sent to Dr. Zarns Registration Page =>") +
                     dl.ReplyText.left(200);
      ctx.run.StopDownloads = true;
    }
    // A request that brought no file is the server's failure, said as one, whether a reply came
    // (an error page, a faulty archive) or none did (no connection, no answer in time, a reply
    // cut off): never data not published yet. Not the refusal, which ends the run with its own
    // message, nor a transfer the user stopped.
    const bool blank = TrimBlanks(dl.ReplyText.left(2000)).isEmpty();
    const bool replied = !blank || (arrived && httpStatus >= 400);
    const bool userStopped = cancelled || ctx.run.StopDownloads || ctx.run.CloseRequested;
    QString failure;
    if (!refused && replied)
      failure = ReplyFailure(httpStatus, reasonPhrase, raw, cutOff, qsizetype(dl.Transfer.maxBytes),
                             unzip);
    else if (!refused && !userStopped)
      failure = arrived ? QStringLiteral("an empty reply from the server") : NoReplyCause(trouble);
    failure = dl.Mask.Apply(failure);
    if (probing)
      ctx.run.ProbeTrouble = failure;
    const bool counted = !probing && !failure.isEmpty();
    if (counted)
      BeginBatchReply(ctx);
    LogReplyWithoutFile(ctx, raw, cutOff, probing, broken, failure, replied);
    if (counted) {
      --dl.FilesWrong;
      if (ctx.run.FilesFailed++ == 0)
        ctx.run.FirstFailure = failure;
      // Until the grid is next repainted, as for a file refused: the cell stays due.
      if (hooks.GetLabel && hooks.SetLabel) {
        GridLabel failed = hooks.GetLabel(p, t);
        failed.BackColor = CellColour::Red;
        failed.Caption = httpStatus >= 400 ? QString::number(httpStatus)
                         : replied         ? QStringLiteral("zip")
                                           : QStringLiteral("net");
        failed.ToolTipText = QStringLiteral("Could not be received: ") + failure;
        hooks.SetLabel(p, t, failed);
      }
    }
  }

  restoreLabel();
}

} // namespace kelvara
