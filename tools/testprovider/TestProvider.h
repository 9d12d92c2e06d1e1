#pragma once

// A stand-in for the forecast provider: answers the program's requests on 127.0.0.1 with ZIP
// archives of generated forecast texts, or with the pages and faults a real server may send.
// Used in-process by tests and benchmarks, and as a small executable for trying the program.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kelvara::testprovider {

enum class Fault {
  None,
  Silent,         // accepts the request and never answers
  Trickle,        // answers one byte at a time with a pause between
  CloseMidBody,   // announces the whole archive, sends half, closes the connection
  Http404,        // status 404 with a short page
  Http500,        // status 500 with a short page
  NotZip,         // an HTML page instead of an archive
  Refusal,        // the refusal page, which holds "Registration System"
  CrcError,       // an archive whose entry fails its CRC check
  TruncatedZip,   // the first half of an archive
  EntryDotDot,    // the entry is named "../x"
  EntryAbsolute,  // "/abs/x"
  EntryBackslash, // "..\x"
  SymlinkEntry,   // a symbolic-link entry
  ZipBomb,        // a small archive that inflates past any sane size
  ManyEntries,    // thousands of small entries
  WrongHour,      // the text answers another hour
  WrongParameter, // another parameter
  WrongMonth,     // another month
  WrongDay,       // another day
  WrongRegion,    // another region
  DamagedHeader,  // a header without its "Fcst=" key
  ShortBody,      // half the rows of the window
  NotAvailable,   // an archive whose text has no forecast header (the data is not there yet)
};

struct Date {
  int year = 2010;
  int month = 4;
  int day = 15;
};

// Model-grid columns and rows of a region's data window, 1-based and inclusive.
struct Window {
  int firstCol = 10;
  int lastCol = 60;
  int firstRow = 20;
  int lastRow = 70;
};

// What the forecast texts hold.
enum class Values {
  Day,   // a believable soaring day: smooth fields in each parameter's own range and unit
  Probe, // Value(): coded numbers with halves, negatives and values above 32767
};

struct Config {
  Date current;              // the provider's current forecast day; "previous." files are a day earlier
  int forecastPeriod = 9;    // "Fcst=" in hours
  int utcOffset = -4;        // local hour = Zulu hour + this, for "ValidLST="
  Window window;             // for every region not in `windows`
  std::map<std::string, Window> windows;
  bool crlf = false;         // line ends of the generated texts
  Values values = Values::Day;
  bool halves = true;        // Probe only; false: whole numbers only (the halves cut off)
  // When `userId` is not empty, requests with another id or password get the refusal page.
  std::string userId;
  std::string password;
  int refusalStatus = 200;   // e.g. 401 or 403 to serve the refusal as an error status
  Fault fault = Fault::None; // for every file not in `fileFaults`
  // Requests answered as asked before `fault` applies, counted since the start or the last
  // ClearRequests(): 2 spares the date probe's two requests, so that the probe settles the day
  // and every file of the batch meets the fault.
  int faultAfter = 0;
  std::map<std::string, Fault> fileFaults; // by remote file name, e.g. "wfpm.21z.data.zip"
  std::chrono::milliseconds trickleDelay{50};
  std::size_t bombBytes = 64u << 20;
  int manyEntries = 5000;
};

struct RecordedRequest {
  std::string target;   // path and query as they arrived, still percent-encoded
  std::string region;
  std::string file;
  std::string id;       // decoded query values
  std::string password;
};

class TestProvider {
public:
  explicit TestProvider(Config config = {});
  ~TestProvider();
  TestProvider(const TestProvider &) = delete;
  TestProvider &operator=(const TestProvider &) = delete;

  // Listens on host:port (0 picks a free port) on a thread of its own; returns the port, or -1.
  int Start(const std::string &host = "127.0.0.1", int port = 0);
  // Blocks the caller until Stop() from another thread or a signal handler.
  bool Listen(const std::string &host, int port);
  void Stop();
  std::string BaseUrl() const; // "http://127.0.0.1:<port>"

  // Changes the configuration between requests.
  template <typename Fn> void Configure(Fn &&change) {
    std::lock_guard<std::mutex> lock(mutex_);
    change(config_);
  }
  Config CurrentConfig() const;
  std::vector<RecordedRequest> Requests() const;
  void ClearRequests();

private:
  struct Server;
  std::unique_ptr<Server> server_;
  mutable std::mutex mutex_;
  Config config_;
  std::vector<RecordedRequest> requests_;
  std::atomic<bool> stopping_{false};
  int port_ = 0;
};

// The value the generated text holds for parameter 1..15 at a Zulu hour and a model-grid column
// and row: mostly whole numbers, some halves (rounded to even when stored), some negative, and
// some above 32767 (stored as -1).
double Value(int parameter, int hour, int col, int row);

// The value of a believable day for parameter 1..15 of a region at a Zulu hour and a model-grid
// column and row, a whole number in the parameter's unit (feet, knots, degrees, ...). Fields are
// smooth over the grid, drift from hour to hour and differ from region to region; thermals,
// heating and the boundary layer follow the sun of local hour = Zulu hour + `utcOffset`.
double DayValue(const std::string &region, int parameter, int hour, int col, int row, int utcOffset);

// The provider's file code of parameter 1..15 ("wfpm", "hft", ...), and back (0 when unknown).
std::string ParameterCode(int parameter);
int ParameterOf(const std::string &code);

// The generated forecast text of one file: a preamble that says it is test data, the header
// after "---", then the rows of the window. `fault` may be one of the Wrong..., DamagedHeader or
// ShortBody faults, or None.
std::string ForecastText(const Config &config, const std::string &region, int parameter, int hour,
                         bool previousDay, Fault fault = Fault::None);

struct ZipEntry {
  std::string name;
  std::string data;
  bool deflate = true;
  unsigned unixMode = 0; // 0: a plain file; else the entry's Unix mode, e.g. S_IFLNK | 0777
};
// A ZIP archive of the entries, built in memory.
std::string MakeZip(const std::vector<ZipEntry> &entries);

// The whole reply body for a remote file (what the server sends), for callers that need the
// bytes without a server.
std::string ReplyBody(const Config &config, const std::string &region, const std::string &file,
                      Fault fault);

} // namespace kelvara::testprovider
