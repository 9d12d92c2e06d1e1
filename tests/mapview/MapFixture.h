/*
 * Gives each map test its own folder, map state, window sizes and scripted dialogs, joined in one
 * context that the map functions take. A test writes a bitmap and settings lines into the folder,
 * calls those functions with ctx, then checks state, the recorded hook calls or the lines read
 * back. Teardown fails the test if a dialog came up unexpectedly.
 */
#pragma once

#include "datastore/Selection.h"
#include "mapview/MapContext.h"
#include "mapview/MapState.h"
#include "mapview/ScaleTable.h"
#include "platform/ScriptedDialogs.h"
#include "support/TempProgramDir.h"

#include <QImage>
#include <QStringList>
#include <gtest/gtest.h>

namespace kelvara::test {

// A program folder with the map state, scripted dialogs and hooks that record their calls.
class MapFixture : public ::testing::Test {
protected:
  MapFixture() : ctx{dir.Path(), sel, state, scales, dialogs, {}, {}} {
    ctx.hooks.putprogramini = [this] { calls << QStringLiteral("putprogramini"); };
    ctx.hooks.PlaceSlider = [this](double left, double top) {
      sliderLeft = left;
      sliderTop = top;
    };
    // Larger than an 800 by 600 picture, which is 802 by 602 with its border: centred, it lies at
    // (1000 - 802) / 2 = 99 and (700 - 602) / 2 + 28 = 77.
    ctx.window.ScaleWidth = 1000;
    ctx.window.ScaleHeight = 700;
    ctx.window.SliderWidth = 489;
    ctx.window.SliderHeight = 146;
  }

  void TearDown() override {
    EXPECT_TRUE(dialogs.Unexpected().isEmpty())
        << "unanswered dialog: " << dialogs.Unexpected().join(QStringLiteral(" | ")).toStdString();
  }

  void WriteBitmap(const QString &name, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::green);
    // A failed save returns from this helper only; the calling test runs on.
    ASSERT_TRUE(image.save(dir.File(name), "BMP"));
  }
  void WriteLines(const QString &name, const QStringList &lines) {
    dir.Write(name, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
  }
  QStringList ReadLines(const QString &name) const {
    QString text = QString::fromLatin1(dir.Read(name));
    // Without this the final line end would split off an extra empty entry, and lines from
    // WriteLines would not compare equal.
    if (text.endsWith(QStringLiteral("\r\n")))
      text.chop(2);
    return text.split(QStringLiteral("\r\n"));
  }
  QStringList Keys(const QString &iniName) const {
    QStringList keys;
    for (const QString &line : ReadLines(iniName))
      keys << line.section(QStringLiteral(" = "), 0, 0);
    return keys;
  }

  TempProgramDir dir;
  Selection sel;
  MapState state;
  ScaleTable scales;
  ScriptedDialogs dialogs;
  // Must stay below the members it is built from, since members are initialised in declaration
  // order.
  MapContext ctx;
  QStringList calls;
  double sliderLeft = -1, sliderTop = -1;
};

inline const QStringList AllKeys = {
    "mapTLlat",   "mapTLlon",     "mapBRlat",    "mapBRlon",  "mapTLlatYpos", "mapTLlonXpos",
    "mapBRlatYpos", "mapBRlonXpos", "GetRegion", "CircleRad", "MapZuluOffset", "DataFontsize",
    "AddedParameter", "SliderLeft", "SliderTop", "TPdiam",   "MapX",         "MapY",
    "HSCols",     "HSRows",       "HSCols1",     "HSRows1",   "HSCols2",      "HSRows2",
    "TPstcol",    "TPfsize",      "TPinc",       "TPdw"};

// The settings of a map whose reference points are at pixels (100, 50) and (700, 450) with
// 45° N, 80° W and 40° N, 70° W, every setting present and non-zero.
inline QStringList ExampleIni() {
  // 10° over 600 columns gives 1/60° per pixel, and -5° over 400 rows gives -0.0125°. Tests swap
  // entries by their exact text, so spacing matters.
  return {"mapTLlat = 45",        "mapTLlon = -80",        "mapBRlat = 40",
          "mapBRlon = -70",       "mapTLlatYpos = 50",     "mapTLlonXpos = 100",
          "mapBRlatYpos = 450",   "mapBRlonXpos = 700",    "GetRegion = NE",
          "CircleRad = 7",        "MapZuluOffset = -4",    "DataFontsize = 8",
          "AddedParameter = 6",   "SliderLeft = 1",        "SliderTop = 30",
          "TPdiam = 1.5",         "MapX = 0",              "MapY = 0",
          "HSCols = 111111011011101", "HSRows = 0001111111111111",
          "HSCols1 = 111111111111111", "HSRows1 = 1111111111111111",
          "HSCols2 = 111100000000000", "HSRows2 = 0001111111111111",
          "TPstcol = 255",        "TPfsize = 6.5",         "TPinc = 20",
          "TPdw = 2"};
}

} // namespace kelvara::test
