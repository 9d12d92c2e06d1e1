#pragma once

#include <QStringList>
#include <QWidget>
#include <array>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kelvara {

struct AvailGrid;
struct GridTimeRows;
struct ProgramSettings;

// The availability grid inside the frame "Map Options": renders the grid model (cells, Hide/Show
// buttons, looks, counters), the frame's status caption and the "Minutes before ideal time" box,
// and forwards every click. It changes no state itself.
class AvailabilityGridWidget : public QWidget {
  Q_OBJECT
public:
  // `headings`: the column headings of parameters 1..15 (index 0 unused). `addData`: the chosen
  // second data line, 0 none or a parameter 1..15.
  AvailabilityGridWidget(const AvailGrid &grid, const GridTimeRows &rows,
                         const ProgramSettings &settings, const QString &caption,
                         const int &addData, QStringList headings, QWidget *parent = nullptr);

  void Refresh();
  QSize sizeHint() const override;

  // For tests and the window's wiring.
  QCheckBox *Ptime(int parameter, int timeIndex) const;
  QLabel *Forcast(int parameter, int timeIndex) const;
  QPushButton *HSCol(int parameter) const { return hsCol_[static_cast<size_t>(parameter)]; }
  QPushButton *HSRow(int timeRow) const { return hsRow_[static_cast<size_t>(timeRow)]; }
  QPushButton *Showall() const { return showall_; }
  QRadioButton *Showing(int look) const { return showing_[static_cast<size_t>(look)]; }
  QLabel *NumBMs() const { return numBMs_; }
  QLineEdit *MinBef() const { return minBef_; }
  QLabel *Caption() const { return caption_; }
  // The second-data-line choice `AddData`(index): 0 none, else the parameter.
  QRadioButton *AddData(int index) const;

  // Parameters whose column is on screen: all but 7 (fetched with 6) and 11 (outside the area).
  static bool ColumnOnScreen(int parameter) { return parameter != 7 && parameter != 11; }

signals:
  void HSColClicked(int parameter);
  void HSRowClicked(int timeRow);
  void ShowallClicked();
  void showingClicked(int look);
  void ptimeClicked(int index);
  void MinBefClicked();
  void AddDataClicked(int index);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  const AvailGrid &grid_;
  const GridTimeRows &rows_;
  const ProgramSettings &settings_;
  const QString &captionText_;
  const int &addDataChoice_;
  QLabel *caption_ = nullptr;
  QGroupBox *getwhat_ = nullptr;
  std::array<QCheckBox *, 241> ptime_{};
  std::array<QLabel *, 241> forcast_{};
  std::array<QPushButton *, 16> hsCol_{};
  std::array<QPushButton *, 17> hsRow_{};
  QPushButton *showall_ = nullptr;
  std::array<QRadioButton *, 4> showing_{};
  QLabel *numBMs_ = nullptr;
  QLineEdit *minBef_ = nullptr;
  QButtonGroup *addData_ = nullptr;
};

} // namespace kelvara
