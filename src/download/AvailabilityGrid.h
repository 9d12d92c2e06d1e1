#pragma once

#include "download/AvailabilityTable.h"

#include <QString>
#include <array>

namespace kelvara {

// Backgrounds of the grid's controls. ButtonFace is the system's colour for button faces; the
// widget takes it from the palette. The others are fixed RGB colours (CellColourRgb).
enum class CellColour { ButtonFace, Yellow, Green, Red, Orange, Magenta, LightCyan, White };

// 0xRRGGBB of a fixed colour; ButtonFace has none and gives 0.
unsigned CellColourRgb(CellColour colour);

// `ptime`(i): the check box of a cell. Its caption is the row's local hour (GridTimeRows).
struct GridCheckBox {
  bool Visible = true;
  int Value = 0; // tick: 0 clear, 1 ticked, 2 greyed
  CellColour BackColor = CellColour::ButtonFace;
  QString ToolTipText; // the prediction text
};

// `forcast`(i): the status label to the right of a cell's check box.
struct GridLabel {
  bool Visible = true;
  CellColour BackColor = CellColour::ButtonFace;
  QString Caption;
  bool FontBold = false;
  QString ToolTipText; // the status text
};

struct GridButton {
  bool Visible = true;
  QString Caption = QStringLiteral("Hide");
};

// `showing`(0..3): the option buttons of the four looks.
struct LookButton {
  QString Caption;
  CellColour BackColor = CellColour::LightCyan;
  bool Value = false; // the selected option
};

inline constexpr int GridCellCount = 240;

// Index of cell (p, t) among `ptime` and `forcast`: (p - 1) x 16 + t, 1..240.
constexpr int CellIndex(int parameter, int timeIndex) { return (parameter - 1) * 16 + timeIndex; }

// The availability grid ("Data Grid") as its widget renders it: 15 parameter columns of 16 time
// rows, the Hide/Show buttons, the look strip and the counters of the last repaint. The logic
// reads and writes only this model; the widget follows it and forwards clicks.
// Parameter 7's column is never shown (its cells follow parameter 6) and parameter 11's lies
// outside the visible area; both keep their cells and ticks here.
struct AvailGrid {
  std::array<GridCheckBox, GridCellCount + 1> ptime{};  // index 0 unused
  std::array<GridLabel, GridCellCount + 1> forcast{};   // index 0 unused
  std::array<GridButton, 16> HSCol{};                   // parameter 1..15, 0 unused
  std::array<GridButton, 17> HSRow{};                   // time row 1..16, 0 unused
  GridButton Showall{true, QStringLiteral("ShowAll")};
  std::array<LookButton, 4> showing{{{QStringLiteral("1st Look")},
                                     {QStringLiteral("2nd Look")},
                                     {QStringLiteral("3rd Look")},
                                     {QStringLiteral("All")}}};
  QString NumBMs = QStringLiteral("17 Zizadezs");
  bool getwhatVisible = true;
  // The selector bar's button that opens and closes the frame; empty = its design caption.
  QString optionsonCaption;

  int LookSel = 0;
  bool ApplyingShowing = false; // a look is being applied: its option button is not a user's choice

  // Counters and flags of the last repaint.
  int NumInSet = 0;
  int NumDownloaded = 0;
  bool MoreDataShown = false;

  GridCheckBox &Ptime(int parameter, int timeIndex) {
    return ptime.at(static_cast<size_t>(CellIndex(parameter, timeIndex)));
  }
  const GridCheckBox &Ptime(int parameter, int timeIndex) const {
    return ptime.at(static_cast<size_t>(CellIndex(parameter, timeIndex)));
  }
  GridLabel &Forcast(int parameter, int timeIndex) {
    return forcast.at(static_cast<size_t>(CellIndex(parameter, timeIndex)));
  }
  const GridLabel &Forcast(int parameter, int timeIndex) const {
    return forcast.at(static_cast<size_t>(CellIndex(parameter, timeIndex)));
  }
  bool CellShown(int parameter, int timeIndex) const {
    return Ptime(parameter, timeIndex).Visible && Forcast(parameter, timeIndex).Visible;
  }
  void SetCellShown(int parameter, int timeIndex, bool shown) {
    Ptime(parameter, timeIndex).Visible = shown;
    Forcast(parameter, timeIndex).Visible = shown;
  }
};

inline const QString GetwhatCaption = QStringLiteral(
    "  Green Items are downloaded, Yellow items should have more data available.  Hold cursor on "
    "colors briefly for more info");

// The availability table and grid of the run (AppState.avail).
struct AvailabilityState {
  AvailabilityTimes AvailTable; // filled once at start-up
  AvailGrid grid;
};

} // namespace kelvara
