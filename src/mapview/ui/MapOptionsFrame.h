#pragma once

#include <QFrame>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvara {

struct MapOptionsModel;

// The map's display settings in the frame "Map Options": the circle diameter and data font size
// boxes (a click asks for a new value), the resolution label and the map's time offset. The
// availability grid and the other commands of the frame are added by their owners.
class MapOptionsFrame : public QFrame {
  Q_OBJECT
public:
  explicit MapOptionsFrame(const MapOptionsModel &model, QWidget *parent = nullptr);

  void Refresh(); // shows the model's texts
  // A row of another subsystem's commands, under the frame's own controls.
  void AddRow(QWidget *row);

signals:
  void CircleDiaClicked();
  void DFontsizeClicked();
  void tptSizeClicked();     // "Turnpoint Size etc."
  void hideoptionsClicked(); // the close button "X"
  void GetMapClicked(); // "Capture New Background Map"

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  const MapOptionsModel &model_;
  QLineEdit *circleDia_;
  QLineEdit *dFontsize_;
  QLineEdit *mzoff_;
  QLabel *res_;
  QPushButton *tptSize_;
  QPushButton *hideoptions_;
};

} // namespace kelvara
