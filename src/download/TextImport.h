#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace kelvara {

class Clock;
class Dialogs;
struct DataSet;
struct DataSetHooks;
struct Selection;
struct Tables;

inline const QString ImportFilesDesignText = QStringLiteral(
    "All files with the date of the selected file will be imported and archived in a zipped "
    "format. ");
inline const QString GetTheseDesignCaption =
    QStringLiteral("Get These Files (select one whose date you wish to use)");

// The import window "Get Data from Text Files": its controls as a model the widget renders, and
// the working values of the file being examined.
struct ImportState {
  QString ImportFolder;   // folder of the file being examined
  QString ImportFileName; // its name
  QString ImportLine2;    // second line of the file last examined
  QString ImportText;     // the text handed to the import step

  QString Folder;      // the chosen folder (folder list and the hidden file list)
  QStringList Files;   // the hidden file list: the folder's files, sorted by name
  QStringList Entries; // the listing `files`: one entry per qualifying file
  QString FilesText = ImportFilesDesignText; // the listing's text (an entry once one is chosen)
  bool IncludeSubs = false; // also import the folders one level below
  QString GetTheseCaption = GetTheseDesignCaption;
};

// What the import reads and writes outside its own window.
struct TextImportContext {
  QString AppDir; // ends in "/"
  ImportState &import;
  DataSet &data;
  Selection &sel;
  const Tables &tables;
  Dialogs &dialogs;
  const Clock &clock;
  const DataSetHooks &dataSetHooks;
  int &FilesOK;    // files stored in this run
  int &FilesWrong; // files refused, counted downwards
  // Puts the import button's new caption on screen at once.
  std::function<void()> ShowProgress;
  // Set when the window ends the program (the main window's activation then ends it too).
  bool *EndingProgram = nullptr;
};

// The listing entry of ImportFolder/ImportFileName: its lines 2 and 3, 15 blanks, ">>>" and the
// name; empty when the file does not qualify (not a regular file, size not strictly between 1000
// and 15000 bytes, fewer than three lines, or no "20km" in line 3). A qualifying file with LF line
// ends only is rewritten once with CR LF through a temporary file, then examined again.
QString finfo(ImportState &import);

// The folder list's change: the hidden file list and the listing are filled from `folder`.
// A folder that cannot be listed leaves both empty.
void Dir1Change(ImportState &import, const QString &folder);

// "Get These Files": imports every file of the folder (and of the folders one level below when
// asked) into the data set of the date the chosen entry (or the answers) give, and saves it once.
void GetTheseClick(TextImportContext &ctx);

} // namespace kelvara
