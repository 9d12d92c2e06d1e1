#include "MapFixture.h"

#include "datastore/TextHelpers.h"
#include "mapview/MapSettings.h"
#include "mapview/ScaleFiles.h"
#include "mapview/TurnpointState.h"
#include "mapview/Turnpoints.h"

#include <functional>

namespace kelvara::test {
namespace {

using ByteOrderMarkTest = MapFixture;

// A map's text files saved by an editor as UTF-8 start with a byte-order mark. Each reader takes
// the first line as if the mark were not there, and leaves the file as the pilot saved it.
TEST_F(ByteOrderMarkTest, TheFirstLineOfAMapsFilesReadsAsWritten) {
  const QString scaleLine = QStringLiteral("P1\tBad\tOK\tGood\tDu Zorad Default\tMinB\tLinear\t"
                                           "MiddleG\tLinear\tMaxR\t\t\t\t\t\t\t\t");
  struct Case {
    const char *file;
    QStringList lines;
    std::function<QString()> firstValue; // reads the file and gives what its first line set
    QString expected;
  };
  const Case cases[] = {
      {"Example.ini", ExampleIni(),
       [&] {
         sel.CurrentMapName = QStringLiteral("Example");
         readmapini(ctx);
         return state.mapTLlat;
       },
       "45"},
      {"Example.sca", {scaleLine},
       [&] {
         scales = {};
         ReadMapScales(ctx.AppDir, QStringLiteral("Example"), scales);
         return scales(1, 0);
       },
       "P1"},
      {"Default scales.sca", {scaleLine},
       [&] {
         scales = {};
         ReadDefaultScale(ctx.AppDir, 1, scales);
         return scales(1, 0);
       },
       "P1"},
      {"Example.dat",
       {"1,40:40.644N,077:37.608W,819F,HATL,MIFFLIN COUNTY,",
        "2,40:50.958N,077:50.922W,1239F,ATL,UNIVERSITY PARK,"},
       [&] {
         TurnpointTable turnpoints;
         ReadTurnpoints(dir.File("Example.dat"), turnpoints, dialogs);
         return turnpoints.Rows.empty() ? QString() : QString::number(turnpoints.Rows[0].Number);
       },
       "1"},
  };
  for (const Case &c : cases) {
    const QByteArray saved =
        Utf8ByteOrderMark + (c.lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
    dir.Write(QString::fromLatin1(c.file), saved);
    EXPECT_EQ(c.firstValue().toStdString(), c.expected.toStdString()) << c.file;
    EXPECT_EQ(dir.Read(QString::fromLatin1(c.file)).toStdString(), saved.toStdString())
        << c.file << " was written over";
  }
}

} // namespace
} // namespace kelvara::test
