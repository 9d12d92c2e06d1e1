#include "mainwindow/MapChoice.h"

#include "datastore/DataSet.h"
#include "datastore/Selection.h"
#include "mainwindow/DateChange.h"
#include "mainwindow/DateList.h"
#include "mainwindow/SelectorBarModel.h"
#include "mainwindow/SelectorContext.h"
#include "mainwindow/TimeLists.h"
#include "mapview/ColorScaleState.h"

namespace kelvara {

void SetSeeMapText(SelectorContext &ctx, const QString &text) {
  if (ctx.sel.SeeMap == text)
    return;
  ctx.sel.SeeMap = text;
  SeeMapChange(ctx);
}

void MapComboClick(SelectorContext &ctx, int index) {
  BarList &list = ctx.bar.MapCombo;
  if (index < 0 || index >= list.Items.size())
    return;
  const QString picked = list.Items[index];
  list.ListIndex = index;
  RunHook(ctx.hooks.RestorePersistentImage);
  ctx.bar.BusyPointer = true;
  // Asked while CurrentMapName still names the map being left, so that a Yes saves the scheme
  // into that map's colour-scale file.
  if (picked != ctx.sel.CurrentMapName)
    RunHook(ctx.hooks.oktoclear);
  ctx.PreviousMapName = ctx.sel.CurrentMapName;
  ctx.sel.CurrentMapName = picked;
  SetSeeMapText(ctx, picked);
  list.Visible = false;
  ctx.bar.BusyPointer = false;
}

void SeeMapChange(SelectorContext &ctx) {
  Selection &sel = ctx.sel;
  const bool nested = sel.SuppressCombos;
  SelectorHooks &hooks = ctx.hooks;

  RunHook(hooks.oktoclear);
  RunHook(hooks.readmapini);
  RunHook(hooks.loadmap, false);
  // The data set in memory still belongs to the map being left: the lists are emptied, not
  // refilled from it.
  ClearParmTimeCombos(ctx);
  ctx.colors.ColorScheme.clear();
  RunHook(hooks.SetFormScale);
  RunHook(hooks.setcoords);
  SetDateCombo(ctx);
  RunHook(hooks.BlankMapMargins);
  if (nested)
    return;

  const QString today = QStringLiteral("Today");
  if (sel.SeeDate != today) {
    sel.LastDateText = today;
    SetSeeDateText(ctx, today);
    sel.LastDateText = sel.SeeDate;
    ctx.data.NColsLoaded = ctx.data.NCols;
    ctx.data.NRowsLoaded = ctx.data.NRows;
  } else {
    SeeDateChange(ctx);
  }
  ctx.bar.BusyPointer = false;
}

} // namespace kelvara
