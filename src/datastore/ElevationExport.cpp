/*
 * Asks for a rectangle of the model grid and writes its elevations as three text files, one for
 * each kind. The click handler collects four bounds, checks them together, then walks one table,
 * formatting each text and passing it to the file writer. Nothing is written until the bounds
 * pass, but a failed write ends the loop and leaves the files already written in place.
 */
#include "datastore/ElevationExport.h"

#include "datastore/Constants.h"
#include "datastore/ModelGrid.h"
#include "platform/Dialogs.h"
#include "platform/FileReplace.h"


#include <charconv>
#include <optional>

namespace kelvara {

namespace {

struct ExportKind {
  ElevationGrid kind;
  const char *prefix;
  const char *title;
};

// The order here is the order of writing, and the first entry also supplies the title when a kind
// matches none.
const ExportKind Exports[] = {
    {ElevationGrid::Average, "Ruc_Elevations_", "Average GTOPO30 Elevation [ft]    -hrFcst "},
    {ElevationGrid::StandardDeviation, "Ruc_ElevationsStdDev_",
     "Standard Deviation of GTOPO30 Elevations [ft]    -hrFcst "},
    {ElevationGrid::ModelMinusAverage, "Ruc_Model-Gtopo30_", "Model minus Gtopo30 [ft]    -hrFcst "},
};

float ValueAt(const ModelGrid &grid, ElevationGrid kind, int x, int y) {
  switch (kind) {
  case ElevationGrid::Average: return grid.GridPoints(x, y, 4);
  case ElevationGrid::StandardDeviation: return grid.GridPoints(x, y, 5);
  case ElevationGrid::ModelMinusAverage: break;
  }
  // Negative where the model's terrain lies below the average: 500 in plane 3 and 620 in plane 4
  // give -120.
  return grid.GridPoints(x, y, 3) - grid.GridPoints(x, y, 4);
}

// A whole number typed into a box, or nothing.
std::optional<int> WholeNumber(const QString &text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

QByteArray ElevationExportText(const ModelGrid &grid, ElevationGrid kind, int x1, int x2, int y1,
                               int y2) {
  const ExportKind *e = &Exports[0];
  for (const ExportKind &candidate : Exports)
    if (candidate.kind == kind)
      e = &candidate;
  QByteArray text = "----\n";
  text += e->title;
  text += "\n20km_MAPS_subgrid: VORN = " + QByteArray::number(x1) + ' ' + QByteArray::number(x2) +
          ' ' + QByteArray::number(y1) + ' ' + QByteArray::number(y2) + '\n';
  text += "Anal: -Z    Fcst: -hr\n";
  // Six bytes a value is only an estimate, and longer text still grows the array. The default
  // window of 299 x 223 points reserves about 400,000 bytes beyond the heading.
  text.reserve(text.size() + qsizetype(x2 - x1 + 1) * (y2 - y1 + 1) * 6);
  char number[32];
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      if (x > x1)
        text += ' ';
      // The shortest text that reads back as the same single.
      const auto end = std::to_chars(number, number + sizeof number, ValueAt(grid, kind, x, y)).ptr;
      // to_chars writes no terminating null, so the length must come from its end pointer.
      text.append(number, end - number);
    }
    text += '\n';
  }
  return text;
}

bool ZarnElev_Click(const QString &appDir, const ModelGrid &grid, Dialogs &dialogs) {
  struct Question {
    const char *prompt;
    const char *answer;
  };
  const Question questions[] = {{"X from", "2"}, {"X to", "300"}, {"Y from", "2"}, {"Y to", "224"}};
  int bounds[4] = {};
  for (int i = 0; i < 4; ++i) {
    const auto typed = dialogs.Input(QString::fromLatin1(questions[i].prompt),
                                     QStringLiteral("Kelvara"),
                                     QString::fromLatin1(questions[i].answer));
    // A cancelled box ends silently; an emptied one arrives as text and gets the message below.
    if (!typed)
      return false;
    const auto value = WholeNumber(*typed);
    if (!value) {
      dialogs.Message(QStringLiteral("\"") + *typed +
                      QStringLiteral("\" is not a whole number; nothing was written."));
      return false;
    }
    bounds[i] = *value;
  }
  const int x1 = bounds[0], x2 = bounds[1], y1 = bounds[2], y2 = bounds[3];
  // Both ends are inclusive, so x1 equal to x2 is a valid single column. ElevationExportText reads
  // the grid without checking, which makes this the only guard on typed bounds.
  if (!(1 <= x1 && x1 <= x2 && x2 <= GridCols && 1 <= y1 && y1 <= y2 && y2 <= GridRows)) {
    dialogs.Message(QStringLiteral("The columns must run from 1 to %1 and the rows from 1 to %2, "
                                   "each from the smaller to the larger; nothing was written.")
                        .arg(GridCols)
                        .arg(GridRows));
    return false;
  }

  // The defaults give "2_300_2_224.txt", so exports of different windows don't replace each other.
  const QString window = QStringLiteral("%1_%2_%3_%4.txt").arg(x1).arg(x2).arg(y1).arg(y2);
  for (const ExportKind &e : Exports) {
    const QString path = appDir + QString::fromLatin1(e.prefix) + window;
    const QByteArray text = ElevationExportText(grid, e.kind, x1, x2, y1, y2);
    if (const auto error = WriteFileReplacing(path, text)) {
      dialogs.Message(QStringLiteral("Could not write ") + path + QStringLiteral(": ") + *error);
      return false;
    }
  }
  return true;
}

} // namespace kelvara
