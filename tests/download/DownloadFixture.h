#pragma once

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
#include "platform/Clock.h"
#include "platform/ScriptedDialogs.h"
#include "support/TempProgramDir.h"

#include <TestProvider.h>

#include <QDir>
#include <QDirIterator>
#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace kelvara::test {

namespace tp = kelvara::testprovider;

// The availability grid's labels as the download sees them.
struct FakeGrid {
  std::array<std::array<GridLabel, 17>, 16> labels{};
  std::array<std::array<bool, 17>, 16> checkBoxFace{};
  int tips = 0;

  GridLabel &At(int p, int t) { return labels[p][t]; }
  void Bind(DownloadHooks &hooks) {
    hooks.GetLabel = [this](int p, int t) { return labels[p][t]; };
    hooks.SetLabel = [this](int p, int t, const GridLabel &l) { labels[p][t] = l; };
    hooks.CheckBoxToButtonFace = [this](int p, int t) { checkBoxFace[p][t] = true; };
    hooks.SetParmTimeTips = [this](int, int) { ++tips; };
  }
};

// The value a cell must hold for what the provider generated at a model-grid point.
inline std::int16_t ExpectedStored(int parameter, int hour, int col, int row) {
  const double v = tp::Value(parameter, hour, col, row);
  return std::abs(v) > 32767 ? std::int16_t(-1) : static_cast<std::int16_t>(std::nearbyint(v));
}

// A program folder, the state a request works on, scripted dialogs, a fixed clock, a fake grid
// and the test provider on a free loopback port, for the NE region on Thursday 15 April 2010.
class DownloadFixture : public ::testing::Test {
protected:
  DownloadFixture()
      : clock(QDateTime(QDate(2010, 4, 15), QTime(14, 5, 30))),
        ctx{dataSet, selection, tables, settings, download, run, dialogs, clock, dataHooks, hooks,
            dir.Path(), dir.Path() + "UnZipTemp"} {
    setparmdata(tables);
    setregiondata(tables);
    QDir(dir.Path()).mkdir("UnZipTemp");
    selection.CurRegion = 8; // NE
    selection.SelYear = 2010;
    selection.SelMonth = 4;
    selection.SelDay = 15;
    selection.SelWeekday = 5;
    selection.UtcOffset = -4;
    selection.DateNotDownloaded = true;
    settings.UserId = "pilot";
    settings.UserPassword = "secret";
    grid.Bind(hooks);
    dataHooks.putmapini = [this] { ++mapIniSaves; };
    dataHooks.ShowUtcOffset = [this](double hours) { shownOffset = hours; };
    download.Transfer.connect = std::chrono::milliseconds(2000);
    download.Transfer.total = std::chrono::milliseconds(3000);
    download.Transfer.stall = std::chrono::milliseconds(1000);
    EXPECT_GT(provider.Start(), 0);
    download.ProviderBase = QString::fromStdString(provider.BaseUrl());
  }

  // Requests `file` for cell (p, t) as the download run does.
  void Request(const QString &file, int p, int t);

  QString Log() const { return QString::fromLatin1(dir.Read("Downloads.txt")); }

  // Every byte of every file under the program folder.
  QByteArray AllWrittenBytes() const {
    QByteArray all;
    QDirIterator it(dir.Path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      QFile f(it.next());
      if (f.open(QIODevice::ReadOnly))
        all += f.readAll();
    }
    return all;
  }

  TempProgramDir dir;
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
  FakeGrid grid;
  DownloadContext ctx;
  tp::TestProvider provider{[] {
    tp::Config c;
    c.current = {2010, 4, 15};
    c.values = tp::Values::Probe; // halves, negatives and values past the 16-bit range
    return c;
  }()};
  int mapIniSaves = 0;
  double shownOffset = 0;
};

inline void DownloadFixture::Request(const QString &file, int p, int t) {
  download.RequestFile = file;
  download.FetchParmCol = p;
  download.FetchTimeRow = t;
  GetWeb(ctx);
}

} // namespace kelvara::test
