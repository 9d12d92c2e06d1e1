#pragma once

#include <QWidget>

namespace kelvara {

struct ColorPickerModel;

// The colour picker `Colors`: its caption and six colour boxes, and a close box that gives the
// pick up. Renders its model; a click on a box reports the box's index, 0..5 from the top. It
// takes the keyboard when it opens, so that Escape gives the pick up as the close box does.
class ColorPickerWidget : public QWidget {
  Q_OBJECT
public:
  explicit ColorPickerWidget(const ColorPickerModel &model, QWidget *parent = nullptr);

  void Refresh();
  // Where box i lies in the widget, pixels.
  QRect BoxRect(int i) const;
  QRect CloseRect() const;

signals:
  void BoxClicked(int box);
  void CloseClicked();

protected:
  void paintEvent(QPaintEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

private:
  const ColorPickerModel &model_;
};

} // namespace kelvara
