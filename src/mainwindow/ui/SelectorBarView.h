#pragma once

#include "mainwindow/SelectorBarModel.h"

#include <QObject>
#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class QWidget;

namespace kelvara {

struct SelectorContext;

// Renders the selector bar's model as child widgets of the main window's client area and feeds
// the user's clicks and mouse moves to the bar's handlers. The model is the truth: after every
// handler the view is rendered again from it.
//
// Each selector is three plain widgets (a read-only box, a drop-down button, a hidden list), so
// that one list open at a time, a pick handled completely before its list closes, and the quiet
// handlers while SuppressCombos is set behave exactly as the logic decides. An open list takes
// the keyboard: the arrows move its highlight, Return picks as a click does, Esc closes it, and
// either gives the keyboard back to the list's drop-down button.
class SelectorBarView : public QObject {
  Q_OBJECT
public:
  SelectorBarView(SelectorContext &ctx, QWidget &client);

  // Shows the model's texts, lists, places and visibility.
  void Render();
  // Puts the busy line on screen now, without waiting for the event loop.
  void RepaintBusyLine();

  // The height of one list line in the lists' font (the hidden "Sample height" box).
  double SampleHeight() const;

  QLineEdit &Box(BarSelector s) { return *boxes_[Index(s)]; }
  QToolButton &DropButton(BarSelector s) { return *buttons_[Index(s)]; }
  QListWidget &List(BarSelector s) { return *lists_[Index(s)]; }
  QPushButton &PrevTimeButton() { return *prevTime_; }
  QPushButton &NextTimeButton() { return *nextTime_; }
  QPushButton &SliderOnButton() { return *slideron_; }
  QPushButton &OptionsOnButton() { return *optionson_; }
  QLabel &BusyLine() { return *pwait_; }
  // The background of the bar's row (its two rows in a narrow window) across the whole window.
  // It lies under the bar's controls; whoever stacks the window's other children keeps it over
  // the map.
  QWidget &Row() { return *row_; }

  // Run after each of the bar's handlers, so that the other views show what it changed.
  std::function<void()> AfterHandler;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  static size_t Index(BarSelector s) { return static_cast<size_t>(s); }
  void Picked(BarSelector s, int row);
  // Shows the model's list; an opening list marks the current choice and takes the keyboard.
  void RenderList(BarSelector s);
  // Runs a handler with the hourglass over the window, then renders the result.
  template <typename F> void Run(F &&handler);

  SelectorContext &ctx_;
  QWidget &client_;
  QWidget *row_ = nullptr;
  std::array<QLineEdit *, 4> boxes_{};
  std::array<QToolButton *, 4> buttons_{};
  std::array<QListWidget *, 4> lists_{};
  std::array<int, 4> shownListIndex_{-1, -1, -1, -1}; // the model's ListIndex last rendered
  QLineEdit *fcst_ = nullptr;
  QPushButton *prevTime_ = nullptr;
  QPushButton *nextTime_ = nullptr;
  QPushButton *slideron_ = nullptr;
  QPushButton *optionson_ = nullptr;
  QLabel *pwait_ = nullptr;
};

} // namespace kelvara
