#include "datastore/ProgramIni.h"
#include "datastore/ProgramSettings.h"
#include "datastore/Tables.h"
#include "download/RequestUrl.h"
#include "mainwindow/HelpText.h"
#include "mapview/MapFixture.h"
#include "mapview/MapInteraction.h"
#include "mapview/MapMouseState.h"
#include "mapview/TaskComputation.h"
#include "mapview/TurnpointState.h"
#include "mapview/ui/MapOptionsFrame.h"
#include "mapview/MapState.h"
#include "platform/Clock.h"
#include "platform/Rtf.h"
#include "platform/SecretBox.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>

namespace kelvara::test {
namespace {

// The help that ships with the program describes the program as it is.
class ShippedHelpTest : public MapFixture {
protected:
  void SetUp() override {
    QString error;
    ASSERT_TRUE(LoadRtfFile(ShippedDataDir() + QLatin1Char('/') + HelpFileName, help, &error))
        << error.toStdString();
    lines = help.toPlainText().split(QLatin1Char('\n'));
  }
  // The lines after the first one that holds `heading`, up to the next empty line.
  QStringList ListAfter(const QString &heading) const {
    QStringList list;
    qsizetype i = 0;
    while (i < lines.size() && !lines[i].contains(heading))
      ++i;
    for (++i; i < lines.size() && !lines[i].trimmed().isEmpty(); ++i)
      list << lines[i];
    return list;
  }

  QTextDocument help;
  QStringList lines;
};

TEST_F(ShippedHelpTest, ListsTheMapMenuItemByItemAsTheProgramShowsIt) {
  TurnpointTable turnpoints;
  TaskState task;
  MapMouseState mouse;
  QString circlesState = QStringLiteral("Hide Circles");
  MapInteraction interaction{ctx, turnpoints, task, mouse, circlesState};
  QStringList menu;
  interaction.hooks.ShowPopupMenu = [&](const QStringList &captions) {
    menu = captions;
    return -1;
  };
  sel.SeeTime = QStringLiteral("the shown time"); // as the help names the hour
  interaction.MouseDown(2, 0, 0); // the right button
  ASSERT_FALSE(menu.isEmpty());

  QStringList described;
  for (const QString &line : ListAfter(QStringLiteral("Right-click the map for its menu")))
    described << line.section(QChar(0x2013), 0, 0).trimmed();
  EXPECT_EQ(described, menu);
}

TEST_F(ShippedHelpTest, NamesExactlyTheHoursADownloadAsksFor) {
  const QStringList yellow = lines.filter(QStringLiteral("Get Yellow Data"));
  ASSERT_FALSE(yellow.isEmpty());
  QList<int> named;
  const QRegularExpression hour(QStringLiteral("\\b(\\d{1,2})z\\b"));
  for (const QString &line : yellow)
    for (const QRegularExpressionMatch &m : hour.globalMatch(line))
      named << m.captured(1).toInt();
  std::sort(named.begin(), named.end());
  QList<int> requested;
  for (int h = 0; h < 24; ++h)
    if (HourIsRequested(h))
      requested << h;
  EXPECT_EQ(named, requested);
}

// The map's settings are described where the program has them: each control the help names in
// the data grid's frame is one of that frame's own controls, by its caption.
TEST_F(ShippedHelpTest, NamesTheMapSettingsByTheFramesOwnControls) {
  MapOptionsModel model;
  MapOptionsFrame frame(model);
  QStringList captions;
  for (const QLabel *label : frame.findChildren<QLabel *>())
    captions << label->text();
  for (const QPushButton *button : frame.findChildren<QPushButton *>())
    captions << button->text();

  const QStringList described = ListAfter(QStringLiteral("own settings are in the data grid"));
  ASSERT_FALSE(described.isEmpty());
  int named = 0;
  for (const QString &line : described) {
    if (!line.contains(QChar(0x2013)))
      continue;
    const QString control = line.section(QChar(0x2013), 0, 0).trimmed();
    EXPECT_TRUE(captions.contains(control)) << control.toStdString();
    ++named;
  }
  EXPECT_GT(named, 0);
  EXPECT_FALSE(described.filter(QStringLiteral("Circle Dia. (km)")).isEmpty());
  EXPECT_FALSE(described.filter(QStringLiteral("second data line")).isEmpty());
}

// What the help says is kept between runs is what program.ini carries back into the program: each
// setting it lists, written with a value other than the first start's default, is read back.
TEST_F(ShippedHelpTest, ListsTheSettingsKeptBetweenRunsAsTheProgramReadsThem) {
  struct Kept {
    QString caption;
    QString lines;
    std::function<bool(const ProgramSettings &, const Selection &)> readBack;
  };
  const Kept kept[] = {
      {QStringLiteral("Map"), QStringLiteral("Current Map = Elsewhere"),
       [](const ProgramSettings &, const Selection &s) { return s.CurrentMapName == "Elsewhere"; }},
      {QStringLiteral("Dr. Zarn Registration Info"), QStringLiteral("Userid = someone"),
       [](const ProgramSettings &p, const Selection &) { return p.UserId == "someone"; }},
      {QStringLiteral("Minutes before ideal time"), QStringLiteral("MinutesBefore = 45"),
       [](const ProgramSettings &p, const Selection &) { return p.MinutesBefore == 45; }},
      {QStringLiteral("Auto Retrieve Data"), QStringLiteral("AutoR = 1\r\nAutoMin = 17"),
       [](const ProgramSettings &p, const Selection &) { return p.AutoR != 0 && p.AutoMin == 17; }},
      {QStringLiteral("Sounding Options"),
       QStringLiteral("SoundModel = NAM\r\nZStartHour = 9\r\nNumHours = 6"),
       [](const ProgramSettings &p, const Selection &) {
         return p.SoundModel == "NAM" && p.ZStartHour == 9 && p.NumHours == 6;
       }},
  };

  QStringList described;
  for (const QString &line : ListAfter(QStringLiteral("from one run to the next")))
    described << line.section(QChar(0x2013), 0, 0).trimmed();
  QStringList captions;
  for (const Kept &k : kept)
    captions << k.caption;
  EXPECT_EQ(described, captions);

  test::TempProgramDir keyHome;
  const SecretBox secrets(keyHome.File(QStringLiteral("kelvara")));
  const FixedClock clock(QDateTime(QDate(2010, 4, 15), QTime(9, 30)));
  for (const Kept &k : kept) {
    dir.Write(QStringLiteral("program.ini"),
              (QStringLiteral("Userid = u\r\nPassword = p\r\n") + k.lines + QStringLiteral("\r\n"))
                  .toLatin1());
    ProgramSettings settings;
    Selection selection;
    readprogramini(dir.Path(), settings, selection, dialogs, secrets, clock);
    EXPECT_TRUE(k.readBack(settings, selection)) << k.caption.toStdString();
  }
}

// The date, parameter and hour shown at a start are not the ones of the last run: the help names
// the parameter and the regions' first hours that a stored day opens with.
TEST_F(ShippedHelpTest, SaysWhatAStartShowsRatherThanTheLastRunsChoice) {
  Tables tables;
  setparmdata(tables);
  setregiondata(tables);
  const QStringList start = lines.filter(QStringLiteral("Each time Kelvara starts"));
  ASSERT_EQ(start.size(), 1);
  EXPECT_TRUE(start[0].contains(tables.ParmTable(1, 1))) << start[0].toStdString();
  for (int region = 1; region <= 9; ++region)
    EXPECT_TRUE(start[0].contains(tables.RegionTable(region, 2))) << region;
  EXPECT_TRUE(lines.filter(QStringLiteral("remembers the last map, date")).isEmpty());
}

} // namespace
} // namespace kelvara::test
