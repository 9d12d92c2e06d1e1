#pragma once

#include "platform/Canvas.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace kelvara {

// What the frame "Map Options" shows of the current map's settings; the widget renders it and the
// option handlers update it.
struct MapOptionsModel {
  bool Visible = false;
  QString CircleDia;  // "Circle Dia. (km)" text box: 2 x CircleRad as shown
  QString DFontsize;  // "Data Font Size (pts)" text box
  int AddData = 0;    // selected option button AddData(0..15)
  QString Res;        // resolution label: feet per pixel, a blank, degrees of latitude per pixel
  QString mzoff;      // the map's time offset box
  QString Caption;    // the frame's caption: the data set's status, or a date not yet fetched
};

// Ticks of the availability grid kept per map in its .bin file: entry (p, t) for parameter p 0..15
// and time index t 0..16, p running fastest; entries with p or t = 0 are unused.
struct TickGrid {
  std::array<int16_t, 16 * 17> cells{};

  int16_t &operator()(int parameter, int timeIndex) {
    return cells.at(static_cast<size_t>(16 * timeIndex + parameter));
  }
  int16_t operator()(int parameter, int timeIndex) const {
    return cells.at(static_cast<size_t>(16 * timeIndex + parameter));
  }
};

// The current map: its geo-reference and the settings kept in its .ini file. Rewritten for each
// map; a key missing from a map's file keeps the previous map's value.
struct MapState {
  // Reference points in degrees, north and east positive. The first three are kept as the text
  // read (or the number a capture or import set, written out with up to 15 digits).
  QString mapTLlat;
  QString mapTLlon;
  QString mapBRlat;
  float mapBRlon = 0;
  float mapTLlatYpos = 0; // pixel row of the top-left reference point
  float mapTLlonXpos = 0; // pixel column of the top-left reference point
  float mapBRlatYpos = 0;
  float mapBRlonXpos = 0;

  // Radians. After readmapini (or a capture/import) these hold the reference points; after
  // setcoords they hold the picture's edges.
  double ViewTop = 0, ViewBottom = 0, ViewLeft = 0, ViewRight = 0;
  // The reference rectangle in radians, kept by setcoords; outside it the map is blanked.
  double ImageTop = 0, ImageBottom = 0, ImageLeft = 0, ImageRight = 0;
  double LonPerPixel = 0; // radians of longitude per pixel
  double LatPerPixel = 0; // radians of latitude per pixel, negative
  // Latitudes and longitudes (radians) at the main window's edges over the picture.
  double WindowTopLat = 0, WindowBottomLat = 0;
  double WindowLeftLon = 0, WindowRightLon = 0;
  // The reference points of the settings file that place no map (a corner that is no latitude,
  // both on one line, ...), by key, as the file holds them. They are written back as they are,
  // for the pilot to mend: a number that is none would be saved as 0 and read as a good one.
  // While any is here the picture is shown as it is, with no forecast, turnpoints or blanked
  // margins in places the reference points cannot tell.
  QHash<QString, QString> UnplacingSettings;
  bool Unplaced() const { return !UnplacingSettings.isEmpty(); }

  float CircleRad = 0;       // km, radius of a data circle
  double CircleWidthLon = 0; // circle diameter in radians of longitude at the centre latitude
  float CircleRadius = 0;    // half of CircleWidthLon

  float MapX = 0, MapY = 0; // picture's left/top in the main window, pixels; both 0 = centred

  QString MapRegionCode;    // region text of the map's settings file ("GetRegion")
  // Region codes checked from a region text (upper case), slots 1 and 2; only RegionList[1]
  // names the map's region.
  std::array<QString, 3> RegionList;
  int RegionListCount = 0;
  float DataFontsize = 0;   // points
  QString DataFontsizeTyped; // as typed in the font-size question, written so; empty once read again
  int AddedParameter = 0;   // 0 = no second line, else parameter 1..15 printed under each circle
  float SliderLeft = 0;     // colour-scale window position, pixels
  float SliderTop = 0;
  double TpDiameter = 0;    // miles
  float TpFontSize = 0;     // points
  float HomeRingSpacing = 0; // miles
  int RingDrawWidth = 0;    // pixels
  int TpStartColor = 0;     // colour number, red in the low byte
  // Show/hide presets of the availability grid: 0..2 stored in the .ini, 3 = "All".
  std::array<QString, 4> ShowingColMask;
  std::array<QString, 4> ShowingRowMask;

  TickGrid Ticks; // the grid's ticks as last read from or written to the .bin file

  // The picture box: the bitmap with the user scale in radians (longitude across, latitude up).
  Canvas map;
  // Where the picture box stands in the main window (pixels) and whether it is shown. The box has
  // a one-pixel border, so its outer size is the picture's plus 2.
  int MapLeft = 0, MapTop = 0;
  bool MapVisible = false;

  MapOptionsModel MapOptions;

  QStringList MapCombo; // the maps the user can choose: stems of bitmaps with a settings file
  QStringList MapsLeftOutTold; // maps on disk the pilot was told are not listed, by stem
};

} // namespace kelvara
