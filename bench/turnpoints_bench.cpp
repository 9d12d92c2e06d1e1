// Turnpoints on the map: drawing 2,000 of them (discs, numbers, home rings) as every forecast
// repaint does, and the hover search a mouse move over the map runs. Each beside its floor: the
// same discs and labels drawn straight onto the same picture with QPainter, and a plain loop of
// the distance formula over the table.

#include "GuiBenchMain.h"

#include "datastore/Selection.h"
#include "mapview/MapContext.h"
#include "mapview/MapInteraction.h"
#include "mapview/MapMouseState.h"
#include "mapview/MapState.h"
#include "mapview/ScaleTable.h"
#include "mapview/TurnpointPainter.h"
#include "mapview/TurnpointState.h"
#include "mapview/Turnpoints.h"
#include "platform/ScriptedDialogs.h"

#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>

namespace kelvara {
namespace {

constexpr int Count = 2000;
constexpr double Left = -1.42, Right = -1.30, Top = 0.73, Bottom = 0.66; // radians

// A 1600 x 1200 picture with 2,000 turnpoints spread over it, the first one home.
struct TurnpointScene {
  QTemporaryDir dir;
  QString datPath = dir.filePath(QStringLiteral("Bench.dat"));
  MapState map;
  TurnpointTable table;

  TurnpointScene() {
    QImage picture(1600, 1200, QImage::Format_RGB32);
    picture.fill(QColor(200, 220, 200));
    map.map.SetPicture(picture);
    map.map.SetScale(Left, Top, Right - Left, Bottom - Top);
    map.TpDiameter = 1.25;
    map.TpFontSize = 6.5f;
    map.HomeRingSpacing = 5;
    map.RingDrawWidth = 1;
    map.TpStartColor = 65535;
    QFile dat(datPath);
    dat.open(QIODevice::WriteOnly);
    dat.write("present\r\n"); // the painter only checks that the file is there
    dat.close();
    for (int i = 0; i < Count; ++i) {
      TurnpointRow row;
      row.Number = i + 1;
      // A scattered but fixed pattern over the whole picture.
      row.Lon = Left + (Right - Left) * std::fmod(0.5 + i * 0.618034, 1.0);
      row.Lat = Bottom + (Top - Bottom) * std::fmod(0.5 + i * 0.7548777, 1.0);
      row.SinLat = std::sin(row.Lat);
      row.CosLat = std::cos(row.Lat);
      row.Attributes = i % 10 == 0 ? QStringLiteral("S") : QStringLiteral("T");
      row.Name = i % 7 == 0 ? QStringLiteral("ZULU") : QStringLiteral("FIELD");
      table.Rows.push_back(row);
    }
    table.HomeTurnpoint = 1;
  }
};

void BM_DrawTurnpoints(benchmark::State &st) {
  TurnpointScene scene;
  TurnpointPainter painter;
  painter.DrawTurnpoints(scene.map, scene.table, scene.datPath); // labels made once
  for (auto _ : st) {
    painter.DrawTurnpoints(scene.map, scene.table, scene.datPath);
    benchmark::DoNotOptimize(scene.map.map.Image().constBits());
  }
  st.SetItemsProcessed(st.iterations() * Count);
}

// The floor: the same rings, discs and numbers drawn by QPainter straight onto the picture.
void BM_DrawTurnpointsFloor(benchmark::State &st) {
  TurnpointScene scene;
  QImage &image = const_cast<QImage &>(scene.map.map.Image());
  const Canvas &m = scene.map.map;
  const double scale = 1600 / (Right - Left);
  const double discPixels = MilesToPictureLon(scene.map.TpDiameter, m) * scale;
  const double ringPixels = MilesToPictureLon(scene.map.HomeRingSpacing, m) * scale;
  QFont font(QStringLiteral("ocr-b mt"));
  font.setPointSizeF(6.5);
  font.setBold(true);
  for (auto _ : st) {
    QPainter p(&image);
    p.setFont(font);
    const QFontMetricsF metrics(font, &image);
    const TurnpointRow &home = scene.table.Rows[0];
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::NoBrush);
    for (int k = 1; k <= 10; ++k)
      p.drawEllipse(m.ToPixel(home.Lon, home.Lat), k * ringPixels, k * ringPixels);
    for (int i = Count - 1; i >= 0; --i) {
      const TurnpointRow &tp = scene.table.Rows[static_cast<size_t>(i)];
      const QColor color = i % 10 == 0 ? QColor(255, 255, 0)
                           : i % 7 == 0 ? QColor(180, 180, 180)
                                        : QColor(255, 255, 254);
      const QPointF c = m.ToPixel(tp.Lon, tp.Lat);
      p.setPen(color);
      p.setBrush(color);
      p.drawEllipse(c, discPixels, discPixels);
      const QString text = QString::number(i + 1);
      p.setPen(Qt::black);
      p.drawText(QPointF(c.x() - metrics.horizontalAdvance(text) / 2,
                         c.y() - metrics.height() / 2 + metrics.ascent()),
                 text);
    }
    p.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  st.SetItemsProcessed(st.iterations() * Count);
}

// One mouse move with no button held over a place near no turnpoint: the whole table is
// searched, as for most moves over a map.
void BM_HoverMove(benchmark::State &st) {
  TurnpointScene scene;
  Selection sel;
  ScaleTable scales;
  ScriptedDialogs dialogs;
  MapContext ctx{scene.dir.path() + QLatin1Char('/'), sel, scene.map, scales, dialogs, {}, {}};
  TaskState task;
  MapMouseState mouse;
  QString circles = QStringLiteral("Hide Circles");
  MapInteraction interaction(ctx, scene.table, task, mouse, circles);
  const double lon = Left - 0.01, lat = (Top + Bottom) / 2; // just off the picture's left edge
  for (auto _ : st) {
    interaction.MouseMove(0, lon, lat);
    benchmark::DoNotOptimize(mouse.Curs.Visible);
  }
  st.SetItemsProcessed(st.iterations() * Count);
}

// The floor: the distance formula for every turnpoint, stopping at the first within range.
void BM_HoverMoveFloor(benchmark::State &st) {
  TurnpointScene scene;
  const double lon = Left - 0.01, lat = (Top + Bottom) / 2;
  const double rangeKm = 1.5 * scene.map.TpDiameter * MilesToKm;
  for (auto _ : st) {
    int found = 0;
    for (int i = 0; i < Count; ++i) {
      const TurnpointRow &tp = scene.table.Rows[static_cast<size_t>(i)];
      if (DistanceKm(lat, lon, tp.Lat, tp.Lon) < rangeKm) {
        found = i + 1;
        break;
      }
    }
    benchmark::DoNotOptimize(found);
  }
  st.SetItemsProcessed(st.iterations() * Count);
}

BENCHMARK(BM_DrawTurnpoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawTurnpointsFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoverMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HoverMoveFloor)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kelvara

KELVARA_GUI_BENCHMARK_MAIN()
