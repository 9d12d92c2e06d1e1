#pragma once

#include <QFrame>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace kelvara {

struct MapOptionsModel;

// The map's display settings in the frame "Map Options": the circle diameter and data font size
// boxes (a click asks for a new value), the resolution label and the map's time offset, the
// close button "X" and the map commands. The availability grid and the other commands of the
// frame are added by their owners.
//
// The frame lies over the map and must fit the window on a small screen: its controls sit in
// rows as compact as their texts allow, and when the window is smaller still they scroll inside
// the frame rather than being cut.
class MapOptionsFrame : public QFrame {
  Q_OBJECT
public:
  explicit MapOptionsFrame(const MapOptionsModel &model, QWidget *parent = nullptr);

  void Refresh(); // shows the model's texts
  // A row of another subsystem's controls, under the frame's own controls.
  void AddRow(QWidget *row);
  // A command button (or a row of them) beside the frame's own commands.
  void AddCommand(QWidget *command);

  // The size that shows every control without scrolling.
  QSize NaturalSize() const;

  QPushButton &CloseButton() { return *hideoptions_; }

signals:
  void CircleDiaClicked();
  void DFontsizeClicked();
  void tptSizeClicked();     // "Turnpoint Size etc."
  void hideoptionsClicked(); // the close button "X"
  void GetMapClicked(); // "Capture New Background Map"
  void NaturalSizeChanged();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  const MapOptionsModel &model_;
  QScrollArea *scroll_;
  QWidget *content_;
  QBoxLayout *rows_;
  QBoxLayout *commands_;
  QLineEdit *circleDia_;
  QLineEdit *dFontsize_;
  QLineEdit *mzoff_;
  QLabel *res_;
  QPushButton *tptSize_;
  QPushButton *hideoptions_;
};

} // namespace kelvara
