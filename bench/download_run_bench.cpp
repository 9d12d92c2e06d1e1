// A download run over the yellow cells of a day, through the real program (date probe, batch,
// request, extraction, intake, log, save, redraw) on the sample map, against the in-process test
// provider on 127.0.0.1; beside it the floor: the bare fetch, extract and parse of the same files
// from the same server in the same run.
#include "BarePipeline.h"
#include "GuiBenchMain.h"

#include "download/DownloadRun.h"
#include "mainwindow/AppState.h"
#include "mainwindow/AvailabilityWiring.h"
#include "mainwindow/DownloadWiring.h"
#include "mainwindow/ForecastViewer.h"
#include "mainwindow/MapChoice.h"
#include "mainwindow/Startup.h"
#include "platform/Clock.h"
#include "platform/ScriptedDialogs.h"

#include <TestProvider.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

using namespace kelvara;
using namespace kelvara::bench;
namespace tp = kelvara::testprovider;

namespace {

tp::TestProvider &Provider() {
  static tp::TestProvider *provider = [] {
    tp::Config config;
    config.current = {2010, 4, 20};
    config.values = tp::Values::Probe;
    config.halves = false; // the floor parses with strtol
    auto *p = new tp::TestProvider(config);
    p->Start();
    return p;
  }();
  return *provider;
}

// The program started on the sample map at 10:00 local on 20 April 2010, every cell of all 16
// hours shown and yellow: 240 requests, of which the provider publishes 120 files (the others
// are hours the request skips).
struct Program {
  Program() {
    for (const char *name : {"Default Map.ini", "Default scales.sca", "RUC20.bin",
                             "Sample Mifflin.bmp", "Sample Mifflin.ini", "Sample Mifflin.sca",
                             "Sample Mifflin.bin", "Sample Mifflin.dat", "SoundingURL.txt",
                             "Availability.txt"})
      QFile::copy(QStringLiteral(KELVARA_DATA_DIR "/") + name, dir.path() + "/" + name);
    QFile ini(dir.path() + "/program.ini");
    ini.open(QIODevice::WriteOnly);
    ini.write("Current Map = Mifflin\r\nUserid = pilot\r\nPassword = secret\r\n");
    ini.close();
    state.secrets = SecretBox(dir.path() + "/keys");
    state.download.ProviderBase = QString::fromStdString(Provider().BaseUrl());
    StartupHooks hooks;
    hooks.BuildTables = [this] { viewer.BuildTables(); };
    hooks.BuildMapList = [this] { viewer.BuildMapList(); };
    hooks.LoadModelGrid = [this] { viewer.LoadModelGrid(); };
    hooks.ReadAvailabilityTable = [this] { ReadAvailabilityTable(state, dialogs); };
    RunStartup(state, dir.path(), "Kelvara", dialogs, clock, hooks);
    ActivationHooks activation;
    activation.MapSelectorChanged = [this] { SeeMapChange(viewer.Selectors()); };
    RunActivation(state, 15, activation); // the offer is declined (no scripted answer)
  }

  // One run of a day with nothing stored yet.
  void RunOnce() {
    state.selection.SeeDate = state.selection.LastDateText = QStringLiteral("Today");
    state.dataSet.NoDataRead = true;
    state.selection.DateNotDownloaded = true;
    state.timeRows.FirstTimeRow = 1;
    state.timeRows.LastTimeRow = 16;
    for (int p = 1; p <= 15; ++p)
      for (int t = 1; t <= 16; ++t)
        state.avail.grid.SetCellShown(p, t, true);
    GetDataForDate(viewer.Download().Run());
  }

  QTemporaryDir dir;
  ScriptedDialogs dialogs;
  FixedClock clock{QDateTime(QDate(2010, 4, 20), QTime(10, 0))};
  AppState state;
  ForecastViewer viewer{state, dialogs, clock};
};

void BM_DownloadRun(benchmark::State &bench) {
  Program program;
  for (auto _ : bench)
    program.RunOnce();
  bench.counters["requests"] = program.state.run.RequestsSent;
  bench.counters["files"] = program.state.download.FilesOK;
  if (program.state.download.FilesOK < 100)
    bench.SkipWithError("the batch stored fewer files than expected");
}

void BM_DownloadRunFloor(benchmark::State &bench) {
  // The files one run fetches, probes included.
  Program program;
  Provider().ClearRequests();
  program.RunOnce();
  std::vector<std::string> urls;
  for (const tp::RecordedRequest &r : Provider().Requests())
    urls.push_back(Provider().BaseUrl() + r.target);
  QTemporaryDir dir;
  const std::string zip = (dir.path() + "/Data.zip").toStdString();
  const std::string out = (dir.path() + "/entry.data").toStdString();
  std::vector<std::int16_t> values(51 * 51);
  for (auto _ : bench)
    for (const std::string &url : urls) {
      BareFetch(url, zip);
      const std::string text = BareExtract(zip, out);
      if (BareParse(Body(text), values) != values.size())
        bench.SkipWithError("short body");
    }
  bench.counters["files"] = double(urls.size());
}

} // namespace

BENCHMARK(BM_DownloadRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DownloadRunFloor)->Unit(benchmark::kMillisecond);

KELVARA_GUI_BENCHMARK_MAIN();
