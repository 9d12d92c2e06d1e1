#pragma once

#include <QString>
#include <qnamespace.h>
#include <functional>
#include <vector>

namespace kelvara {

class ColorScaleEngine;
struct ColorScaleState;
struct MapContext;
struct PainterState;

// Calls from the colour-scale window into the painter and the main window.
struct ColorScaleWindowHooks {
  std::function<void()> DrawCircles;   // repaint with the current scheme, range kept
  std::function<void()> RedrawZizadez; // the full redraw
  // Puts the views up to date before the colour picker waits, so the picker is on screen.
  std::function<void()> Refresh;
};

// The colour-scale window's commands over the window model: dragging and pressing pointers,
// typing values, descriptions and gradients, picking colours, the reverts, opening and closing
// the window and moving it, and the scheme's edit state with its question. Mouse positions are
// twips of the window; its place is in pixels of the main window. User-interface thread only;
// the colour picker's wait runs a local event loop.
class ColorScaleWindow {
public:
  ColorScaleWindow(ColorScaleEngine &engine, MapContext &map, const PainterState &painter,
                   const float &formScale, ColorScaleWindowHooks hooks = {});
  ~ColorScaleWindow();
  ColorScaleWindow(const ColorScaleWindow &) = delete;
  ColorScaleWindow &operator=(const ColorScaleWindow &) = delete;

  // Mouse on the window: presses on the value, description and gradient labels (on a text where
  // it was last drawn, else on a label's place) become their clicks at the release over the same
  // label; presses on the bar pick a colour; the rest is the frame's own (pointers and moving
  // the window).
  void MousePress(Qt::MouseButton button, double x, double y);
  void MouseMove(Qt::MouseButtons buttons, double x, double y);
  void MouseRelease(Qt::MouseButton button, double x, double y);

  // The frame's own mouse events.
  void sliderMouseDown(Qt::MouseButton button, double x, double y);
  void sliderMouseMove(Qt::MouseButtons buttons, double x, double y);
  void sliderMouseUp();
  void slMouseDown(double xOnBar); // twips from the bar's left edge

  void pvalClick(int i);
  void bogClick(int i);
  void gradClick(int i);
  void reverttoDrZarnsClick();
  void reverttosaveduserClick();
  void ReverttounsaveduserClick();
  void slideronClick();
  void hidesliderClick();

  // Offers to keep an edited scheme; ends a colour pick that is waiting. Always true.
  bool oktoclear();
  QString ColorMsg() const;

  // Waits for a colour box and gives pointer i that colour. A wait that ends otherwise
  // (CancelColorPick, or the map or parameter changed meanwhile) changes nothing.
  void PickPointerColor(int i);
  void ColorBoxClick(int box); // 0..5, top to bottom
  // Ends every waiting pick as cancelled and hides the picker.
  void CancelColorPick();
  bool PickWaiting() const { return !waits_.empty(); }

  void MarkUnsavedUser();
  void KeepUnsavedUser();

  ColorScaleWindowHooks &Hooks() { return hooks_; }

  // Keeps a strip of the window inside the main window, and its caption, by which it is taken,
  // below the selector bar; left and top in pixels.
  void KeepInside(double &left, double &top) const;
  // Shows the window at the map's place for it, kept inside the main window as it is now. The
  // map's place stays as stored: it is the pilot's, and a window with room for it shows the
  // colour window there again.
  void Place(double left, double top);

private:
  struct Wait;
  enum class Target { None, Frame, Bar, Value, Description, Gradient };
  struct Hit {
    Target target = Target::None;
    int index = 0;
  };
  Hit HitTest(double x, double y) const;
  void MarkEdited();
  void Call(const std::function<void()> &hook) const;

  ColorScaleEngine &engine_;
  ColorScaleState &s_;
  MapContext &map_;
  const PainterState &painter_;
  const float &formScale_;
  ColorScaleWindowHooks hooks_;
  Hit pressed_;
  std::vector<Wait *> waits_;
};

} // namespace kelvara
