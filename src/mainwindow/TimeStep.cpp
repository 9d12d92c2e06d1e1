#include "mainwindow/TimeStep.h"

#include "datastore/Selection.h"
#include "mainwindow/SelectorBarModel.h"
#include "mainwindow/SelectorContext.h"
#include "mainwindow/TimeLists.h"

namespace kelvara {

namespace {

// Selects each entry of the time list in turn up to the one shown; the list's click handler
// stays quiet meanwhile. The position is one past the last entry when none matches.
int ScanTimeList(SelectorContext &ctx) {
  BarList &list = ctx.bar.TimeCombo;
  int i = 0;
  for (; i < list.Items.size(); ++i) {
    list.ListIndex = i;
    TimeComboClick(ctx, i);
    if (list.Items[i] == ctx.sel.SeeTime)
      break;
  }
  return i;
}

void StepTime(SelectorContext &ctx, int step) {
  Selection &sel = ctx.sel;
  BarList &list = ctx.bar.TimeCombo;
  sel.SuppressCombos = true;
  const int i = ScanTimeList(ctx);
  const int target = i + step;
  const bool ok = step > 0 ? i < list.Items.size() - 1 : i > 0;
  if (ok && target >= 0 && target < list.Items.size()) {
    list.ListIndex = target;
    sel.SuppressCombos = false;
    TimeComboClick(ctx, target);
  }
  sel.SuppressCombos = false;
}

} // namespace

void NextTimeClick(SelectorContext &ctx) { StepTime(ctx, 1); }
void PrevTimeClick(SelectorContext &ctx) { StepTime(ctx, -1); }

} // namespace kelvara
