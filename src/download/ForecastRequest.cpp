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

namespace kelvara {

namespace {

const QString ZipName = QStringLiteral("Data.zip");

QByteArray ReadWhole(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return QByteArray();
  return file.readAll();
}

// The first words of a text for a message: markup left out, blanks run together, at most
// about a line.
QString FirstWords(const QString &text) {
  static const QRegularExpression markup(QStringLiteral("<[^>]*>"));
  QString words = QString(text).replace(markup, QStringLiteral(" ")).simplified();
  constexpr qsizetype MaxChars = 60;
  if (words.size() > MaxChars) {
    const qsizetype cut = words.lastIndexOf(QLatin1Char(' '), MaxChars);
    words = words.left(cut > 0 ? cut : MaxChars) + QStringLiteral(" ...");
  }
  return words;
}

// The block of a reply without a file, through the batch's log when it is open.
// `cutOff`: `raw` is the start of a reply stopped at the size cap. `probing`: the request is one
// of the date probe's. `broken`: the reply began to arrive and broke off.
void LogReplyWithoutFile(DownloadContext &ctx, const QByteArray &raw, bool cutOff, bool probing,
                         bool broken) {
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
    if (!userStopped && !(probing && ctx.run.ProbeNoResponseShown)) {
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
  rest << QString();
  dl.Log.Lines(rest);
  if (ownLog)
    dl.Log.Close();
}

} // namespace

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
  for (int attempt = 0; attempt < 2; ++attempt) {
    TransferRequest request{dl.RequestUrl, zipPath, dl.Transfer, nullptr};
    const TransferResult result = hooks.Transfer ? hooks.Transfer(request) : FetchReply(request);
    if (result.errorCode != 0)
      dl.RequestErrorCode = result.errorCode;
    broken = result.brokenOff;
    httpStatus = result.httpStatus;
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

  if (QFileInfo::exists(zipPath))
    ExtractAll(zipPath, ctx.UnzipTempFolder, dl.Unzip);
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
        ctx.run.ProbeTrouble = dl.Mask.Apply(FirstWords(QString::fromLatin1(text.left(2000))));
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
    if (dl.ReplyText.contains(QStringLiteral("Registration System"))) {
      MaskingDialogs(ctx.dialogs, dl.Mask)
          .Message(QStringLiteral("Your data request has been refused by Dr. Zarn.  Please make "
                                  "sure your Dr. Zarn Username and Password are correct."));
      dl.ReplyText = QStringLiteral(" ERROR => Sent to Dr. Zarns Registration Page =>") +
                     dl.ReplyText.left(200);
      ctx.run.StopDownloads = true;
    }
    if (probing)
      ctx.run.ProbeTrouble = httpStatus >= 400
                                 ? QStringLiteral("HTTP ") + QString::number(httpStatus)
                                 : dl.Mask.Apply(FirstWords(dl.ReplyText.left(2000)));
    LogReplyWithoutFile(ctx, raw, cutOff, probing, broken);
  }

  restoreLabel();
}

} // namespace kelvara
