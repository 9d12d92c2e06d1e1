#include "mainwindow/ui/ForecastViews.h"

#include "download/ProviderAccount.h"
#include "mainwindow/AppState.h"
#include "mainwindow/ForecastViewer.h"
#include "mainwindow/MapChoice.h"
#include "mainwindow/SelectorLayout.h"
#include "mainwindow/SelectorLists.h"
#include "mainwindow/TimeStep.h"
#include "mainwindow/WindowFit.h"
#include "mainwindow/ui/AvailabilityViews.h"
#include "mainwindow/ui/DownloadViews.h"
#include "mainwindow/ui/DayFilesViews.h"
#include "mainwindow/ui/Filesform.h"
#include "mainwindow/ui/MaintenanceFrame.h"
#include "mainwindow/ui/SelectorBarView.h"
#include "mapview/MapOptionsCommands.h"
#include "mapview/MapSettings.h"
#include "mapview/ScaleFiles.h"
#include "mapview/ui/ColorPickerWidget.h"
#include "mapview/ui/ColorScaleWidget.h"
#include "mapview/ui/MapOptionsFrame.h"
#include "mapview/ui/MapPictureWidget.h"
#include "mapview/ui/TaskForm.h"
#include "platform/ui/WindowPlacement.h"

#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

namespace kelvara {

namespace {

// Mouse buttons as the map's handlers count them: 1 left, 2 right, 4 middle, added up.
int ButtonCode(Qt::MouseButtons buttons) {
  return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
         (buttons & Qt::MiddleButton ? 4 : 0);
}

} // namespace

ForecastViews::ForecastViews(Filesform &window, AppState &state, ForecastViewer &viewer)
    : QObject(&window), state_(state), viewer_(viewer), client_(*window.centralWidget()) {
  // Bottom to top: the map, the frame, the colour window, the bar. Of the frame and the colour
  // window, the one opened last comes to the front; the bar stays over both.
  map_ = new MapPictureWidget(state.map, &client_);
  // What is drawn over the map and into the colour bar is drawn at the screen's density.
  UsePixelRatio(map_->devicePixelRatioF());
  connect(map_, &MapPictureWidget::PixelRatioChanged, this, [this](double ratio) {
    UsePixelRatio(ratio);
    Refresh();
  });
  map_->setMouseTracking(true);
  // The map holds the keyboard when nothing else needs it: the window's keys act there.
  map_->setFocusPolicy(Qt::StrongFocus);
  window.SetFocusHome(map_);
  map_->setFocus(Qt::OtherFocusReason);
  options_ = new MapOptionsFrame(state.map.MapOptions, &client_);
  colors_ = new ColorScaleWidget(state.colors.Window, &client_);
  picker_ = new ColorPickerWidget(state.colors.Colors, &client_);
  bar_ = new SelectorBarView(viewer.Selectors(), client_);
  bar_->AfterHandler = [this] { Refresh(); };
  bar_->Row().stackUnder(options_); // over the map only
  // Tab from the map goes along the bar first, left to right, before any open frame or window.
  QWidget *previous = map_;
  for (QWidget *next : std::initializer_list<QWidget *>{
           &bar_->DropButton(BarSelector::Map), &bar_->DropButton(BarSelector::Date),
           &bar_->DropButton(BarSelector::Parameter), &bar_->DropButton(BarSelector::Time),
           &bar_->PrevTimeButton(), &bar_->NextTimeButton(), &bar_->SliderOnButton(),
           &bar_->OptionsOnButton()}) {
    QWidget::setTabOrder(previous, next);
    previous = next;
  }
  // "Hide Data Grid" pressed from the keyboard: the keys go back to the map, as when any other
  // control the pilot was on hides, rather than stay where Space would open the grid again.
  connect(&bar_->OptionsOnButton(), &QPushButton::clicked, this, [this] {
    if (!state_.map.MapOptions.Visible && bar_->OptionsOnButton().hasFocus())
      map_->setFocus(Qt::OtherFocusReason);
  });
  dayFiles_ = new DayFilesViews(client_, *options_, state, viewer, [this] { Refresh(); });
  availability_ = new AvailabilityViews(window, *options_, state, viewer, [this] { Refresh(); });
  drZarn_ = new QPushButton(QStringLiteral("Dr. Zarn Registration Info"), options_);
  options_->AddCommand(drZarn_);
  connect(drZarn_, &QPushButton::clicked, this, [this] {
    DrZarnClick(state_.settings, viewer_.Map().dialogs, viewer_.Map().hooks.putprogramini);
    Refresh();
  });
  maintenance_ = new MaintenanceFrame(*options_, state, viewer, [this] { Refresh(); });
  download_ = new DownloadViews(window, *options_, state, viewer.Download(), [this] { Refresh(); });

  SelectorHooks &s = viewer.Selectors().hooks;
  s.RepaintNow = [this] { bar_->RepaintBusyLine(); };

  map_->SetOverlays(&state.task.Overlay, &state.mouse.Curs, &state.selection.CurrentMapName);
  connect(options_, &MapOptionsFrame::CircleDiaClicked, this, [this] {
    CircleDia_Click(viewer_.Map());
    Refresh();
  });
  connect(options_, &MapOptionsFrame::DFontsizeClicked, this, [this] {
    DFontsize_Click(viewer_.Map());
    Refresh();
  });
  WireColorWindow();

  connect(options_, &MapOptionsFrame::tptSizeClicked, this, [this] {
    viewer_.Interaction().tptSize();
    Refresh();
  });
  connect(options_, &MapOptionsFrame::hideoptionsClicked, this, [this] {
    viewer_.Interaction().hideoptions();
    Refresh();
  });

  connect(options_, &MapOptionsFrame::NaturalSizeChanged, this, [this] {
    if (options_->size() != OptionsPlace().size())
      RefitOptions();
  });
  client_.installEventFilter(this);
  options_->installEventFilter(this);
  WireLifeCycle(window);
  WireMapMouse(window);
  UpdateMetrics();
  Refresh();
}

void ForecastViews::WireLifeCycle(Filesform &window) {
  StartupHooks &start = window.startupHooks;
  start.BuildTables = [this] { viewer_.BuildTables(); };
  start.BuildMapList = [this] { viewer_.BuildMapList(); };
  start.LoadModelGrid = [this] { viewer_.LoadModelGrid(); };
  start.PlaceSnapshotList = [this] { dayFiles_->PlaceSnapshotList(client_.width()); };
  start.FirstPointerHalfWidth = [this] { return state_.colors.PointerOffset; };

  ActivationHooks &act = window.activationHooks;
  act.ReallocateDataSetFiles = [this] { state_.dates.DataSetFiles.clear(); };
  act.LayoutSelectorBar = [this] {
    LayOutBar();
    bar_->Render();
    RefreshColorWindow();
  };
  act.PlaceBusyLineAndOptions = [this] { PlaceOptionsAndBusyLine(); };
  act.MapSelectorChanged = [this] {
    SeeMapChange(viewer_.Selectors());
    Refresh();
  };

  window.PrevTime = [this] {
    PrevTimeClick(viewer_.Selectors());
    Refresh();
  };
  window.NextTime = [this] {
    NextTimeClick(viewer_.Selectors());
    Refresh();
  };
  window.shutdownHooks.MapOptionsVisible = [this] { return state_.map.MapOptions.Visible; };
  window.shutdownHooks.HideMapOptions = [this] { viewer_.Interaction().hideoptions(); };
  start.AllocateTaskTable = [this] { state_.task.TaskTable = {}; };
  window.shutdownHooks.CloseNotes = [this] {
    viewer_.Notes().Unload();
    dayFiles_->Refresh();
  };
  window.shutdownHooks.OfferToKeepColourScheme = [this] { viewer_.ColorWindow().oktoclear(); };
}

void ForecastViews::WireColorWindow() {
  ColorScaleWindow &window = viewer_.ColorWindow();
  window.Hooks().Refresh = [this] { Refresh(); };
  auto command = [this](void (ColorScaleWindow::*handler)()) {
    return [this, handler] {
      (viewer_.ColorWindow().*handler)();
      Refresh();
    };
  };
  connect(colors_, &ColorScaleWidget::MousePressed, this,
          [this](Qt::MouseButton button, double x, double y) {
            viewer_.ColorWindow().MousePress(button, x, y);
            Refresh();
          });
  // A drag step changes only the colour window; the map is left as it is until the release.
  connect(colors_, &ColorScaleWidget::MouseMoved, this,
          [this](Qt::MouseButtons buttons, double x, double y) {
            viewer_.ColorWindow().MouseMove(buttons, x, y);
            colors_->Refresh();
          });
  connect(colors_, &ColorScaleWidget::MouseReleased, this,
          [this](Qt::MouseButton button, double x, double y) {
            viewer_.ColorWindow().MouseRelease(button, x, y);
            Refresh();
          });
  connect(colors_, &ColorScaleWidget::RevertToDefaultClicked, this,
          command(&ColorScaleWindow::reverttoDrZarnsClick));
  connect(colors_, &ColorScaleWidget::RevertToSavedUserClicked, this,
          command(&ColorScaleWindow::reverttosaveduserClick));
  connect(colors_, &ColorScaleWidget::RevertToUnsavedUserClicked, this,
          command(&ColorScaleWindow::ReverttounsaveduserClick));
  connect(colors_, &ColorScaleWidget::HideClicked, this,
          command(&ColorScaleWindow::hidesliderClick));
  connect(colors_, &ColorScaleWidget::CopyFromClicked, this, [this] {
    CopyFrom_Click(viewer_.Map(), state_.colors);
    Refresh();
  });
  connect(picker_, &ColorPickerWidget::BoxClicked, this, [this](int box) {
    viewer_.ColorWindow().ColorBoxClick(box);
    picker_->Refresh();
  });
  connect(picker_, &ColorPickerWidget::CloseClicked, this, [this] {
    viewer_.ColorWindow().CancelColorPick();
    picker_->Refresh();
  });
}

void ForecastViews::WireMapMouse(Filesform &window) {
  MapInteraction &mouse = viewer_.Interaction();
  MapInteractionHooks &h = mouse.hooks;
  h.ShowPopupMenu = [this](const QStringList &captions) { return ShowPopupMenu(captions); };
  h.ShowTaskForm = [this] { ShowTaskForm(); };
  h.mnuHelp = [&window] { window.ShowHelp(); };
  h.SetOptionsonCaption = [this](const QString &caption) {
    state_.avail.grid.optionsonCaption = caption;
    bar_->OptionsOnButton().setText(caption);
  };

  const auto units = [this](QPoint pixel) { return state_.map.map.FromPixel(QPointF(pixel)); };
  connect(map_, &MapPictureWidget::Pressed, this, [this, units](Qt::MouseButton b, QPoint at) {
    const QPointF p = units(at);
    viewer_.Interaction().MouseDown(ButtonCode(b), p.x(), p.y());
    Refresh();
  });
  connect(map_, &MapPictureWidget::Moved, this, [this, units](Qt::MouseButtons b, QPoint at) {
    const QPointF p = units(at);
    viewer_.Interaction().MouseMove(ButtonCode(b), p.x(), p.y());
    map_->Refresh();
    bar_->Render();
  });
  connect(map_, &MapPictureWidget::Released, this, [this, units](Qt::MouseButton b, QPoint at) {
    const QPointF p = units(at);
    viewer_.Interaction().MouseUp(ButtonCode(b), p.x(), p.y());
    Refresh();
  });
}

void ForecastViews::UsePixelRatio(double ratio) {
  state_.map.map.SetPixelRatio(ratio);
  state_.colors.Window.sl.Picture.SetPixelRatio(ratio);
}

QMenu *ForecastViews::PopupMenu() const { return popup_; }
TaskForm *ForecastViews::TaskWindow() const { return taskForm_; }

int ForecastViews::ShowPopupMenu(const QStringList &captions) {
  QMenu menu(map_);
  menu.setTitle(QStringLiteral("Rightclick"));
  for (const QString &caption : captions)
    menu.addAction(caption);
  popup_ = &menu;
  const QAction *chosen = menu.exec(QCursor::pos());
  popup_ = nullptr;
  return chosen ? static_cast<int>(menu.actions().indexOf(chosen)) : -1;
}

void ForecastViews::ShowTaskForm() {
  if (!taskForm_)
    taskForm_ = new TaskForm(state_.task.TaskForm, client_.window());
  if (taskForm_->isHidden())
    PlaceOver(*taskForm_, client_);
  taskForm_->ShowWithFocus();
}

void ForecastViews::UpdateMetrics() {
  WindowMetrics &w = viewer_.Map().window;
  w.ScaleLeft = 0;
  w.ScaleTop = 0;
  w.ScaleWidth = client_.width();
  w.ScaleHeight = client_.height();
  const QWidget &top = *client_.window();
  w.OuterWidth = top.frameGeometry().width();
  w.OuterHeight = top.frameGeometry().height();
  w.SliderWidth = ColorScaleWidget::ToPixels(state_.colors.Window.Width);
  w.SliderHeight = ColorScaleWidget::ToPixels(state_.colors.Window.Height);
  w.BarBottom = BarBottom(state_.bar);
}

void ForecastViews::LayOutBar() {
  setButtonlefts(state_.bar, client_.width());
  // The bar may have taken a second row, or given it up: the colour window keeps clear of it.
  UpdateMetrics();
  viewer_.ColorWindow().Place(state_.map.SliderLeft, state_.map.SliderTop);
}

QRect ForecastViews::OptionsPlace() const {
  const int barBottom = BarBottom(state_.bar);
  const QSize room(client_.width(), client_.height() - barBottom);
  QSize natural = options_->NaturalSize();
  // A frame that has to scroll one way needs room for the scroll bar the other way.
  const int scrollBar = options_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  if (natural.height() > room.height())
    natural.rwidth() += scrollBar;
  if (natural.width() > room.width())
    natural.rheight() += scrollBar;
  return CentredFrame(natural, client_.size(), barBottom);
}

void ForecastViews::PlaceOptionsAndBusyLine() {
  options_->setGeometry(OptionsPlace());
  PlaceBusyLine();
}

void ForecastViews::RefitOptions() {
  // Where the frame is, or moved just enough to lie whole below the bar.
  const QRect fitted = OptionsPlace();
  const int left = std::clamp(options_->x(), 0, std::max(0, client_.width() - fitted.width()));
  const int top = std::clamp(options_->y(), BarBottom(state_.bar),
                             std::max(fitted.top(), client_.height() - fitted.height()));
  options_->setGeometry(left, top, fitted.width(), fitted.height());
  PlaceBusyLine();
}

void ForecastViews::PlaceBusyLine() {
  BarControl &pwait = state_.bar.Pwait;
  pwait.Left = std::clamp(options_->x(), 0, std::max(0, client_.width() - int(pwait.Width)));
  pwait.Top = options_->y() + options_->height() - pwait.Height;
  bar_->Render();
}

void ForecastViews::Refresh() {
  viewer_.ShowSelection();
  map_->Refresh();
  if (taskForm_)
    taskForm_->Refresh();
  options_->Refresh();
  RefreshColorWindow();
  picker_->Refresh();
  // The snapshot list before the bar: a selector list opened over it lies on top.
  dayFiles_->Refresh();
  bar_->Render();
  availability_->Refresh();
  download_->Refresh();
  if (!state_.avail.grid.optionsonCaption.isEmpty())
    bar_->OptionsOnButton().setText(state_.avail.grid.optionsonCaption);
}

void ForecastViews::RefreshColorWindow() {
  colors_->Refresh();
  // The scale of circles that are not on the map would read as theirs; it comes back with them.
  if (!state_.shownOnMap.circles)
    colors_->hide();
}

bool ForecastViews::eventFilter(QObject *watched, QEvent *event) {
  if (watched == &client_ && event->type() == QEvent::Resize) {
    LayOutBar();
    // The map was placed for the size the window had then: at the start, before the window
    // system gave the window its size, or in a smaller window. A capture places its own
    // picture while it runs, and shrinks the window to its title bar on the way.
    if (state_.capture.CaptureMode == 0)
      FollowWindowSize(viewer_.Map());
    map_->Refresh();
    RefreshColorWindow();
    PlaceOptionsAndBusyLine();
    // Start-up places the snapshot list before the window has its size; keep it centred.
    dayFiles_->PlaceSnapshotList(client_.width());
    emit ClientResized();
  }
  if (watched == options_ && (event->type() == QEvent::MouseButtonPress ||
                              event->type() == QEvent::MouseMove)) {
    // The frame is dragged by its own surface; its boxes and buttons keep their clicks.
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QPointF at = mouse->position();
    if (event->type() == QEvent::MouseButtonPress) {
      viewer_.Interaction().OptionsMouseDown(at.x(), at.y());
    } else {
      const QPointF step =
          viewer_.Interaction().OptionsMouseMove(ButtonCode(mouse->buttons()), at.x(), at.y());
      if (!step.isNull())
        options_->move(options_->pos() + step.toPoint());
    }
  }
  return QObject::eventFilter(watched, event);
}

} // namespace kelvara
