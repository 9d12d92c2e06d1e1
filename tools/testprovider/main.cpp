// kelvara-testprovider: serves generated forecast files on 127.0.0.1 at the program's default
// provider address, so the program can be tried without the real provider.
//
//   kelvara-testprovider [--port N] [--day YYYY-MM-DD] [--period HOURS] [--offset HOURS]
//                        [--user ID --password PW] [--fault NAME [--fault-after N]]
//                        [--values day|probe]
//
// The day defaults to today (local time). The values are an invented soaring day; "probe" serves
// the coded numbers with halves, negatives and values above 32767 that the tests use. Ctrl-C
// stops it.

#include "TestProvider.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cstring>
#include <iterator>
#include <string>

#ifndef KELVARA_PROVIDER_BASE
#define KELVARA_PROVIDER_BASE "http://127.0.0.1:8642"
#endif

using namespace kelvara::testprovider;

namespace {

int DefaultPort() {
  const std::string base = KELVARA_PROVIDER_BASE;
  const auto colon = base.rfind(':');
  const int port = colon == std::string::npos ? 0 : std::atoi(base.c_str() + colon + 1);
  return port > 0 ? port : 80;
}

struct FaultName {
  const char *name;
  Fault fault;
  const char *does;
};

// In the order --help lists them: transfer faults, archive faults, then forecast texts that
// answer something other than what was asked.
constexpr FaultName Faults[] = {
    {"none", Fault::None, "serves every file as asked (the default)"},
    {"silent", Fault::Silent, "accepts each request and never answers"},
    {"trickle", Fault::Trickle, "sends the archive one byte at a time, 50 ms apart"},
    {"close", Fault::CloseMidBody, "announces the whole archive, sends half, closes the connection"},
    {"404", Fault::Http404, "answers status 404 with a short page"},
    {"500", Fault::Http500, "answers status 500 with a short page"},
    {"notzip", Fault::NotZip, "sends an HTML page instead of an archive"},
    {"refusal", Fault::Refusal, "sends the refusal page, as to a wrong account"},
    {"crc", Fault::CrcError, "an archive whose entry fails its CRC check"},
    {"truncated", Fault::TruncatedZip, "the first half of an archive"},
    {"dotdot", Fault::EntryDotDot, "an archive whose entry is named \"../x\""},
    {"absolute", Fault::EntryAbsolute, "an archive whose entry is named \"/abs/x\""},
    {"backslash", Fault::EntryBackslash, "an archive whose entry is named \"..\\x\""},
    {"symlink", Fault::SymlinkEntry, "an archive whose entry is a symbolic link"},
    {"bomb", Fault::ZipBomb, "a small archive that inflates to 64 MiB"},
    {"many", Fault::ManyEntries, "an archive of 5000 one-byte entries"},
    {"na", Fault::NotAvailable, "an archive whose text has no forecast header (not out yet)"},
    {"hour", Fault::WrongHour, "a forecast of another hour (three hours on)"},
    {"parameter", Fault::WrongParameter, "a forecast of the next parameter"},
    {"month", Fault::WrongMonth, "a forecast of the next month"},
    {"day", Fault::WrongDay, "a forecast of the next day"},
    {"region", Fault::WrongRegion, "a forecast of another region"},
    {"header", Fault::DamagedHeader, "a forecast whose header lacks its \"Fcst=\" key"},
    {"short", Fault::ShortBody, "a forecast with half the rows of its window"},
};

// `help`: asked for, so it goes to standard output and the exit is a success.
int Usage(bool help = false) {
  std::FILE *out = help ? stdout : stderr;
  std::fprintf(out, "usage: kelvara-testprovider [--port N] [--day YYYY-MM-DD] [--period H] "
                    "[--offset H] [--user ID --password PW] [--fault NAME [--fault-after N]] "
                    "[--values day|probe]\n"
                    "faults (--fault NAME), for every file served:\n");
  for (const FaultName &f : Faults)
    std::fprintf(out, "  %-10s %s\n", f.name, f.does);
  std::fprintf(out, "--fault-after N: the first N requests are served as asked and the fault "
                    "applies from then on;\n"
                    "  2 spares the date probe, e.g. --fault 500 --fault-after 2 serves the probe "
                    "and a 500 page for every later file\n");
  return help ? 0 : 2;
}

} // namespace

int main(int argc, char **argv) {
  Config config;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  config.current = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  // The shipped sample map (central Pennsylvania, region NE) lies around model-grid column 240,
  // row 122: its region's files cover it, so a trial run paints circles on it.
  config.windows["NE"] = {215, 265, 97, 147};
  int port = DefaultPort();

  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h")
      return Usage(true);
    const char *value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (!value)
      return Usage();
    ++i;
    if (arg == "--port") {
      port = std::atoi(value);
    } else if (arg == "--day") {
      if (std::sscanf(value, "%d-%d-%d", &config.current.year, &config.current.month,
                      &config.current.day) != 3)
        return Usage();
    } else if (arg == "--period") {
      config.forecastPeriod = std::atoi(value);
    } else if (arg == "--offset") {
      config.utcOffset = std::atoi(value);
    } else if (arg == "--user") {
      config.userId = value;
    } else if (arg == "--password") {
      config.password = value;
    } else if (arg == "--fault") {
      const auto it = std::find_if(std::begin(Faults), std::end(Faults),
                                   [value](const FaultName &f) { return std::strcmp(f.name, value) == 0; });
      if (it == std::end(Faults))
        return Usage();
      config.fault = it->fault;
    } else if (arg == "--fault-after") {
      char *end = nullptr;
      const long after = std::strtol(value, &end, 10);
      if (end == value || *end != '\0' || after < 0 || after > 1000000)
        return Usage();
      config.faultAfter = int(after);
    } else if (arg == "--values") {
      if (std::strcmp(value, "day") == 0)
        config.values = Values::Day;
      else if (std::strcmp(value, "probe") == 0)
        config.values = Values::Probe;
      else
        return Usage();
    } else {
      return Usage();
    }
  }

  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  TestProvider provider(config);
  if (provider.Start("127.0.0.1", port) < 0) {
    std::fprintf(stderr, "kelvara-testprovider: cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  std::printf("Serving test forecasts for %04d-%02d-%02d on %s (Ctrl-C stops)\n", config.current.year,
              config.current.month, config.current.day, provider.BaseUrl().c_str());
  std::fflush(stdout);
  int signal = 0;
  sigwait(&signals, &signal);
  provider.Stop();
  return 0;
}
