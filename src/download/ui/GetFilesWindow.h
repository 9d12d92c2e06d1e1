#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kelvara {

struct TextImportContext;

// "Get Data from Text Files": a folder list (standing in for the drive and folder lists), the
// listing of the folder's forecast text files and the import button. Closing it ends the program.
class GetFilesWindow : public QDialog {
  Q_OBJECT
public:
  explicit GetFilesWindow(TextImportContext &ctx, QWidget *parent = nullptr);

  // Chooses a folder, as a pick in the folder list does.
  void ChooseFolder(const QString &folder);
  void Render();

  // Ends the program at once, without the main window's shutdown (throws ProgramEnd); a test
  // replaces it.
  std::function<void()> EndProgramNow;

  QComboBox &Listing() { return *files_; }
  QPushButton &GetThese() { return *getThese_; }
  QCheckBox &IncludeSubs() { return *includeSubs_; }

protected:
  void closeEvent(QCloseEvent *event) override;
  void reject() override;

private:
  void Unload();

  TextImportContext &ctx_;
  QComboBox *drives_ = nullptr;
  QLineEdit *folder_ = nullptr;
  QListWidget *folders_ = nullptr;
  QComboBox *files_ = nullptr;
  QCheckBox *includeSubs_ = nullptr;
  QPushButton *getThese_ = nullptr;
  bool unloading_ = false;
};

} // namespace kelvara
