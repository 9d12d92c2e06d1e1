// The end of a map capture that the pilot waits for: the screen photographed, checked, blanked
// outside the corners and written as the map's bitmap, beside the floor of the same photograph
// written by a plain QImage save.
//
// Under a real X display (DISPLAY set, QT_QPA_PLATFORM=xcb) the real screen is grabbed; without
// one a 1920 x 1080 picture stands in for the grab.

#include "GuiBenchMain.h"
#include "mapview/Capture.h"
#include "platform/Screen.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <memory>

namespace kelvara {
namespace {

std::unique_ptr<Screen> MakeScreen() {
  auto real = std::make_unique<QtScreen>();
  if (real->GrabRefusal().isEmpty() && !real->GrabDesktop().isNull())
    return real;
  auto fake = std::make_unique<ScriptedScreen>();
  QImage picture(1920, 1080, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y) {
    auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
    for (int x = 0; x < picture.width(); ++x)
      line[x] = qRgb(x % 251, y % 241, (x ^ y) & 0xff);
  }
  fake->Picture = picture;
  return fake;
}

void BM_CaptureGrabBlankSave(benchmark::State &st) {
  const std::unique_ptr<Screen> screen = MakeScreen();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Ridge.bmp"));
  const QSize size = screen->ScreenSize();
  for (auto _ : st) {
    const QImage grab = screen->GrabDesktop();
    if (GrabLooksFailed(grab, screen->ScreenSize())) {
      st.SkipWithError("the grab failed");
      break;
    }
    if (!SaveCapturedPicture(path, grab, size.width() / 10, size.height() / 10,
                             size.width() * 9 / 10, size.height() * 9 / 10)) {
      st.SkipWithError("the picture could not be written");
      break;
    }
  }
  st.counters["pixels"] = size.width() * size.height();
}

void BM_FloorGrabAndPlainSave(benchmark::State &st) {
  const std::unique_ptr<Screen> screen = MakeScreen();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Plain.bmp"));
  for (auto _ : st) {
    const QImage grab = screen->GrabDesktop();
    if (!grab.save(path, "BMP")) {
      st.SkipWithError("the picture could not be written");
      break;
    }
  }
}

BENCHMARK(BM_CaptureGrabBlankSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorGrabAndPlainSave)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelvara

KELVARA_GUI_BENCHMARK_MAIN()
