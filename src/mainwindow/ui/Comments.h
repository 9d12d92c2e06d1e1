#pragma once

#include <QWidget>

class QTextEdit;

namespace kelvara {

class NotesOfTheDay;

// The notes window: the note's rich text filling the window, captioned with the note's file name.
// Closing it files the note; when that fails the window stays open so the text is not lost.
class Comments : public QWidget {
  Q_OBJECT
public:
  explicit Comments(NotesOfTheDay &notes, QWidget *parent = nullptr);

  void Refresh(); // caption and visibility from the notes
  QTextEdit &CommentsRTB() { return *text_; }

signals:
  void Closed();

protected:
  void closeEvent(QCloseEvent *event) override;

private:
  NotesOfTheDay &notes_;
  QTextEdit *text_;
};

} // namespace kelvara
