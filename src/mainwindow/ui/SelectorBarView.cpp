#include "mainwindow/ui/SelectorBarView.h"

#include "datastore/Selection.h"
#include "mainwindow/DateChange.h"
#include "mainwindow/MapChoice.h"
#include "mainwindow/SelectorContext.h"
#include "mainwindow/SelectorLayout.h"
#include "mainwindow/SelectorLists.h"
#include "mainwindow/TimeLists.h"
#include "mainwindow/TimeStep.h"
#include "mapview/ColorScaleState.h"
#include "platform/ui/DropListKeys.h"
#include "platform/ui/FitText.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QWidget>
#include <cmath>

namespace kelvara {

namespace {

constexpr std::array<BarSelector, 4> Selectors{BarSelector::Map, BarSelector::Date,
                                               BarSelector::Parameter, BarSelector::Time};

QFont ArialFont(double points, bool bold = false) {
  QFont f(QStringLiteral("Arial"));
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

QFont BoxFont(BarSelector s) {
  return s == BarSelector::Time ? ArialFont(10.5, true) : ArialFont(9);
}

// A long date label ("Thu_Dec_17_2026*") or parameter name is shown whole, from its start: the
// box scrolls to the end of a text wider than itself, which would cut off its first letters.
void ShowWhole(QLineEdit &box, BarSelector s) {
  const int frame = box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &box);
  const int room = box.width() - 2 * frame - 4; // the box keeps 2 pixels beside its text
  box.setFont(FittedFont(BoxFont(s), box.text(), room));
  box.setCursorPosition(0);
}

// The bar stands over the map picture, which shares the client area with it.
void Place(QWidget &w, const BarControl &c) {
  w.setGeometry(static_cast<int>(std::lround(c.Left)), static_cast<int>(std::lround(c.Top)),
                static_cast<int>(std::lround(c.Width)), static_cast<int>(std::lround(c.Height)));
  w.setVisible(c.Visible);
  if (c.Visible)
    w.raise();
}

QString &SelectorText(Selection &sel, BarSelector s) {
  switch (s) {
  case BarSelector::Map: return sel.SeeMap;
  case BarSelector::Date: return sel.SeeDate;
  case BarSelector::Parameter: return sel.SeeParameter;
  case BarSelector::Time: break;
  }
  return sel.SeeTime;
}

} // namespace

SelectorBarView::SelectorBarView(SelectorContext &ctx, QWidget &client)
    : QObject(&client), ctx_(ctx), client_(client) {
  client_.setMouseTracking(true);
  client_.installEventFilter(this);

  // The bar's row in the window's background, under the bar's controls: the map shows nowhere
  // in it, not even between the boxes. The mouse over it is the mouse over the bare window.
  row_ = new QWidget(&client_);
  row_->setAutoFillBackground(true);
  row_->setMouseTracking(true);

  for (BarSelector s : Selectors) {
    const size_t i = Index(s);
    auto *box = new QLineEdit(&client_);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignCenter);
    box->setCursor(Qt::ArrowCursor);
    box->setFocusPolicy(Qt::NoFocus);
    box->setMouseTracking(true);
    box->setFont(BoxFont(s));
    box->installEventFilter(this);
    boxes_[i] = box;

    auto *button = new QToolButton(&client_);
    button->setArrowType(Qt::DownArrow);
    button->setStyleSheet(QStringLiteral("QToolButton { background: white; }"));
    // Reached with Tab and opened with Space; a click leaves the focus where it was.
    button->setFocusPolicy(Qt::TabFocus);
    connect(button, &QToolButton::clicked, this, [this, s] { Run([&] { ToggleList(ctx_.bar, s); }); });
    buttons_[i] = button;

    // The lists are written in the window's own font, like the window's other texts.
    auto *list = new QListWidget(&client_);
    list->hide();
    connect(list, &QListWidget::itemClicked, this,
            [this, s, list](QListWidgetItem *item) { Picked(s, list->row(item)); });
    new DropListKeys(
        *list, [this, s](int row) { Picked(s, row); },
        [this] {
          CombosOff(ctx_.bar);
          Render();
        },
        *button);
    lists_[i] = list;
  }

  fcst_ = new QLineEdit(&client_);
  fcst_->setReadOnly(true);
  fcst_->setFrame(false);
  fcst_->setFocusPolicy(Qt::NoFocus);
  fcst_->setFont(ArialFont(8.25));

  auto makeButton = [this](const QString &caption, double points) {
    auto *b = new QPushButton(caption, &client_);
    b->setFont(ArialFont(points));
    b->setFocusPolicy(Qt::TabFocus);
    return b;
  };
  prevTime_ = makeButton(QStringLiteral("Prev Time"), 9.75);
  nextTime_ = makeButton(QStringLiteral("Next Time"), 9.75);
  slideron_ = makeButton(QStringLiteral("Show Colors"), 7.5);
  optionson_ = makeButton(QStringLiteral("Show Map Options"), 7.5);
  connect(prevTime_, &QPushButton::clicked, this, [this] { Run([&] { PrevTimeClick(ctx_); }); });
  connect(nextTime_, &QPushButton::clicked, this, [this] { Run([&] { NextTimeClick(ctx_); }); });
  connect(slideron_, &QPushButton::clicked, this,
          [this] { Run([&] { RunHook(ctx_.hooks.slideronClick); }); });
  connect(optionson_, &QPushButton::clicked, this,
          [this] { Run([&] { RunHook(ctx_.hooks.optionsonClick); }); });

  pwait_ = new QLabel(&client_);
  pwait_->setAlignment(Qt::AlignCenter);
  pwait_->setFont(ArialFont(24));
  pwait_->setAutoFillBackground(true);
  pwait_->setStyleSheet(QStringLiteral("QLabel { background: rgb(255, 0, 0); }"));
  pwait_->hide();

  ctx_.bar.sample.Height = SampleHeight();
  // Narrower than this, a control of the bar would be cut however the bar wraps.
  client_.setMinimumWidth(static_cast<int>(std::ceil(NarrowestBarWidth(ctx_.bar))));
  Render();
}

double SelectorBarView::SampleHeight() const {
  return std::ceil(QFontMetricsF(client_.font()).lineSpacing()) + 2;
}

void SelectorBarView::Render() {
  SelectorBarModel &bar = ctx_.bar;
  // The row goes while the busy line hides the bar.
  row_->setGeometry(0, 0, client_.width(), BarBottom(bar));
  row_->setVisible(bar.TextBox(BarSelector::Map).Visible);
  for (BarSelector s : Selectors) {
    const size_t i = Index(s);
    QLineEdit &box = *boxes_[i];
    const QString &text = SelectorText(ctx_.sel, s);
    const int width = box.width();
    const bool changed = box.text() != text;
    if (changed)
      box.setText(text);
    Place(box, bar.TextBox(s));
    if (changed || box.width() != width)
      ShowWhole(box, s);
    Place(*buttons_[i], bar.DropButton(s));
    RenderList(s);
  }
  fcst_->setText(ctx_.sel.Fcst);
  Place(*fcst_, bar.Fcst);
  Place(*prevTime_, bar.PrevTime);
  Place(*nextTime_, bar.NextTime);
  slideron_->setText(ctx_.colors.Window.slideronCaption);
  Place(*slideron_, bar.slideron);
  Place(*optionson_, bar.optionson);
  pwait_->setText(bar.PwaitText);
  Place(*pwait_, bar.Pwait);
  // An open list lies over the boxes of the selectors to its right.
  for (BarSelector s : Selectors)
    if (bar.List(s).Visible)
      lists_[Index(s)]->raise();
}

void SelectorBarView::RenderList(BarSelector s) {
  const size_t i = Index(s);
  QListWidget &list = *lists_[i];
  const BarList &model = ctx_.bar.List(s);
  const bool refilled = ShowItems(list, model.Items);
  const bool opening = model.Visible && list.isHidden();
  Place(list, model);
  // While the list is open the pilot's arrow keys own the highlight; only a change from the
  // logic (a refill, a time step) moves it.
  if (opening || refilled || model.ListIndex != shownListIndex_[i]) {
    const qsizetype choice = opening ? model.Items.indexOf(SelectorText(ctx_.sel, s)) : -1;
    const QSignalBlocker quiet(&list);
    list.setCurrentRow(choice >= 0 ? static_cast<int>(choice) : model.ListIndex);
    if (list.currentItem())
      list.scrollToItem(list.currentItem());
  }
  shownListIndex_[i] = model.ListIndex;
  if (opening)
    list.setFocus(Qt::PopupFocusReason);
}

void SelectorBarView::RepaintBusyLine() {
  Render();
  pwait_->repaint();
}

template <typename F> void SelectorBarView::Run(F &&handler) {
  handler();
  Render();
  if (AfterHandler)
    AfterHandler();
}

void SelectorBarView::Picked(BarSelector s, int row) {
  // The map and date changes load files and may take a moment.
  const bool slow = s == BarSelector::Map || s == BarSelector::Date;
  if (slow)
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  Run([&] {
    switch (s) {
    case BarSelector::Map: MapComboClick(ctx_, row); break;
    case BarSelector::Date: DateComboClick(ctx_, row); break;
    case BarSelector::Parameter: ParameterComboClick(ctx_, row); break;
    case BarSelector::Time: TimeComboClick(ctx_, row); break;
    }
  });
  if (slow)
    QGuiApplication::restoreOverrideCursor();
}

bool SelectorBarView::eventFilter(QObject *watched, QEvent *event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonDblClick)
    return QObject::eventFilter(watched, event);

  // Mouse moves only open or close lists: the bar alone is rendered again.
  if (watched == &client_) {
    if (type == QEvent::MouseMove) {
      CombosOff(ctx_.bar);
      Render();
    }
    return false;
  }
  for (BarSelector s : Selectors) {
    if (watched != boxes_[Index(s)])
      continue;
    if (type == QEvent::MouseMove) {
      SelectorMouseMove(ctx_.bar, s);
      Render();
    } else if (type == QEvent::MouseButtonPress) {
      // The second press of a double click arrives as the double-click event alone: it is no
      // click, so the list opened by the first press stays open.
      Run([&] { ToggleList(ctx_.bar, s); });
    }
    return true; // the box is read-only: no text cursor, no selection
  }
  return QObject::eventFilter(watched, event);
}

} // namespace kelvara
