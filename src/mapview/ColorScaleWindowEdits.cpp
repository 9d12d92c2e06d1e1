/*
 * Carries out the typed and picked changes to the colour scale. The click commands ask through an
 * input dialog, ignore a cancelled, empty or unchanged answer, and otherwise update the scheme
 * state and the window's labels together before marking the edit. A colour pick instead blocks in
 * PickPointerColor on a local event loop, and ColorBoxClick or CancelColorPick, called while that
 * loop runs, ends it. The two sides meet in the picked colour held in the state and in the list of
 * waiting picks.
 */
#include "mapview/ColorScaleWindow.h"

#include "datastore/Selection.h"
#include "datastore/TextHelpers.h"
#include "mapview/ColorScaleEngine.h"
#include "mapview/MapContext.h"
#include "mapview/PainterState.h"
#include "platform/Dialogs.h"

#include <QEventLoop>
#include <cmath>

namespace kelvara {

namespace {

// pvalClick carries this character over when it replaces the rest of a spec: with a spec ending in
// R, typing 4000 gives a spec made of the new number's text and R.
QString LastCharacter(const QString &spec) { return spec.isEmpty() ? QString() : spec.right(1); }

} // namespace

// One waiting colour pick. Picks can nest (a second pointer's pick started during the wait);
// one colour box ends them all.
struct ColorScaleWindow::Wait {
  QEventLoop loop;
  bool cancelled = false;
};

void ColorScaleWindow::pvalClick(int i) {
  if (i < 1 || i > 3)
    return;
  ColorScaleWindowModel &w = s_.Window;
  static const char *const hints[] = {
      "", " (use Min to force this to the minimum value always)",
      " (use Middle to force this middle value always)",
      " (use Max to force this to the maximum value always)"};
  const QString title = w.bog[i].Caption;
  const auto typed =
      map_.dialogs.Input(QStringLiteral("New value for ") + title + QLatin1String(hints[i]), title,
                         w.pval[i].Caption);
  if (!typed || typed->isEmpty())
    return;
  const QString answer = *typed;
  const QString word = answer.trimmed().toUpper();
  const QString before = w.pval[i].Caption;

  // The pointer's value, the automatic keyword that stands for it, and its spec.
  struct Pointer {
    double &value;
    const char *keyword;
    double automatic;
    QString &spec;
  };
  const double minValue = painter_.MinValue, maxValue = painter_.MaxValue;
  // Each entry refers straight into the state, so assigning through it changes the scheme itself.
  // The automatic values come from the painter's present range: for 2000 to 6000 the middle one is
  // 4000.
  Pointer pointers[] = {{s_.LoValue, "Min", minValue, s_.MinSpec},
                        {s_.MidValue, "Middle", (minValue + maxValue) / 2, s_.MidSpec},
                        {s_.HiValue, "Max", maxValue, s_.MaxSpec}};
  Pointer &pointer = pointers[i - 1];
  const QString keyword = QLatin1String(pointer.keyword);
  // Case and outer spaces do not matter, but each pointer knows only its own keyword: "max" typed
  // at pointer 1 is handled as a number.
  if (word == keyword.toUpper()) {
    pointer.value = pointer.automatic;
    w.pval[i].Caption = keyword;
    pointer.spec = keyword + LastCharacter(pointer.spec);
  } else {
    pointer.value = FiniteLeadingNumber(answer);
    w.pval[i].Caption = NumberText(pointer.value);
    pointer.spec = NumberText(pointer.value) + LastCharacter(pointer.spec);
  }
  if (i == 2) {
    // Only a typed Middle keeps this distance from its neighbours.
    const double margin = 0.05 * painter_.ValueRange;
    // With neighbours at 3000 and 7000 and a range of 10000 the margin is 500, so 2000 becomes
    // 3500 and 9000 becomes 6500. The upper limit is applied last and wins when the neighbours are
    // less than two margins apart.
    if (s_.MidValue < s_.LoValue + margin)
      s_.MidValue = s_.LoValue + margin;
    if (s_.MidValue > s_.HiValue - margin)
      s_.MidValue = s_.HiValue - margin;
    if (w.pval[2].Caption != QLatin1String("Middle"))
      w.pval[2].Caption = NumberText(s_.MidValue);
  }
  // The shown texts are compared, so an answer that leaves the label as it was causes no edit mark
  // and no repaint.
  if (w.pval[i].Caption == before)
    return;
  MarkEdited();
  engine_.LayoutColorScale();
  engine_.SetRevertButtons();
  Call(hooks_.DrawCircles);
}

void ColorScaleWindow::bogClick(int i) {
  if (i < 1 || i > 3)
    return;
  TwipsLabel &label = s_.Window.bog[i];
  const auto typed = map_.dialogs.Input(
      QStringLiteral("New description for this transition color value."), label.Caption, {});
  if (!typed || typed->isEmpty() || *typed == label.Caption)
    return;
  label.Caption = *typed;
  MarkEdited();
}

void ColorScaleWindow::gradClick(int i) {
  if (i < 1 || i > 2)
    return;
  QString &gradient = i == 1 ? s_.LowGradient : s_.HighGradient;
  QString chosen;
  // An unknown word brings the question back; only a valid type, a cancel or an empty answer
  // leaves the loop.
  for (;;) {
    const auto typed = map_.dialogs.Input(
        QStringLiteral("New gradient type? (Linear,CW,CCW)"), QString(), gradient);
    if (!typed || typed->isEmpty())
      return;
    const QString upper = typed->toUpper();
    if (upper == QLatin1String("LINEAR"))
      chosen = QStringLiteral("Linear");
    else if (upper == QLatin1String("CW") || upper == QLatin1String("CCW"))
      chosen = upper;
    else
      continue;
    break;
  }
  if (chosen == gradient)
    return;
  gradient = chosen;
  s_.Window.grad[i].Caption = chosen;
  // The walks are remade before anything is redrawn, because they also decide each segment's mode,
  // which the colour look-up uses in place of the gradient text.
  engine_.MakeHuePaths();
  MarkEdited();
  engine_.DrawColorBar();
  engine_.SetRevertButtons();
  Call(hooks_.RedrawZizadez);
}

void ColorScaleWindow::PickPointerColor(int i) {
  if (i < 1 || i > 3)
    return;
  ColorScaleWindowModel &w = s_.Window;
  ColorPickerModel &picker = s_.Colors;
  const double scale = formScale_ > 0 ? formScale_ : 15;
  // Twips are divided by the scale to get pixels, with 15 standing in for an unset scale. A stem
  // at 2742 twips lies 182.8 pixels into the window, and half the picker's 56 is taken off to
  // centre it there.
  picker.Left = w.Left + w.p4[i].X1 / scale - picker.Width / 2;
  picker.Top = w.Top + w.p2[i].Y2 / scale;
  picker.Visible = true;

  // What the pick belongs to: a colour chosen after any of it changed is not applied.
  const QString mapName = map_.sel.CurrentMapName;
  const int parameter = map_.sel.CurrentParameter;

  // A letter left from an earlier pick would end the wait below at once, so it is cleared first.
  s_.PickedColorLetter.clear();
  Call(hooks_.Refresh);
  Wait wait;
  waits_.push_back(&wait);
  while (s_.PickedColorLetter.isEmpty() && !wait.cancelled)
    wait.loop.exec();
  // The wait lives on this call's stack, so its address must leave the list before the function
  // returns. Erasing by value works in whatever order nested picks finish.
  std::erase(waits_, &wait);
  if (wait.cancelled || mapName != map_.sel.CurrentMapName ||
      parameter != map_.sel.CurrentParameter || !w.Visible)
    return;

  const QColor picked(s_.PickedRed, s_.PickedGreen, s_.PickedBlue);
  for (TwipsLine *line : {&w.p1[i], &w.p2[i], &w.p3[i], &w.p4[i]})
    line->Color = picked;
  // Row 0 holds null pointers so that pointer numbers index the table directly; the range check at
  // the top keeps it from being used.
  int *channels[4][3] = {{},
                         {&s_.MinR, &s_.MinG, &s_.MinB},
                         {&s_.MidR, &s_.MidG, &s_.MidB},
                         {&s_.MaxR, &s_.MaxG, &s_.MaxB}};
  int &r = *channels[i][0], &g = *channels[i][1], &b = *channels[i][2];
  if (r == s_.PickedRed && g == s_.PickedGreen && b == s_.PickedBlue)
    return;
  r = s_.PickedRed, g = s_.PickedGreen, b = s_.PickedBlue;
  // Linear segments blend the pointer colours directly, so the walks matter only when at least one
  // gradient is not Linear.
  if (s_.LowGradient != QLatin1String("Linear") || s_.HighGradient != QLatin1String("Linear"))
    engine_.MakeHuePaths();
  s_.ScalesEdited = true;
  s_.ScalesSaved = false;
  s_.UnsavedUserKept = true;
  engine_.DrawColorBar();
  MarkUnsavedUser();
  KeepUnsavedUser();
  engine_.SetRevertButtons();
  Call(hooks_.RedrawZizadez);
}

void ColorScaleWindow::ColorBoxClick(int box) {
  if (box < 0 || box >= static_cast<int>(ColorBoxes.size()))
    return;
  const ColorBox &c = ColorBoxes[static_cast<std::size_t>(box)];
  s_.PickedColorLetter = c.Letter;
  s_.PickedRed = c.Red, s_.PickedGreen = c.Green, s_.PickedBlue = c.Blue;
  s_.Colors.Visible = false;
  // Quitting only asks the loops to end. Each PickPointerColor applies the colour to its own
  // pointer after its loop returns, so the picked values must be in place before this.
  for (Wait *wait : waits_)
    wait->loop.quit();
}

void ColorScaleWindow::CancelColorPick() {
  s_.Colors.Visible = false;
  // The entries stay in the list here; each wait removes its own once its loop has returned.
  for (Wait *wait : waits_) {
    wait->cancelled = true;
    wait->loop.quit();
  }
}

} // namespace kelvara
