#pragma once

// The program as a pilot starts it on the sample map on Tuesday 20 April 2010, with the test
// provider on 127.0.0.1 as the forecast server: what the tests of whole download runs share.
#include "mainwindow/AppState.h"
#include "mainwindow/AvailabilityWiring.h"
#include "mainwindow/ForecastViewer.h"
#include "mainwindow/Startup.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "support/TempProgramDir.h"

#include <TestProvider.h>

#include <gtest/gtest.h>

#include <memory>

namespace kelvara::test {

// Fills `dir` with the shipped files and the sample map, with program.ini opening that map on
// the day for the account "pilot"; starts a provider serving the day for that account, and
// points `state` at it. The caller stops the provider.
inline std::unique_ptr<testprovider::TestProvider> PrepareProviderDay(TempProgramDir &dir,
                                                                      AppState &state) {
  for (const char *name : {"Default Map.ini", "Default scales.sca", "RUC20.bin",
                           "Sample Mifflin.bmp", "Sample Mifflin.ini", "Sample Mifflin.sca",
                           "Sample Mifflin.bin", "Sample Mifflin.dat", "SoundingURL.txt",
                           "Availability.txt"})
    dir.CopyShipped(name);
  dir.Write("program.ini", "Current Map = Mifflin\r\nCurrent Date = 100420\r\nUserid = pilot\r\n"
                           "Password = secret\r\n");
  state.secrets = SecretBox(dir.File("keys"));
  testprovider::Config config;
  config.current = {2010, 4, 20};
  config.values = testprovider::Values::Probe;
  config.userId = "pilot";
  config.password = "secret";
  auto provider = std::make_unique<testprovider::TestProvider>(config);
  EXPECT_GT(provider->Start(), 0);
  state.download.ProviderBase = QString::fromStdString(provider->BaseUrl());
  return provider;
}

// The program's start-up in `dir`, with the window's tables, maps and model grid.
inline void StartProgram(AppState &state, ForecastViewer &window, const TempProgramDir &dir,
                         Dialogs &dialogs, const Clock &clock) {
  StartupHooks hooks;
  hooks.BuildTables = [&window] { window.BuildTables(); };
  hooks.BuildMapList = [&window] { window.BuildMapList(); };
  hooks.LoadModelGrid = [&window] { window.LoadModelGrid(); };
  hooks.ReadAvailabilityTable = [&state, &dialogs] { ReadAvailabilityTable(state, dialogs); };
  RunStartup(state, dir.Path(), "Kelvara", dialogs, clock, hooks);
}

} // namespace kelvara::test
