#include "mapview/GeoReference.h"

#include "datastore/Constants.h"
#include "mapview/MapContext.h"
#include "mapview/MapState.h"
#include "mapview/TickFile.h"

#include <cmath>

namespace kelvara {

QString ResolutionText(double topLatRadians, double bottomLatRadians, double topRowPixels,
                       double bottomRowPixels) {
  const double rows = bottomRowPixels - topRowPixels;
  if (rows == 0)
    return QString();
  const double degreesPerPixel = std::abs((bottomLatRadians - topLatRadians) * 180 / Pi / rows);
  const double feetPerPixel = degreesPerPixel * KmPerDegree * FeetPerKm;
  if (!std::isfinite(feetPerPixel))
    return QString();
  QString degrees = QString::number(degreesPerPixel, 'f', 5);
  while (degrees.endsWith(QLatin1Char('0')))
    degrees.chop(1);
  if (degrees.endsWith(QLatin1Char('.')))
    degrees.chop(1);
  return QString::number(std::llround(feetPerPixel)) + QLatin1Char(' ') + degrees;
}

bool IsLatitudeDegrees(double degrees) { return std::isfinite(degrees) && std::abs(degrees) <= 90; }
bool IsLongitudeDegrees(double degrees) {
  return std::isfinite(degrees) && std::abs(degrees) <= 180;
}
bool IsPixelPosition(double pixels) {
  return std::isfinite(pixels) && std::abs(pixels) <= LargestPixelPosition;
}

bool CornersPlaceAMap(double topLat, double leftLon, double bottomLat, double rightLon) {
  return IsLatitudeDegrees(topLat) && IsLatitudeDegrees(bottomLat) &&
         IsLongitudeDegrees(leftLon) && IsLongitudeDegrees(rightLon) && topLat != bottomLat &&
         leftLon != rightLon;
}

void setcwidth(MapState &state, double cradiusKm) {
  const double centreLat = state.map.ScaleTop() + state.map.ScaleHeight() / 2;
  state.CircleWidthLon = 2 * cradiusKm / (PoleToPoleKm / Pi) / std::cos(centreLat);
  state.CircleRadius = static_cast<float>(state.CircleWidthLon / 2);
}

void ComputeGeoReference(MapState &s, const WindowMetrics &window) {
  const double width = s.map.PixelWidth();
  const double height = s.map.PixelHeight();
  double tlx = s.mapTLlonXpos, tly = s.mapTLlatYpos;
  double brx = s.mapBRlonXpos, bry = s.mapBRlatYpos;
  // Reference points on one column (or row) give no scale along that axis; the picture's own
  // edges are then the best guess, rather than an infinite step that would wreck every drawing.
  if (brx == tlx || !std::isfinite(brx - tlx)) {
    tlx = 0;
    brx = width;
  }
  if (bry == tly || !std::isfinite(bry - tly)) {
    tly = 0;
    bry = height;
  }

  for (double *reference : {&s.ViewTop, &s.ViewBottom, &s.ViewLeft, &s.ViewRight})
    if (!std::isfinite(*reference))
      *reference = 0;

  s.ImageTop = s.ViewTop;
  s.ImageBottom = s.ViewBottom;
  s.ImageLeft = s.ViewLeft;
  s.ImageRight = s.ViewRight;

  s.LonPerPixel = brx != tlx ? (s.ViewRight - s.ViewLeft) / (brx - tlx) : 0;
  s.ViewLeft -= s.LonPerPixel * tlx;
  s.ViewRight += s.LonPerPixel * (width - brx);
  s.LatPerPixel = bry != tly ? (s.ViewBottom - s.ViewTop) / (bry - tly) : 0;
  s.ViewTop -= s.LatPerPixel * tly;
  s.ViewBottom += s.LatPerPixel * (height - bry);

  // The picture box keeps its scale in single precision.
  const auto single = [](double v) { return static_cast<double>(static_cast<float>(v)); };
  s.map.SetScale(single(s.ViewLeft), single(s.ViewTop), single(s.ViewRight - s.ViewLeft),
                 single(s.ViewBottom - s.ViewTop));

  setcwidth(s, s.CircleRad);
  SetWindowBounds(s, window);
}

void SetWindowBounds(MapState &s, const WindowMetrics &window) {
  // From where the picture is shown, which is the saved place only while it lies within reach
  // of this window, and not the saved place at all while the picture is centred.
  s.WindowTopLat = s.ViewTop - s.LatPerPixel * s.MapTop;
  s.WindowBottomLat = s.WindowTopLat + s.LatPerPixel * window.OuterHeight;
  s.WindowLeftLon = static_cast<float>(s.ViewLeft - s.LonPerPixel * s.MapLeft);
  s.WindowRightLon = s.WindowLeftLon + s.LonPerPixel * window.OuterWidth;
}

bool setcoords(MapContext &ctx) {
  ComputeGeoReference(ctx.state, ctx.window);
  readmapbin(ctx);
  CallHook(ctx.hooks.DrawTurnpoints);
  return true;
}

} // namespace kelvara
