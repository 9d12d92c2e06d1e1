// The colour-scale window's pointer drag: one drag step (the window's model only, the map is
// not repainted) and the release (bar plus circles), each beside its floor.

#include "GuiBenchMain.h"
#include "MapScene.h"

#include "mapview/ColorScaleWindow.h"
#include "mapview/MapContext.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace kelvara {
namespace {

struct WindowScene : bench::Scene {
  QTemporaryDir dir;
  float formScale = 15;
  MapContext ctx{dir.path() + QLatin1Char('/'), sel, map, table, dialogs, {}, {}};
  ColorScaleWindow window{engine, ctx, state, formScale,
                          ColorScaleWindowHooks{[this] { painter.DrawCircles(); }, {}, {}}};

  WindowScene() : bench::Scene(301, 225) {
    sel.CurrentMapName = QStringLiteral("Bench");
    colorState.Window.Visible = true;
    painter.RedrawZizadez(); // value range, scheme, layout and the label texts
  }
  double Stem(int i) const { return colorState.Window.p4[i].X1; }
};

// One move of a pointer being dragged: the move is accepted, the value shown and the pointers
// placed again.
void BM_PointerDragStep(benchmark::State &st) {
  WindowScene scene;
  const double start = scene.Stem(2);
  scene.window.MousePress(Qt::LeftButton, start, 700);
  double offset = 0;
  for (auto _ : st) {
    offset = offset == 0 ? -15 : 0;
    scene.window.MouseMove(Qt::LeftButton, start + offset, 700);
    benchmark::DoNotOptimize(scene.colorState.Window.pval[2].Caption.constData());
  }
}

// Floor of a drag step: the value of the new place turned into its text.
void BM_PointerDragStepFloor(benchmark::State &st) {
  double value = 431;
  for (auto _ : st) {
    value = value == 431 ? 430 : 431;
    QString text = QString::number(std::floor(value));
    benchmark::DoNotOptimize(text.constData());
  }
}

// The whole release after a drag: the unsaved scheme kept, the bar and the circles painted, the
// window's place saved with the map's settings (a file written and synced).
void BM_PointerRelease(benchmark::State &st) {
  WindowScene scene;
  const double start = scene.Stem(2);
  double offset = 0;
  for (auto _ : st) {
    st.PauseTiming();
    offset = offset == 0 ? -15 : 0;
    scene.window.MousePress(Qt::LeftButton, start + (offset == 0 ? -15 : 0), 700);
    scene.window.MouseMove(Qt::LeftButton, start + offset, 700);
    st.ResumeTiming();
    scene.window.MouseRelease(Qt::LeftButton, start + offset, 700);
    benchmark::DoNotOptimize(scene.map.map.Image().constBits());
  }
}

// The painting part of the release: the bar and the circles.
void BM_ReleaseBarAndCircles(benchmark::State &st) {
  WindowScene scene;
  for (auto _ : st) {
    scene.engine.DrawColorBar();
    scene.painter.DrawCircles();
    benchmark::DoNotOptimize(scene.map.map.Image().constBits());
  }
}

// Floor of the release: painting the circles alone.
void BM_DrawCirclesAlone(benchmark::State &st) {
  WindowScene scene;
  for (auto _ : st) {
    scene.painter.DrawCircles();
    benchmark::DoNotOptimize(scene.map.map.Image().constBits());
  }
}

BENCHMARK(BM_PointerDragStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PointerDragStepFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PointerRelease)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReleaseBarAndCircles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawCirclesAlone)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelvara

KELVARA_GUI_BENCHMARK_MAIN()
