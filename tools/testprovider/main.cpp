// kelvara-testprovider: serves generated forecast files on 127.0.0.1 at the program's default
// provider address, so the program can be tried without the real provider.
//
//   kelvara-testprovider [--port N] [--day YYYY-MM-DD] [--period HOURS] [--offset HOURS]
//                        [--user ID --password PW] [--fault NAME] [--values day|probe]
//
// The day defaults to today (local time). The values are an invented soaring day; "probe" serves
// the coded numbers with halves, negatives and values above 32767 that the tests use. Ctrl-C
// stops it.

#include "TestProvider.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cstring>
#include <map>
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

const std::map<std::string, Fault> &FaultNames() {
  static const std::map<std::string, Fault> names = {
      {"none", Fault::None}, {"silent", Fault::Silent}, {"trickle", Fault::Trickle},
      {"close", Fault::CloseMidBody}, {"404", Fault::Http404}, {"500", Fault::Http500},
      {"notzip", Fault::NotZip}, {"refusal", Fault::Refusal}, {"crc", Fault::CrcError},
      {"truncated", Fault::TruncatedZip}, {"dotdot", Fault::EntryDotDot},
      {"absolute", Fault::EntryAbsolute}, {"backslash", Fault::EntryBackslash},
      {"symlink", Fault::SymlinkEntry}, {"bomb", Fault::ZipBomb}, {"many", Fault::ManyEntries},
      {"hour", Fault::WrongHour}, {"parameter", Fault::WrongParameter}, {"month", Fault::WrongMonth},
      {"day", Fault::WrongDay}, {"region", Fault::WrongRegion}, {"header", Fault::DamagedHeader},
      {"short", Fault::ShortBody}, {"na", Fault::NotAvailable}};
  return names;
}

int Usage() {
  std::fprintf(stderr, "usage: kelvara-testprovider [--port N] [--day YYYY-MM-DD] [--period H] "
                       "[--offset H] [--user ID --password PW] [--fault NAME] [--values day|probe]\n"
                       "faults:");
  for (const auto &[name, fault] : FaultNames())
    std::fprintf(stderr, " %s", name.c_str());
  std::fprintf(stderr, "\n");
  return 2;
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
      const auto it = FaultNames().find(value);
      if (it == FaultNames().end())
        return Usage();
      config.fault = it->second;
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
