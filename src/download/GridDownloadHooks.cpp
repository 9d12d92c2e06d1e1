/*
 * Ties the download code's label, box-colour and tip calls to the availability grid. The lambdas
 * hold `avail` by reference and look up GridChanged at each label write, so that hook may be set
 * after the binding.
 */
#include "download/GridDownloadHooks.h"

#include "download/AvailabilityContext.h"
#include "download/AvailabilityPrediction.h"

namespace kelvara {

void BindGridHooks(DownloadHooks &hooks, AvailabilityContext &avail) {
  hooks.GetLabel = [&avail](int p, int t) { return avail.avail.grid.Forcast(p, t); };
  hooks.SetLabel = [&avail](int p, int t, const GridLabel &label) {
    avail.avail.grid.Forcast(p, t) = label;
    if (avail.hooks.GridChanged)
      avail.hooks.GridChanged();
  };
  hooks.CheckBoxToButtonFace = [&avail](int p, int t) {
    avail.avail.grid.Ptime(p, t).BackColor = CellColour::ButtonFace;
  };
  hooks.SetParmTimeTips = [&avail](int p, int t) { SetParmTimeTips(avail, p, t); };
}

} // namespace kelvara
