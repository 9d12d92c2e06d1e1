/*
 * Changes how the forecast data is drawn on the map: the second data line, the circle size and the
 * font size. Each handler puts the new value into the map state before putmapini, which writes the
 * settings file from that state. loadmap then swaps in a fresh picture, wiping the old drawing, so
 * the redraw hook has to come last.
 */
#include "mapview/MapOptionsCommands.h"

#include "datastore/Selection.h"
#include "datastore/TextHelpers.h"
#include "mapview/GeoReference.h"
#include "mapview/MapContext.h"
#include "mapview/MapSettings.h"
#include "mapview/MapState.h"
#include "platform/Dialogs.h"

#include <QLocale>
#include <cmath>
#include <limits>
#include <optional>

namespace kelvara {

namespace {

// Asks until the answer is a number above 0 (and not above `largest`); nothing on Cancel or an
// empty answer.
std::optional<QString> AskPositive(MapContext &ctx, const QString &prompt, const QString &shown,
                                   double largest = std::numeric_limits<double>::max()) {
  for (;;) {
    const auto answer = ctx.dialogs.Input(prompt, QStringLiteral("Kelvara"), shown);
    if (!answer || answer->trimmed().isEmpty())
      return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(answer->trimmed(), &ok);
    // The finite test turns away "inf" and "nan", which QLocale can read as numbers.
    if (!ok || !std::isfinite(value) || !(value > 0)) {
      ctx.dialogs.Message(QStringLiteral("Value must be greater than 0"));
      continue;
    }
    if (value > largest) {
      ctx.dialogs.Message(QStringLiteral("Value must be less than or equal to ") +
                          NumberText(largest));
      continue;
    }
    return answer->trimmed();
  }
}

} // namespace

void AddData_Click(MapContext &ctx, int Index) {
  // readmapini holds SuppressCombos set while it fills the map options, so a click arriving then
  // neither saves nor redraws.
  if (ctx.sel.SuppressCombos || Index < 0 || Index > 15)
    return;
  ctx.state.AddedParameter = Index;
  ctx.state.MapOptions.AddData = Index;
  CallHook(ctx.hooks.setcellcolorlabels);
  putmapini(ctx);
  loadmap(ctx, true);
  CallHook(ctx.hooks.RedrawZizadez);
}

void CircleDia_Click(MapContext &ctx) {
  const auto answer =
      AskPositive(ctx, QStringLiteral("What circle diameter for the data do you want (km)?"),
                  ctx.state.MapOptions.CircleDia, LargestCircleDiameterKm);
  if (!answer)
    return;
  ctx.state.MapOptions.CircleDia = *answer;
  // The state holds a radius: an answer of "5" gives 2.5.
  ctx.state.CircleRad = static_cast<float>(QLocale::c().toDouble(*answer) / 2);
  putmapini(ctx);
  loadmap(ctx, true);
  // This reads the file just saved, so it must follow putmapini; it also replaces the typed
  // diameter with twice the radius as NumberText writes it.
  readmapini(ctx);
  setcoords(ctx);
  CallHook(ctx.hooks.RedrawZizadez);
}

void DFontsize_Click(MapContext &ctx) {
  const auto answer =
      AskPositive(ctx, QStringLiteral("What font size for the data in the circles (pts)?"),
                  ctx.state.MapOptions.DFontsize, LargestDataFontSize);
  if (!answer)
    return;
  ctx.state.MapOptions.DFontsize = *answer;
  ctx.state.DataFontsize = static_cast<float>(QLocale::c().toDouble(*answer));
  // Keeps the answer as typed until the next readmapini clears it.
  ctx.state.DataFontsizeTyped = *answer;
  putmapini(ctx);
  loadmap(ctx, true);
  CallHook(ctx.hooks.RedrawZizadez);
}

} // namespace kelvara
