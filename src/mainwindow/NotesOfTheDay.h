#pragma once

#include <QString>
#include <QTextDocument>
#include <functional>

namespace kelvara {

class Dialogs;
struct AppState;

// "NW_100415_Thu_Apr_15_2010.rtf": the note file of the current region and selected date. The
// year is the selected one (YearOverride does not apply to notes).
QString NoteFileName(const AppState &state);

struct NotesHooks {
  std::function<void()> SetDateCombo; // the date list's note marks follow the files
};

// The notes window `Comments`: one rich-text note per region and day, kept as an RTF file beside
// the data sets. The window renders `Document()`; this class decides what is loaded, saved and
// deleted. A note stays bound to the day it was opened for while the user changes the date.
class NotesOfTheDay {
public:
  NotesOfTheDay(AppState &state, Dialogs &dialogs, NotesHooks hooks = {});

  // "Notes on the day": opens the selected day's note. When the window shows another day's note,
  // that note is filed first (saved, or deleted when empty); when that fails the window stays on
  // it. A note file that cannot be read is reported and not opened, so closing the window can
  // never overwrite it.
  void RTB_Click();

  // The window closes: a note with text is saved, an empty one deleted. False, after a message,
  // when the note could not be saved; the window should then stay open so the text is kept.
  bool Unload();

  bool Visible() const { return visible_; }
  const QString &Caption() const { return caption_; }
  QTextDocument &Document() { return document_; }

  NotesHooks hooks;

private:
  bool FileNote();

  AppState &state_;
  Dialogs &dialogs_;
  QTextDocument document_;
  QString caption_;
  bool visible_ = false;
};

} // namespace kelvara
