#pragma once

#include <QWidget>

class QTextEdit;

namespace kelvara {

class Dialogs;

// The help window: the help text, read-only, filling the window. Created for each show after it
// was closed (the text is loaded then); while it is open, showing it again only raises it.
class Help : public QWidget {
  Q_OBJECT
public:
  // Loads the text; throws ProgramEnd (after its message) when the help text is missing.
  Help(const QString &appDir, Dialogs &dialogs, QWidget *parent = nullptr);

  const QTextEdit &HelpRTF() const { return *text_; }
  // Centres the window on its screen, whole inside the screen's free area (made smaller where
  // the screen is smaller than the window).
  void Centre();

private:
  QTextEdit *text_;
};

} // namespace kelvara
