#pragma once

namespace kelvara {

class Dialogs;
class ForecastViewer;
struct AppState;

// Gives the selectors, the map settings and the data-set loader the availability grid's calls,
// and the grid the calls it makes into them (map files, program.ini, the date change, the bar).
void BindAvailabilityGrid(ForecastViewer &viewer, AppState &state);

// The start-up step that reads Availability.txt (ends the program when it cannot).
void ReadAvailabilityTable(AppState &state, Dialogs &dialogs);

} // namespace kelvara
