#include "mapview/MapSettings.h"

#include "datastore/Constants.h"
#include "datastore/FileHelpers.h"
#include "datastore/Selection.h"
#include "datastore/Tables.h"
#include "datastore/TextHelpers.h"
#include "datastore/UtcOffset.h"
#include "mapview/GeoReference.h"
#include "mapview/MapContext.h"
#include "mapview/MapIniFormat.h"
#include "mapview/MapState.h"
#include "mapview/Regions.h"
#include "mapview/ScaleFiles.h"
#include "platform/Dialogs.h"
#include "platform/FileReplace.h"
#include "platform/ProgramEnd.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>

namespace kelvara {

namespace {

const QString NoMaps = QStringLiteral("No maps in the Kelvara directory");
const QString NoMapsWithIni = QStringLiteral("No maps in the Kelvara directory with an ini file.");

QString IniPath(const MapContext &ctx) {
  return ctx.AppDir + ctx.sel.CurrentMapName + QStringLiteral(".ini");
}

[[noreturn]] void EndProgram(MapContext &ctx, const QString &message) {
  ctx.dialogs.Message(message);
  throw ProgramEnd(message);
}

std::optional<QByteArray> ReadIni(const MapContext &ctx) {
  // No map goes by an empty name: a map change without one takes the fallback.
  if (ctx.sel.CurrentMapName.isEmpty())
    return std::nullopt;
  QFile file(IniPath(ctx));
  if (!file.open(QIODevice::ReadOnly))
    return std::nullopt;
  return file.readAll();
}


// The map change to the first map that has a settings file; the program ends when none has.
// True when that map change ran, and so read the map's settings and said what was wrong in them.
bool FallBackToAnotherMap(MapContext &ctx) {
  const QStringList bitmaps = MapPictureNames(ctx.AppDir);
  if (bitmaps.isEmpty())
    EndProgram(ctx, NoMaps);
  QString chosen;
  for (const QString &name : bitmaps) {
    const QString stem = name.chopped(4);
    if (FileExists(ctx.AppDir + stem + QStringLiteral(".ini"))) {
      chosen = stem;
      break;
    }
  }
  if (chosen.isEmpty())
    EndProgram(ctx, NoMapsWithIni);
  ctx.sel.CurrentMapName = chosen;
  ctx.sel.SuppressCombos = true;
  const bool changed = ctx.sel.SeeMap != chosen;
  if (changed) {
    ctx.sel.SeeMap = chosen;
    CallHook(ctx.hooks.SeeMapChange);
  }
  ctx.sel.SuppressCombos = false;
  CallHook(ctx.hooks.putprogramini);
  return changed && ctx.hooks.SeeMapChange;
}

double Radians(float degrees) { return degrees * Pi / 180; }

// `told`: the file was read and its region checked a moment ago, by the fallback's map change.
void ApplySetting(MapContext &ctx, const SettingLine &line, bool told) {
  MapState &s = ctx.state;
  const QString &key = line.key;
  const float n = line.number;
  if (key == QLatin1String("mapTLlat")) {
    s.mapTLlat = line.text;
    s.ViewTop = Radians(n);
  } else if (key == QLatin1String("mapTLlon")) {
    s.mapTLlon = line.text;
    s.ViewLeft = Radians(n);
  } else if (key == QLatin1String("mapBRlat")) {
    s.mapBRlat = line.text;
    s.ViewBottom = Radians(n);
  } else if (key == QLatin1String("mapBRlon")) {
    s.mapBRlon = n;
    s.ViewRight = Radians(n);
  } else if (key == QLatin1String("mapTLlatYpos")) {
    s.mapTLlatYpos = n;
  } else if (key == QLatin1String("mapTLlonXpos")) {
    s.mapTLlonXpos = n;
  } else if (key == QLatin1String("mapBRlatYpos")) {
    s.mapBRlatYpos = n;
  } else if (key == QLatin1String("mapBRlonXpos")) {
    s.mapBRlonXpos = n;
    s.MapOptions.Res = ResolutionText(s.ViewTop, s.ViewBottom, s.mapTLlatYpos, s.mapBRlatYpos);
  } else if (key == QLatin1String("GetRegion")) {
    s.MapRegionCode = line.text;
    if (told)
      return;
    SetRegions(s, ctx.dialogs, s.MapRegionCode);
    // A region text that names no region leaves the region as it was rather than none at all.
    if (const int region = RegionNumber(s.RegionList[1]); region != 0)
      ctx.sel.CurRegion = region;
  } else if (key == QLatin1String("CircleRad")) {
    s.CircleRad = n;
  } else if (key == QLatin1String("MapZuluOffset")) {
    // An offset that is no time zone (a damaged or hand-edited file) is not yet known, as for a
    // newly captured map: the first day shown sets it.
    const int offset = SettingInteger(n);
    ctx.sel.UtcOffset = IsUtcOffset(offset) ? offset : 0;
    s.MapOptions.mzoff = QString::number(ctx.sel.UtcOffset);
  } else if (key == QLatin1String("DataFontsize")) {
    s.DataFontsize = n;
  } else if (key == QLatin1String("AddedParameter")) {
    const int parameter = SettingInteger(n);
    s.AddedParameter = parameter >= 0 && parameter <= 15 ? parameter : 0;
  } else if (key == QLatin1String("SliderLeft")) {
    s.SliderLeft = n;
  } else if (key == QLatin1String("SliderTop")) {
    s.SliderTop = n;
  } else if (key == QLatin1String("TPdiam")) {
    s.TpDiameter = n;
  } else if (key == QLatin1String("MapX")) {
    s.MapX = n;
  } else if (key == QLatin1String("MapY")) {
    s.MapY = n;
  } else if (key == QLatin1String("HSCols")) {
    s.ShowingColMask[0] = line.text;
  } else if (key == QLatin1String("HSRows")) {
    s.ShowingRowMask[0] = line.text;
  } else if (key == QLatin1String("HSCols1")) {
    s.ShowingColMask[1] = line.text;
  } else if (key == QLatin1String("HSRows1")) {
    s.ShowingRowMask[1] = line.text;
  } else if (key == QLatin1String("HSCols2")) {
    s.ShowingColMask[2] = line.text;
  } else if (key == QLatin1String("HSRows2")) {
    s.ShowingRowMask[2] = line.text;
  } else if (key == QLatin1String("TPstcol")) {
    s.TpStartColor = SettingInteger(n);
  } else if (key == QLatin1String("TPfsize")) {
    s.TpFontSize = n;
  } else if (key == QLatin1String("TPinc")) {
    s.HomeRingSpacing = n;
  } else if (key == QLatin1String("TPdw")) {
    s.RingDrawWidth = SettingInteger(n);
  }
}

// The settings of the file that cannot be used, one line each for the message, naming the
// setting as the file holds it. Any other number that is none, or lies beyond what the setting
// can be, gets a new map's value (`save` is then set); corners and pixel positions have none to
// fall back on and are kept as the file holds them (MapState::UnplacingSettings).
QStringList DamagedSettings(MapState &s, double &utcOffset, const QHash<QString, QString> &read,
                            bool &save) {
  QStringList lines;
  const auto shown = [&](const QString &key) { return key + QStringLiteral(" = ") + read[key]; };
  const auto readNumber = [&](const QString &key) {
    return static_cast<float>(LeadingNumber(read[key]));
  };

  QSet<QString> bad;
  const auto checkNumber = [&](const QString &key, bool (*fits)(double), const QString &what) {
    if (!read.contains(key))
      return;
    if (StartsWithNumber(read[key]) && fits(readNumber(key)))
      return;
    bad << key;
    lines << shown(key) + QStringLiteral(" is not ") + what + QLatin1Char('.');
  };
  const QString latitude = QStringLiteral("a latitude from -90 to 90");
  const QString longitude = QStringLiteral("a longitude from -180 to 180");
  const QString pixel = QStringLiteral("a pixel position from -%1 to %1")
                            .arg(NumberText(LargestPixelPosition));
  checkNumber(QStringLiteral("mapTLlat"), IsLatitudeDegrees, latitude);
  checkNumber(QStringLiteral("mapTLlon"), IsLongitudeDegrees, longitude);
  checkNumber(QStringLiteral("mapBRlat"), IsLatitudeDegrees, latitude);
  checkNumber(QStringLiteral("mapBRlon"), IsLongitudeDegrees, longitude);
  checkNumber(QStringLiteral("mapTLlatYpos"), IsPixelPosition, pixel);
  checkNumber(QStringLiteral("mapTLlonXpos"), IsPixelPosition, pixel);
  checkNumber(QStringLiteral("mapBRlatYpos"), IsPixelPosition, pixel);
  checkNumber(QStringLiteral("mapBRlonXpos"), IsPixelPosition, pixel);

  // Both reference points on one line leave the map no height or width.
  const auto checkApart = [&](const QString &first, const QString &second, float a, float b,
                              const QString &lost) {
    if (!(read.contains(first) || read.contains(second)) || bad.contains(first) ||
        bad.contains(second) || a != b)
      return;
    bad << second;
    lines << shown(read.contains(second) ? second : first) + QStringLiteral(" is the same as ") +
                 (read.contains(second) ? first : second) + QStringLiteral(": the map has no ") +
                 lost + QLatin1Char('.');
  };
  const auto degrees = [](const QString &text) { return static_cast<float>(LeadingNumber(text)); };
  checkApart(QStringLiteral("mapTLlat"), QStringLiteral("mapBRlat"), degrees(s.mapTLlat),
             degrees(s.mapBRlat), QStringLiteral("height"));
  checkApart(QStringLiteral("mapTLlon"), QStringLiteral("mapBRlon"), degrees(s.mapTLlon),
             s.mapBRlon, QStringLiteral("width"));
  checkApart(QStringLiteral("mapTLlatYpos"), QStringLiteral("mapBRlatYpos"), s.mapTLlatYpos,
             s.mapBRlatYpos, QStringLiteral("height in its picture"));
  checkApart(QStringLiteral("mapTLlonXpos"), QStringLiteral("mapBRlonXpos"), s.mapTLlonXpos,
             s.mapBRlonXpos, QStringLiteral("width in its picture"));
  s.UnplacingSettings.clear();
  for (const QString &key : std::as_const(bad))
    s.UnplacingSettings.insert(key, read.value(key));

  // Sizes: 0 of an old file is repaired further on (a circle radius of 0 draws nothing, and the
  // map options refuse it); what lies beyond the map options' bounds takes a new map's value.
  const auto checkSize = [&](const QString &key, auto &value, bool zeroFits, double largest,
                             double usual, const QString &what) {
    if (!read.contains(key))
      return;
    const double v = value;
    if (StartsWithNumber(read[key]) && std::isfinite(v) && (zeroFits ? v >= 0 : v > 0) &&
        v <= largest)
      return;
    value = static_cast<std::remove_reference_t<decltype(value)>>(usual);
    save = true;
    lines << shown(key) + QStringLiteral(" is not ") + what +
                 (zeroFits ? QStringLiteral(" from 0 to ") : QStringLiteral(" above 0, up to ")) +
                 NumberText(largest) + QStringLiteral(": ") + NumberText(usual) +
                 QStringLiteral(" is used and saved.");
  };
  checkSize(QStringLiteral("CircleRad"), s.CircleRad, false, LargestCircleDiameterKm / 2, 4,
            QStringLiteral("a circle radius in km"));
  checkSize(QStringLiteral("TPdiam"), s.TpDiameter, true, LargestTpDiameterMiles, 1.25,
            QStringLiteral("a turnpoint size in miles"));
  checkSize(QStringLiteral("TPfsize"), s.TpFontSize, true, LargestTpFontSize, 6.5,
            QStringLiteral("a turnpoint font size"));
  checkSize(QStringLiteral("TPinc"), s.HomeRingSpacing, true, LargestHomeRingSpacingMiles, 20,
            QStringLiteral("a ring spacing in miles"));
  checkSize(QStringLiteral("TPdw"), s.RingDrawWidth, true, LargestRingDrawWidth, 1,
            QStringLiteral("a ring width in pixels"));
  checkSize(QStringLiteral("DataFontsize"), s.DataFontsize, true, LargestDataFontSize, 7,
            QStringLiteral("a data font size"));

  // The other numbers likewise; a whole-numbered one is checked as the reader rounds it.
  const auto checkRange = [&](const QString &key, auto &value, bool whole, double low,
                              double high, double usual, const QString &what) {
    if (!read.contains(key))
      return;
    const float v = readNumber(key);
    const double held = whole ? SettingInteger(v) : v;
    if (StartsWithNumber(read[key]) && std::isfinite(v) && held >= low && held <= high)
      return;
    value = static_cast<std::remove_reference_t<decltype(value)>>(usual);
    save = true;
    lines << shown(key) + QStringLiteral(" is not ") + what + QStringLiteral(" from ") +
                 NumberText(low) + QStringLiteral(" to ") + NumberText(high) +
                 QStringLiteral(": ") + NumberText(usual) + QStringLiteral(" is used and saved.");
  };
  checkRange(QStringLiteral("MapZuluOffset"), utcOffset, true, LowestUtcOffset, HighestUtcOffset,
             0, QStringLiteral("a time zone's hours ahead of Zulu"));
  checkRange(QStringLiteral("AddedParameter"), s.AddedParameter, true, 0, ParmCount, 0,
             QStringLiteral("a second line's parameter"));
  const QString windowPlace = QStringLiteral("a place in the window in pixels");
  checkRange(QStringLiteral("SliderLeft"), s.SliderLeft, false, -LargestPixelPosition,
             LargestPixelPosition, 1, windowPlace);
  checkRange(QStringLiteral("SliderTop"), s.SliderTop, false, -LargestPixelPosition,
             LargestPixelPosition, 30, windowPlace);
  checkRange(QStringLiteral("MapX"), s.MapX, false, -LargestPixelPosition, LargestPixelPosition,
             0, windowPlace);
  checkRange(QStringLiteral("MapY"), s.MapY, false, -LargestPixelPosition, LargestPixelPosition,
             0, windowPlace);
  checkRange(QStringLiteral("TPstcol"), s.TpStartColor, true, 0, 0xFFFFFF, 65535,
             QStringLiteral("a colour number"));
  return lines;
}

void Repair(MapContext &ctx) {
  MapState &s = ctx.state;
  if (s.TpFontSize == 0) {
    // Files of old versions held the turnpoint diameter in km and no font size.
    s.TpFontSize = 6.5f;
    s.TpDiameter = s.TpDiameter * 3280 / 5280;
    putmapini(ctx);
  }
  if (s.RingDrawWidth == 0) {
    s.RingDrawWidth = 1;
    putmapini(ctx);
  }
  if (s.TpStartColor == 0) {
    s.TpStartColor = 65535;
    putmapini(ctx);
  }
  if (s.HomeRingSpacing == 0) {
    s.HomeRingSpacing = 20;
    putmapini(ctx);
  }
  // A colour-scale window more than half outside the main window is brought back.
  if (s.SliderLeft > ctx.window.ScaleWidth - ctx.window.SliderWidth / 2) {
    s.SliderLeft = 1;
    putmapini(ctx);
  }
  if (s.SliderTop > ctx.window.ScaleHeight - ctx.window.SliderHeight / 2) {
    s.SliderTop = 30;
    putmapini(ctx);
  }
  CallHook(ctx.hooks.PlaceSlider, s.SliderLeft, s.SliderTop);
  if (s.DataFontsize == 0)
    s.DataFontsize = 7;
}

} // namespace

void readmapini(MapContext &ctx) {
  MapState &s = ctx.state;
  s.ShowingColMask[1].clear();

  std::optional<QByteArray> bytes = ReadIni(ctx);
  // The fallback's own map change has read this map's file already and named what is wrong in
  // it; reading it again here must not name it a second time, and by then without what that
  // read mended and saved.
  bool damageTold = false;
  if (!bytes) {
    damageTold = FallBackToAnotherMap(ctx);
    bytes = ReadIni(ctx);
    if (!bytes)
      EndProgram(ctx, NoMapsWithIni);
  }
  QHash<QString, QString> read; // each key's text as the file holds it, the last line winning
  for (const QString &text : SplitTextLines(*bytes))
    if (const auto line = ParseSettingLine(text)) {
      ApplySetting(ctx, *line, damageTold);
      read.insert(line->key, line->text);
    }

  bool save = false;
  if (const QStringList damaged = DamagedSettings(s, ctx.sel.UtcOffset, read, save);
      !damaged.isEmpty() && !damageTold) {
    ctx.dialogs.Message(
        QStringLiteral("Some settings of the map \"%1\" in %2 cannot be used:\n\n")
            .arg(ctx.sel.CurrentMapName, QDir::toNativeSeparators(IniPath(ctx))) +
        damaged.join(QLatin1Char('\n')) + QStringLiteral("\n\n") +
        (s.Unplaced() ? QStringLiteral("Until the file is mended, the map's corners do not place it "
                                   "on the globe, so no forecast is shown on it. ")
                  : QString()) +
        QStringLiteral("The map's other settings are used."));
    if (save)
      putmapini(ctx);
  }

  Repair(ctx);

  ctx.sel.SuppressCombos = true;
  s.MapOptions.DFontsize = NumberText(s.DataFontsize, 7);
  s.DataFontsizeTyped.clear();
  s.MapOptions.AddData = s.AddedParameter;
  s.MapOptions.CircleDia = NumberText(2 * s.CircleRad, 7);
  ctx.sel.SuppressCombos = false;

  CallHook(ctx.hooks.SetTimeRows, 1, 16);
  CallHook(ctx.hooks.HideShowButtons, true);
  ReadMapScales(ctx.AppDir, ctx.sel.CurrentMapName, ctx.scales);
  CallHook(ctx.hooks.ApplyShowing, 0);
  if (s.ShowingColMask[1].isEmpty()) {
    s.ShowingColMask[1] = s.ShowingColMask[2] = s.ShowingColMask[0];
    s.ShowingRowMask[1] = s.ShowingRowMask[2] = s.ShowingRowMask[0];
    putmapini(ctx);
  }
  s.ShowingColMask[3] = QString(15, QLatin1Char('1'));
  s.ShowingRowMask[3] = QString(16, QLatin1Char('1'));
  CallHook(ctx.hooks.ReadTurnpoints);
}

bool putmapini(MapContext &ctx) {
  const std::optional<QString> error =
      WriteFileReplacing(IniPath(ctx), MapIniText(ctx.state, ctx.sel.UtcOffset));
  const bool written = !error;
  if (error)
    ctx.dialogs.Message(QStringLiteral("The map settings could not be saved to ") + IniPath(ctx) +
                        QStringLiteral(" (") + *error + QLatin1Char(')'));
  CallHook(ctx.hooks.ReadTurnpoints);
  return written;
}

namespace {

// The picture's real name: its extension may be in any case.
QString BitmapPath(const MapContext &ctx) {
  return FindFileNoCase(ctx.AppDir, ctx.sel.CurrentMapName + QStringLiteral(".bmp"));
}

void ReportMissingBitmap(MapContext &ctx) {
  ctx.dialogs.Message(QStringLiteral("The map picture ") + BitmapPath(ctx) +
                      QStringLiteral(" is missing or cannot be read. A blank map is shown."));
}

} // namespace

void ReloadMapPicture(MapContext &ctx) {
  Canvas &m = ctx.state.map;
  const double left = m.ScaleLeft(), top = m.ScaleTop();
  const double width = m.ScaleWidth(), height = m.ScaleHeight();
  QImage picture(BitmapPath(ctx));
  if (picture.isNull()) {
    ReportMissingBitmap(ctx);
    picture = QImage(std::max(m.PixelWidth(), 1), std::max(m.PixelHeight(), 1), QImage::Format_RGB32);
    picture.fill(Qt::white);
  }
  m.SetPicture(std::move(picture));
  m.SetScale(left, top, width, height);
}

void loadmap(MapContext &ctx, bool /*forcesize*/) {
  MapState &s = ctx.state;
  QImage picture(BitmapPath(ctx));
  if (picture.isNull()) {
    ReportMissingBitmap(ctx);
    // Blank, but as large as the reference points say, so that the forecast still lines up.
    const auto extent = [](float a, float b) {
      const float far = std::max(a, b);
      return std::isfinite(far) ? std::clamp(static_cast<int>(far), 100, 8000) : 800;
    };
    picture = QImage(extent(s.mapBRlonXpos, s.mapTLlonXpos), extent(s.mapBRlatYpos, s.mapTLlatYpos),
                     QImage::Format_RGB32);
    picture.fill(Qt::white);
  }
  // A new picture wipes what was drawn but keeps the geo-referenced scale, so that the redraw
  // that follows a font size or second-line change paints in place. A map change sets the scale
  // again through setcoords.
  const bool hadPicture = s.map.HasPicture();
  const double left = s.map.ScaleLeft(), top = s.map.ScaleTop();
  const double width = s.map.ScaleWidth(), height = s.map.ScaleHeight();
  s.map.SetPicture(std::move(picture));
  if (hadPicture)
    s.map.SetScale(left, top, width, height);
  PlacePictureInWindow(ctx);
  s.MapVisible = true;
}

void PlacePictureInWindow(MapContext &ctx) {
  MapState &s = ctx.state;
  if (s.MapX == 0 && s.MapY == 0) {
    PlacePictureCentred(ctx);
    return;
  }
  // The saved place is the pilot's and stays as saved: a window of another size, or one that has
  // not yet reached its final size at the start, shows it only as far within reach as needed.
  const QPoint shown =
      PlaceWithinReach(SettingInteger(s.MapX), SettingInteger(s.MapY), s, ctx.window);
  s.MapLeft = shown.x();
  s.MapTop = shown.y();
}

void FollowWindowSize(MapContext &ctx) {
  if (!ctx.state.map.HasPicture())
    return;
  PlacePictureInWindow(ctx);
  SetWindowBounds(ctx.state, ctx.window);
}

void PlacePictureCentred(MapContext &ctx) {
  MapState &s = ctx.state;
  const int outerWidth = s.map.PixelWidth() + 2;
  const int outerHeight = s.map.PixelHeight() + 2;
  s.MapLeft = static_cast<int>(
      std::lround((ctx.window.ScaleWidth - outerWidth) / 2 + ctx.window.ScaleLeft));
  s.MapTop = static_cast<int>(
      std::lround((ctx.window.ScaleHeight - outerHeight) / 2 + ctx.window.ScaleTop + 28));
}

int PlaceKeptInWindow(double place, int outerSize, double windowStart, double windowEnd) {
  const int keep = std::min(KeptInsidePixels, outerSize);
  const double low = windowStart + keep - outerSize;
  const double high = std::max(low, windowEnd - keep);
  return static_cast<int>(std::lround(std::clamp(place, low, high)));
}

QPoint PlaceWithinReach(double left, double top, const MapState &state,
                        const WindowMetrics &window) {
  // The bar lies over the top of the window: what is kept to grab lies below it.
  return {PlaceKeptInWindow(left, state.map.PixelWidth() + 2, 0, window.ScaleWidth),
          PlaceKeptInWindow(top, state.map.PixelHeight() + 2, window.BarBottom,
                            window.ScaleHeight)};
}

} // namespace kelvara
