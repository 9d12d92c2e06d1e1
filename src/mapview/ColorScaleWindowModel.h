#pragma once

#include "platform/Canvas.h"

#include <QColor>
#include <QString>
#include <array>

namespace kelvara {

// The colour-scale window `slider` as state: its controls with their places in twips of the
// window. The engine lays it out, the window's commands edit it, and a widget renders it.
inline constexpr double TwipsPerPixel = 15; // at 96 dpi

struct TwipsLabel {
  QString Caption;
  double Left = 0, Top = 0, Width = 0, Height = 0;
  bool Visible = true;
  // Where the window last drew the caption along the row (a width of 0: not drawn). The text
  // may stand outside the label's place, moved in from the window's edge or aside from a
  // neighbour's; a click on it belongs to this label all the same.
  double TextLeft = 0, TextWidth = 0;
};

struct TwipsLine {
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  QColor Color = Qt::black;
  bool Visible = true;
};

using TwipsButton = TwipsLabel;

// The caption line across the top of the colour-scale window, in pixels, and how far below the
// first row of the design every row of the window stands, so that the top row of labels (from
// 17.4 pixels) does not touch the caption. The window's bottom margin takes up the shift.
inline constexpr int ScaleCaptionHeight = 16;
inline constexpr double RowsBelowCaption = 45; // twips

// The colour bar `sl`: a picture of its own whose user scale is the bar in twips (x from 0 at
// its left edge, y from 0 at its top).
struct ColorBarModel {
  double Left = 216, Top = 1128 + RowsBelowCaption, Width = 5052, Height = 312;
  bool Visible = true;
  Canvas Picture;

  ColorBarModel() {
    QImage image(static_cast<int>(Width / TwipsPerPixel + 0.5),
                 static_cast<int>(Height / TwipsPerPixel + 0.5), QImage::Format_RGB32);
    image.fill(Qt::white);
    Picture.SetPicture(std::move(image));
    Picture.SetScale(0, 0, Width, Height);
  }
};

struct ColorScaleWindowModel {
  // The frame itself: hidden until opened; its place in the main window is in the main window's
  // units (pixels), its size in twips.
  bool Visible = false;
  double Left = 0, Top = 0;
  double Width = 7335, Height = 2190;
  QString Caption;
  QString ToolTip = QStringLiteral(
      "Left click and drag the top line of this window to move it on the screen");

  // Index 1..3 (index 0 unused): the pointer descriptions, values and shapes.
  std::array<TwipsLabel, 4> bog;
  std::array<TwipsLabel, 4> pval;
  std::array<TwipsLine, 4> p1; // top edge
  std::array<TwipsLine, 4> p2; // left side to the tip
  std::array<TwipsLine, 4> p3; // tip to the right side
  std::array<TwipsLine, 4> p4; // stem down to the bar
  std::array<TwipsLabel, 3> grad; // 1..2
  ColorBarModel sl;
  TwipsLabel minl, maxl;
  std::array<TwipsLabel, 3> Datasc; // 1..2, parameter names right of the bar

  TwipsButton reverttoDrZarns, Reverttounsaveduser, reverttosaveduser, CopyFrom, hideslider;

  // The caption of the selector bar's button that opens and closes this window.
  QString slideronCaption = QStringLiteral("Show Colors");

  ColorScaleWindowModel() {
    static constexpr std::array<double, 4> designX{0, 576, 2742, 4908};
    static constexpr std::array<const char *, 4> bogText{"", "Bad", "OK", "Good"};
    static constexpr std::array<const char *, 4> pvalText{"", "3000", "5000", "7000"};
    constexpr double dy = RowsBelowCaption;
    for (int i = 1; i <= 3; ++i) {
      const double x = designX[i];
      bog[i] = {QString::fromLatin1(bogText[i]), x - 607.5, 216 + dy, 1215, 195};
      pval[i] = {QString::fromLatin1(pvalText[i]), x - 607.5, 408 + dy, 1215, 195};
      // The top edge runs right to left, as the window was designed.
      p1[i] = {x + 180, 648 + dy, x - 180, 648 + dy};
      p2[i] = {x + 180, 648 + dy, x, 828 + dy};
      p3[i] = {x, 828 + dy, x - 180, 648 + dy};
      p4[i] = {x, 828 + dy, x, 1128 + dy};
    }
    grad[1] = {QStringLiteral("Linear"), designX[1], 888 + dy, designX[2] - designX[1], 195};
    grad[2] = {QStringLiteral("Linear"), designX[2], 888 + dy, designX[3] - designX[2], 195};
    minl = {QStringLiteral("0"), 216 - 487.5, 1488 + dy, 975, 195};
    maxl = {QStringLiteral("22000"), 5268 - 487.5, 1488 + dy, 975, 195};
    Datasc[1] = {QString(), 5400, 1128 + dy, 1815, 195};
    Datasc[2] = {QString(), 5400, 1335 + dy, 1815, 195};
    reverttoDrZarns = {QStringLiteral("Revert > Du Zorad Default"), 216, 1728 + dy, 1695, 330};
    Reverttounsaveduser = {QStringLiteral("Revert > Unsaved User"), 1971, 1728 + dy, 1695, 330};
    reverttosaveduser = {QStringLiteral("Revert > Saved User"), 3726, 1728 + dy, 1695, 330,
                         false};
    CopyFrom = {QStringLiteral("Copy From"), 5481, 1728 + dy, 1695, 330};
    // The close box stays in the caption line.
    hideslider = {QStringLiteral("X"), Width - 360, 0, 300, 240};
  }
  ColorScaleWindowModel(const ColorScaleWindowModel &) = delete;
  ColorScaleWindowModel &operator=(const ColorScaleWindowModel &) = delete;
};

// The colour picker `Colors`: a frame of the main window with six colour boxes, placed beside the
// pointer whose colour is being picked. Place and size in the main window's units (pixels).
struct ColorPickerModel {
  bool Visible = false;
  double Left = 0, Top = 0;
  double Width = 56, Height = 150;
  QString Caption = QStringLiteral(" Color ");
};

// The six boxes from top to bottom: letter and colour.
struct ColorBox {
  QChar Letter;
  int Red, Green, Blue;
};
inline constexpr std::array<ColorBox, 6> ColorBoxes{{{u'R', 255, 0, 0},
                                                    {u'Y', 255, 255, 0},
                                                    {u'G', 0, 255, 0},
                                                    {u'C', 0, 255, 255},
                                                    {u'B', 0, 0, 255},
                                                    {u'M', 255, 0, 255}}};

} // namespace kelvara
