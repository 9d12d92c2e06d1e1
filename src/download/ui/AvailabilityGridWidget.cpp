/*
 * Draws the availability grid from models it only reads, and turns the user's clicks into signals.
 * The constructor creates each child widget once and places it at fixed coordinates worked out
 * from font metrics, then calls Refresh for the first contents. After that data flows one way: the
 * owner handles a signal, changes the models and calls Refresh, which copies them into the
 * widgets. Nothing here watches the models, so a change stays unseen until that call. The models,
 * the caption string and the second-line choice are held by reference and must outlive the widget.
 */
#include "download/ui/AvailabilityGridWidget.h"

#include "datastore/ProgramSettings.h"
#include "download/AvailabilityGrid.h"
#include "download/AvailabilityPrediction.h"
#include "download/GridTimeRows.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>

namespace kelvara {

namespace {

// Must equal the number of parameters 1..15 that ColumnOnScreen accepts: 15 less 7 and 11. The row
// buttons are placed from this count, so one more shown column would run underneath them.
constexpr int OnScreenColumns = 13;
constexpr int GridLeft = 4;
constexpr int Gap = 3;

// The button face comes from the style's standard palette, not the widget's own, because an
// earlier call may already have recoloured the widget's Button role.
void Paint(QWidget *widget, CellColour colour) {
  QPalette palette = widget->palette();
  const QColor face = widget->style() ? widget->style()->standardPalette().color(QPalette::Button)
                                      : QColor(Qt::lightGray);
  const QColor c = colour == CellColour::ButtonFace ? face : QColor::fromRgb(CellColourRgb(colour));
  // Buttons fill their background from the Button role, labels from Window.
  const QPalette::ColorRole role = widget->backgroundRole();
  // Refresh repaints 480 cell widgets (15 x 16 boxes and as many labels), so those whose colour is
  // unchanged skip the palette update.
  if (palette.color(role) == c)
    return;
  palette.setColor(role, c);
  widget->setPalette(palette);
}

// The widest of the texts in a font.
int WidestText(const QFont &font, std::initializer_list<const char *> texts) {
  const QFontMetrics metrics(font);
  int widest = 0;
  for (const char *text : texts)
    widest = std::max(widest, metrics.horizontalAdvance(QString::fromLatin1(text)));
  return widest;
}

} // namespace

AvailabilityGridWidget::AvailabilityGridWidget(const AvailGrid &grid, const GridTimeRows &rows,
                                               const ProgramSettings &settings,
                                               const QString &caption, const int &addData,
                                               QStringList headings, QWidget *parent)
    : QWidget(parent), grid_(grid), rows_(rows), settings_(settings), captionText_(caption),
      addDataChoice_(addData) {
  // Every size follows from the fonts, so that the grid is as small as its texts allow on any
  // screen and at any scale, and no caption is cut.
  QFont small = font();
  small.setPointSizeF(7);
  QFont smallBold = small;
  smallBold.setBold(true);
  const QFontMetrics smallMetrics(small);
  const int line = fontMetrics().height();

  // A time box is its tick box and the widest local hour, no wider: thirteen columns have to
  // fit a 1024 pixel screen.
  const int boxWidth = style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                       style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing) +
                       WidestText(small, {"12p", "11a", "10p", "12a"}) + 3;
  // Measured in bold because Refresh can switch a status label to bold, and the text must still
  // fit then.
  const int labelWidth = WidestText(smallBold, {"12hr", "18hr", "na"}) + 4;
  // The extra pixel separates neighbouring columns. With a box of 30 and a label of 24 a column is
  // 55 wide, so the row buttons start at 4 + 13 * 55 + 3 = 722.
  const int columnWidth = boxWidth + labelWidth + 1;
  const int rowHeight = std::max(18, smallMetrics.height() + 5);
  const int buttonHeight = smallMetrics.height() + 8;
  // The tallest heading, wrapped to its column's width, sets the height for all of them. The 1000
  // is only ample room for wrapping, and value(p) gives an empty text if the list is too short.
  int headingHeight = 0;
  for (int p = 1; p <= 15; ++p)
    if (ColumnOnScreen(p))
      headingHeight = std::max(
          headingHeight, smallMetrics
                             .boundingRect(QRect(0, 0, columnWidth - 2, 1000),
                                           Qt::TextWordWrap | Qt::AlignHCenter, headings.value(p))
                             .height());
  const int rowButtonWidth = WidestText(small, {"Hide", "Show"}) + 14;
  const int rowButtonsLeft = GridLeft + OnScreenColumns * columnWidth + Gap;

  caption_ = new QLabel(this);

  // The frame lies over the map picture: paint the grid's own background.
  setAutoFillBackground(true);
  // Children of this frame use coordinates relative to it, so the tops below count from the
  // frame's upper edge and leave out the caption line above it.
  getwhat_ = new QGroupBox(GetwhatCaption, this);
  const int titleHeight = line + 6;
  // From top to bottom: title, headings, column buttons, sixteen rows, second-line options, data
  // set strip. With a title of 22, headings of 30, buttons of 20 and rows of 18, gridTop is 76,
  // addDataTop 366 and stripTop 388.
  const int gridTop = titleHeight + headingHeight + 2 + buttonHeight + 2;
  const int addDataTop = gridTop + 16 * rowHeight + 2;
  const int stripTop = addDataTop + rowHeight + 4;

  // Counts shown columns only, so it falls behind the parameter: 6 sits in column 5, 8 in column
  // 6, 12 in column 9 and 15 in column 12.
  int column = 0;
  for (int p = 1; p <= 15; ++p) {
    const bool onScreen = ColumnOnScreen(p);
    const int left = GridLeft + column * columnWidth;
    if (onScreen) {
      auto *heading = new QLabel(headings.value(p), getwhat_);
      heading->setFont(small);
      heading->setWordWrap(true);
      heading->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
      heading->setGeometry(left, titleHeight, columnWidth - 2, headingHeight);
    }
    // Parameters without a column get their widgets too, which lets Refresh and the accessors work
    // for all of 1..15 without null checks.
    auto *hs = new QPushButton(QStringLiteral("Hide"), getwhat_);
    hs->setFont(small);
    hs->setGeometry(left + (columnWidth - rowButtonWidth) / 2, titleHeight + headingHeight + 2,
                    rowButtonWidth, buttonHeight);
    connect(hs, &QPushButton::clicked, this, [this, p] { emit HSColClicked(p); });
    hsCol_[static_cast<size_t>(p)] = hs;
    for (int t = 1; t <= 16; ++t) {
      const int i = CellIndex(p, t);
      auto *box = new QCheckBox(getwhat_);
      box->setTristate(true);
      box->setAutoFillBackground(true);
      box->setFont(small);
      box->setGeometry(left, gridTop + (t - 1) * rowHeight, boxWidth, rowHeight - 1);
      // Qt has already moved the box to its next state when this signal goes out, so the box may
      // differ from the model until the next Refresh. Setting the state from code does not emit
      // clicked.
      connect(box, &QCheckBox::clicked, this, [this, i] { emit ptimeClicked(i); });
      auto *label = new QLabel(getwhat_);
      label->setAutoFillBackground(true);
      label->setFont(small);
      label->setAlignment(Qt::AlignCenter);
      label->setGeometry(left + boxWidth, gridTop + (t - 1) * rowHeight, labelWidth,
                         rowHeight - 1);
      ptime_[static_cast<size_t>(i)] = box;
      forcast_[static_cast<size_t>(i)] = label;
      // Since the column count does not advance, these widgets lie exactly where the next shown
      // column goes and must stay hidden.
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
  for (int t = 1; t <= 16; ++t) {
    auto *hs = new QPushButton(QStringLiteral("Hide"), getwhat_);
    hs->setFont(small);
    hs->setGeometry(rowButtonsLeft, gridTop + (t - 1) * rowHeight, rowButtonWidth, rowHeight - 1);
    connect(hs, &QPushButton::clicked, this, [this, t] { emit HSRowClicked(t); });
    hsRow_[static_cast<size_t>(t)] = hs;
  }
  showall_ = new QPushButton(QStringLiteral("ShowAll"), getwhat_);
  showall_->setFont(small);
  const int showallWidth = smallMetrics.horizontalAdvance(QStringLiteral("ShowAll")) + 10;
  showall_->setGeometry(rowButtonsLeft, titleHeight + headingHeight + 2, showallWidth,
                        buttonHeight);
  connect(showall_, &QPushButton::clicked, this, [this] { emit ShowallClicked(); });

  // The second data line: a choice under each shown column, "none" where the row buttons stand.
  addData_ = new QButtonGroup(this);
  // Starts again for a second pass over the same columns. Option 0 comes first and does not
  // advance it.
  column = 0;
  for (int p = 0; p <= 15; ++p) {
    auto *option = new QRadioButton(p == 0 ? QStringLiteral("none") : QStringLiteral("2nd line"),
                                    getwhat_);
    option->setFont(small);
    // Every column's option reads "2nd line": a screen reader needs the column's name.
    if (p != 0)
      option->setAccessibleName(QStringLiteral("2nd line: ") + headings.value(p));
    option->setToolTip(p == 0 ? QStringLiteral("No second line under the circles")
                              : QStringLiteral("Print this parameter's value as a second line "
                                               "under each circle"));
    const int width = option->sizeHint().width();
    if (p == 0) {
      option->setGeometry(rowButtonsLeft, addDataTop, width, rowHeight);
    } else {
      const int left = GridLeft + column * columnWidth;
      // Centres a narrow option and cuts a wide one to the column: in a column of 55, a width of
      // 41 is shifted by 7, while a width of 70 starts at the left edge and is cut to 55.
      option->setGeometry(left + std::max(0, (columnWidth - width) / 2), addDataTop,
                          std::min(width, columnWidth), rowHeight);
      if (ColumnOnScreen(p))
        ++column;
      else
        option->hide();
    }
    // The button's id is the parameter number, with 0 for none. The signal argument, AddData and
    // the stored choice all rely on this.
    addData_->addButton(option, p);
  }
  connect(addData_, &QButtonGroup::idClicked, this, &AvailabilityGridWidget::AddDataClicked);

  auto *label7 = new QLabel(QStringLiteral("Data Set =>"), getwhat_);
  const int stripHeight = std::max(line + 6, 22);
  label7->setGeometry(GridLeft, stripTop, label7->sizeHint().width(), stripHeight);
  int stripLeft = GridLeft + label7->width() + Gap;
  for (int look = 0; look < 4; ++look) {
    // These options have no button group, so Qt makes them exclusive among themselves through
    // their common parent; the second-line options stay apart because they have a group. The
    // caption is read only here, and Refresh does not update it.
    auto *option = new QRadioButton(grid.showing[static_cast<size_t>(look)].Caption, getwhat_);
    option->setAutoFillBackground(true);
    option->setGeometry(stripLeft, stripTop, option->sizeHint().width() + 8, stripHeight);
    stripLeft += option->width() + Gap;
    connect(option, &QRadioButton::clicked, this, [this, look] { emit showingClicked(look); });
    showing_[static_cast<size_t>(look)] = option;
  }
  numBMs_ = new QLabel(getwhat_);
  const int numBMsLeft = stripLeft + 2 * Gap;
  const int numBMsWidth =
      fontMetrics().horizontalAdvance(QStringLiteral("000 Zizadezs in set and 000 downloaded")) + 8;

  // The widest of the row buttons, the "none" option, the counter text and the frame title decides
  // the width. The counter label then takes whatever room is left on the strip.
  const int gridWidth = std::max({rowButtonsLeft + std::max(rowButtonWidth, showallWidth) + GridLeft,
                                  addData_->button(0)->geometry().right() + GridLeft,
                                  numBMsLeft + numBMsWidth + GridLeft,
                                  QFontMetrics(getwhat_->font()).horizontalAdvance(GetwhatCaption) +
                                      4 * GridLeft});
  numBMs_->setGeometry(numBMsLeft, stripTop, gridWidth - GridLeft - numBMsLeft, stripHeight);
  const int gridHeight = stripTop + stripHeight + 6;
  const int captionHeight = line + 4;
  caption_->setGeometry(0, 0, gridWidth, captionHeight);
  getwhat_->setGeometry(0, captionHeight, gridWidth, gridHeight);

  auto *label5 = new QLabel(QStringLiteral("Minutes before ideal time"), this);
  minBef_ = new QLineEdit(this);
  minBef_->setReadOnly(true);
  // A line edit has no clicked signal, so eventFilter watches its mouse events instead.
  minBef_->installEventFilter(this);
  label5->setToolTip(MinBefTooltip);
  minBef_->setToolTip(MinBefTooltip);
  const int belowGrid = captionHeight + gridHeight + Gap;
  const int boxHeight = minBef_->sizeHint().height();
  label5->setGeometry(0, belowGrid, label5->sizeHint().width(), boxHeight);
  minBef_->setGeometry(label5->width() + Gap, belowGrid,
                       fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12, boxHeight);

  setMinimumSize(gridWidth, belowGrid + boxHeight);
  // Has to come last, as it uses every child widget created above.
  Refresh();
}

// The children are placed by hand without a layout, so the minimum size set by the constructor is
// the only measure of the space they need.
QSize AvailabilityGridWidget::sizeHint() const { return minimumSize(); }

QCheckBox *AvailabilityGridWidget::Ptime(int parameter, int timeIndex) const {
  return ptime_[static_cast<size_t>(CellIndex(parameter, timeIndex))];
}

// The cast holds because only radio buttons are added to the group. An index outside 0..15 gives
// null.
QRadioButton *AvailabilityGridWidget::AddData(int index) const {
  return static_cast<QRadioButton *>(addData_->button(index));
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
        // Keeps the state change from being signalled as if it came from the user; the block ends
        // with the inner braces.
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
      // The model may call a cell of parameter 7 or 11 visible, but showing it would cover the
      // column that shares its position.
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
    // Qt ignores unchecking the checked button of an exclusive set. With exclusivity off for the
    // moment each option takes exactly its model's value, even if none is chosen.
    option->setAutoExclusive(false);
    option->setChecked(model.Value);
    option->setAutoExclusive(true);
    Paint(option, model.BackColor);
  }
  numBMs_->setText(grid_.NumBMs);
  minBef_->setText(settings_.MinBef);
  // The group is exclusive, so checking one option clears the previous one. A choice without a
  // button leaves the selection as it is, and idClicked is not emitted, so the owner gets no echo.
  if (QAbstractButton *chosen = addData_->button(addDataChoice_))
    chosen->setChecked(true);
}

// Any mouse button counts. The event is passed on, so the box still handles it as usual.
bool AvailabilityGridWidget::eventFilter(QObject *watched, QEvent *event) {
  if (watched == minBef_ && event->type() == QEvent::MouseButtonRelease)
    emit MinBefClicked();
  return QWidget::eventFilter(watched, event);
}

} // namespace kelvara
