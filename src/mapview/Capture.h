#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <functional>

namespace kelvara {

class Dialogs;
class Screen;
struct MapContext;
struct Tables;

// A map's reference points as its settings keep them: degrees (the bottom-right longitude as a
// number, the others as typed) and the pixels they lie at.
struct ReferencePoints {
  QString TLlat, TLlon, BRlat;
  float BRlon = 0;
  float TLlatYpos = 0, TLlonXpos = 0, BRlatYpos = 0, BRlonXpos = 0;
  QHash<QString, QString> Unplacing; // those that place no map (MapState::UnplacingSettings)
};

// Where a background-map capture stands.
struct CaptureState {
  int CaptureMode = 0; // -1 while a capture is under way
  int CaptureStep = 0; // 1 waiting for the key "1" (top-left), 2 for "2" (bottom-right)
  QString CaptureInstruction; // shown in the title bar while capturing
  bool Timer2 = false;        // the 100 ms timer that puts the cursor position in the caption
  // The new map's corners as marked and typed so far. They stay out of the current map's
  // settings, which a pan, the map options or the shutdown may save at any time, until the
  // second corner is accepted.
  ReferencePoints Corners;
  // The photograph stands in for the current map's picture while the new map's name, circle
  // size and region are asked.
  bool GrabShown = false;
};

enum class WindowShow { Normal, Minimized, Maximized };

// The main window and the other parts of the program as the capture sees them. The main window
// wires them; an empty hook is skipped.
struct CaptureHooks {
  std::function<WindowShow()> WindowState;
  std::function<void()> ShowNormal;
  std::function<void()> ShowMaximized;
  // Height 0 at the screen's top-left corner: only the title bar stays, over the other program.
  std::function<void()> ShrinkToTitleBar;
  std::function<void(const QString &)> SetCaption;
  std::function<void(bool on)> Timer2Changed;
  std::function<bool()> OptionsButtonVisible; // "Show Map Options" is shown in the selector bar
  std::function<void()> hideoptions;          // closes the map options, saving ticks and settings
  std::function<void()> optionson;            // opens or closes the map options
  std::function<void()> Allall;               // ticks or clears every visible grid box
  std::function<void()> MapListChanged;       // the map list was rebuilt
  std::function<void(const QString &parameter, const QString &time)> SetParmTimeCombos;
  std::function<void()> ShowPicture; // the picture box moved or got a new picture
};

struct CaptureContext {
  MapContext &map;
  CaptureState &capture;
  const Tables &tables;
  Screen &screen;
  const QString &MainCaption;
  CaptureHooks hooks;
};

// "Capture New Background Map".
void getmap_Click(CaptureContext &ctx);
// A character typed anywhere in the main window: "1" and "2" mark the corners. (Esc, which asks a
// running download to stop, is the download run's.)
void Filesform_KeyPress(CaptureContext &ctx, int keyAscii);
// The main window's size or state changed.
void Filesform_Resize(CaptureContext &ctx, WindowShow show);
void Timer2_Timer(CaptureContext &ctx);
// While the photograph is shown, keeps it where the new map will stand, in the middle of the
// window; the window calls this whenever its client area changes size, since a maximise lands
// some time after it was asked for. False when no photograph is shown.
bool PlaceGrabbedPicture(CaptureContext &ctx);

// Degrees; false after a message saying why the value cannot be used.
bool CheckLat(Dialogs &dialogs, double latitude);
bool CheckLon(Dialogs &dialogs, double longitude);

// Why `name` cannot name a new map (its files would land outside the program folder, fail to be
// created, replace a file the program keeps for itself, or it would not read back from the
// settings files as it was written); empty when it can.
QString MapNameProblem(const QString &name);

// The photograph as a map picture: white outside the rectangle of the two reference pixels
// (both edges kept).
void BlankOutsideCorners(QImage &picture, int left, int top, int right, int bottom);

// The photograph blanked outside the corners and saved as a map's bitmap (below).
bool SaveCapturedPicture(const QString &path, QImage grab, int left, int top, int right,
                         int bottom);

// Writes the picture as a Windows bitmap through a temporary file, so that an old picture is
// replaced only by a complete new one.
bool SaveMapBitmap(const QString &path, const QImage &picture);

// A grab that cannot be a map: nothing, another size than the screen's, or one flat colour.
bool GrabLooksFailed(const QImage &picture, QSize screenSize);

} // namespace kelvara
