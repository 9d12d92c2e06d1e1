// One forecast file end to end against the in-process test provider on 127.0.0.1, each path beside
// a floor made of the bare library calls doing the same work in the same run:
// - the transfer stage of a request (FetchReply) against a bare libcurl fetch into a file;
// - GetWeb with its intake (ProcessDownload) against a bare pipeline: libcurl fetch, libzip
//   extraction to a file, one strtol pass over the body; for a 100 x 80 and a 301 x 225 window;
// - the body parse (ReadBodyValues) against a bare strtol pass over the same body.
#include "datastore/DataSet.h"
#include "datastore/DataSetHooks.h"
#include "datastore/ProgramSettings.h"
#include "datastore/Selection.h"
#include "datastore/Tables.h"
#include "download/DownloadContext.h"
#include "download/DownloadHooks.h"
#include "download/DownloadRunState.h"
#include "download/DownloadState.h"
#include "download/ForecastRequest.h"
#include "download/Intake.h"
#include "download/ReplyTransfer.h"
#include "platform/Clock.h"
#include "platform/ScriptedDialogs.h"

#include "BarePipeline.h"

#include <TestProvider.h>

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace kelvara;
using namespace kelvara::bench;
namespace tp = kelvara::testprovider;

namespace {

// NE carries a 100 x 80 window, NW the whole model grid.
tp::TestProvider &Provider() {
  static tp::TestProvider *provider = [] {
    tp::Config config;
    config.current = {2010, 4, 15};
    config.values = tp::Values::Probe;
    config.halves = false; // the floor parses with strtol
    config.windows["NE"] = {101, 200, 61, 140};
    config.windows["NW"] = {1, 301, 1, 225};
    auto *p = new tp::TestProvider(config);
    p->Start();
    return p;
  }();
  return *provider;
}

std::string FileUrl(const char *region) {
  return Provider().BaseUrl() + "/ZAVU/RUC/" + region + "/FCST/wfpm.21z.data.zip?id=pilot&pw=secret";
}

struct Setup {
  Setup(int region, int cols, int rows)
      : clock(QDateTime(QDate(2010, 4, 15), QTime(14, 0))),
        ctx{dataSet, selection, tables, settings, download, run, dialogs, clock, dataHooks, hooks,
            dir.path() + "/", dir.path() + "/UnZipTemp"},
        cells(std::size_t(cols) * rows) {
    setparmdata(tables);
    setregiondata(tables);
    QDir(dir.path()).mkdir("UnZipTemp");
    selection.CurRegion = region;
    selection.SelYear = 2010;
    selection.SelMonth = 4;
    selection.SelDay = 15;
    selection.DateNotDownloaded = true;
    settings.UserId = "pilot";
    settings.UserPassword = "secret";
    download.ProviderBase = QString::fromStdString(Provider().BaseUrl());
    download.RequestFile = "wfpm.21z.data.zip";
    download.FetchParmCol = 1;
    download.FetchTimeRow = 10;
  }
  QTemporaryDir dir;
  DataSet dataSet;
  Selection selection;
  Tables tables;
  ProgramSettings settings;
  DownloadState download;
  DownloadRunState run;
  ScriptedDialogs dialogs;
  FixedClock clock;
  DataSetHooks dataHooks;
  DownloadHooks hooks;
  DownloadContext ctx;
  std::size_t cells;
};

void BM_TransferStage(benchmark::State &state) {
  QTemporaryDir dir;
  const QString url = QString::fromStdString(FileUrl("NW"));
  const QString path = dir.path() + "/Data.zip";
  for (auto _ : state) {
    const TransferResult result = FetchReply({url, path, TransferLimits{}, nullptr});
    if (result.failed)
      state.SkipWithError("transfer failed");
  }
}

void BM_TransferFloor(benchmark::State &state) {
  QTemporaryDir dir;
  const std::string url = FileUrl("NW");
  const std::string path = (dir.path() + "/Data.zip").toStdString();
  for (auto _ : state)
    BareFetch(url, path);
}

void BM_GetWebAndIntake(benchmark::State &state, int region, int cols, int rows) {
  Setup s(region, cols, rows);
  for (auto _ : state) {
    // The cell is free again, so every round stores the file.
    s.dataSet.CellHeader(1, 10, 0) = 0;
    s.dataSet.CellHeader(1, 10, 8) = 0;
    GetWeb(s.ctx);
  }
  if (s.download.FilesOK != static_cast<int>(state.iterations()) ||
      s.dataSet.AllocatedCols() != cols || s.dataSet.AllocatedRows() != rows)
    state.SkipWithError("files were not stored");
}

void BM_PipelineFloor(benchmark::State &state, const char *region, std::size_t cells) {
  QTemporaryDir dir;
  const std::string url = FileUrl(region);
  const std::string zip = (dir.path() + "/Data.zip").toStdString();
  const std::string out = (dir.path() + "/wfpm.21z.data").toStdString();
  std::vector<std::int16_t> values(cells);
  for (auto _ : state) {
    BareFetch(url, zip);
    const std::string text = BareExtract(zip, out);
    if (BareParse(Body(text), values) != cells)
      state.SkipWithError("short body");
  }
}

std::string WholeGridText() {
  tp::Config config;
  config.values = tp::Values::Probe;
  config.halves = false;
  config.window = {1, 301, 1, 225};
  return tp::ForecastText(config, "NW", 1, 21, false);
}

void BM_BodyParse(benchmark::State &state) {
  const std::string text = WholeGridText();
  const char *body = Body(text);
  const std::string_view view(body, text.size() - std::size_t(body - text.c_str()));
  std::vector<std::int16_t> values(301 * 225);
  std::string scratch;
  for (auto _ : state)
    if (ReadBodyValues(view, values.size(), scratch, values.data()) != values.size())
      state.SkipWithError("short body");
}

void BM_BodyParseFloor(benchmark::State &state) {
  const std::string text = WholeGridText();
  const char *body = Body(text);
  std::vector<std::int16_t> values(301 * 225);
  for (auto _ : state) {
    BareParse(body, values);
    benchmark::DoNotOptimize(values.data());
  }
}

} // namespace

BENCHMARK(BM_TransferStage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TransferFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GetWebAndIntake, window_100x80, 8, 100, 80)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PipelineFloor, window_100x80, "NE", 100 * 80)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GetWebAndIntake, window_301x225, 2, 301, 225)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PipelineFloor, window_301x225, "NW", 301 * 225)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BodyParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BodyParseFloor)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
