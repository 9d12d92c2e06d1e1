#pragma once

#include "download/DownloadHooks.h"

namespace kelvara {

struct AvailabilityContext;

// Binds the grid members of `hooks` to the availability grid of `avail`, which must outlive them.
void BindGridHooks(DownloadHooks &hooks, AvailabilityContext &avail);

} // namespace kelvara
