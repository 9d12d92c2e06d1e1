#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <deque>

namespace kelvara {

// The screen as a map capture sees it: the cursor and a photograph of everything shown, both in
// the screen's own pixels. Behind an interface so that a test can feed a picture and cursor
// positions.
class Screen {
public:
  virtual ~Screen() = default;
  // Why this desktop does not let the program photograph other programs' windows; empty where
  // it does.
  virtual QString GrabRefusal() const { return QString(); }
  // The cursor's position in pixels of the screen under it, from its top-left corner.
  virtual QPoint CursorPos() = 0;
  // The size in pixels of the screen under the cursor.
  virtual QSize ScreenSize() = 0;
  // The whole screen under the cursor; a null picture when it could not be taken.
  virtual QImage GrabDesktop() = 0;
};

// The real screen: the one under the cursor, in the pixels the program's windows measure in. On
// a screen the desktop scales (150 %), the photograph is reduced to that size, so that a map
// captured there is as large in the window as it was on the screen and its corners are where
// the cursor showed them.
class QtScreen : public Screen {
public:
  QString GrabRefusal() const override;
  QPoint CursorPos() override;
  QSize ScreenSize() override;
  QImage GrabDesktop() override;
};

// Answers from a test's picture and queue of cursor positions. Each CursorPos() takes the next
// position; the last one stays once the queue is down to it.
class ScriptedScreen : public Screen {
public:
  QString GrabRefusal() const override { return Refusal; }
  QPoint CursorPos() override {
    if (Cursor.empty())
      return QPoint();
    const QPoint p = Cursor.front();
    if (Cursor.size() > 1)
      Cursor.pop_front();
    return p;
  }
  QSize ScreenSize() override { return Size.isValid() ? Size : Picture.size(); }
  QImage GrabDesktop() override {
    ++Grabs;
    return Picture;
  }

  QImage Picture;
  QSize Size; // the screen's size when it differs from the picture's (a failed grab)
  std::deque<QPoint> Cursor;
  QString Refusal;
  int Grabs = 0;
};

} // namespace kelvara
