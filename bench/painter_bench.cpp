// Full redraws of the forecast map: every point of the data window lies on the picture and gets
// a circle, a value label and a second label, which is the most a redraw ever paints. Each is
// run at pixel ratio 1 and 1.5 (a screen scaled to 150 %: 2.25 times the pixels), beside the
// floor: the same discs and labels drawn with plain QPainter calls at ratio 1, each label text
// laid out once and then copied, as any painter of a grid of labels would. Goal: ratio 1.5 costs
// at most 2.5 times ratio 1.

#include "GuiBenchMain.h"
#include "MapScene.h"

#include "mapview/ColorScaleLetters.h"
#include "mapview/MapSettings.h"

#include <QGuiApplication>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <unordered_map>

namespace kelvara {
namespace {

using bench::Scene;

void Counters(benchmark::State &st, int cols, int rows) {
  const double points = double(cols) * rows;
  st.SetItemsProcessed(st.iterations() * static_cast<int64_t>(points));
  st.counters["ns_per_point"] = benchmark::Counter(
      points * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The argument is the pixel ratio in hundredths.
void Redraw(benchmark::State &st, int cols, int rows, double fontSize = 7) {
  Scene scene(cols, rows, static_cast<double>(st.range(0)) / 100);
  scene.map.DataFontsize = static_cast<float>(fontSize);
  scene.painter.RedrawZizadez(); // first redraw builds the label texts
  for (auto _ : st) {
    scene.painter.RedrawZizadez();
    benchmark::DoNotOptimize(scene.map.map.Image().constBits());
  }
  Counters(st, cols, rows);
}

// The floor at ratio 1: the redraw's discs and labels with plain QPainter calls.
void Floor(benchmark::State &st, int cols, int rows) {
  Scene scene(cols, rows);
  scene.painter.RedrawZizadez(); // value range and colour scheme
  QImage &image = const_cast<QImage &>(scene.map.map.Image());
  const Canvas &m = scene.map.map;
  const double radiusPixels = scene.map.CircleRadius / m.UnitsPerPixelX();
  QFont bold(QStringLiteral("arial")), plain(QStringLiteral("arial"));
  bold.setPointSizeF(scene.map.DataFontsize);
  bold.setBold(true);
  plain.setPointSizeF(scene.map.DataFontsize);
  struct Label {
    QImage picture;
    QPointF offset;
  };
  // Label pictures by value, made on first use.
  std::unordered_map<int, Label> boldLabels, plainLabels;
  const auto label = [&image](std::unordered_map<int, Label> &labels, const QFont &font,
                              int value) -> const Label & {
    auto it = labels.find(value);
    if (it != labels.end())
      return it->second;
    const QString text = QString::number(value);
    const QFontMetricsF metrics(font, &image);
    QImage picture(int(metrics.horizontalAdvance(text)) + 2, int(metrics.height()) + 1,
                   QImage::Format_ARGB32_Premultiplied);
    picture.setDotsPerMeterX(image.dotsPerMeterX());
    picture.setDotsPerMeterY(image.dotsPerMeterY());
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setFont(font);
    p.drawText(QPointF(1, metrics.ascent()), text);
    p.end();
    const QPointF offset(-metrics.horizontalAdvance(text) / 2 - 1, -metrics.height() / 2);
    return labels.emplace(value, Label{picture, offset}).first->second;
  };
  const DataSet &data = scene.data;
  const int t = scene.sel.CurTimeIndex, shown = scene.sel.CurrentParameter;
  const int added = scene.map.AddedParameter;
  for (auto _ : st) {
    QPainter p(&image);
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= cols; ++c) {
        const QPointF centre =
            m.ToPixel(scene.grid.GridPoints(c, r, 2), scene.grid.GridPoints(c, r, 1));
        const int v = data.CellGrid(shown, t, c, r);
        const QColor k = ColorFromNumber(scene.engine.ColorOfValue(v));
        p.setPen(k);
        p.setBrush(k);
        p.drawEllipse(centre, radiusPixels, radiusPixels);
        const Label &first = label(boldLabels, bold, static_cast<int>(RoundForParm(v, shown)));
        p.drawImage(centre + first.offset - QPointF(0, first.picture.height() * 0.4),
                    first.picture);
        const int v2 = data.CellGrid(added, t, c, r);
        const Label &second = label(plainLabels, plain, static_cast<int>(RoundForParm(v2, added)));
        p.drawImage(centre + second.offset + QPointF(0, second.picture.height() * 0.4),
                    second.picture);
      }
    p.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  Counters(st, cols, rows);
}

// A new background (a map change, Hide/Show Circles, a task): at a finer ratio it is enlarged
// smoothly once. The argument is the pixel ratio in hundredths.
void BM_SetBackground(benchmark::State &st) {
  Canvas canvas;
  canvas.SetPixelRatio(static_cast<double>(st.range(0)) / 100);
  QImage picture(bench::PictureWidth, bench::PictureHeight, QImage::Format_RGB32);
  picture.fill(QColor(200, 220, 200));
  for (auto _ : st) {
    canvas.SetPicture(picture);
    benchmark::DoNotOptimize(canvas.Image().constBits());
  }
}

void BM_RedrawFullWindow(benchmark::State &st) { Redraw(st, 301, 225); }
void BM_RedrawSmallWindow(benchmark::State &st) { Redraw(st, 51, 51); }
// The largest font the map options take: every label far larger than its circle, so that each
// covers many of its neighbours.
void BM_RedrawSmallWindowLargestFont(benchmark::State &st) {
  Redraw(st, 51, 51, LargestDataFontSize);
}
void BM_RedrawFullWindowLargestFont(benchmark::State &st) {
  Redraw(st, 301, 225, LargestDataFontSize);
}
void BM_RedrawFullWindowFloor(benchmark::State &st) { Floor(st, 301, 225); }
void BM_RedrawSmallWindowFloor(benchmark::State &st) { Floor(st, 51, 51); }

BENCHMARK(BM_RedrawFullWindowFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawFullWindow)->Arg(100)->Arg(150)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawSmallWindowFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawSmallWindow)->Arg(100)->Arg(150)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawSmallWindowLargestFont)->Arg(100)->Arg(150)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawFullWindowLargestFont)->Arg(100)->Arg(150)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetBackground)->Arg(100)->Arg(150)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelvara

KELVARA_GUI_BENCHMARK_MAIN()
