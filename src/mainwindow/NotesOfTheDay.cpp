/*
 * Keeps one note in memory and moves it between the document and its RTF file. Opening another
 * day's note and closing the window both go through FileNote, which saves or deletes by content,
 * and caption_ ties the text to its file.
 */
#include "mainwindow/NotesOfTheDay.h"

#include "datastore/DataSetFile.h"
#include "datastore/FileHelpers.h"
#include "mainwindow/AppState.h"
#include "platform/Dialogs.h"
#include "platform/Rtf.h"

#include <QDir>
#include <QFile>

namespace kelvara {

QString NoteFileName(const AppState &state) {
  const Selection &sel = state.selection;
  return DataSetStem(state.tables, sel) + QString::asprintf("_%04d.rtf", sel.SelYear);
}

NotesOfTheDay::NotesOfTheDay(AppState &state, Dialogs &dialogs, NotesHooks hooks_)
    : hooks(std::move(hooks_)), state_(state), dialogs_(dialogs) {}

void NotesOfTheDay::RTB_Click() {
  const QString name = NoteFileName(state_);
  if (visible_ && name == caption_)
    return; // already showing this day's note, edits and all
  // The old note must be filed before the document is loaded or cleared, or its edits would be
  // lost.
  if (visible_ && !FileNote())
    return;

  const QString path = DataSetFolder(state_.AppDir) + name;
  if (FileExists(path)) {
    QString error;
    if (!LoadRtfFile(path, document_, &error)) {
      // Marked as not shown, so Unload will not file whatever the failed load left in the
      // document.
      visible_ = false;
      dialogs_.Message(QStringLiteral("The note ") + path +
                       QStringLiteral(" could not be opened and was left as it is: ") + error);
      return;
    }
  } else {
    document_.clear();
  }
  caption_ = name;
  visible_ = true;
}

bool NotesOfTheDay::Unload() {
  if (!visible_)
    return true;
  if (!FileNote())
    return false;
  visible_ = false;
  return true;
}

bool NotesOfTheDay::FileNote() {
  const QString folder = DataSetFolder(state_.AppDir);
  // Uses the caption, not the selection, which may have moved to another day by now.
  const QString path = folder + caption_;
  bool saved = true;
  // Only truly empty text deletes the file; a single space is still saved.
  if (!document_.toPlainText().isEmpty()) {
    QDir().mkpath(folder);
    QString error;
    saved = SaveRtfFile(path, document_, &error);
    if (!saved)
      dialogs_.Message(QStringLiteral("The note could not be saved as ") + path +
                       QStringLiteral(": ") + error);
  } else {
    QFile::remove(path); // a note that was never saved is no error
  }
  if (hooks.SetDateCombo)
    hooks.SetDateCombo();
  return saved;
}

} // namespace kelvara
