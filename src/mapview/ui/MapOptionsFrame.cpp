#include "mapview/ui/MapOptionsFrame.h"

#include "mapview/MapState.h"

#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kelvara {

MapOptionsFrame::MapOptionsFrame(const MapOptionsModel &model, QWidget *parent)
    : QFrame(parent), model_(model), circleDia_(new QLineEdit(this)),
      dFontsize_(new QLineEdit(this)), mzoff_(new QLineEdit(this)), res_(new QLabel(this)),
      tptSize_(new QPushButton(QStringLiteral("Turnpoint Size etc."), this)),
      hideoptions_(new QPushButton(QStringLiteral("X"), this)) {
  setFrameShape(QFrame::Box);
  // It lies over the map: without its own background the circles show through its labels.
  setAutoFillBackground(true);
  auto *layout = new QFormLayout(this);
  hideoptions_->setFixedWidth(24);
  layout->addRow(QString(), hideoptions_);
  layout->addRow(QStringLiteral("Circle Dia. (km)"), circleDia_);
  layout->addRow(QStringLiteral("Data Font Size (pts)"), dFontsize_);
  layout->addRow(QStringLiteral("Zulu offset"), mzoff_);
  layout->addRow(QString(), res_);
  layout->addRow(QString(), tptSize_);
  connect(tptSize_, &QPushButton::clicked, this, &MapOptionsFrame::tptSizeClicked);
  connect(hideoptions_, &QPushButton::clicked, this, &MapOptionsFrame::hideoptionsClicked);
  auto *getmap = new QPushButton(QStringLiteral("Capture New Background Map"), this);
  getmap->setObjectName(QStringLiteral("getmap"));
  connect(getmap, &QPushButton::clicked, this, &MapOptionsFrame::GetMapClicked);
  layout->addRow(getmap);
  // The boxes are edited through their question, so a click on them starts it.
  for (QLineEdit *box : {circleDia_, dFontsize_, mzoff_}) {
    box->setReadOnly(true);
    box->installEventFilter(this);
  }
  Refresh();
}

void MapOptionsFrame::Refresh() {
  circleDia_->setText(model_.CircleDia);
  dFontsize_->setText(model_.DFontsize);
  mzoff_->setText(model_.mzoff);
  res_->setText(model_.Res);
  setVisible(model_.Visible);
}

void MapOptionsFrame::AddRow(QWidget *row) {
  static_cast<QFormLayout *>(layout())->addRow(row);
}

bool MapOptionsFrame::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == circleDia_)
      emit CircleDiaClicked();
    else if (watched == dFontsize_)
      emit DFontsizeClicked();
  }
  return QFrame::eventFilter(watched, event);
}

} // namespace kelvara
