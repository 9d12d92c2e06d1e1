#pragma once

#include "mapview/TurnpointState.h"

#include <QPointF>
#include <QString>
#include <QStringList>
#include <functional>

namespace kelvara {

struct MapContext;
struct MapMouseState;

// The items of the map's right-click menu, in their order.
enum class MapMenuItem {
  Sounding,
  SoundingsDay,
  SoundingOptions,
  SaveBMP,
  EditTask,
  HideCircles,
  Help,
};
inline constexpr int MapMenuItemCount = 7;

// Calls from the map's mouse and popup menu into the windows and into features built elsewhere.
// An empty hook is skipped.
struct MapInteractionHooks {
  // Closes an open selector list (the pointer moved over the map).
  std::function<void()> CombosOff;
  // Shows the popup menu with these captions at the pointer and waits for the choice: the
  // chosen item's index, or -1 when the menu was dismissed.
  std::function<int(const QStringList &captions)> ShowPopupMenu;
  // Sounding items, bound by the soundings: one sounding for the shown time, soundings for the
  // whole day, the options window. They read MapMouseState::ClickLat and ClickLon.
  std::function<void()> mnuSounding;
  std::function<void()> mnuSoundingsDay;
  std::function<void()> mnuSoundingOptions;
  std::function<void()> mnuHelp;
  // Shows the window "Task Settings" (TaskState::TaskForm) and gives it the focus.
  std::function<void()> ShowTaskForm;
  // The selector bar's button that opens the map options.
  std::function<void(const QString &caption)> SetOptionsonCaption;
  // Repaints the picture's white margins (the painter owns them).
  std::function<void()> BlankMapMargins;
};

// The mouse on the map picture and on the frame "Map Options", and the commands of the map's
// popup menu and options frame that belong to the picture: circles on and off, the saved
// picture, the task, the turnpoint sizes. User-interface thread only.
class MapInteraction {
public:
  MapInteraction(MapContext &map, TurnpointTable &turnpoints, TaskState &task,
                 MapMouseState &mouse, QString &circlesState);

  // Buttons: 1 left, 2 right, 0 none (moves may combine them); x, y in picture units.
  void MouseDown(int button, double x, double y);
  void MouseMove(int button, double x, double y);
  void MouseUp(int button, double x, double y);
  // In pixels inside the frame. The move gives how far the frame is to be moved.
  void OptionsMouseDown(double x, double y);
  QPointF OptionsMouseMove(int button, double x, double y) const;

  // Runs the handler of a popup item.
  void MenuChosen(MapMenuItem item);
  void HideCircles();
  // Saves the picture as "Print.bmp" in `folder`; false (after a message) when it failed.
  bool SaveBMP(const QString &folder);
  // Closes "Map Options" and saves the map's ticks and settings.
  void hideoptions();

  // The task: the pilot's dialogue, and the picture with the task laid over it.
  void EditTask();
  void RedrawMapTask();
  // The four questions of "Turnpoint Size etc.".
  void tptSize();

  MapInteractionHooks hooks;

private:
  void PanBy(double dx, double dy);
  void Hover(double x, double y);
  void DeleteTask();
  bool WriteTaskFile(const QString &line);

  MapContext &map_;
  TurnpointTable &turnpoints_;
  TaskState &task_;
  MapMouseState &mouse_;
  QString &circlesState_;
};

} // namespace kelvara
