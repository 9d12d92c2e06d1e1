/*
 * Switches the colour-scale window between the default, the saved user and the unsaved user colour
 * schemes, and offers to save edits before they are lost. An edit goes through MarkEdited, which
 * renames the scheme and copies it aside so that ReverttounsaveduserClick can bring it back. The
 * three revert handlers share one path: name the scheme in s_, load it through the engine, rebuild
 * hue paths, layout and bar, then have the circles redrawn. ScalesEdited and ScalesSaved together
 * decide whether hiding or clearing asks the question.
 */
#include "mapview/ColorScaleWindow.h"

#include "datastore/Selection.h"
#include "datastore/TextHelpers.h"
#include "mapview/ColorScaleEngine.h"
#include "mapview/ColorScaleLetters.h"
#include "mapview/MapContext.h"
#include "mapview/ScaleFiles.h"
#include "platform/Dialogs.h"

namespace kelvara {

void ColorScaleWindow::Call(const std::function<void()> &hook) const {
  if (hook)
    hook();
}

void ColorScaleWindow::MarkUnsavedUser() {
  s_.ColorScheme = SchemeUnsavedUser;
  s_.Window.Caption = QStringLiteral(" Unsaved User Defined Color Scheme ");
}

// Builds each spec as a value followed by the letter ColorLetter gives for that pointer's colour.
// Where a pointer's caption is the word Min, Middle or Max, the word goes into the spec instead of
// the number of the moment. ReverttounsaveduserClick copies the same fields back, so a field added
// here must be added there too.
void ColorScaleWindow::KeepUnsavedUser() {
  const ColorScaleWindowModel &w = s_.Window;
  const QString low = w.pval[1].Caption == QLatin1String("Min")
                          ? QStringLiteral("Min")
                          : NumberText(s_.LoValue).trimmed();
  const QString middle = w.pval[2].Caption == QLatin1String("Middle") ? QStringLiteral("Middle")
                                                                      : NumberText(s_.MidValue);
  const QString high = w.pval[3].Caption == QLatin1String("Max") ? QStringLiteral("Max")
                                                                 : NumberText(s_.HiValue);
  s_.UnsavedMinSpec = low + ColorLetter(s_.MinR, s_.MinG, s_.MinB);
  s_.UnsavedMidSpec = middle + ColorLetter(s_.MidR, s_.MidG, s_.MidB);
  s_.UnsavedMaxSpec = high + ColorLetter(s_.MaxR, s_.MaxG, s_.MaxB);
  s_.UnsavedLowGradient = s_.LowGradient;
  s_.UnsavedHighGradient = s_.HighGradient;
  for (int i = 1; i <= 3; ++i)
    s_.UnsavedBogTexts[i] = w.bog[i].Caption;
  s_.UnsavedUserKept = true;
}

// ScalesSaved has to fall together with the rise of ScalesEdited: after an earlier save it would
// still be true, and the new edit would be dropped without a question.
void ColorScaleWindow::MarkEdited() {
  s_.ScalesEdited = true;
  s_.ScalesSaved = false;
  s_.UnsavedUserKept = true;
  MarkUnsavedUser();
  KeepUnsavedUser();
}

// Names the scheme through s_.ColorScheme at the moment of the call, so the question must be asked
// before another scheme is chosen.
QString ColorScaleWindow::ColorMsg() const {
  const QString cr = QStringLiteral("\r");
  return QStringLiteral("The Color Scheme on the map used for ") + map_.sel.SeeParameter +
         QStringLiteral(" ( ") + s_.ColorScheme + QStringLiteral(" ) is now different from the ") +
         s_.SavedSchemeName +
         QStringLiteral(" Color Scheme that was being used for this Zizadez parameter when the "
                        "current data was originally depicted on this map.") +
         cr + cr + QStringLiteral("Would you like to save this ") + s_.ColorScheme +
         QStringLiteral(" Color Scheme as the Color Scheme to use in representing this parameter "
                        "at this location?") +
         cr + s_.SavedSchemeName + QStringLiteral(" Color Scheme will still be available.");
}

// The result is true whatever the answer: the question can save the edits but does not hold up the
// caller. The second button, No, is the default.
bool ColorScaleWindow::oktoclear() {
  // Whatever comes next (another map, another parameter, the end of the program) leaves no
  // pointer for a waiting pick to colour.
  CancelColorPick();
  if (s_.ScalesEdited && !s_.ScalesSaved) {
    if (map_.dialogs.Message(ColorMsg(), MsgButtons::YesNo, QStringLiteral("Kelvara"),
                             MsgIcon::None, MsgDefault::Second) == MsgResult::Yes)
      saveuser(map_, s_);
  }
  // Cleared after either answer, so that edits the pilot declined to save are not asked about
  // again for the next map or parameter.
  s_.ScalesEdited = false;
  return true;
}

void ColorScaleWindow::slideronClick() {
  ColorScaleWindowModel &w = s_.Window;
  if (w.Visible) {
    w.slideronCaption = QStringLiteral("Show Colors");
    hidesliderClick();
  } else if (!map_.sel.SeeParameter.isEmpty()) {
    w.slideronCaption = QStringLiteral("Hide Colors");
    w.Visible = true;
    engine_.SetRevertButtons();
    engine_.LayoutColorScale();
  } else {
    map_.dialogs.Message(QStringLiteral("This feature is parameter related and you must have "
                                        "ZizaDez data showing on the screen before you can see "
                                        "the color scale"));
  }
}

void ColorScaleWindow::hidesliderClick() {
  // A pick left waiting would colour a pointer of a window that is gone.
  CancelColorPick();
  s_.Window.Visible = false;
  s_.Window.slideronCaption = QStringLiteral("Show Colors");
  // The window is already marked hidden here, so the question concerns only the scheme and cannot
  // keep the window open.
  if (s_.ScalesEdited && !s_.ScalesSaved) {
    if (map_.dialogs.Message(ColorMsg(), MsgButtons::YesNo, QStringLiteral("Kelvara"),
                             MsgIcon::None, MsgDefault::Second) == MsgResult::Yes)
      saveuser(map_, s_);
  }
}

void ColorScaleWindow::reverttoDrZarnsClick() {
  const int p = map_.sel.CurrentParameter;
  const bool stored = s_.SavedSchemeName == SchemeDefault;
  // Going back to the default counts as an edit only when the scheme saved for the parameter is
  // another one; hiding the window then asks whether to save. If the default is itself the saved
  // scheme, nothing differs and no question is due.
  s_.ScalesEdited = !stored;
  s_.ScalesSaved = stored;
  s_.ColorScheme = SchemeDefault;
  QString suffix;
  if (AskToAdjustPointers(p)) {
    map_.dialogs.Message(QStringLiteral(
        "Dr Zarn recommends that you, the user, modify the values of the color change pointers "
        "for this parameter to suit your flying site.  Please modify the pointer locations "
        "accordingly after the color scheme is loaded."));
    suffix = QStringLiteral("(Please adjust pointer to suit)");
  }
  s_.Window.Caption = QStringLiteral(" Dr. Zarns Default Color Scheme ") + suffix;
  // Refreshes this parameter's default in the shared scales table. It comes before LoadColorScheme
  // so that the engine does not work from the older entry.
  ReadDefaultScale(map_.AppDir, p, map_.scales);
  engine_.LoadColorScheme();
  engine_.MakeHuePaths();
  engine_.LayoutColorScale();
  engine_.DrawColorBar();
  Call(hooks_.DrawCircles);
}

void ColorScaleWindow::reverttosaveduserClick() {
  const bool stored = s_.SavedSchemeName == SchemeUser;
  s_.ScalesEdited = !stored;
  s_.ScalesSaved = stored;
  s_.Window.Caption = QStringLiteral(" User Defined Color Scheme ");
  s_.ColorScheme = SchemeUser;
  engine_.LoadColorScheme();
  engine_.MakeHuePaths();
  engine_.LayoutColorScale();
  engine_.DrawColorBar();
  Call(hooks_.DrawCircles);
}

// Reverses KeepUnsavedUser: the copies go back into the live specs, gradients and captions before
// the engine loads them. It relies on KeepUnsavedUser having run, as it does not look at
// UnsavedUserKept itself.
void ColorScaleWindow::ReverttounsaveduserClick() {
  s_.Window.Caption = QStringLiteral(" Unsaved User Defined Color Scheme ");
  s_.ColorScheme = SchemeUnsavedUser;
  s_.MinSpec = s_.UnsavedMinSpec;
  s_.MidSpec = s_.UnsavedMidSpec;
  s_.MaxSpec = s_.UnsavedMaxSpec;
  s_.LowGradient = s_.UnsavedLowGradient;
  s_.HighGradient = s_.UnsavedHighGradient;
  for (int i = 1; i <= 3; ++i)
    s_.Window.bog[i].Caption = s_.UnsavedBogTexts[i];
  engine_.LoadColorScheme();
  engine_.MakeHuePaths();
  engine_.LayoutColorScale();
  engine_.DrawColorBar();
  Call(hooks_.DrawCircles);
}

} // namespace kelvara
