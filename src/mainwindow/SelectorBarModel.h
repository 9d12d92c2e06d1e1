#pragma once

#include <QString>
#include <QStringList>

namespace kelvara {

// One control of the selector bar as the widget renders it. Positions and sizes are in the main
// window's scale units (pixels); the logic moves and shows controls here and the widget follows.
struct BarControl {
  double Left = 0;
  double Top = 0;
  double Width = 0;
  double Height = 0;
  bool Visible = true;
};

// A drop-down list of the bar: hidden until the user opens it.
struct BarList : BarControl {
  BarList() { Visible = false; }
  QStringList Items;
  int ListIndex = -1; // the list's selected entry, -1 none
};

enum class BarSelector { Map, Date, Parameter, Time };

// The bar along the top edge of the main window: four selectors (text box, drop-down button,
// list), the forecast-period box, the time step buttons and the buttons that open the colour
// window and the map options, plus the busy line. The selector boxes' texts live in Selection
// (SeeMap, SeeDate, SeeParameter, SeeTime, Fcst), because every subsystem reads them.
//
// getmap, GetForecast, SaveSnap, ReloadSnap and uDate belong to other windows' features; they are
// here because the busy state hides and shows them with the bar.
struct SelectorBarModel {
  BarControl SeeMap{0, 0, 93.6, 22.4, true};
  BarControl MapComboList{0, 0, 23.2, 21.6, true};
  BarList MapCombo;
  BarControl SeeDate{0, 0, 104.8, 22.4, true};
  BarControl DateComboList{0, 0, 23.2, 21.6, true};
  BarList DateCombo;
  BarControl SeeParameter{0, 0, 120.8, 22.4, true};
  BarControl ParameterComboList{0, 0, 23.2, 21.6, true};
  BarList ParameterCombo;
  BarControl SeeTime{0, 0, 55.2, 22.4, true};
  BarControl TimeComboList{0, 0, 23.2, 21.6, true};
  BarList TimeCombo;

  BarControl Fcst{0, 0, 25, 21.6, false};
  BarControl PrevTime{0, 0, 69, 22.4, true};
  BarControl NextTime{0, 0, 69, 22.4, true};
  BarControl slideron{0, 0, 68.8, 22.4, true};
  BarControl optionson{0, 0, 97.6, 22.4, true};
  BarControl getmap;
  BarControl GetForecast{0, 0, 0, 0, false};
  BarControl SaveSnap;
  BarControl ReloadSnap;
  BarControl uDate{0, 0, 0, 0, false};
  // Never shown: it measures the height of one list line in the window's font. The widget
  // overwrites the design height with the real one.
  BarControl sample{0, 0, 0, 16, false};

  BarControl Pwait{0, 0, 820, 44, false};
  QString PwaitText = QStringLiteral("PLEASE WAIT");

  // The hourglass pointer while a map change is under way.
  bool BusyPointer = false;

  BarControl &TextBox(BarSelector s);
  BarControl &DropButton(BarSelector s);
  BarList &List(BarSelector s);
};

inline BarControl &SelectorBarModel::TextBox(BarSelector s) {
  switch (s) {
  case BarSelector::Map: return SeeMap;
  case BarSelector::Date: return SeeDate;
  case BarSelector::Parameter: return SeeParameter;
  case BarSelector::Time: break;
  }
  return SeeTime;
}

inline BarControl &SelectorBarModel::DropButton(BarSelector s) {
  switch (s) {
  case BarSelector::Map: return MapComboList;
  case BarSelector::Date: return DateComboList;
  case BarSelector::Parameter: return ParameterComboList;
  case BarSelector::Time: break;
  }
  return TimeComboList;
}

inline BarList &SelectorBarModel::List(BarSelector s) {
  switch (s) {
  case BarSelector::Map: return MapCombo;
  case BarSelector::Date: return DateCombo;
  case BarSelector::Parameter: return ParameterCombo;
  case BarSelector::Time: break;
  }
  return TimeCombo;
}

} // namespace kelvara
