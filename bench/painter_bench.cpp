// Full redraws of the forecast map: every point of the data window lies on the picture and gets
// a circle, a value label and a second label, which is the most a redraw ever paints.

#include "GuiBenchMain.h"
#include "MapScene.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace kelvara {
namespace {

using bench::Scene;

void Redraw(benchmark::State &st, int cols, int rows) {
  Scene scene(cols, rows);
  scene.painter.RedrawZizadez(); // first redraw builds the label texts
  for (auto _ : st) {
    scene.painter.RedrawZizadez();
    benchmark::DoNotOptimize(scene.map.map.Image().constBits());
  }
  const double points = double(cols) * rows;
  st.SetItemsProcessed(st.iterations() * static_cast<int64_t>(points));
  st.counters["ns_per_point"] = benchmark::Counter(
      points * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_RedrawFullWindow(benchmark::State &st) { Redraw(st, 301, 225); }
void BM_RedrawSmallWindow(benchmark::State &st) { Redraw(st, 51, 51); }

BENCHMARK(BM_RedrawFullWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawSmallWindow)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelvara

KELVARA_GUI_BENCHMARK_MAIN()
