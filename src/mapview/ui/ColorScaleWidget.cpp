#include "mapview/ui/ColorScaleWidget.h"

#include "mapview/ColorScaleWindowModel.h"
#include "platform/ui/FitText.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace kelvara {

namespace {

QRect PixelRect(const TwipsLabel &label) {
  return QRect(ColorScaleWidget::ToPixels(label.Left), ColorScaleWidget::ToPixels(label.Top),
               ColorScaleWidget::ToPixels(label.Width), ColorScaleWidget::ToPixels(label.Height));
}

// Pixels kept free between a label's text and the window's frame.
constexpr int EdgeMargin = 2;

// Where a label's text is drawn along its row: left edge and width, pixels.
struct DrawnText {
  int left = 0, width = 0;
  int Right() const { return left + width; }
  int Centre() const { return left + width / 2; }
};

DrawnText Centred(const QFontMetrics &metrics, const TwipsLabel &label) {
  const QRect place = PixelRect(label);
  const int width = metrics.horizontalAdvance(label.Caption);
  return {place.left() + (place.width() - width) / 2, width};
}

// The texts of one row of labels (the pointers' descriptions, their values, the data's extremes
// under the bar). Each stands centred on its place where it can. Labels follow their pointers to
// the window's edges and to each other: a text that would reach past an edge moves inwards
// rather than losing its first or last letters, and texts that would run into each other (a
// narrow data range on a wide bar, pointers typed close together) stand side by side, two blanks
// apart, around the middle of their places.
std::vector<DrawnText> SpreadRow(const QFontMetrics &metrics,
                                 const std::vector<TwipsLabel *> &row, int windowWidth) {
  std::vector<DrawnText> wanted, drawn(row.size());
  std::vector<size_t> order;
  for (size_t i = 0; i < row.size(); ++i) {
    wanted.push_back(Centred(metrics, *row[i]));
    if (row[i]->Visible && !row[i]->Caption.isEmpty())
      order.push_back(i);
  }
  std::stable_sort(order.begin(), order.end(), [&wanted](size_t a, size_t b) {
    return wanted[a].Centre() < wanted[b].Centre();
  });

  const int gap = metrics.horizontalAdvance(QStringLiteral("  "));
  // Texts that touch are placed as one run.
  struct Run {
    std::vector<size_t> members;
    DrawnText place;
  };
  const auto fit = [windowWidth](Run &run) {
    run.place.left = std::max(
        EdgeMargin, std::min(run.place.left, windowWidth - EdgeMargin - run.place.width));
  };
  std::vector<Run> runs;
  for (const size_t i : order) {
    runs.push_back({{i}, wanted[i]});
    fit(runs.back());
    while (runs.size() >= 2) {
      Run &joined = runs[runs.size() - 2];
      if (joined.place.Right() + gap <= runs.back().place.left)
        break;
      const Run &next = runs.back();
      joined.members.insert(joined.members.end(), next.members.begin(), next.members.end());
      joined.place.width += gap + next.place.width;
      long centres = 0;
      for (const size_t m : joined.members)
        centres += wanted[m].Centre();
      joined.place.left = static_cast<int>(centres / static_cast<long>(joined.members.size())) -
                          joined.place.width / 2;
      runs.pop_back();
      fit(runs.back());
    }
  }
  for (const Run &run : runs) {
    int left = run.place.left;
    for (const size_t m : run.members) {
      drawn[m] = {left, wanted[m].width};
      left += wanted[m].width + gap;
    }
  }
  return drawn;
}

// Records in each label of the row where its text goes (twips), so that a press on the window is
// judged by the places the pilot sees.
void PlaceRow(const QFontMetrics &metrics, const std::vector<TwipsLabel *> &row,
              int windowWidth) {
  const std::vector<DrawnText> drawn = SpreadRow(metrics, row, windowWidth);
  for (size_t i = 0; i < row.size(); ++i) {
    TwipsLabel &label = *row[i];
    const bool shown = label.Visible && !label.Caption.isEmpty();
    label.TextLeft = shown ? drawn[i].left * TwipsPerPixel : 0;
    label.TextWidth = shown ? drawn[i].width * TwipsPerPixel : 0;
  }
}

// A gradient's name stands centred between the two pointers of its segment. Where they are too
// close for it, it is left out rather than printed across their stems; its place between them
// still takes the click that changes it.
void PlaceGradient(const QFontMetrics &metrics, TwipsLabel &label,
                   const std::array<TwipsLine, 4> &stems) {
  label.TextLeft = label.TextWidth = 0;
  if (!label.Visible || label.Caption.isEmpty())
    return;
  const DrawnText text = Centred(metrics, label);
  for (int i = 1; i <= 3; ++i) {
    const int stem = ColorScaleWidget::ToPixels(stems[static_cast<size_t>(i)].X1);
    if (stems[static_cast<size_t>(i)].Visible && stem >= text.left - EdgeMargin &&
        stem < text.Right() + EdgeMargin)
      return;
  }
  label.TextLeft = text.left * TwipsPerPixel;
  label.TextWidth = text.width * TwipsPerPixel;
}

void DrawText(QPainter &p, const TwipsLabel &label) {
  if (!label.Visible || label.TextWidth <= 0)
    return;
  const QRect place = PixelRect(label);
  p.drawText(QRect(ColorScaleWidget::ToPixels(label.TextLeft), place.top(),
                   ColorScaleWidget::ToPixels(label.TextWidth), place.height()),
             Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, label.Caption);
}

void DrawLine(QPainter &p, const TwipsLine &line) {
  if (!line.Visible)
    return;
  p.setPen(QPen(line.Color, 1));
  p.drawLine(QPointF(line.X1 / TwipsPerPixel, line.Y1 / TwipsPerPixel),
             QPointF(line.X2 / TwipsPerPixel, line.Y2 / TwipsPerPixel));
}

void FitCaption(QPushButton *button, const QString &caption) {
  button->setFont(FittedFont(button->parentWidget()->font(), caption, button->width() - 8));
}

void Place(QPushButton *button, const TwipsButton &model) {
  button->setText(model.Caption);
  button->setGeometry(PixelRect(model));
  FitCaption(button, model.Caption);
  button->setVisible(model.Visible);
}

// The row of commands under the bar, in the window's font. A button whose caption is longer
// than its designed width is widened; the buttons shown keep their order and designed places
// where they can, move right to stay clear of a widened neighbour, and move left again from
// the window's right edge. Only a font too large for the whole row falls back to the designed
// places with captions set smaller.
void PlaceButtonRow(const std::vector<std::pair<QPushButton *, const TwipsButton *>> &row,
                    int windowWidth) {
  constexpr int Gap = 4;
  std::vector<QRect> places;
  std::vector<size_t> shown;
  int right = EdgeMargin - Gap;
  for (size_t i = 0; i < row.size(); ++i) {
    auto [button, model] = row[i];
    button->setText(model->Caption);
    button->setFont(button->parentWidget()->font());
    QRect place = PixelRect(*model);
    if (model->Visible) {
      place.setWidth(std::max(place.width(), button->sizeHint().width()));
      place.moveLeft(std::max(place.left(), right + Gap));
      right = place.right();
      shown.push_back(i);
    }
    places.push_back(place);
  }
  int limit = windowWidth - EdgeMargin - 1;
  for (auto i = shown.rbegin(); i != shown.rend(); ++i) {
    QRect &place = places[*i];
    if (place.right() > limit)
      place.moveRight(limit);
    limit = place.left() - Gap - 1;
  }
  const bool fits = shown.empty() || places[shown.front()].left() >= EdgeMargin;
  for (size_t i = 0; i < row.size(); ++i) {
    auto [button, model] = row[i];
    if (fits) {
      button->setGeometry(places[i]);
      button->setVisible(model->Visible);
    } else {
      Place(button, *model);
    }
  }
}

} // namespace

int ColorScaleWidget::ToPixels(double twips) {
  return static_cast<int>(std::lround(twips / TwipsPerPixel));
}

ColorScaleWidget::ColorScaleWidget(ColorScaleWindowModel &model, QWidget *parent)
    : QWidget(parent), model_(model), reverttoDrZarns_(new QPushButton(this)),
      Reverttounsaveduser_(new QPushButton(this)), reverttosaveduser_(new QPushButton(this)),
      CopyFrom_(new QPushButton(this)), hideslider_(new QPushButton(this)) {
  setAutoFillBackground(true);
  CopyFrom_->setToolTip(QStringLiteral("Copy color scale data from another map"));
  connect(reverttoDrZarns_, &QPushButton::clicked, this, &ColorScaleWidget::RevertToDefaultClicked);
  connect(Reverttounsaveduser_, &QPushButton::clicked, this,
          &ColorScaleWidget::RevertToUnsavedUserClicked);
  connect(reverttosaveduser_, &QPushButton::clicked, this,
          &ColorScaleWidget::RevertToSavedUserClicked);
  connect(CopyFrom_, &QPushButton::clicked, this, &ColorScaleWidget::CopyFromClicked);
  connect(hideslider_, &QPushButton::clicked, this, &ColorScaleWidget::HideClicked);
  Refresh();
}

void ColorScaleWidget::Refresh() {
  setToolTip(model_.ToolTip);
  setGeometry(static_cast<int>(model_.Left), static_cast<int>(model_.Top), ToPixels(model_.Width),
              ToPixels(model_.Height));
  PlaceButtonRow({{reverttoDrZarns_, &model_.reverttoDrZarns},
                  {Reverttounsaveduser_, &model_.Reverttounsaveduser},
                  {reverttosaveduser_, &model_.reverttosaveduser},
                  {CopyFrom_, &model_.CopyFrom}},
                 width());
  Place(hideslider_, model_.hideslider);
  // Opened by the pilot, it comes to the front: over the data grid it may lie on, its buttons
  // take the clicks. Shown again after the main window hid it (while the map had no circles),
  // it keeps its place in the stack: the grid opened after it stays on top.
  const bool opening = model_.Visible && !modelVisible_;
  modelVisible_ = model_.Visible;
  setVisible(model_.Visible);
  if (opening && !isWindow())
    raise();
  update();
}

void ColorScaleWidget::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setPen(palette().color(QPalette::Mid));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  p.setPen(palette().color(QPalette::WindowText));
  p.drawText(QRect(4, 0, width() - 8, ScaleCaptionHeight), Qt::AlignLeft | Qt::AlignVCenter,
             model_.Caption);

  // The texts are placed where they are drawn, in one go, and the model keeps their places for
  // the presses that follow.
  ColorScaleWindowModel &w = model_;
  const QFontMetrics metrics = p.fontMetrics();
  PlaceRow(metrics, {&w.bog[1], &w.bog[2], &w.bog[3]}, width());
  PlaceRow(metrics, {&w.pval[1], &w.pval[2], &w.pval[3]}, width());
  PlaceGradient(metrics, w.grad[1], w.p4);
  PlaceGradient(metrics, w.grad[2], w.p4);
  PlaceRow(metrics, {&w.minl, &w.maxl}, width());
  // The parameter names stand one under the other.
  PlaceRow(metrics, {&w.Datasc[1]}, width());
  PlaceRow(metrics, {&w.Datasc[2]}, width());
  for (const TwipsLabel *label : {&w.bog[1], &w.bog[2], &w.bog[3], &w.pval[1], &w.pval[2],
                                  &w.pval[3], &w.grad[1], &w.grad[2], &w.minl, &w.maxl,
                                  &w.Datasc[1], &w.Datasc[2]})
    DrawText(p, *label);

  ColorBarModel &bar = model_.sl;
  if (bar.Visible) {
    const QRect target(ToPixels(bar.Left), ToPixels(bar.Top), ToPixels(bar.Width),
                       ToPixels(bar.Height));
    p.drawImage(target, bar.Picture.Image());
  }
  for (int i = 1; i <= 3; ++i) {
    DrawLine(p, model_.p1[i]);
    DrawLine(p, model_.p2[i]);
    DrawLine(p, model_.p3[i]);
    DrawLine(p, model_.p4[i]);
  }
}

void ColorScaleWidget::mousePressEvent(QMouseEvent *event) {
  const QPointF at = event->position() * TwipsPerPixel;
  emit MousePressed(event->button(), at.x(), at.y());
}

void ColorScaleWidget::mouseMoveEvent(QMouseEvent *event) {
  const QPointF at = event->position() * TwipsPerPixel;
  emit MouseMoved(event->buttons(), at.x(), at.y());
}

void ColorScaleWidget::mouseReleaseEvent(QMouseEvent *event) {
  const QPointF at = event->position() * TwipsPerPixel;
  emit MouseReleased(event->button(), at.x(), at.y());
}

} // namespace kelvara
