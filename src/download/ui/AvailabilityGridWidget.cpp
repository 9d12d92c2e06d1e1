#include "download/ui/AvailabilityGridWidget.h"

#include "datastore/ProgramSettings.h"
#include "download/AvailabilityGrid.h"
#include "download/AvailabilityPrediction.h"
#include "download/GridTimeRows.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>

namespace kelvara {

namespace {

// Pixel geometry of the grid (the arrangement is fixed: a column per parameter, a row per
// forecast hour, buttons above the columns and to the right of the rows, the looks below).
constexpr int BoxWidth = 44;
constexpr int LabelWidth = 30;
constexpr int ColumnWidth = BoxWidth + LabelWidth + 2;
constexpr int RowHeight = 18;
constexpr int HeadingHeight = 30;
constexpr int GridLeft = 6;
constexpr int GridTop = 20 + HeadingHeight + 22; // group title, headings, Hide/Show buttons
constexpr int OnScreenColumns = 13;

void Paint(QWidget *widget, CellColour colour) {
  QPalette palette = widget->palette();
  const QColor face = widget->style() ? widget->style()->standardPalette().color(QPalette::Button)
                                      : QColor(Qt::lightGray);
  const QColor c = colour == CellColour::ButtonFace ? face : QColor::fromRgb(CellColourRgb(colour));
  // Buttons fill their background from the Button role, labels from Window.
  const QPalette::ColorRole role = widget->backgroundRole();
  if (palette.color(role) == c)
    return;
  palette.setColor(role, c);
  widget->setPalette(palette);
}

} // namespace

AvailabilityGridWidget::AvailabilityGridWidget(const AvailGrid &grid, const GridTimeRows &rows,
                                               const ProgramSettings &settings,
                                               const QString &caption, QStringList headings,
                                               QWidget *parent)
    : QWidget(parent), grid_(grid), rows_(rows), settings_(settings), captionText_(caption) {
  caption_ = new QLabel(this);
  caption_->setGeometry(0, 0, GridLeft + OnScreenColumns * ColumnWidth + 50, 18);

  // The frame lies over the map picture: paint the grid's own background.
  setAutoFillBackground(true);
  getwhat_ = new QGroupBox(GetwhatCaption, this);
  const int gridWidth = GridLeft + OnScreenColumns * ColumnWidth + 50;
  const int gridHeight = GridTop + 16 * RowHeight + 30;
  getwhat_->setGeometry(0, 20, gridWidth, gridHeight);

  QFont small = font();
  small.setPointSizeF(7);
  int column = 0;
  for (int p = 1; p <= 15; ++p) {
    const bool onScreen = ColumnOnScreen(p);
    const int left = GridLeft + column * ColumnWidth;
    if (onScreen) {
      auto *heading = new QLabel(headings.value(p), getwhat_);
      heading->setFont(small);
      heading->setWordWrap(true);
      heading->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
      heading->setGeometry(left, 20, ColumnWidth - 2, HeadingHeight);
    }
    auto *hs = new QPushButton(QStringLiteral("Hide"), getwhat_);
    hs->setFont(small);
    hs->setGeometry(left + 12, 20 + HeadingHeight, ColumnWidth - 24, 20);
    connect(hs, &QPushButton::clicked, this, [this, p] { emit HSColClicked(p); });
    hsCol_[static_cast<size_t>(p)] = hs;
    for (int t = 1; t <= 16; ++t) {
      const int i = CellIndex(p, t);
      auto *box = new QCheckBox(getwhat_);
      box->setTristate(true);
      box->setAutoFillBackground(true);
      box->setFont(small);
      box->setGeometry(left, GridTop + (t - 1) * RowHeight, BoxWidth, RowHeight - 1);
      connect(box, &QCheckBox::clicked, this, [this, i] { emit ptimeClicked(i); });
      auto *label = new QLabel(getwhat_);
      label->setAutoFillBackground(true);
      label->setFont(small);
      label->setAlignment(Qt::AlignCenter);
      label->setGeometry(left + BoxWidth, GridTop + (t - 1) * RowHeight, LabelWidth,
                         RowHeight - 1);
      ptime_[static_cast<size_t>(i)] = box;
      forcast_[static_cast<size_t>(i)] = label;
      if (!onScreen) {
        box->hide();
        label->hide();
      }
    }
    if (!onScreen)
      hs->hide();
    else
      ++column;
  }
  const int rowButtonsLeft = GridLeft + OnScreenColumns * ColumnWidth + 4;
  for (int t = 1; t <= 16; ++t) {
    auto *hs = new QPushButton(QStringLiteral("Hide"), getwhat_);
    hs->setFont(small);
    hs->setGeometry(rowButtonsLeft, GridTop + (t - 1) * RowHeight, 40, RowHeight - 1);
    connect(hs, &QPushButton::clicked, this, [this, t] { emit HSRowClicked(t); });
    hsRow_[static_cast<size_t>(t)] = hs;
  }
  showall_ = new QPushButton(QStringLiteral("ShowAll"), getwhat_);
  showall_->setFont(small);
  showall_->setGeometry(rowButtonsLeft - 10, 20 + HeadingHeight, 50, 20);
  connect(showall_, &QPushButton::clicked, this, [this] { emit ShowallClicked(); });

  const int stripTop = GridTop + 16 * RowHeight + 4;
  auto *label7 = new QLabel(QStringLiteral("Data Set =>"), getwhat_);
  label7->setGeometry(GridLeft, stripTop, 70, 22);
  for (int look = 0; look < 4; ++look) {
    auto *option = new QRadioButton(grid.showing[static_cast<size_t>(look)].Caption, getwhat_);
    option->setAutoFillBackground(true);
    option->setGeometry(GridLeft + 76 + look * 84, stripTop, 80, 22);
    connect(option, &QRadioButton::clicked, this, [this, look] { emit showingClicked(look); });
    showing_[static_cast<size_t>(look)] = option;
  }
  numBMs_ = new QLabel(getwhat_);
  numBMs_->setGeometry(GridLeft + 76 + 4 * 84 + 10, stripTop, 260, 22);

  auto *label5 = new QLabel(QStringLiteral("Minutes before ideal time"), this);
  minBef_ = new QLineEdit(this);
  minBef_->setReadOnly(true);
  minBef_->installEventFilter(this);
  label5->setToolTip(MinBefTooltip);
  minBef_->setToolTip(MinBefTooltip);
  const int belowGrid = 20 + gridHeight + 4;
  label5->setGeometry(0, belowGrid, 160, 22);
  minBef_->setGeometry(164, belowGrid, 50, 22);

  setMinimumSize(gridWidth, belowGrid + 26);
  Refresh();
}

QCheckBox *AvailabilityGridWidget::Ptime(int parameter, int timeIndex) const {
  return ptime_[static_cast<size_t>(CellIndex(parameter, timeIndex))];
}

QLabel *AvailabilityGridWidget::Forcast(int parameter, int timeIndex) const {
  return forcast_[static_cast<size_t>(CellIndex(parameter, timeIndex))];
}

void AvailabilityGridWidget::Refresh() {
  caption_->setText(captionText_);
  getwhat_->setVisible(grid_.getwhatVisible);
  for (int p = 1; p <= 15; ++p) {
    const bool onScreen = ColumnOnScreen(p);
    for (int t = 1; t <= 16; ++t) {
      const GridCheckBox &model = grid_.Ptime(p, t);
      const GridLabel &status = grid_.Forcast(p, t);
      QCheckBox *box = Ptime(p, t);
      QLabel *label = Forcast(p, t);
      {
        const QSignalBlocker block(box);
        box->setCheckState(model.Value == 1   ? Qt::Checked
                           : model.Value == 2 ? Qt::PartiallyChecked
                                              : Qt::Unchecked);
      }
      box->setText(rows_.TimeCaption[static_cast<size_t>(t)]);
      box->setToolTip(model.ToolTipText);
      Paint(box, model.BackColor);
      label->setText(status.Caption);
      label->setToolTip(status.ToolTipText);
      if (label->font().bold() != status.FontBold) {
        QFont f = label->font();
        f.setBold(status.FontBold);
        label->setFont(f);
      }
      Paint(label, status.BackColor);
      box->setVisible(onScreen && model.Visible);
      label->setVisible(onScreen && status.Visible);
    }
    hsCol_[static_cast<size_t>(p)]->setText(grid_.HSCol[static_cast<size_t>(p)].Caption);
    hsCol_[static_cast<size_t>(p)]->setVisible(onScreen && grid_.HSCol[static_cast<size_t>(p)].Visible);
  }
  for (int t = 1; t <= 16; ++t) {
    hsRow_[static_cast<size_t>(t)]->setText(grid_.HSRow[static_cast<size_t>(t)].Caption);
    hsRow_[static_cast<size_t>(t)]->setVisible(grid_.HSRow[static_cast<size_t>(t)].Visible);
  }
  showall_->setVisible(grid_.Showall.Visible);
  for (int look = 0; look < 4; ++look) {
    const LookButton &model = grid_.showing[static_cast<size_t>(look)];
    QRadioButton *option = showing_[static_cast<size_t>(look)];
    const QSignalBlocker block(option);
    option->setAutoExclusive(false);
    option->setChecked(model.Value);
    option->setAutoExclusive(true);
    Paint(option, model.BackColor);
  }
  numBMs_->setText(grid_.NumBMs);
  minBef_->setText(settings_.MinBef);
}

bool AvailabilityGridWidget::eventFilter(QObject *watched, QEvent *event) {
  if (watched == minBef_ && event->type() == QEvent::MouseButtonRelease)
    emit MinBefClicked();
  return QWidget::eventFilter(watched, event);
}

} // namespace kelvara
