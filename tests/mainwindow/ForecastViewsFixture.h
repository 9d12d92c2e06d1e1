#pragma once

#include "SampleDataSet.h"
#include "SelectorFixture.h"

#include "datastore/ModelGridFile.h"

#include "mainwindow/AppState.h"
#include "mainwindow/ForecastViewer.h"
#include "mainwindow/ui/Filesform.h"
#include "mainwindow/ui/ForecastViews.h"
#include "mainwindow/ui/SelectorBarView.h"
#include "platform/ProgramEnd.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <utility>
#include <vector>

namespace kelvara::test {

// A program folder for the whole main window: the sample map with the files every start reads,
// and a program.ini that names the map and an account.
inline void PrepareWindowProgramDir(const TempProgramDir &dir) {
  for (const char *name : {"Default scales.sca", "RUC20.bin", "Sample Mifflin.bmp",
                           "Sample Mifflin.ini", "Sample Mifflin.sca", "Sample Mifflin.bin",
                           "Sample Mifflin.dat", "SoundingURL.txt", "Availability.txt"})
    dir.CopyShipped(name);
  dir.Write("program.ini", "Current Map = Mifflin\r\nCurrent Date = 100415\r\nUserid = u\r\n"
                           "Password = p\r\n");
}

// Controls of the data grid a pilot reaches for, named by their captions (the box by its
// label's).
using NamedControls = std::vector<std::pair<QString, QWidget *>>;
inline NamedControls GridControls(const QWidget &grid) {
  NamedControls controls;
  for (const QLabel *label : grid.findChildren<QLabel *>())
    if (label->text() == QStringLiteral("Circle Dia. (km)"))
      controls.emplace_back(label->text(), label->buddy());
  for (QPushButton *button : grid.findChildren<QPushButton *>())
    if (QStringList{"Turnpoint Size etc.", "Capture New Background Map", "Save Snapshot"}.contains(
            button->text()))
      controls.emplace_back(button->text(), button);
  return controls;
}

// A control's centre in `client`, the window both frames lie in.
inline QPoint CentreIn(const QWidget &client, const QWidget *w) {
  return w->mapTo(&client, w->rect().center());
}

// Each control the window `over` lies over still takes the clicks there; returns how many it
// lies over, so that a caller can tell the check was not empty.
inline int ExpectControlsOnTop(const QWidget &client, const QWidget &over,
                               const NamedControls &controls) {
  int covered = 0;
  for (const auto &[caption, control] : controls) {
    const QPoint at = CentreIn(client, control);
    if (!over.geometry().contains(at))
      continue;
    ++covered;
    const QWidget *hit = client.childAt(at);
    EXPECT_TRUE(hit == control || control->isAncestorOf(hit))
        << caption.toStdString() << " lies under "
        << (hit ? hit->metaObject()->className() : "nothing");
  }
  return covered;
}

// The main window with its views, started in a program folder that already holds the map and
// one stored day: what a pilot sees, driven through the widgets.
class ForecastViewsTest : public ::testing::Test {
protected:
  ForecastViewsTest() {
    PrepareWindowProgramDir(dir);
    state.secrets = SecretBox(dir.File("keys"));
  }
  ~ForecastViewsTest() override { form.hide(); }

  // Stores the sample data set of a day on the sample map, as a download would have.
  void StoreSampleDay(QDate day) {
    Tables tables;
    setparmdata(tables);
    setregiondata(tables);
    ModelGrid grid;
    ASSERT_FALSE(ReadModelGridFile(dir.File("RUC20.bin"), grid));
    StoreSampleDataSet(dir.Path(), tables, grid, day, 40.7, -77.6, -4);
  }
  // Picks the first stored day from the date list (below "Today" and "Yesterday").
  void PickStoredDay() {
    SelectorBarView &bar = views.Bar();
    bar.DropButton(BarSelector::Date).click();
    emit bar.List(BarSelector::Date).itemClicked(bar.List(BarSelector::Date).item(2));
  }

  TempProgramDir dir;
  ScriptedDialogs dialogs;
  FixedClock clock{QDateTime(QDate(2010, 4, 20), QTime(10, 0))};
  AppState state;
  ForecastViewer viewer{state, dialogs, clock};
  Filesform form{state, dialogs, clock, dir.Path()};
  ForecastViews views{form, state, viewer};
};

} // namespace kelvara::test
