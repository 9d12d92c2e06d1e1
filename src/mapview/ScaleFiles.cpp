/*
 * Moves a map's colour scales between its .sca text file and the ScaleTable in memory, fifteen
 * rows of tab-separated columns. Reading and writing always handle the file as a whole, while
 * saveuser and the default reset change just the current parameter's row before or without such a
 * write. Writes go through WriteFileReplacing, and the flags in ColorScaleState are updated after
 * a write has succeeded, so they keep describing what is on disk. Copying from another map
 * replaces the file first, reloads the table from it and then calls the hooks.
 */
#include "mapview/ScaleFiles.h"

#include "datastore/FileHelpers.h"
#include "datastore/ProgramFileNames.h"
#include "datastore/Selection.h"
#include "datastore/TextHelpers.h"
#include "mapview/ColorScaleLetters.h"
#include "mapview/ColorScaleState.h"
#include "mapview/MapContext.h"
#include "mapview/MapIniFormat.h"
#include "mapview/ScaleTable.h"
#include "platform/Dialogs.h"
#include "platform/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kelvara {

namespace {

// The `ok` flag lets a caller tell a file that could not be opened from one that is empty, since
// both give an empty array.
QByteArray ReadAll(const QString &path, bool *ok = nullptr) {
  QFile file(path);
  const bool opened = file.open(QIODevice::ReadOnly);
  if (ok)
    *ok = opened;
  return opened ? file.readAll() : QByteArray();
}

// WriteFileReplacing answers with an error text, or with nothing on success, hence the negated
// result.
bool WriteAll(const QString &path, const QByteArray &bytes, QString *why = nullptr) {
  const std::optional<QString> error = WriteFileReplacing(path, bytes);
  if (error && why)
    *why = *error;
  return !error;
}

// Takes the line by value because each NextTabField call removes the field it returns; the table
// row is filled from column 0 upwards.
void CutScaleLine(QString line, ScaleTable &table, int parameter) {
  for (int column = 0; column < ScaleColumns; ++column)
    table(parameter, column) = NextTabField(line);
}

// Gives the name as spelled on disk when the file exists, so a save goes to that file instead of
// adding a second one that differs in case.
QString ScalePath(const QString &appDir, const QString &mapName) {
  return FindFileNoCase(appDir, mapName + QStringLiteral(".sca"));
}

// Builds one pointer's column: the automatic word or the number, followed by its colour letter.
// With the caption "Min" the text is "Min" plus the letter; with any other caption the value
// itself is stored, so 12.5 gives "12.5" plus the letter.
QString PointerSpec(const QString &caption, const QString &automatic, double value, int r, int g,
                    int b) {
  const QString part = caption == automatic ? automatic : NumberText(value, 15).trimmed();
  return part + ColorLetter(r, g, b);
}

// Stores the window's user scheme in the current parameter's row and writes the whole table.
// Column 4 takes the scheme name, columns 10 to 14 alternate pointers and gradients, and 15 to 17
// take the three `bog` captions. The default-scheme columns 0..3 and 5..9 stay as they are, so the
// map can go back to them.
void SaveUserScheme(MapContext &ctx, ColorScaleState &colors) {
  const int p = ctx.sel.CurrentParameter;
  if (p < 1 || p > 15)
    return;
  auto &w = colors.Window;
  w.Caption = QStringLiteral(" User Defined Color Scheme ");
  colors.ColorScheme = SchemeUser;
  ScaleTable &t = ctx.scales;
  t(p, 4) = SchemeUser;
  t(p, 10) = PointerSpec(w.pval[1].Caption, QStringLiteral("Min"), colors.LoValue, colors.MinR,
                         colors.MinG, colors.MinB);
  t(p, 11) = w.grad[1].Caption.trimmed();
  t(p, 12) = PointerSpec(w.pval[2].Caption, QStringLiteral("Middle"), colors.MidValue, colors.MidR,
                         colors.MidG, colors.MidB);
  t(p, 13) = w.grad[2].Caption.trimmed();
  t(p, 14) = PointerSpec(w.pval[3].Caption, QStringLiteral("Max"), colors.HiValue, colors.MaxR,
                         colors.MaxG, colors.MaxB);
  for (int i = 1; i <= 3; ++i)
    t(p, 14 + i) = w.bog[i].Caption.trimmed();
  const QString path = ScalePath(ctx.AppDir, ctx.sel.CurrentMapName);
  if (QString why; !WriteScaleFile(path, t, &why)) {
    ctx.dialogs.Message(QStringLiteral("The color scales could not be saved to ") + path +
                        QStringLiteral(" (") + why + QLatin1Char(')'));
    // Leaving here keeps the saved flags and SavedSchemeName as they were, although the table and
    // ColorScheme already hold the user scheme.
    return;
  }
  colors.ScalesSaved = true;
  colors.UnsavedUserKept = false;
  colors.ScalesEdited = false;
  colors.SavedSchemeName = colors.ColorScheme;
}

} // namespace

// An exact match wins over one that differs in case. Among several such variants the first in name
// order is taken, so the choice does not depend on the directory's own order. The result is built
// by plain joining, which is why `dir` has to end in a slash.
QString FindFileNoCase(const QString &dir, const QString &name) {
  const QString exact = dir + name;
  if (QFile::exists(exact))
    return exact;
  const QStringList entries = QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  for (const QString &entry : entries)
    if (entry.compare(name, Qt::CaseInsensitive) == 0)
      return dir + entry;
  return exact;
}

void ReadScaleFile(const QString &path, ScaleTable &table) {
  bool ok = false;
  const QByteArray bytes = ReadAll(path, &ok);
  if (!ok) {
    // A file that exists but cannot be opened must not be replaced by an empty one, so only a
    // truly absent file is created. The table stays unchanged either way.
    if (!QFile::exists(path))
      WriteAll(path, QByteArray());
    return;
  }
  const QStringList lines = SplitTextLines(bytes);
  for (int p = 1; p <= 15 && p <= lines.size(); ++p)
    CutScaleLine(lines[p - 1], table, p);
}

bool WriteScaleFile(const QString &path, const ScaleTable &table, QString *why) {
  QByteArray out;
  for (int p = 1; p <= 15; ++p) {
    for (int column = 0; column < ScaleColumns; ++column) {
      if (column > 0)
        out += '\t';
      // Text goes out as Latin-1, so characters outside that set do not survive a save and reload.
      out += table(p, column).toLatin1();
    }
    out += "\r\n";
  }
  return WriteAll(path, out, why);
}

void ReadMapScales(const QString &appDir, const QString &mapName, ScaleTable &table) {
  const QString path = ScalePath(appDir, mapName);
  // The template map's settings are read for every import, and the template has no colour
  // scales of its own (a new map starts from "Default scales.sca"): nothing is made for it.
  if (ProgramKeepsName(mapName) && !FileExists(path))
    return;
  ReadScaleFile(path, table);
}

// The scheme name goes into column 4 before the write and stays in the table even if the write
// fails. SavedSchemeName is left to the caller, as saveuser does. A parameter outside 1..15 skips
// the name but still writes the table.
bool WriteMapScales(const QString &appDir, const QString &mapName, int currentParameter,
                    ScaleTable &table, ColorScaleState &colors, QString *why) {
  if (currentParameter >= 1 && currentParameter <= 15)
    table(currentParameter, 4) = colors.ColorScheme;
  if (!WriteScaleFile(ScalePath(appDir, mapName), table, why))
    return false;
  colors.ScalesEdited = false;
  colors.ScalesSaved = true;
  return true;
}

bool ReadDefaultScale(const QString &appDir, int currentParameter, ScaleTable &table) {
  if (currentParameter < 1 || currentParameter > 15)
    return false;
  bool ok = false;
  const QByteArray bytes = ReadAll(FindFileNoCase(appDir, DefaultScalesName), &ok);
  const QStringList lines = SplitTextLines(bytes);
  // Checked before the row is touched, so a failure leaves it whole. Parameter 3, for example,
  // needs at least three lines and uses lines[2].
  if (!ok || lines.size() < currentParameter)
    return false;
  QString line = lines[currentParameter - 1];
  for (int column = 0; column <= 3; ++column)
    table(currentParameter, column) = NextTabField(line);
  NextTabField(line); // the template's scheme in use does not replace the map's
  // Columns 10 to 17, which hold the user scheme, are not reset.
  for (int column = 5; column <= 9; ++column)
    table(currentParameter, column) = NextTabField(line);
  return true;
}

// Decides from the stored and the shown scheme name. An unsaved user scheme, or a change from
// default to user, stores the full user scheme. A change from user to default rewrites only the
// name in column 4, so the user's columns remain in the file for later. Other combinations write
// nothing.
void saveuser(MapContext &ctx, ColorScaleState &colors) {
  const QString &saved = colors.SavedSchemeName;
  const QString &shown = colors.ColorScheme;
  if (shown == SchemeUnsavedUser || (saved == SchemeDefault && shown == SchemeUser)) {
    SaveUserScheme(ctx, colors);
  } else if (saved == SchemeUser && shown == SchemeDefault) {
    QString why;
    if (WriteMapScales(ctx.AppDir, ctx.sel.CurrentMapName, ctx.sel.CurrentParameter, ctx.scales,
                       colors, &why))
      colors.SavedSchemeName = SchemeDefault;
    else
      ctx.dialogs.Message(QStringLiteral("The color scales could not be saved to ") +
                          ScalePath(ctx.AppDir, ctx.sel.CurrentMapName) + QStringLiteral(" (") +
                          why + QLatin1Char(')'));
  }
}

void CopyFrom_Click(MapContext &ctx, ColorScaleState &colors) {
  QString answer;
  QString source;
  // Asks until an existing scale file is named; a cancelled or blank answer leaves without
  // changing anything.
  for (;;) {
    const auto typed = ctx.dialogs.Input(
        QStringLiteral("What map do you want to copy the color scales info from? (Type Dr Zarn "
                       "for Du Zorad defaults)"),
        QStringLiteral("Kelvara"), QString());
    answer = typed ? typed->trimmed() : QString();
    if (answer.isEmpty())
      return;
    if (answer.toUpper() == QLatin1String("DR ZARN"))
      answer = QStringLiteral("Default scales");
    // A map name is a file name in the program folder, never a path leading elsewhere.
    const bool plainName = !answer.contains(QLatin1Char('/')) &&
                           !answer.contains(QLatin1Char('\\')) && answer != QLatin1String("..");
    source = plainName ? FindFileNoCase(ctx.AppDir, answer + QStringLiteral(".sca")) : QString();
    if (plainName && FileExists(source))
      break;
    ctx.dialogs.Message(QStringLiteral("No map file by the name of ") + answer);
  }
  if (ctx.dialogs.Message(QStringLiteral("Are you sure to use the color scales of all parameters "
                                         "from the map ") +
                              answer + QStringLiteral(" for this map?"),
                          MsgButtons::YesNo) != MsgResult::Yes)
    return;
  // The target need not exist yet. Its canonical path is then empty and differs from that of the
  // source, so the copy goes ahead.
  const QString target = ScalePath(ctx.AppDir, ctx.sel.CurrentMapName);
  // Choosing the current map itself just reads its file again.
  if (QFileInfo(source).canonicalFilePath() != QFileInfo(target).canonicalFilePath()) {
    bool ok = false;
    const QByteArray bytes = ReadAll(source, &ok);
    QString why;
    // When the source cannot be read, `why` stays empty and the message names the source alone; a
    // failed write adds the target and the reason.
    if (!ok || !WriteAll(target, bytes, &why)) {
      ctx.dialogs.Message(QStringLiteral("The color scales could not be copied from ") + source +
                          (why.isEmpty() ? QString()
                                         : QStringLiteral(" to ") + target + QStringLiteral(" (") +
                                               why + QLatin1Char(')')));
      return;
    }
  }
  // The table is reloaded before the hooks run, so they find the copied scales; the old scheme
  // name is cleared first as it belonged to the replaced ones.
  ReadScaleFile(target, ctx.scales);
  colors.ColorScheme.clear();
  colors.UnsavedUserKept = false;
  CallHook(ctx.hooks.SetColorScheme);
  CallHook(ctx.hooks.LayoutColorScale);
  CallHook(ctx.hooks.SetRevertButtons);
  CallHook(ctx.hooks.RedrawZizadez);
}

} // namespace kelvara
