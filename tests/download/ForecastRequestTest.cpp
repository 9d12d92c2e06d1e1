/*
 * Sends single forecast requests, and at the end whole download runs, to the test provider and
 * checks what they leave behind. Request() names a file and a cell and calls GetWeb, which fetches
 * the archive, unpacks it, reads its header and stores the values; the tests then look at the data
 * set, the cell's label, the counters, the dialogs and Downloads.txt. A fault set in the provider
 * stays on until it is changed. Counters, log and data set live on between requests, so their
 * order within a test matters: a batch's first counted reply opens the log, and its first accepted
 * header allocates the data set.
 */
#include "DownloadFixture.h"

#include "download/DownloadRun.h"
#include "download/Intake.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <atomic>
#include <map>
#include <set>
#include <thread>

namespace kelvara::test {
namespace {

using Fault = tp::Fault;

// NE's window as the provider sends it: model-grid columns 10..60, rows 20..70.
constexpr int FirstCol = 10, FirstRow = 20, Cols = 51, Rows = 51;

// Adds the checks and switches that the request tests share. The window's columns 10..60 make 60 -
// 10 + 1 = 51, and its rows 20..70 as many.
class ForecastRequest : public DownloadFixture {
protected:
  // Grid cells count from 1 and model-grid points from the window's first one, so column 1 is
  // point 10 and column 51 is point 60. Values are expected rounded, and one larger than 32767 in
  // size is expected as -1. The first four mismatches are printed, while the closing check counts
  // them all.
  void ExpectStoredValues(int p, int t, int hour) {
    int mismatches = 0;
    for (int c = 1; c <= Cols; ++c)
      for (int r = 1; r <= Rows; ++r)
        if (dataSet.CellGrid(p, t, c, r) != ExpectedStored(p, hour, FirstCol + c - 1, FirstRow + r - 1) &&
            ++mismatches < 5)
          ADD_FAILURE() << "cell (" << p << "," << t << ") col " << c << " row " << r << ": "
                        << dataSet.CellGrid(p, t, c, r);
    EXPECT_EQ(mismatches, 0);
  }
  // The log is a text file: no byte below a blank but tabs and line ends, and no DEL.
  static void ExpectTextOnly(const QByteArray &log) {
    for (qsizetype i = 0; i < log.size(); ++i) {
      // Without the cast, a byte of 0x80 or more would be negative where char is signed and would
      // be taken for a control byte.
      const unsigned char c = static_cast<unsigned char>(log[i]);
      if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F) {
        ADD_FAILURE() << "control byte " << int(c) << " at " << i << " of the log";
        return;
      }
    }
  }
  // Stays in force for the requests that follow, until it is set again.
  void SetFault(Fault fault) {
    provider.Configure([fault](tp::Config &c) { c.fault = fault; });
  }
  // Puts the counters back to the start of a batch, so that the next counted reply is its first
  // and writes the log's heading. run.FilesFailed is not touched here; tests that check it across
  // cases clear it themselves.
  void BatchOpen() {
    download.FilesOK = 0;
    download.FilesWrong = 0;
    download.BatchDay = 0;
  }
};

// Follows one good file to the places it reaches: counters, data set, header record, label, log
// and the emptied UnZipTemp folder. The second request then shows which steps a batch takes once.
TEST_F(ForecastRequest, GoodFileIsStoredGreenWithEveryValueAndLogged) {
  Request("wfpm.21z.data.zip", 1, 10);

  ASSERT_EQ(download.FilesOK, 1) << Log().toStdString();
  EXPECT_EQ(download.FilesWrong, 0);
  EXPECT_EQ(dataSet.AllocatedCols(), Cols);
  EXPECT_EQ(dataSet.AllocatedRows(), Rows);
  EXPECT_FALSE(selection.DateNotDownloaded);
  EXPECT_TRUE(dataSet.DataChanged);
  ExpectStoredValues(1, 10, 21);

  const std::int16_t *r = dataSet.HeaderRecord(1, 10);
  // Item 0 is the cell's status, -1 for stored. Then come parameter 1, hour 21, the date, weekday
  // 5 and local hour 17, which is 21z less four hours. Item 8 is the forecast period shown as
  // "9hr", items 12 to 15 are the window, and the last six are the fixed clock's date and time.
  const std::int16_t expected[] = {-1, 1, 21, 4, 15, 2010, 5, 17, 9, 8, 12, 0, 10, 60, 20, 70,
                                   2010, 4, 15, 14, 5, 30};
  for (int item = 0; item < 22; ++item)
    EXPECT_EQ(r[item], expected[item]) << "item " << item;

  const GridLabel &label = grid.At(1, 10);
  EXPECT_EQ(label.BackColor, CellColour::Green);
  EXPECT_EQ(label.Caption, "9hr");
  EXPECT_TRUE(label.FontBold);
  EXPECT_TRUE(grid.checkBoxFace[1][10]);

  const QString url = download.ProviderBase + "/ZAVU/RUC/NE/FCST/wfpm.21z.data.zip?id=pilot&pw=****";
  EXPECT_EQ(download.LoggedUrl, url);
  const QString log = Log();
  EXPECT_TRUE(log.startsWith("\r\nDOWNLOADING FILES FOR NE\r\nTHIS EXPECTED DAY IS 15\r\n"
                             "THIS EXPECTED MONTH IS 4\r\nTHIS DOWNLOAD WAS STARTED AT "))
      << log.toStdString();
  EXPECT_TRUE(log.endsWith("\r\n\r\n      Got: " + url + "\r\n\r\n")) << log.toStdString();
  EXPECT_TRUE(download.Log.IsOpen()) << "the batch keeps its log open";
  EXPECT_TRUE(QDir(dir.Path() + "UnZipTemp").isEmpty());
  EXPECT_TRUE(dialogs.History().empty());

  // The batch's second file does not allocate again.
  dataSet.CellGrid(1, 10, 1, 1) = 777;
  Request("wfpm.0z.data.zip", 1, 13);
  EXPECT_EQ(download.FilesOK, 2);
  // The 777 was written by hand; a fresh allocation would have wiped it.
  EXPECT_EQ(dataSet.CellGrid(1, 10, 1, 1), 777);
  ExpectStoredValues(1, 13, 0);
}

// 19z lies past 12z and is no multiple of three hours, so the request ends before any transfer:
// nothing reaches the provider or the log, and the label is left Magenta.
TEST_F(ForecastRequest, HoursTheProviderDoesNotPublishAreNotAskedFor) {
  grid.At(3, 8).BackColor = CellColour::Orange;
  Request("hwcritft.19z.data.zip", 3, 8);
  EXPECT_TRUE(provider.Requests().empty());
  EXPECT_FALSE(dir.Exists("Downloads.txt"));
  EXPECT_EQ(grid.At(3, 8).BackColor, CellColour::Magenta) << "stays until the grid is repainted";

  // 0, 3, 12, 15 and 18 are multiples of three, so these files are asked for, once each.
  for (const char *file : {"hwcritft.0z.data.zip", "hwcritft.3z.data.zip", "hwcritft.12z.data.zip",
                           "hwcritft.15z.data.zip", "hwcritft.18z.data.zip"}) {
    provider.ClearRequests();
    Request(file, 3, 1);
    EXPECT_EQ(provider.Requests().size(), 1u) << file;
  }
}

// The page and not the HTTP status marks a refusal: 200 and 403 end alike except for
// RequestErrorCode. Unlike a failed file it raises StopDownloads, since the files after it would
// be asked for with the same user id and password.
TEST_F(ForecastRequest, RefusalIsShownOnceStopsTheRunAndIsLogged) {
  for (int status : {200, 403}) {
    SCOPED_TRACE(status);
    dir.Write("Downloads.txt", "");
    dialogs.Clear();
    run.StopDownloads = false;
    provider.Configure([status](tp::Config &c) {
      c.userId = "someone else";
      c.password = "x";
      c.refusalStatus = status;
    });
    // A known colour to start from, so that its return can be checked below.
    grid.At(1, 10).BackColor = CellColour::ButtonFace;
    Request("wfpm.21z.data.zip", 1, 10);
    EXPECT_TRUE(run.StopDownloads);
    ASSERT_EQ(dialogs.Texts().size(), 1);
    EXPECT_EQ(dialogs.Texts()[0], "Your data request has been refused by Dr. Zarn.  Please make sure "
                                  "your Dr. Zarn Username and Password are correct.");
    EXPECT_EQ(provider.Requests().size(), 1u) << "a page arrived: no second try";
    provider.ClearRequests();
    // The entry starts with CR LF, so lines[0] is empty. No batch heading comes before it, unlike
    // for a failed file.
    const QStringList lines = Log().split("\r\n");
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines[0], "");
    EXPECT_TRUE(lines[1].endsWith("Asked for " + download.LoggedUrl));
    EXPECT_TRUE(lines[2].startsWith("Got66 => ERROR => Sent to Dr. Zarns Registration Page =><html>"))
        << lines[2].toStdString();
    EXPECT_TRUE(lines[2].endsWith("<= End"));
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(grid.At(1, 10).BackColor, CellColour::ButtonFace) << "the label gets its colour back";
    EXPECT_EQ(download.RequestErrorCode, status == 200 ? 0 : 403);
  }
}

// A refused connection: the pilot is told at once, and the request counts as the batch's first
// failed file, opening its log.
TEST_F(ForecastRequest, TwoFailedTriesLogFourLinesTellThePilotAndCountAsFailed) {
  // With the provider stopped and the address moved to port 1, the connection is refused at once
  // instead of running into a time limit.
  provider.Stop();
  download.ProviderBase = "http://127.0.0.1:1";
  Request("wfpm.21z.data.zip", 1, 10);

  const QStringList lines = Log().split("\r\n");
  ASSERT_EQ(lines.size(), 13) << Log().toStdString(); // twelve lines and the end after the last CR LF
  EXPECT_EQ(lines[1], "DOWNLOADING FILES FOR NE") << "the batch's first failure opens its log";
  EXPECT_EQ(lines[6], "");
  const QRegularExpression dated(R"(^\S+ +\S.* +Asked for )");
  EXPECT_TRUE(dated.match(lines[7]).hasMatch()) << lines[7].toStdString();
  // The entry is laid out in columns 14 characters wide, so "Asked for " has to start at a
  // multiple of 14.
  EXPECT_EQ(lines[7].indexOf("Asked for ") % 14, 0) << "print zones";
  EXPECT_EQ(lines[8], "Got =><= End");
  EXPECT_EQ(lines[9], "GDATA66 len=0 =><= End");
  EXPECT_EQ(lines[10], "DOWNLOAD ERROR, asked for " + download.LoggedUrl +
                           " and got no connection to the server (it refused the connection)");
  EXPECT_EQ(lines[11], "");
  ASSERT_EQ(dialogs.Texts().size(), 1);
  EXPECT_EQ(dialogs.Texts()[0], "Error 7 Asked for " + download.LoggedUrl +
                                    "\nAnd got no response, possibly a bad internet connection or a firewall.");
  // A lost connection does not end the run, whereas a refusal does.
  EXPECT_FALSE(run.StopDownloads);
  EXPECT_EQ(download.FilesWrong, -1);
  EXPECT_EQ(run.FilesFailed, 1);
  EXPECT_EQ(run.FirstFailure, "no connection to the server (it refused the connection)");
  EXPECT_EQ(grid.At(1, 10).BackColor, CellColour::Red);
  EXPECT_EQ(grid.At(1, 10).Caption, "net");
  EXPECT_EQ(grid.At(1, 10).ToolTipText,
            "Could not be received: no connection to the server (it refused the connection)");
  EXPECT_EQ(dataSet.AllocatedCols(), 0) << "nothing allocated";
}

// Each reply is the batch's first, and a failure: counted as a file with errors, logged through
// the batch's log with its cause, and the cell's label says so.
TEST_F(ForecastRequest, RepliesWithoutAFileAreFailuresLoggedWithTheirCauseAndLeaveNothingBehind) {
  struct Case {
    Fault fault;
    bool pageText; // the log shows the page's own text
    const char *why;
    const char *caption;
  };
  const char *const unsafeEntry = "an archive without a file that may be written (1 entry refused)";
  // Three groups: a page or an error status, whose text goes into the log; an archive that is
  // damaged or cut short; and one turned down for its entries' names, kind, number or size.
  // ManyEntries holds 5000 against a limit of 64, and ZipBomb's entry is judged by the size it
  // declares, 64 MiB against 16 MiB. The caption is the HTTP status where that is the failure,
  // otherwise "zip".
  const Case cases[] = {
      {Fault::NotZip, true,
       "a reply that is not a ZIP archive (\"The forecast you asked for is being prepared; try "
       "again later.\")",
       "zip"},
      {Fault::Http404, true, "HTTP 404 Not Found (\"No such forecast file.\")", "404"},
      {Fault::Http500, true, "HTTP 500 Internal Server Error (\"The forecast server failed.\")", "500"},
      {Fault::CrcError, false, "a damaged archive (CRC error)", "zip"},
      {Fault::TruncatedZip, false, "an incomplete archive (its end is missing)", "zip"},
      {Fault::EntryDotDot, false, unsafeEntry, "zip"},
      {Fault::EntryAbsolute, false, unsafeEntry, "zip"},
      {Fault::EntryBackslash, false, unsafeEntry, "zip"},
      {Fault::SymlinkEntry, false, unsafeEntry, "zip"},
      {Fault::ManyEntries, false, "an archive past the size limits (it holds 5000 entries, more than 64)", "zip"},
      {Fault::ZipBomb, false,
       "an archive past the size limits (an entry declares 67108864 bytes, more than 16777216)", "zip"},
  };
  // These two lie in the program folder, one level above UnZipTemp, where an entry with .. in its
  // name would land. Their text is compared again after each reply.
  dir.Write("x", "outside, untouched");
  dir.Write("outside.txt", "outside, untouched");
  for (const Case &c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fault));
    SetFault(c.fault);
    // The batch keeps its log open between requests, so it is closed before the file is emptied.
    // With the counters reset too, each case begins as a new batch and writes the heading again.
    download.Log.Close();
    dir.Write("Downloads.txt", "");
    BatchOpen();
    // FirstFailure is not cleared: with the count at zero, the next failure has to replace the
    // cause kept from the case before.
    run.FilesFailed = 0;
    dialogs.Clear();
    const auto start = std::chrono::steady_clock::now();
    Request("wfpm.21z.data.zip", 1, 10);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(download.FilesOK, 0);
    EXPECT_EQ(download.FilesWrong, -1);
    EXPECT_EQ(run.FilesFailed, 1);
    EXPECT_EQ(run.FirstFailure, c.why);
    EXPECT_EQ(grid.At(1, 10).BackColor, CellColour::Red);
    EXPECT_EQ(grid.At(1, 10).Caption, c.caption);
    EXPECT_EQ(dataSet.AllocatedCols(), 0) << "nothing allocated";
    EXPECT_FALSE(dataSet.DataChanged);
    EXPECT_TRUE(QDir(dir.Path() + "UnZipTemp").isEmpty());
    EXPECT_EQ(dir.Read("x"), "outside, untouched");
    EXPECT_EQ(dir.Read("outside.txt"), "outside, untouched");
    EXPECT_FALSE(QFileInfo::exists("/abs/x"));
    const QStringList lines = Log().split("\r\n");
    ASSERT_GE(lines.size(), 11) << Log().toStdString();
    EXPECT_EQ(lines[1], "DOWNLOADING FILES FOR NE") << "the batch's first reply opens its log";
    EXPECT_TRUE(lines[7].endsWith("Asked for " + download.LoggedUrl)) << lines[7].toStdString();
    EXPECT_TRUE(lines[8].startsWith("Got =>")) << lines[8].toStdString();
    if (c.pageText) {
      EXPECT_TRUE(lines[8].contains("<html>"));
    } else {
      // A damaged archive is logged by its length and opening, never as its bytes.
      const QByteArray reply = QByteArray::fromStdString(
          tp::ReplyBody(provider.CurrentConfig(), "NE", "wfpm.21z.data.zip", c.fault));
      // ReplyBody yields the bytes the provider sends for this fault. The expected line gives
      // their number and the first 32 of them in upper-case hex, so the archive's control bytes
      // stay out of the text log.
      EXPECT_EQ(lines[8], "Got =>(not text: " + QString::number(reply.size()) + " bytes, starting " +
                              QString::fromLatin1(reply.left(32).toHex(' ').toUpper()) + " ...)<= End");
    }
    EXPECT_EQ(lines[9], "DOWNLOAD ERROR, asked for " + download.LoggedUrl + " and got " + c.why);
    EXPECT_EQ(lines[10], "");
    ExpectTextOnly(dir.Read("Downloads.txt"));
    EXPECT_TRUE(dialogs.History().empty()) << "a reply arrived: no no-response message";
    EXPECT_FALSE(run.StopDownloads);
  }
}

// A server that does not answer, or whose reply breaks off: the no-response message at once, and
// the request counts as a failed file with its cause.
TEST_F(ForecastRequest, BrokenTransfersLeaveNoFileEndWithinTheirLimitsAndCountAsFailed) {
  // Trickle, with 100 ms between its pieces, stays under the 400 ms stall limit, so the 600 ms
  // total limit is what ends it.
  download.Transfer.total = std::chrono::milliseconds(600);
  download.Transfer.stall = std::chrono::milliseconds(400);
  provider.Configure([](tp::Config &c) { c.trickleDelay = std::chrono::milliseconds(100); });
  struct Case {
    Fault fault;
    const char *why;
    const char *message; // the no-response message's last line
  };
  const char *const noResponse = "And got no response, possibly a bad internet connection or a firewall.";
  const char *const brokeOff =
      "And the transfer broke off before the whole file had arrived, possibly a bad internet connection.";
  // Silent sends nothing and gets the no-response wording. The other two had begun to answer, so
  // the pilot reads that the transfer broke off.
  const Case cases[] = {
      {Fault::Silent, "no response from the server (it did not answer in time)", noResponse},
      {Fault::CloseMidBody, "a reply that broke off before its end", brokeOff},
      {Fault::Trickle, "a reply that broke off before its end", brokeOff},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fault));
    SetFault(c.fault);
    download.Log.Close();
    dir.Write("Downloads.txt", "");
    BatchOpen();
    run.FilesFailed = 0;
    run.FirstFailure.clear();
    dialogs.Clear();
    const auto start = std::chrono::steady_clock::now();
    Request("wfpm.21z.data.zip", 1, 10);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    EXPECT_EQ(download.FilesOK, 0);
    EXPECT_EQ(download.FilesWrong, -1);
    EXPECT_EQ(run.FilesFailed, 1);
    EXPECT_EQ(run.FirstFailure, c.why);
    EXPECT_EQ(grid.At(1, 10).Caption, "net");
    EXPECT_TRUE(QDir(dir.Path() + "UnZipTemp").isEmpty());
    ASSERT_EQ(dialogs.Texts().size(), 1) << "one message for the file";
    EXPECT_EQ(dialogs.Texts()[0], "Error " + QString::number(download.RequestErrorCode) + " Asked for " +
                                      download.LoggedUrl + "\n" + c.message);
    EXPECT_NE(download.RequestErrorCode, 0);
    // The part that did arrive is not kept, so the log shows len=0 and nothing between the arrows,
    // followed by the cause.
    EXPECT_TRUE(Log().endsWith("GDATA66 len=0 =><= End\r\nDOWNLOAD ERROR, asked for " + download.LoggedUrl +
                               " and got " + c.why + "\r\n\r\n"))
        << Log().toStdString();
  }
}

// The pilot stopping the transfer is no failure of the server: nothing counted, told or logged
// as one.
TEST_F(ForecastRequest, ATransferThePilotStoppedIsNoFailure) {
  // Replaces the network transfer and raises StopDownloads in the middle of it, as Esc would.
  hooks.Transfer = [this](const TransferRequest &) {
    run.StopDownloads = true; // Esc, while the transfer waited
    TransferResult stopped;
    // A cancelled transfer is marked failed too, so the request has to look at `cancelled` before
    // it counts a failure.
    stopped.failed = true;
    stopped.cancelled = true;
    return stopped;
  };
  Request("wfpm.21z.data.zip", 1, 10);
  EXPECT_EQ(download.FilesWrong, 0);
  EXPECT_EQ(run.FilesFailed, 0);
  EXPECT_TRUE(dialogs.History().empty());
  EXPECT_FALSE(Log().contains("DOWNLOAD ERROR")) << Log().toStdString();
  EXPECT_FALSE(Log().contains("DOWNLOADING FILES FOR")) << "no batch log opened for it";
}

TEST_F(ForecastRequest, OversizedReplyIsAFailureAskedForOnce) {
  download.Transfer.maxBytes = 1000;
  Request("wfpm.21z.data.zip", 1, 10);
  // Asking again would bring the same oversized file. A reply that broke off, in contrast, is
  // asked for twice.
  EXPECT_EQ(provider.Requests().size(), 1u);
  EXPECT_EQ(download.FilesOK, 0);
  EXPECT_EQ(download.FilesWrong, -1);
  EXPECT_EQ(run.FirstFailure, "a reply larger than 1000 bytes");
  EXPECT_TRUE(QDir(dir.Path() + "UnZipTemp").isEmpty());
  // The transfer is given up at the limit, so the full length is not known and the log says "more
  // than". 50 4B 03 04 are the bytes that open a ZIP archive.
  EXPECT_TRUE(Log().contains("Got =>(not text: more than 1000 bytes, starting 50 4B 03 04 "))
      << "the reply's start is logged readably: " << Log().toStdString();
  EXPECT_TRUE(dialogs.History().empty());
}

// The good file opens the batch's log. The page after it has to go through that same log as "Got
// =>", not as the "Got66" entry that a refusal writes.
TEST_F(ForecastRequest, ReplyWithoutAFileGoesThroughTheBatchsOpenLog) {
  Request("wfpm.21z.data.zip", 1, 10);
  SetFault(Fault::NotZip);
  Request("wfpm.0z.data.zip", 1, 13);
  EXPECT_TRUE(download.Log.IsOpen());
  EXPECT_TRUE(Log().contains("\r\nGot =><html>"));
  EXPECT_FALSE(Log().contains("Got66"));
}

// Calls FetchReply without the rest of the request. The provider stays silent, so the wait ends
// when the flag is raised after 100 ms, and neither the target file nor its .part file may remain.
TEST(ReplyTransfer, CancelEndsTheTransferAndLeavesNoFile) {
  tp::TestProvider provider;
  ASSERT_GT(provider.Start(), 0);
  provider.Configure([](tp::Config &c) { c.fault = Fault::Silent; });
  TempProgramDir dir;
  // Written by one thread and read by another, hence atomic. It has to outlive both the request
  // that points to it and the thread that sets it.
  std::atomic<bool> cancel{false};
  TransferRequest request{QString::fromStdString(provider.BaseUrl()) + "/ZAVU/RUC/NE/FCST/wfpm.21z.data.zip",
                          dir.File("Data.zip"), TransferLimits{}, &cancel};
  std::thread canceller([&cancel] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    cancel = true;
  });
  const auto start = std::chrono::steady_clock::now();
  const TransferResult result = FetchReply(request);
  // Joined before the checks, and with nothing that could return early since the start: destroying
  // a thread that is still joinable ends the program.
  canceller.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_TRUE(result.failed);
  EXPECT_TRUE(result.cancelled);
  EXPECT_FALSE(dir.Exists("Data.zip"));
  EXPECT_FALSE(dir.Exists("Data.zip.part"));
}

TEST(ServerWords, KeepOnlyBoundedPlainWords) {
  struct Case {
    const char *name;
    QString text;
    QString words;
  };
  // The body is preferred to the title, scripts and styles go with their content, and runs of
  // blanks and control characters shrink to one blank. &amp; and &quot; are decoded, but &lt; and
  // &gt; stay as written, so no tag can form in the result. With a limit of 60, twelve times
  // "word" with blanks between makes 59 characters and a thirteenth would make 64, so the cut
  // falls before it. A single word of 100 is cut at 60 itself.
  const Case cases[] = {
      {"a page's body", "<html><head><title>Oops</title></head><body><h1>Down</h1><p>Back at 10.</p></body></html>",
       "Down Back at 10."},
      {"a page without a body", "<title>Bad Gateway</title>", "Bad Gateway"},
      {"scripts and styles", "<body><script>var a = '<b>x</b>';</script><style>p{}</style>Busy",
       "Busy"},
      {"entities", "<body>Tom &amp; Jerry &quot;say&quot; it&#39;s&nbsp;down", "Tom & Jerry \"say\" it's down"},
      {"control bytes and brackets", QString("Fault\x01\x1b[31m\x7f") + QChar(0x85) + "here &lt;b&gt; a > b",
       "Fault [31m here &lt;b&gt; a b"},
      {"an unclosed tag", "Error <img src=x onerror=alert(1)", "Error"},
      {"a long text, cut at a word", QString("word ").repeated(30), QString("word ").repeated(12).trimmed() + " ..."},
      {"one long word", QString(100, 'x'), QString(60, 'x') + " ..."},
      {"nothing", "  <p> </p>\r\n", ""},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ServerWords(c.text, 60), c.words) << c.name;
}

// The password has to reach the provider whole, yet be absent from the files in the program folder
// and from the dialogs, for a stored file as well as for a refused request.
TEST_F(ForecastRequest, PasswordTravelsEncodedAndIsWrittenNowhere) {
  settings.UserId = "glider pilot&co";
  // Sent as it is, & would end the value, + could be read as a blank, and %41 as the letter A.
  settings.UserPassword = "p&ss w+rd%41";
  provider.Configure([](tp::Config &c) {
    c.userId = "glider pilot&co";
    c.password = "p&ss w+rd%41";
  });
  // A page that echoes the query, as some servers do.
  provider.Configure([](tp::Config &c) { c.fileFaults["hft.21z.data.zip"] = Fault::NotZip; });
  Request("wfpm.21z.data.zip", 1, 10);
  ASSERT_EQ(download.FilesOK, 1) << Log().toStdString();
  const auto requests = provider.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].password, "p&ss w+rd%41");
  EXPECT_EQ(requests[0].id, "glider pilot&co");
  // & becomes %26, the blank %20, + becomes %2B and % becomes %25, so the password's own %41
  // travels as %2541.
  EXPECT_NE(requests[0].target.find("pw=p%26ss%20w%2Brd%2541"), std::string::npos) << requests[0].target;
  EXPECT_NE(requests[0].target.find("id=glider%20pilot%26co"), std::string::npos);

  // A refused request whose page shows the password in each form a server might echo it.
  provider.Configure([](tp::Config &c) { c.password = "other"; });
  Request("hft.21z.data.zip", 2, 10);
  EXPECT_TRUE(run.StopDownloads);
  // Closed first, so that text the log may still hold is in the file when the folder is read.
  download.Log.Close();

  const QByteArray all = AllWrittenBytes() + dialogs.Texts().join("\n").toLatin1();
  // The password as typed, as it is sent, and form-encoded with + for the blank.
  for (const char *form : {"p&ss w+rd%41", "p%26ss%20w%2Brd%2541", "p%26ss+w%2Brd%2541"})
    EXPECT_FALSE(all.contains(form)) << form;
  EXPECT_TRUE(Log().contains("&pw=****"));
}

// The mask has to match three spellings of the secret: plain, percent-encoded, and with + for the
// blank. The last one has %2b in lower case, so hex digits must match in either case.
TEST_F(ForecastRequest, SecretMaskCoversEchoedForms) {
  SecretMask mask;
  mask.SetSecret("p&ss w+rd%41");
  EXPECT_EQ(mask.Apply("a p&ss w+rd%41 b p%26ss%20w%2Brd%2541 c p%26ss+w%2brd%2541 d"),
            "a **** b **** c **** d");
  mask.SetSecret("");
  EXPECT_EQ(mask.Apply("nothing to hide"), "nothing to hide");
}

// A header that names another hour, parameter, month or day, or that is damaged, turns the cell
// red with a letter and puts a status code into item 0 of its record. None of the five files is
// counted as stored.
TEST_F(ForecastRequest, WrongFilesAreRedWithTheirLetterAndLogged) {
  struct Case {
    Fault fault;
    std::int16_t status;
    const char *caption;
    const char *kind;
  };
  const Case cases[] = {
      {Fault::WrongHour, 1, "T", "TIME error, asked for "},
      {Fault::WrongParameter, 2, "P", "PARAMETER error, asked for "},
      {Fault::WrongMonth, 3, "M", "MONTH error, asked for "},
      {Fault::WrongDay, 4, "D", "DAY error, asked for "},
      {Fault::DamagedHeader, 6, "H", "HEADER error, asked for "},
  };
  // One good file first, so the data set exists and wrong files get their records.
  Request("wfpm.21z.data.zip", 1, 10);
  ASSERT_EQ(download.FilesOK, 1);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.caption);
    SetFault(c.fault);
    const int before = download.FilesWrong;
    Request("wfpm.15z.data.zip", 1, 4);
    // The counter runs downwards, one step for each file with errors.
    EXPECT_EQ(download.FilesWrong, before - 1);
    EXPECT_EQ(dataSet.CellHeader(1, 4, 0), c.status);
    EXPECT_EQ(grid.At(1, 4).BackColor, CellColour::Red);
    EXPECT_EQ(grid.At(1, 4).Caption, c.caption);
    const QString log = Log();
    // For status 6 the reason in HeaderError comes before the header text; the other kinds log the
    // header text alone.
    const QString block = c.kind + download.LoggedUrl + " and got:\r\n" +
                          (c.status == 6 ? dataSet.HeaderError + "\r\n" : QString()) +
                          dataSet.HeaderText + "\r\n\r\n";
    EXPECT_TRUE(log.endsWith(block)) << log.right(600).toStdString();
    // Back to no status, so that the next case cannot pass on this one's code.
    dataSet.CellHeader(1, 4, 0) = 0;
  }
  EXPECT_EQ(download.FilesOK, 1);
}

// The label reports the latest reply, red with the code NW, while the record keeps the -1 of the
// good file: a file of another region must not cost the cell what it has.
TEST_F(ForecastRequest, FileOfAnotherRegionShowsItsCodeAndKeepsStoredData) {
  Request("wfpm.21z.data.zip", 1, 10);
  SetFault(Fault::WrongRegion);
  Request("wfpm.21z.data.zip", 1, 10);
  EXPECT_EQ(dataSet.CellHeader(1, 10, 0), -1) << "stored data stays";
  EXPECT_EQ(grid.At(1, 10).Caption, "NW");
  EXPECT_EQ(grid.At(1, 10).BackColor, CellColour::Red);
  EXPECT_EQ(dataSet.NCols, Cols) << "the window goes back after a region error";
  EXPECT_TRUE(Log().contains("REGION error, asked for " + download.LoggedUrl + " and got:\r\n"));
}

// A stored cell takes a new file if its forecast period is shorter: 6 replaces 9, 12 after 6 is
// refused and logged, and 6 after 6 is refused without a log entry. Both refusals count in
// FilesWrong, which ends at -2.
TEST_F(ForecastRequest, ForecastPeriodRule) {
  const auto withPeriod = [this](int hours) {
    provider.Configure([hours](tp::Config &c) { c.forecastPeriod = hours; });
  };
  withPeriod(9);
  Request("wfpm.21z.data.zip", 1, 10);
  withPeriod(6);
  Request("wfpm.21z.data.zip", 1, 10);
  EXPECT_EQ(download.FilesOK, 2);
  EXPECT_EQ(dataSet.CellHeader(1, 10, 8), 6);
  EXPECT_EQ(grid.At(1, 10).Caption, "6hr");

  withPeriod(12);
  // A value set by hand, to show whether the refused file writes into the grid.
  dataSet.CellGrid(1, 10, 1, 1) = 4321;
  Request("wfpm.21z.data.zip", 1, 10);
  EXPECT_EQ(download.FilesOK, 2);
  EXPECT_EQ(download.FilesWrong, -1);
  // Item 8 still holds the stored period of 6, although the label shows the 12 of the refused
  // file.
  EXPECT_EQ(dataSet.CellHeader(1, 10, 8), 6);
  EXPECT_EQ(dataSet.CellGrid(1, 10, 1, 1), 4321);
  EXPECT_EQ(grid.At(1, 10).Caption, "12hr") << "until the next repaint";
  EXPECT_TRUE(Log().endsWith("FORECAST ERROR, asked for " + download.LoggedUrl +
                             " and got greater forecast period than already have.\r\n\r\n"));

  const QString before = Log();
  withPeriod(6);
  Request("wfpm.21z.data.zip", 1, 10);
  EXPECT_EQ(download.FilesWrong, -2);
  EXPECT_EQ(Log(), before) << "an equal period writes nothing";
}

// The header is accepted but the body ends too soon. The cell gets status 6, the code a damaged
// header gives as well, yet its label is an orange "na" instead of a red "H".
TEST_F(ForecastRequest, ShortBodyIsAPageErrorAndTheCellKeepsItsValues) {
  Request("wfpm.21z.data.zip", 1, 10);
  SetFault(Fault::ShortBody);
  Request("wfpm.0z.data.zip", 1, 13);
  EXPECT_EQ(dataSet.CellHeader(1, 13, 0), 6);
  // No value from the short body may be left in the grid.
  EXPECT_EQ(dataSet.CellGrid(1, 13, 5, 5), 0);
  EXPECT_EQ(grid.At(1, 13).Caption, "na");
  EXPECT_EQ(grid.At(1, 13).BackColor, CellColour::Orange);
  EXPECT_TRUE(Log().contains("PAGE ERROR, asked for " + download.LoggedUrl + " and got confused with "));

  // A stored cell keeps its data and record.
  Request("wfpm.21z.data.zip", 1, 10);
  // The fault is still on, so this cell was sent a short file too; status 6 must not replace the
  // -1 of stored data.
  EXPECT_EQ(dataSet.CellHeader(1, 10, 0), -1);
  ExpectStoredValues(1, 10, 21);
}

// Hands the bytes of an extracted file straight to ProcessDownload, with no transfer or archive,
// to see how a page error quotes them in the log.
TEST_F(ForecastRequest, ExtractedFileThatIsNoTextIsLoggedByItsLengthAndOpening) {
  struct Case {
    const char *name;
    QByteArray file;
    QString opening; // of what follows "got confused with "
  };
  // The length is given because the literal contains zero bytes, at which a plain C string would
  // end. Thirteen written bytes and the closing zero make 14.
  const QByteArray binary("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03 x\x7f", 14);
  // The number is the length of the whole file, 14 + 400 = 414 and 6 + 2 + 40 = 48, even where the
  // quoted opening starts later: in the second case at byte five, the second dash. CR, LF and tab
  // count as text, so the last case is quoted as it is.
  const Case cases[] = {
      {"no marker", binary + QByteArray(400, 'a'), "(not text: 414 bytes, starting 1F 8B 08 00 00"},
      // After the marker the preview starts at its second "-".
      {"after the marker", "abc---\x01\x02" + QByteArray(40, 'z'),
       "(not text: 48 bytes, starting 2D 2D 01 02 7A"},
      {"text stays text", "line one\r\nline\ttwo", "line one\r\nline\ttwo"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    dir.Write("Downloads.txt", "");
    BatchOpen();
    // Request would have set these two; with ProcessDownload called directly, the test has to name
    // the cell itself.
    download.FetchParmCol = 1;
    download.FetchTimeRow = 10;
    ProcessDownload(ctx, c.file);
    const QString log = Log();
    const QString lead = "PAGE ERROR, asked for " + download.LoggedUrl + " and got confused with ";
    ASSERT_TRUE(log.contains(lead)) << log.toStdString();
    EXPECT_TRUE(log.mid(log.indexOf(lead) + lead.size()).startsWith(c.opening)) << log.toStdString();
    ExpectTextOnly(dir.Read("Downloads.txt"));
    download.Log.Close();
  }
}

// The text carries the wrong day, so its header is quoted in the log and takes the inserted bytes
// with it. They have to appear as \x01, \x1B, \x7F and \x00, while the printable [2J between them
// stays as it is.
TEST_F(ForecastRequest, ControlBytesInAReceivedHeaderAreLoggedEscaped) {
  std::string text = tp::ForecastText(provider.CurrentConfig(), "NE", 1, 21, false, Fault::WrongDay);
  const auto line = text.find("= region of this test file");
  ASSERT_NE(line, std::string::npos);
  // The length of 7 keeps the final zero byte, at which the literal would otherwise end.
  text.insert(line, std::string("\x01\x1b[2J\x7f\0", 7));
  BatchOpen();
  download.FetchParmCol = 1;
  download.FetchTimeRow = 10;
  ProcessDownload(ctx, QByteArray::fromStdString(text));
  EXPECT_EQ(dataSet.CellHeader(1, 10, 0), 4) << "the header was read: the day is wrong";
  EXPECT_TRUE(Log().contains("DAY error, asked for")) << Log().toStdString();
  EXPECT_TRUE(Log().contains("\\x01\\x1B[2J\\x7F\\x00= region of this test file")) << Log().toStdString();
  ExpectTextOnly(dir.Read("Downloads.txt"));
}

// None of the first three replies has a header that passes, so the old record (-1) and value (55)
// must stay, and DateNotDownloaded remains set. ShortBody has a good header: it clears the flag
// and makes a new data set, so the 55 becomes 0 even though the file's own values are not stored.
TEST_F(ForecastRequest, FilesBeforeTheDataSetExistsWriteNothingIntoMemory) {
  // Yesterday's data set is still in memory while today's batch starts.
  dataSet.Allocate(Cols, Rows);
  dataSet.CellHeader(2, 10, 0) = -1;
  dataSet.CellGrid(2, 10, 3, 3) = 55;
  for (Fault fault : {Fault::DamagedHeader, Fault::NotZip, Fault::WrongRegion}) {
    SetFault(fault);
    Request("hft.21z.data.zip", 2, 10);
  }
  EXPECT_EQ(grid.At(2, 10).Caption, "NW");
  EXPECT_EQ(download.FilesWrong, -3) << "the page that is no archive is a failure too";
  EXPECT_FALSE(dataSet.DataChanged);
  EXPECT_EQ(dataSet.CellHeader(2, 10, 0), -1);
  EXPECT_EQ(dataSet.CellGrid(2, 10, 3, 3), 55);
  EXPECT_TRUE(selection.DateNotDownloaded);

  // The first file whose header passes makes today's data set.
  SetFault(Fault::ShortBody);
  Request("hft.21z.data.zip", 2, 10);
  EXPECT_FALSE(selection.DateNotDownloaded);
  EXPECT_EQ(dataSet.CellHeader(2, 10, 0), 6);
  EXPECT_EQ(dataSet.CellGrid(2, 10, 3, 3), 0);
}

TEST_F(ForecastRequest, WindowOtherThanTheDataSetsIsAHeaderError) {
  Request("wfpm.21z.data.zip", 1, 10);
  // 61 - 11 + 1 = 51 columns, as many as the data set has. Comparing sizes would not notice this
  // shift by one point, so the limits themselves have to be compared.
  provider.Configure([](tp::Config &c) { c.windows["NE"] = {11, 61, 20, 70}; });
  Request("hft.21z.data.zip", 2, 10);
  EXPECT_EQ(dataSet.CellHeader(2, 10, 0), 6);
  EXPECT_EQ(grid.At(2, 10).Caption, "H");
  EXPECT_EQ(dataSet.HeaderError,
            "Data window Indexs= 11 61 20 70 differs from the data set's window Indexs= 10 60 20 70");
  // 80 - 10 + 1 = 71 columns by 51 rows: this window differs in size as well, and the message
  // names the size.
  provider.Configure([](tp::Config &c) { c.windows["NE"] = {10, 80, 20, 70}; });
  Request("hft.21z.data.zip", 2, 10);
  EXPECT_TRUE(dataSet.HeaderError.contains("71 x 51 points")) << dataSet.HeaderError.toStdString();
  // NCols has to go on describing the data set in memory, not the window of the rejected file.
  EXPECT_EQ(dataSet.NCols, Cols);
  EXPECT_EQ(download.FilesOK, 1);
}

// The offset is the header's local hour less its UTC hour: 16 - 21 = -5 replaces the fixture's -4
// and is shown and saved once. For 0z the local hour is 19, and 19 - 0 less 24 gives -5 again, so
// there is no second save.
TEST_F(ForecastRequest, UtcOffsetIsLearnedFromTheLocalHour) {
  provider.Configure([](tp::Config &c) { c.utcOffset = -5; });
  Request("wfpm.21z.data.zip", 1, 10);
  EXPECT_EQ(selection.UtcOffset, -5);
  EXPECT_EQ(shownOffset, -5);
  EXPECT_EQ(mapIniSaves, 1);
  // 0z at local 19 folds to -5 too: nothing more happens.
  Request("wfpm.0z.data.zip", 1, 13);
  EXPECT_EQ(mapIniSaves, 1);
  // 21z at local 5 folds to -16, which is no time zone: not taken.
  provider.Configure([](tp::Config &c) { c.utcOffset = 8; });
  Request("hft.21z.data.zip", 2, 10);
  ASSERT_EQ(dataSet.CellHeader(2, 10, 0), -1);
  EXPECT_EQ(selection.UtcOffset, -5);
  EXPECT_EQ(mapIniSaves, 1);
}

// With DownloadPending set, the reply serves the date probe: its day goes into the selection, here
// the 14th for the "previous." file, and neither a data set nor a log comes of it. The flag is
// cleared whether or not the reply has a header.
TEST_F(ForecastRequest, DateProbeParsesTheHeaderOnly) {
  selection.DownloadPending = true;
  Request("previous.wfpm.18z.data.zip", 1, 7);
  EXPECT_FALSE(selection.DownloadPending);
  EXPECT_FALSE(dataSet.HeaderText.isEmpty());
  EXPECT_EQ(selection.SelDay, 14);
  EXPECT_EQ(dataSet.AllocatedCols(), 0);
  EXPECT_FALSE(dir.Exists("Downloads.txt"));

  // HeaderText still holds the first probe's header at this point. Unless it is emptied, the page
  // would pass for an answer.
  SetFault(Fault::NotZip);
  selection.DownloadPending = true;
  Request("wfpm.18z.data.zip", 1, 7);
  EXPECT_FALSE(selection.DownloadPending);
  EXPECT_TRUE(dataSet.HeaderText.isEmpty());
}

// One file is stored and one is of the wrong day. FilesWrong is -1 by then, and the line has to
// give it as 1.
TEST_F(ForecastRequest, BatchSummaryLine) {
  Request("wfpm.21z.data.zip", 1, 10);
  SetFault(Fault::WrongDay);
  Request("wfpm.0z.data.zip", 1, 13);
  WriteBatchSummary(ctx);
  EXPECT_TRUE(Log().contains("GOT 1 FILES BUT ALSO GOT 1 FILES WITH ERRORS\r\nFinished at ")) << Log().toStdString();
  EXPECT_TRUE(Log().endsWith("\r\n\r\n\r\n\r\n"));
}

} // namespace
} // namespace kelvara::test

#include "download/AvailabilityContext.h"
#include "download/GridDownloadHooks.h"
#include "download/GridTimeRows.h"
#include "mapview/MapState.h"

namespace kelvara::test {
namespace {

// Puts the availability grid in the place of the fake one and follows a good file, then one of the
// wrong day, onto its labels.
TEST_F(ForecastRequest, RequestPaintsTheAvailabilityGrid) {
  AvailabilityState avail;
  GridTimeRows rows;
  MapState map;
  AvailabilityContext availability{dir.Path(), avail, rows, selection, dataSet, tables, settings,
                                   map, dialogs, clock, {}};
  int changes = 0;
  availability.hooks.GridChanged = [&changes] { ++changes; };
  // Starts from empty hooks, so that no callback into FakeGrid is left over.
  hooks = DownloadHooks{};
  BindGridHooks(hooks, availability);
  avail.grid.Ptime(1, 10).BackColor = CellColour::Yellow;
  // Hidden and with an old caption, so the request has to show the label as well as write it anew.
  avail.grid.Forcast(1, 10).Visible = false;
  avail.grid.Forcast(1, 10).Caption = "old";

  Request("wfpm.21z.data.zip", 1, 10);
  ASSERT_EQ(download.FilesOK, 1);
  const GridLabel &label = avail.grid.Forcast(1, 10);
  EXPECT_TRUE(label.Visible);
  EXPECT_EQ(label.BackColor, CellColour::Green);
  EXPECT_EQ(label.Caption, "9hr");
  EXPECT_TRUE(label.FontBold);
  // The tooltips' refresh also sets the check box's prediction colour again.
  EXPECT_FALSE(avail.grid.Ptime(1, 10).ToolTipText.isEmpty());
  // The hook is called directly, on a cell no request touches, because a request's tooltip refresh
  // colours the check box once more and would hide its effect.
  avail.grid.Ptime(3, 3).BackColor = CellColour::Yellow;
  hooks.CheckBoxToButtonFace(3, 3);
  EXPECT_EQ(avail.grid.Ptime(3, 3).BackColor, CellColour::ButtonFace);
  EXPECT_GT(changes, 0);

  SetFault(Fault::WrongDay);
  Request("hft.21z.data.zip", 2, 10);
  EXPECT_EQ(avail.grid.Forcast(2, 10).BackColor, CellColour::Red);
  EXPECT_EQ(avail.grid.Forcast(2, 10).Caption, "D");
}

// The date probe and the batch of the download run over the real request and the provider.
class RunOverProvider : public ForecastRequest {
protected:
  // GetWeb leads to the fixture's Request, so a run goes through transfer, archive and header. The
  // date list always yields 15 April 2010, which leaves it to the provider's day whether the probe
  // matches.
  RunOverProvider() {
    selection.SeeDate = selection.LastDateText = "Today";
    runCtx.hooks.GetWeb = [this](const QString &file, int p, int t) { Request(file, p, t); };
    runCtx.hooks.DateFromDateCombo = [this] {
      selection.SelYear = 2010;
      selection.SelMonth = 4;
      selection.SelDay = 15;
    };
    runCtx.hooks.CellYellowAndVisible = [this](int p, int t) { return yellow.count({p, t}) > 0; };
  }
  // The expected box quotes the URL in its logged form, with the password masked, which is what
  // the last argument asks for.
  QString BrokenOff(const QString &file) const {
    return "Error 18 Asked for " +
           ProviderUrl(download.ProviderBase, "NE", file, "pilot", "secret", true) +
           "\nAnd the transfer broke off before the whole file had arrived, possibly a bad "
           "internet connection.";
  }

  int firstRow = 1, lastRow = 16;
  std::set<std::pair<int, int>> yellow;
  // FilesOK, FilesWrong and BatchDay are the fields the requests themselves count in, so the run's
  // closing message is built from what they did.
  DownloadRunContext runCtx{run,           selection,          dataSet,           tables,
                            settings,      firstRow,           lastRow,           dialogs,
                            clock,         download.FilesOK,   download.FilesWrong, download.BatchDay,
                            {}};
};

// The probe asks for the current and the previous day's 18z file but shows one box for both. A
// dropped reply is told by its own message, with no second box about the date; where both replies
// arrived, the box names the provider's day or the cause.
TEST_F(RunOverProvider, ProbeTroubleAndDroppedRepliesAreToldWithTheirCause) {
  const QString trouble = "Having trouble receiving the data for this map for Today.  Please try again. 4/15 <> ";
  struct Case {
    const char *name;
    std::map<std::string, Fault> fileFaults;
    tp::Date providerDay;
    QStringList shown;
  };
  // A provider day of the 17th makes its previous day the 16th, so the selected 15th matches
  // neither and no batch follows. Where both files fail, no day is learned at all.
  const Case cases[] = {
      // The probe's two requests ask one question: one box, not one per request and then another.
      {"every file", {{"wfpm.18z.data.zip", Fault::CloseMidBody}, {"previous.wfpm.18z.data.zip", Fault::CloseMidBody}},
       {2010, 4, 15}, {BrokenOff("wfpm.18z.data.zip")}},
      {"the current day's", {{"wfpm.18z.data.zip", Fault::CloseMidBody}}, {2010, 4, 17},
       {BrokenOff("wfpm.18z.data.zip")}},
      {"the previous day's", {{"previous.wfpm.18z.data.zip", Fault::CloseMidBody}}, {2010, 4, 17},
       {BrokenOff("previous.wfpm.18z.data.zip")}},
      // Both replies arrived, of other days: that is what the pilot is told.
      {"none", {}, {2010, 4, 17}, {trouble + "4/17"}},
      // The current day's reply held no header: what it held instead, or the server's failure
      // in words, never the reply's bytes.
      {"an error status", {{"wfpm.18z.data.zip", Fault::Http404}}, {2010, 4, 17},
       {trouble + "HTTP 404 Not Found (\"No such forecast file.\")"}},
      {"every file an error status",
       {{"wfpm.18z.data.zip", Fault::Http500}, {"previous.wfpm.18z.data.zip", Fault::Http500}},
       {2010, 4, 15},
       {trouble + "HTTP 500 Internal Server Error (\"The forecast server failed.\")"}},
      {"every file a damaged archive",
       {{"wfpm.18z.data.zip", Fault::CrcError}, {"previous.wfpm.18z.data.zip", Fault::CrcError}},
       {2010, 4, 15}, {trouble + "a damaged archive (CRC error)"}},
      {"a page", {{"wfpm.18z.data.zip", Fault::NotZip}}, {2010, 4, 17},
       {trouble + "a reply that is not a ZIP archive (\"The forecast you asked for is being "
                  "prepared; try again later.\")"}},
      {"a text without header", {{"wfpm.18z.data.zip", Fault::NotAvailable}}, {2010, 4, 17},
       {trouble + "This forecast is not available yet."}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.Clear();
    provider.ClearRequests();
    // Sets the general fault, the faults by file and the day together, so that nothing is carried
    // over from the case before.
    provider.Configure([&c](tp::Config &config) {
      config.fault = Fault::None;
      config.fileFaults = c.fileFaults;
      config.current = c.providerDay;
    });
    GetForecastClick(runCtx);
    EXPECT_EQ(dialogs.Texts(), c.shown);
    // The first entry is enough to look at, because the faults within a case are of one kind. Both
    // files dropped make 2 + 2 = 4 requests, one dropped makes 3.
    const bool dropped = !c.fileFaults.empty() && c.fileFaults.begin()->second == Fault::CloseMidBody;
    EXPECT_EQ(provider.Requests().size(), 2u + (dropped ? c.fileFaults.size() : 0))
        << "a dropped reply is asked for twice";
    EXPECT_FALSE(run.RunInProgress);
  }

  // In the batch every request is a question of its own: each failed one is told, and the end
  // of the batch counts them as failed.
  dialogs.Clear();
  provider.Configure([](tp::Config &config) {
    config.current = {2010, 4, 15};
    config.fileFaults = {{"wfpm.0z.data.zip", Fault::CloseMidBody}, {"hft.21z.data.zip", Fault::CloseMidBody}};
  });
  yellow = {{1, 10}, {1, 13}, {2, 10}};
  // The day matches now, so the probe shows no box. 21z is stored, and the two drops are told one
  // by one before the closing box, which names the cause of the first.
  GetForecastClick(runCtx);
  EXPECT_EQ(download.FilesOK, 1);
  EXPECT_EQ(dialogs.Texts(), QStringList({BrokenOff("wfpm.0z.data.zip"), BrokenOff("hft.21z.data.zip"),
                                          "Received 1 file, but 2 files could not be received; the "
                                          "first got a reply that broke off before its end."}));
  EXPECT_EQ(download.FilesWrong, -2);
}

} // namespace
} // namespace kelvara::test
