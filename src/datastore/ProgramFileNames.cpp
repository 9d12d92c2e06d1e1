#include "datastore/ProgramFileNames.h"

#include <QStringList>

namespace kelvara {

namespace {

const QStringList &ProgramFileStems() {
  static const QStringList stems = {
      QStringLiteral("program"),                // program.ini, and program.lock while it runs
      QStringLiteral("RUC20"),                  // RUC20.bin, the model grid
      QStringLiteral("Default Map"),            // the template of imported maps' settings
      QStringLiteral("Default scales"),         // the template of every map's colour scales
      QStringLiteral("Du Zorad Help Detailed"), // the help text
      QStringLiteral("Kelvara Splash"),         // the picture shown while the program starts
      QStringLiteral("Availability"),           // the availability table
      QStringLiteral("SoundingURL"),            // the sounding address
      QStringLiteral("Downloads"),              // the download log
      QStringLiteral("Task"),                   // the task line
      QStringLiteral("thermals"),               // the thermals overlay's records
      QStringLiteral("Print"),         // the saved picture, written where the program runs
      QStringLiteral("RUC20kmlatlon"), // the model-grid builder's sources
      QStringLiteral("20kmtopo"),
      QStringLiteral("Shipped files"), // the build's record of the files it put here
  };
  return stems;
}

} // namespace

bool ProgramKeepsName(const QString &stem) {
  for (const QString &kept : ProgramFileStems())
    if (stem.compare(kept, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

} // namespace kelvara
