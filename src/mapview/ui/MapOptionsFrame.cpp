#include "mapview/ui/MapOptionsFrame.h"

#include "mapview/MapState.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelvara {

MapOptionsFrame::MapOptionsFrame(const MapOptionsModel &model, QWidget *parent)
    : QFrame(parent), model_(model), scroll_(new QScrollArea(this)), content_(new QWidget),
      circleDia_(new QLineEdit(content_)), dFontsize_(new QLineEdit(content_)),
      mzoff_(new QLineEdit(content_)), res_(new QLabel(content_)),
      tptSize_(new QPushButton(QStringLiteral("Turnpoint Size etc."), content_)),
      hideoptions_(new QPushButton(QStringLiteral("X"), content_)) {
  setFrameShape(QFrame::Box);
  // It lies over the map: without its own background the circles show through its labels.
  setAutoFillBackground(true);

  auto *frameLayout = new QVBoxLayout(this);
  frameLayout->setContentsMargins(4, 4, 4, 4);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->viewport()->setAutoFillBackground(false);
  scroll_->setWidget(content_);
  content_->installEventFilter(this);
  frameLayout->addWidget(scroll_);
  hideoptions_->setFixedWidth(hideoptions_->fontMetrics().horizontalAdvance(QStringLiteral("X")) +
                              16);

  rows_ = new QVBoxLayout(content_);
  rows_->setContentsMargins(0, 0, 0, 0);
  rows_->setSpacing(6);

  // The boxes hold a few characters each; they are edited through their question, so a click
  // on them starts it.
  const int boxWidth = circleDia_->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12;
  auto *settings = new QHBoxLayout;
  settings->setSpacing(6);
  const auto addBox = [&](const QString &caption, QLineEdit *box) {
    auto *label = new QLabel(caption, content_);
    label->setBuddy(box);
    settings->addWidget(label);
    settings->addWidget(box);
    settings->addSpacing(10);
    box->setReadOnly(true);
    box->setFixedWidth(boxWidth);
    box->installEventFilter(this);
  };
  addBox(QStringLiteral("Circle Dia. (km)"), circleDia_);
  addBox(QStringLiteral("Data Font Size (pts)"), dFontsize_);
  addBox(QStringLiteral("Zulu offset"), mzoff_);
  settings->addWidget(res_);
  settings->addStretch(1);
  settings->addWidget(hideoptions_);
  rows_->addLayout(settings);

  commands_ = new QHBoxLayout;
  commands_->setSpacing(6);
  commands_->addWidget(tptSize_);
  connect(tptSize_, &QPushButton::clicked, this, &MapOptionsFrame::tptSizeClicked);
  connect(hideoptions_, &QPushButton::clicked, this, &MapOptionsFrame::hideoptionsClicked);
  auto *getmap = new QPushButton(QStringLiteral("Capture New Background Map"), content_);
  getmap->setObjectName(QStringLiteral("getmap"));
  connect(getmap, &QPushButton::clicked, this, &MapOptionsFrame::GetMapClicked);
  commands_->addWidget(getmap);
  commands_->addStretch(1);
  rows_->addLayout(commands_);
  Refresh();
}

void MapOptionsFrame::Refresh() {
  circleDia_->setText(model_.CircleDia);
  dFontsize_->setText(model_.DFontsize);
  mzoff_->setText(model_.mzoff);
  res_->setText(model_.Res);
  const bool opening = model_.Visible && isHidden();
  setVisible(model_.Visible);
  // Just opened, it comes to the front: the colour window it may lie under would otherwise
  // cover its controls and take their clicks.
  if (opening && !isWindow())
    raise();
}

namespace {

// Moves an owner's control into the frame's contents. A new parent hides a widget; one its owner
// did not hide is shown again, so that the frame's size counts it before the frame is opened.
void Adopt(QWidget *control, QWidget *contents) {
  if (control->parentWidget() == contents)
    return;
  const bool hidden = control->isHidden();
  control->setParent(contents);
  if (!hidden)
    control->show();
}

} // namespace

void MapOptionsFrame::AddRow(QWidget *row) {
  Adopt(row, content_);
  rows_->addWidget(row);
}

void MapOptionsFrame::AddCommand(QWidget *command) {
  Adopt(command, content_);
  commands_->insertWidget(commands_->count() - 1, command); // before the closing stretch
}

QSize MapOptionsFrame::NaturalSize() const {
  const QMargins margins = layout()->contentsMargins() + QMargins(1, 1, 1, 1) * frameWidth();
  return content_->sizeHint().grownBy(margins);
}

bool MapOptionsFrame::eventFilter(QObject *watched, QEvent *event) {
  // A control shown or hidden inside (the download button, the date to fetch) changes what the
  // frame needs.
  if (watched == content_ && event->type() == QEvent::LayoutRequest)
    emit NaturalSizeChanged();
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == circleDia_)
      emit CircleDiaClicked();
    else if (watched == dFontsize_)
      emit DFontsizeClicked();
  }
  return QFrame::eventFilter(watched, event);
}

} // namespace kelvara
