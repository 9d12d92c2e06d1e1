/*
 * Builds a boxed column of controls as one row of the options frame, with a separate button as the
 * next row, and hides both. Most clicks call the viewer or its painter and then the caller's
 * callback, so that the result can be shown; the text import runs a modal window instead and skips
 * the callback.
 */
#include "mainwindow/ui/MaintenanceFrame.h"

#include "download/ui/GetFilesWindow.h"
#include "mainwindow/AppState.h"
#include "mainwindow/DownloadWiring.h"
#include "mainwindow/ForecastViewer.h"
#include "mapview/ui/MapOptionsFrame.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvara {

MaintenanceFrame::MaintenanceFrame(MapOptionsFrame &options, AppState &state,
                                   ForecastViewer &viewer, std::function<void()> afterHandler)
    : QFrame(&options), command4_(new QPushButton(QStringLiteral("Make RUC Binary"), this)),
      zarnElev_(new QPushButton(QStringLiteral("Zarns Elev"), this)),
      dotsonly_(new QPushButton(QStringLiteral("Dots and LatLons to bmp"), this)),
      topoHgts_(new QCheckBox(QStringLiteral("Elevation Data 1st line = 1 km grid ave elev        "
                                             "         2nd line = model diff"),
                              this)),
      getTextdata_(new QPushButton(QStringLiteral("Get Data from text files for Use in this program"),
                                   this)),
      leszno_(new QPushButton(QStringLiteral("Leszno"), &options)) {
  setFrameShape(QFrame::Box);
  auto *layout = new QVBoxLayout(this);
  for (QWidget *w : std::initializer_list<QWidget *>{command4_, zarnElev_, dotsonly_, topoHgts_,
                                                     getTextdata_})
    layout->addWidget(w);
  options.AddRow(this);
  options.AddRow(leszno_);
  hide();
  // This button is a child of the options frame, not of this one, so hiding this frame does not
  // hide it.
  leszno_->hide();

  // Each handler keeps its own copy of the callback, as the parameter is gone when a click comes.
  // An empty callback is skipped, since calling it would throw.
  const auto after = [afterHandler] {
    if (afterHandler)
      afterHandler();
  };
  connect(command4_, &QPushButton::clicked, this, [&viewer, after] {
    viewer.MakeRUCBinary();
    after();
  });
  connect(zarnElev_, &QPushButton::clicked, this, [&viewer, after] {
    viewer.ZarnsElev();
    after();
  });
  connect(dotsonly_, &QPushButton::clicked, this, [&viewer, after] {
    viewer.Painter().Dotsonly_Click();
    after();
  });
  // clicked() comes from the user's ticks, not from setChecked(), so setting the box in code does
  // not run the handler.
  connect(topoHgts_, &QCheckBox::clicked, this, [&viewer, after](bool ticked) {
    viewer.Painter().TopoHgts_Click(ticked);
    after();
  });
  connect(getTextdata_, &QPushButton::clicked, this, [this, &viewer] {
    viewer.Download().AdoptAppDir();
    GetFilesWindow files(viewer.Download().Import(), window());
    files.exec(); // closing it ends the program
  });
  connect(leszno_, &QPushButton::clicked, this, [&viewer, &state, after] {
    viewer.Painter().LesznoThermals_Click(state.AppDir);
    after();
  });
}

} // namespace kelvara
