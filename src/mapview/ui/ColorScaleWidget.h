#pragma once

#include <QPushButton>
#include <QWidget>

namespace kelvara {

struct ColorScaleWindowModel;

// Shows the colour-scale window `slider` as its model describes it: caption, pointer texts and
// values, pointer lines, gradient labels, the bar picture, the data extremes and the buttons.
// Positions in the model are twips; the widget draws them at 15 twips a pixel. It renders, keeps
// in the model where each label's text was drawn, and reports presses; the commands that act on
// them live elsewhere.
class ColorScaleWidget : public QWidget {
  Q_OBJECT
public:
  explicit ColorScaleWidget(ColorScaleWindowModel &model, QWidget *parent = nullptr);

  // Takes over the model's visibility, place, caption and buttons, and repaints.
  void Refresh();

  static int ToPixels(double twips);

signals:
  // Mouse positions in twips of the window.
  void MousePressed(Qt::MouseButton button, double xTwips, double yTwips);
  void MouseMoved(Qt::MouseButtons buttons, double xTwips, double yTwips);
  void MouseReleased(Qt::MouseButton button, double xTwips, double yTwips);
  void RevertToDefaultClicked();
  void RevertToUnsavedUserClicked();
  void RevertToSavedUserClicked();
  void CopyFromClicked();
  void HideClicked();

protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

private:
  ColorScaleWindowModel &model_;
  bool modelVisible_ = false; // the model's visibility at the last Refresh
  QPushButton *reverttoDrZarns_;
  QPushButton *Reverttounsaveduser_;
  QPushButton *reverttosaveduser_;
  QPushButton *CopyFrom_;
  QPushButton *hideslider_;
};

} // namespace kelvara
