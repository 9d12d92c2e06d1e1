/*
 * Shows the text import's shared state in a modal dialog and writes the user's picks back into it.
 * Edits and ticks go straight into ctx_.import through the signal handlers, while a folder choice
 * passes through Dir1Change. After a folder choice or an import click, Render rebuilds the widgets
 * from that state, so the state and not the widgets holds the truth. Closing or rejecting the
 * dialog leads to Unload, which ends the program.
 */
#include "download/ui/GetFilesWindow.h"

#include "download/TextImport.h"
#include "platform/ProgramEnd.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvara {

GetFilesWindow::GetFilesWindow(TextImportContext &ctx, QWidget *parent)
    : QDialog(parent), ctx_(ctx) {
  setWindowTitle(QStringLiteral("Get Data from Text Files"));
  setModal(true);
  auto *layout = new QVBoxLayout(this);

  drives_ = new QComboBox(this);
  for (const QFileInfo &drive : QDir::drives())
    drives_->addItem(drive.absoluteFilePath());
  drives_->addItem(QDir::homePath());
  // The first item added becomes current by itself, so the index is cleared to show no drive as
  // chosen.
  drives_->setCurrentIndex(-1);
  layout->addWidget(drives_);

  folder_ = new QLineEdit(this);
  folder_->setReadOnly(true);
  layout->addWidget(folder_);
  folders_ = new QListWidget(this);
  folders_->setMinimumHeight(160);
  layout->addWidget(folders_);

  files_ = new QComboBox(this);
  files_->setEditable(true);
  files_->setMinimumWidth(700);
  layout->addWidget(files_);
  includeSubs_ = new QCheckBox(QStringLiteral("Include all folders one folder below this one"), this);
  layout->addWidget(includeSubs_);
  getThese_ = new QPushButton(this);
  layout->addWidget(getThese_);

  connect(drives_, &QComboBox::activated, this,
          [this](int index) { ChooseFolder(drives_->itemText(index)); });
  connect(folders_, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
    ChooseFolder(QDir(ctx_.import.Folder).absoluteFilePath(item->text()));
  });
  connect(files_, &QComboBox::currentTextChanged, this,
          [this](const QString &text) { ctx_.import.FilesText = text; });
  connect(includeSubs_, &QCheckBox::toggled, this,
          [this](bool on) { ctx_.import.IncludeSubs = on; });
  connect(getThese_, &QPushButton::clicked, this, [this] {
    GetTheseClick(ctx_);
    Render();
  });
  // Repainted at once, because a plain setText is drawn only when control returns to the event
  // loop.
  ctx_.ShowProgress = [this] {
    getThese_->setText(ctx_.import.GetTheseCaption);
    getThese_->repaint();
  };
  // The pilot's own end of the program: no message, and a status that says nothing went wrong.
  EndProgramNow = [] {
    throw ProgramEnd(QStringLiteral("The import window ended the program"), 0);
  };
  Render();
}

void GetFilesWindow::ChooseFolder(const QString &folder) {
  // The cleaning resolves the ".." entry: from "/data/maps" the list gives "/data/maps/..", which
  // becomes "/data".
  Dir1Change(ctx_.import, QDir::cleanPath(folder));
  Render();
}

void GetFilesWindow::Render() {
  const ImportState &import = ctx_.import;
  folder_->setText(import.Folder);
  folders_->clear();
  // An empty path would make QDir list the current directory, so without a folder the list stays
  // empty.
  if (!import.Folder.isEmpty()) {
    folders_->addItem(QStringLiteral(".."));
    folders_->addItems(QDir(import.Folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name));
  }
  const QString text = import.FilesText;
  {
    // Without the blocker, clear() and addItems() would fire currentTextChanged and overwrite
    // FilesText with an empty text or the first entry. The edit text goes in last, since changing
    // the index replaces it.
    const QSignalBlocker block(files_);
    files_->clear();
    files_->addItems(import.Entries);
    files_->setCurrentIndex(-1);
    files_->setEditText(text);
  }
  includeSubs_->setChecked(import.IncludeSubs);
  getThese_->setText(import.GetTheseCaption);
}

void GetFilesWindow::Unload() {
  // QDialog::closeEvent calls reject() on a visible dialog, so one close can come here twice when
  // EndProgramNow returns instead of throwing.
  if (unloading_)
    return;
  unloading_ = true;
  // Set before EndProgramNow, whose default throws and lets nothing after it run.
  if (ctx_.EndingProgram)
    *ctx_.EndingProgram = true;
  EndProgramNow();
}

void GetFilesWindow::closeEvent(QCloseEvent *event) {
  Unload();
  QDialog::closeEvent(event);
}

void GetFilesWindow::reject() {
  Unload();
  QDialog::reject();
}

} // namespace kelvara
