/*
 * Serves generated forecast archives over HTTP and can spoil them on request. The handler set up
 * in the constructor records the request, copies the configuration under the mutex, picks a fault
 * and answers with ReplyBody. ReplyBody parses the file name, has ForecastText write the text from
 * DayValue or Value, and packs it with MakeZip. The values depend only on their arguments, so the
 * same request with the same configuration gives the same text. Start or Listen runs the server;
 * Stop raises a flag that the slow replies poll, then joins the thread.
 */
#include "TestProvider.h"

#include <httplib.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sys/stat.h>
#include <thread>

namespace kelvara::testprovider {

namespace {

// The index is the parameter number. Slot 0 is a filler, and ParameterOf starts at 1 so that an
// empty code gives 0, its answer for unknown.
const char *const Codes[] = {"",          "wfpm",    "hft",          "hwcritft", "htift",
                             "woustar",   "blwindkt", "blwinddeg",   "wblmaxkt", "maxblrh",
                             "zsfclcldifft", "zsfclclft", "cape",    "dft",      "qswm2",
                             "zblcldifft"};

const char *const Weekdays[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};

// Going through a day count carries over month and year ends: 2010-05-01 shifted by -1 becomes
// 2010-04-30.
Date Shifted(const Date &d, int days) {
  using namespace std::chrono;
  const sys_days shifted =
      sys_days(year_month_day(year(d.year), month(unsigned(d.month)), day(unsigned(d.day)))) +
      std::chrono::days(days);
  const year_month_day ymd(shifted);
  return {int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day()))};
}

// c_encoding() counts from Sunday as 0, which fixes the order of Weekdays; 2010-04-15 gives THU. A
// day past the end of its month, as WrongMonth can produce, counts on into the next month.
const char *Weekday(const Date &d) {
  using namespace std::chrono;
  const weekday wd(sys_days(year_month_day(year(d.year), month(unsigned(d.month)), day(unsigned(d.day)))));
  return Weekdays[wd.c_encoding()];
}

// Whole values are written without a decimal point and others with one decimal: 1260 and 1260.5.
std::string NumberText(double v) {
  char buffer[32];
  if (v == static_cast<double>(static_cast<long>(v)))
    std::snprintf(buffer, sizeof buffer, "%ld", static_cast<long>(v));
  else
    std::snprintf(buffer, sizeof buffer, "%.1f", v);
  return buffer;
}

// A region with an entry of its own in config.windows uses that; the others share config.window.
Window WindowOf(const Config &config, const std::string &region) {
  const auto it = config.windows.find(region);
  return it == config.windows.end() ? config.window : it->second;
}

std::string Page(const std::string &title, const std::string &text) {
  return "<html><head><title>" + title + "</title></head><body><p>" + text +
         "</p></body></html>\n";
}

std::string RefusalPage() {
  return Page("Dr. Zarn Registration System",
              "Welcome to the Registration System. Your user name or password was not "
              "recognised; please register or sign in.");
}

// The other fields count only when ok is true; a refused name may leave some of them filled in.
struct ParsedFile {
  bool ok = false;
  bool previous = false;
  int parameter = 0;
  int hour = 0;
};

// Strips the optional prefix and the fixed ending, then splits the rest at its first dot:
// "previous.wfpm.21z.data.zip" leaves "wfpm.21", which gives previous, parameter 1 and hour 21.
// Names that do not fit return with ok false.
ParsedFile ParseFile(std::string file) {
  ParsedFile parsed;
  static const std::string Prefix = "previous.";
  static const std::string Suffix = "z.data.zip";
  if (file.rfind(Prefix, 0) == 0) {
    parsed.previous = true;
    file.erase(0, Prefix.size());
  }
  if (file.size() <= Suffix.size() || file.compare(file.size() - Suffix.size(), Suffix.size(), Suffix) != 0)
    return parsed;
  file.erase(file.size() - Suffix.size());
  const auto dot = file.find('.');
  if (dot == std::string::npos)
    return parsed;
  parsed.parameter = ParameterOf(file.substr(0, dot));
  const std::string hour = file.substr(dot + 1);
  // Allowing one or two digits and nothing else means std::stoi below can neither throw nor
  // overflow; 24 to 99 get through here and are refused by the range check.
  if (parsed.parameter == 0 || hour.empty() || hour.size() > 2 ||
      hour.find_first_not_of("0123456789") != std::string::npos)
    return parsed;
  parsed.hour = std::stoi(hour);
  parsed.ok = parsed.hour <= 23;
  return parsed;
}

// Builds the archive once for each size and keeps it. The lock is held while building, so
// simultaneous requests wait instead of repeating the work. Map elements stay put when others are
// added, so the returned reference remains valid after the lock is gone.
const std::string &BombArchive(std::size_t bytes) {
  static std::mutex mutex;
  static std::map<std::size_t, std::string> archives;
  std::lock_guard<std::mutex> lock(mutex);
  auto it = archives.find(bytes);
  if (it == archives.end())
    it = archives.emplace(bytes, MakeZip({{"bomb.data", std::string(bytes, '0'), true, 0}})).first;
  return it->second;
}

constexpr double Pi = 3.14159265358979323846;

// The finishing step of SplitMix64: neighbouring inputs give unrelated outputs, and since each
// operation can be undone, different inputs stay different.
std::uint64_t Mixed(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ULL;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

// Numbers in [0, 1) that depend only on where the sequence started.
struct Draws {
  std::uint64_t state;
  double Next() {
    state += 0x9e3779b97f4a7c15ULL;
    // The shift keeps 53 bits, as many as a double holds exactly, so scaling by 2^-53 cannot round
    // up to 1.
    return double(Mixed(state) >> 11) * 0x1.0p-53;
  }
};

// Hashes the region name with FNV-1a and mixes in the field number, so each pair of region and
// field restarts the same sequence on every call and no state needs to be kept.
Draws DrawsFor(const std::string &region, int field) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (const unsigned char c : region)
    h = (h ^ c) * 0x100000001b3ULL;
  return {Mixed(h ^ std::uint64_t(field) * 0x2545f4914f6cdd1dULL)};
}

// A smooth field in [0, 1] over the model grid: three waves of 24 to 60 grid lengths, each in a
// direction and phase of its own for the region, drifting by about a grid length an hour.
double Field(const std::string &region, int field, int col, int row, double hours) {
  Draws draws = DrawsFor(region, field);
  static constexpr double Weights[] = {0.5, 0.3, 0.2};
  double sum = 0;
  for (const double weight : Weights) {
    // The order of the four draws is part of the result: adding, removing or swapping one changes
    // the waves of every region and field.
    const double angle = 2 * Pi * draws.Next();
    const double wavelength = 24 + 36 * draws.Next();
    const double phase = 2 * Pi * draws.Next();
    const double drift = 0.4 + 0.8 * draws.Next();
    // Distance along the wave's direction; subtracting drift * hours moves the whole pattern that
    // way as time passes.
    const double along = col * std::cos(angle) + row * std::sin(angle) - drift * hours;
    sum += weight * std::sin(2 * Pi * along / wavelength + phase);
  }
  // The weights add up to 1, so sum lies within -1 to 1 and the expression within -0.1 to 1.1;
  // clamping flattens the extremes to 0 and 1.
  return std::clamp(0.5 + 0.6 * sum, 0.0, 1.0);
}

// 0 outside the hours of the sun, 1 at its peak.
double Daylight(double local, double rise, double set) {
  // Half a sine wave from rise to set, so the peak lies midway: 13 for 6 to 20, and 14.25 for 9 to
  // 19.5.
  return local <= rise || local >= set ? 0.0 : std::sin(Pi * (local - rise) / (set - rise));
}

} // namespace

// Derives all parameters from a few shared quantities (ground, depth, cloudbase, sun and
// thermals), so that they agree with each other at a point and hour. Fields are numbered after the
// parameter they mainly serve. An unknown parameter gives 0.
double DayValue(const std::string &region, int parameter, int hour, int col, int row, int utcOffset) {
  // Hours since 12z, so that 0z..3z follow 23z.
  const double hours = ((hour - 12) % 24 + 24) % 24;
  const double local = ((hour + utcOffset) % 24 + 24) % 24;
  const double sun = Daylight(local, 6, 20);
  const double thermals = Daylight(local, 9, 19.5); // strongest soon after 14 local
  const auto f = [&](int field) { return Field(region, field, col, row, hours); };

  // Hour 0 is passed instead of hours so that the terrain stands still, and field 100 keeps it
  // clear of the parameter numbers.
  const double ground = 500 + 1500 * Field(region, 100, col, row, 0); // ft above sea level
  const double strength = f(1);
  // Without thermals the layer is 300 ft deep; at their peak it reaches between 1000 and 6300 ft.
  const double depth = 300 + thermals * (700 + 5300 * (0.6 * strength + 0.4 * f(13)));
  // Used by both parameter 10 and parameter 11, so 10 is the top of the layer minus 11, apart from
  // rounding. It turns negative where the cloud base lies above that top.
  const double cloudbase = ground + 500 + depth * (0.6 + 0.9 * f(11));
  double v = 0;
  switch (parameter) {
  case 1: v = thermals * (120 + 560 * strength); break;                   // fpm
  case 2: v = ground + depth; break;                                       // ft MSL
  case 3: v = ground + depth * (0.5 + 0.35 * f(3)); break;                 // ft MSL
  case 4: v = 200 + 2800 * f(4) * (0.3 + 0.7 * thermals); break;           // ft
  case 5: v = thermals * (1 + 14 * f(5)); break;                           // ratio
  case 6: v = 2 + 26 * f(6); break;                                        // kt
  case 7: {                                                                // degrees, veering
    // One direction for the whole region, without regard to column or row. The field then swings
    // it by up to 45 degrees either way, and adding 360 keeps the argument of fmod positive.
    const double prevailing = 360 * DrawsFor(region, 7).Next();
    v = std::fmod(prevailing + 90 * (f(7) - 0.5) + 3 * hours + 360, 360.0);
    break;
  }
  case 8: v = thermals * (-60 + 200 * f(8) * f(8)); break;                // x0.01 kt
  case 9: v = std::min(100.0, 35 + 60 * f(9) + 10 * (1 - sun)); break;     // %
  case 10: v = ground + depth - cloudbase; break;                          // ft
  case 11: v = cloudbase; break;                                           // ft MSL
  case 12: v = 2500 * f(12) * f(12) * (0.3 + 0.7 * thermals); break;     // J/kg
  case 13: v = depth; break;                                               // ft
  case 14: v = sun * (250 + 600 * f(14)); break;                           // W/m2
  case 15: v = (5000 * f(15) - 3500) * (0.4 + 0.6 * thermals); break;      // ft
  default: break;
  }
  // Halves round upwards, also below zero: -2.5 becomes -2. A direction of 359.7 rounds to 360,
  // which the second fmod turns into 0.
  const double rounded = std::floor(v + 0.5);
  return parameter == 7 ? std::fmod(rounded, 360.0) : rounded;
}

// The base encodes its arguments: parameter 1, hour 21, column 10, row 20 gives 1000 + 210 + 10 +
// 40 = 1260. The tests run in order and the first match wins; at row 23 of that column 93 is
// divisible by 31, so the result is 40000 + 1266 = 41266.
double Value(int parameter, int hour, int col, int row) {
  const double base = parameter * 1000 + hour * 10 + col + 2 * row;
  if ((col * 7 + row) % 31 == 0)
    return 40000 + base;
  if ((col + 3 * row) % 17 == 0)
    return -base;
  if ((col + row) % 13 == 0)
    return base + 0.5;
  return base;
}

std::string ParameterCode(int parameter) {
  return parameter >= 1 && parameter <= 15 ? Codes[parameter] : "";
}

int ParameterOf(const std::string &code) {
  for (int p = 1; p <= 15; ++p)
    if (code == Codes[p])
      return p;
  return 0;
}

std::string ForecastText(const Config &config, const std::string &region, int parameter, int hour,
                         bool previousDay, Fault fault) {
  const char *eol = config.crlf ? "\r\n" : "\n";
  Date date = previousDay ? Shifted(config.current, -1) : config.current;
  std::string subgrid = region;
  int validHour = hour;
  int fileParameter = parameter;
  // The Wrong... faults change the inputs before anything is written, so header and values agree
  // with each other and differ only from what was asked. Hour 21 becomes 0, parameter 15 becomes
  // 1, and December becomes January of the same year.
  switch (fault) {
  case Fault::WrongHour: validHour = (hour + 3) % 24; break;
  case Fault::WrongParameter: fileParameter = parameter % 15 + 1; break;
  case Fault::WrongMonth: date.month = date.month % 12 + 1; break;
  case Fault::WrongDay: date = Shifted(date, 1); break;
  case Fault::WrongRegion: subgrid = region == "NW" ? "NE" : "NW"; break;
  default: break;
  }
  // Looked up after the fault is applied, so WrongRegion also brings the other region's window.
  const Window w = WindowOf(config, subgrid);
  const int local = ((validHour + config.utcOffset) % 24 + 24) % 24;
  // The analysis hour lies forecastPeriod before the valid hour, wrapped into 0 to 23: 21 with a
  // period of 9 gives 12, and 3 gives 18.
  const int analysis = ((validHour - config.forecastPeriod) % 24 + 24) % 24;

  std::string text = config.values == Values::Day
                         ? "Kelvara test provider: TEST DATA, not a forecast. The values are an "
                           "invented day, a fixed function of region, parameter, hour, column and row."
                         : "Kelvara test provider: TEST DATA, not a forecast. The values are a fixed "
                           "function of parameter, hour, column and row.";
  text += eol;
  text += "--- " + subgrid + " = region of this test file" + eol;
  text += "Model= RUC20 Param= " + ParameterCode(fileParameter);
  if (fault != Fault::DamagedHeader)
    text += " Fcst= " + std::to_string(config.forecastPeriod);
  text += " AnalZ= " + std::to_string(analysis) + eol;
  // Hours are written times 100 without leading zeros: 21 with an offset of -4 gives 2100 and
  // 1700, and 3 gives 300.
  text += "ValidZ= " + std::to_string(validHour * 100) + " ValidLST= " + std::to_string(local * 100) +
          " Day= " + std::to_string(date.year) + " " + std::to_string(date.month) + " " +
          std::to_string(date.day) + " " + Weekday(date) + eol;
  text += "Subgrid= " + subgrid + " Indexs= " + std::to_string(w.firstCol) + " " +
          std::to_string(w.lastCol) + " " + std::to_string(w.firstRow) + " " +
          std::to_string(w.lastRow) + eol;
  // The header above still announces the full window. For rows 20 to 70 the body stops at 45,
  // which is 26 of 51 rows.
  const int lastRow = fault == Fault::ShortBody ? w.firstRow + (w.lastRow - w.firstRow) / 2 : w.lastRow;
  // Seven characters a number is only an estimate to save reallocations; the string still grows
  // when the numbers are longer.
  text.reserve(text.size() + std::size_t(w.lastCol - w.firstCol + 1) * (lastRow - w.firstRow + 1) * 7);
  for (int r = w.firstRow; r <= lastRow; ++r) {
    for (int c = w.firstCol; c <= w.lastCol; ++c) {
      if (c != w.firstCol)
        text += ' ';
      if (config.values == Values::Day) {
        text += NumberText(DayValue(subgrid, fileParameter, validHour, c, r, config.utcOffset));
      } else {
        const double v = Value(fileParameter, validHour, c, r);
        // The parameter, hour and subgrid used here are those after the fault, matching the
        // header.
        text += NumberText(config.halves ? v : std::trunc(v));
      }
    }
    text += eol;
  }
  return text;
}

// Lets libzip write into a memory source and then reads that source back. Returns an empty string
// when the archive cannot be opened or closed; an entry that cannot be added is left out.
std::string MakeZip(const std::vector<ZipEntry> &entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t *source = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t *archive = source ? zip_open_from_source(source, ZIP_TRUNCATE, &error) : nullptr;
  if (!archive) {
    if (source)
      zip_source_free(source);
    return {};
  }
  // zip_close() gives up the archive's reference to the source. This extra one keeps the finished
  // bytes readable, and the zip_source_free() at the end drops it.
  zip_source_keep(source);
  for (const ZipEntry &e : entries) {
    // The last argument 0 leaves ownership of the bytes with the caller. libzip reads them only at
    // zip_close(), so entries must stay unchanged until then.
    zip_source_t *data = zip_source_buffer(archive, e.data.data(), e.data.size(), 0);
    const zip_int64_t index = data ? zip_file_add(archive, e.name.c_str(), data, ZIP_FL_ENC_RAW) : -1;
    if (index < 0) {
      // A successful zip_file_add() takes over the data source; after a failed one it still has to
      // be freed here.
      if (data)
        zip_source_free(data);
      continue;
    }
    zip_set_file_compression(archive, zip_uint64_t(index), e.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    // A fixed time keeps the clock out of the archive, so repeated runs do not differ by their
    // timestamps.
    zip_file_set_mtime(archive, zip_uint64_t(index), 1271332800, 0);
    // ZIP keeps the Unix mode in the upper 16 bits of the external attributes, which is how an
    // entry becomes a symbolic link.
    if (e.unixMode != 0)
      zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                       zip_uint32_t(e.unixMode) << 16);
  }
  std::string bytes;
  // A failed zip_close() leaves the archive open, so it must be discarded to free it.
  if (zip_close(archive) != 0) {
    zip_discard(archive);
  } else if (zip_source_open(source) == 0) {
    // The size is found by seeking to the end, and the position must go back to the start before
    // reading.
    zip_source_seek(source, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(source);
    zip_source_seek(source, 0, SEEK_SET);
    if (size > 0) {
      bytes.resize(std::size_t(size));
      const zip_int64_t n = zip_source_read(source, bytes.data(), zip_uint64_t(size));
      bytes.resize(n > 0 ? std::size_t(n) : 0);
    }
    zip_source_close(source);
  }
  zip_source_free(source);
  return bytes;
}

// Does not test parsed.ok itself; the request handler answers names that ParseFile refuses before
// it asks for a body. Faults of timing or connection fall to the default case and get the good
// archive.
std::string ReplyBody(const Config &config, const std::string &region, const std::string &file,
                      Fault fault) {
  const ParsedFile parsed = ParseFile(file);
  const std::string entryName = file.substr(0, file.size() - 4); // without ".zip"
  const auto text = [&](Fault textFault) {
    return ForecastText(config, region, parsed.parameter, parsed.hour, parsed.previous, textFault);
  };
  switch (fault) {
  case Fault::NotZip:
    return Page("Service notice", "The forecast you asked for is being prepared; try again later.");
  case Fault::Refusal:
    return RefusalPage();
  case Fault::Http404:
    return Page("Not Found", "No such forecast file.");
  case Fault::Http500:
    return Page("Server Error", "The forecast server failed.");
  case Fault::CrcError: {
    const std::string good = text(Fault::None);
    // Stored without compression so that the phrase can be found in the archive bytes. Changing
    // one letter keeps all lengths and offsets but no longer matches the recorded CRC.
    std::string zip = MakeZip({{entryName, good, false, 0}});
    const auto at = zip.find("TEST DATA");
    if (at != std::string::npos)
      zip[at] = 't';
    return zip;
  }
  case Fault::TruncatedZip: {
    const std::string zip = MakeZip({{entryName, text(Fault::None), true, 0}});
    // A ZIP file has its central directory at the end, so the first half lacks it.
    return zip.substr(0, zip.size() / 2);
  }
  case Fault::EntryDotDot:
    return MakeZip({{"../x", text(Fault::None), true, 0}});
  case Fault::EntryAbsolute:
    return MakeZip({{"/abs/x", text(Fault::None), true, 0}});
  case Fault::EntryBackslash:
    return MakeZip({{"..\\x", text(Fault::None), true, 0}});
  case Fault::SymlinkEntry:
    // For a symbolic link the entry's data is the path it points to.
    return MakeZip({{"x", "../outside.txt", false, S_IFLNK | 0777}});
  case Fault::ZipBomb:
    return BombArchive(config.bombBytes);
  case Fault::ManyEntries: {
    std::vector<ZipEntry> entries;
    for (int i = 0; i < config.manyEntries; ++i) {
      // Appended rather than "e" + std::to_string(i): GCC 12 warns falsely (-Wrestrict) about
      // inserting a literal in front of a temporary string at -O2 and above.
      std::string name = "e";
      name += std::to_string(i);
      name += ".data";
      entries.push_back({std::move(name), "x", false, 0});
    }
    return MakeZip(entries);
  }
  case Fault::NotAvailable:
    return MakeZip({{entryName, "This forecast is not available yet.\n", true, 0}});
  case Fault::WrongHour:
  case Fault::WrongParameter:
  case Fault::WrongMonth:
  case Fault::WrongDay:
  case Fault::WrongRegion:
  case Fault::DamagedHeader:
  case Fault::ShortBody:
    // Here the archive itself is sound; the fault lies in the text inside.
    return MakeZip({{entryName, text(fault), true, 0}});
  default:
    return MakeZip({{entryName, text(Fault::None), true, 0}});
  }
}

// Defined here so that the header needs no httplib. The thread is started only by Start(); under
// Listen() it stays empty and Stop() has nothing to join.
struct TestProvider::Server {
  httplib::Server http;
  std::thread thread;
};

TestProvider::TestProvider(Config initial) : server_(std::make_unique<Server>()), config_(std::move(initial)) {
  // Without the shared-port option a second provider on a taken port fails to start instead of
  // silently answering every other request.
  server_->http.set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const void *>(&yes), sizeof(yes));
  });
  server_->http.Get(R"(/ZAVU/RUC/([^/]+)/FCST/([^/]+))", [this](const httplib::Request &req,
                                                               httplib::Response &res) {
    RecordedRequest record;
    record.target = req.target;
    record.region = req.matches[1];
    record.file = req.matches[2];
    record.id = req.get_param_value("id");
    record.password = req.get_param_value("pw");
    Config config;
    std::size_t served = 0; // requests before this one
    {
      // One lock covers counting, recording and copying, so simultaneous requests get different
      // counts and each sees one consistent configuration. The rest runs on the copy, so a slow
      // reply does not hold up Configure() or Requests().
      std::lock_guard<std::mutex> lock(mutex_);
      served = requests_.size();
      requests_.push_back(record);
      config = config_;
    }
    // Later rules override earlier ones: first the general fault, then the file's own, then a
    // failed sign-in. With faultAfter 2 the counts 0 and 1 are spared and the third request meets
    // the fault, but an entry in fileFaults applies from the first.
    Fault fault = served < std::size_t(std::max(config.faultAfter, 0)) ? Fault::None : config.fault;
    if (const auto it = config.fileFaults.find(record.file); it != config.fileFaults.end())
      fault = it->second;
    if (!config.userId.empty() && (record.id != config.userId || record.password != config.password))
      fault = Fault::Refusal;
    // A name that does not parse gets 404 whatever fault is set, except that a failed sign-in
    // still gets the refusal page.
    if (!ParseFile(record.file).ok && fault != Fault::Refusal) {
      res.status = 404;
      res.set_content(Page("Not Found", "No such forecast file."), "text/html");
      return;
    }
    switch (fault) {
    case Fault::Silent:
      // Polls the flag instead of sleeping for good, so that Stop() can end the wait; the 503 is
      // set only then.
      while (!stopping_)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      res.status = 503;
      return;
    case Fault::Http404:
      res.status = 404;
      res.set_content(ReplyBody(config, record.region, record.file, fault), "text/html");
      return;
    case Fault::Http500:
      res.status = 500;
      res.set_content(ReplyBody(config, record.region, record.file, fault), "text/html");
      return;
    case Fault::Refusal:
      res.status = config.refusalStatus;
      res.set_content(RefusalPage(), "text/html");
      return;
    case Fault::NotZip:
      res.set_content(ReplyBody(config, record.region, record.file, fault), "text/html");
      return;
    case Fault::Trickle:
    case Fault::CloseMidBody: {
      // The content provider runs after this handler has returned, so the body is shared with the
      // lambda instead of living on this stack.
      auto body = std::make_shared<std::string>(ReplyBody(config, record.region, record.file, Fault::None));
      const bool trickle = fault == Fault::Trickle;
      const auto delay = config.trickleDelay;
      res.set_content_provider(body->size(), "application/zip",
                               [this, body, trickle, delay](size_t offset, size_t, httplib::DataSink &sink) {
                                 // Checked on each call, so a long trickle ends soon after Stop();
                                 // returning false breaks off the reply.
                                 if (stopping_)
                                   return false;
                                 if (trickle) {
                                   std::this_thread::sleep_for(delay);
                                   // httplib calls again with the offset advanced by what was
                                   // written, until the announced size is reached.
                                   sink.write(body->data() + offset, 1);
                                   return true;
                                 }
                                 // The first call, at offset 0, sends half the body; the second
                                 // arrives with a larger offset and ends the reply short of the
                                 // announced size.
                                 if (offset > 0)
                                   return false; // the rest never comes
                                 sink.write(body->data(), body->size() / 2);
                                 return true;
                               });
      return;
    }
    default:
      // Damaged archives also go out with the normal status and type, so the client can notice
      // them only from the bytes.
      res.set_content(ReplyBody(config, record.region, record.file, fault), "application/zip");
      return;
    }
  });
}

// The handlers use this object's members, so the server thread has to be finished before they are
// destroyed.
TestProvider::~TestProvider() { Stop(); }

// Binds on the calling thread, so the port or the failure is known before the server thread
// exists. Waiting for is_running() lets the caller send requests or call Stop() as soon as this
// returns.
int TestProvider::Start(const std::string &host, int port) {
  stopping_ = false;
  port_ = port == 0 ? server_->http.bind_to_any_port(host) : (server_->http.bind_to_port(host, port) ? port : -1);
  if (port_ <= 0)
    return -1;
  server_->thread = std::thread([this] { server_->http.listen_after_bind(); });
  while (!server_->http.is_running())
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return port_;
}

bool TestProvider::Listen(const std::string &host, int port) {
  stopping_ = false;
  // Set before listen(), which does not return until the server ends, so that BaseUrl() works from
  // other threads meanwhile.
  port_ = port;
  return server_->http.listen(host, port);
}

// The flag goes up first: Silent and Trickle replies watch it, and the join would otherwise wait
// for them. A second call is harmless because the thread is then no longer joinable.
void TestProvider::Stop() {
  stopping_ = true;
  server_->http.stop();
  if (server_->thread.joinable())
    server_->thread.join();
}

// Uses the port of the last Start() or Listen() and the loopback address, whatever host was given.
std::string TestProvider::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

Config TestProvider::CurrentConfig() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return config_;
}

// Returns a copy, so the caller can go through it while new requests are being recorded.
std::vector<RecordedRequest> TestProvider::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

void TestProvider::ClearRequests() {
  std::lock_guard<std::mutex> lock(mutex_);
  // The length of this list is also the count that faultAfter is compared with, so clearing it
  // spares the next requests again.
  requests_.clear();
}

} // namespace kelvara::testprovider
