#include "mainwindow/Soundings.h"

#include "datastore/DateNames.h"
#include "datastore/ProgramIni.h"
#include "datastore/ProgramSettings.h"
#include "datastore/Selection.h"
#include "datastore/TextHelpers.h"
#include "mainwindow/TimeLists.h"
#include "platform/Browser.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

#include <QDateTime>
#include <QTimeZone>
#include <QUrl>
#include <cmath>

namespace kelvara {

namespace {

constexpr qint64 SecondsPerHour = 3600;

// Degrees rounded to three decimals, halves to the even neighbour, in the shortest form.
QString ThreeDecimals(float degrees) {
  return NumberText(RoundHalfEven(static_cast<double>(degrees) * 1000) / 1000, 15);
}

// Seconds since 1970-01-01 00:00:00 of the date at the given hour, read as UTC.
qint64 CalendarSeconds(QDate date, int hour) {
  return date.startOfDay(QTimeZone::utc()).toSecsSinceEpoch() + hour * SecondsPerHour;
}

void Save(SoundingContext &ctx) {
  if (ctx.putprogramini)
    ctx.putprogramini();
}

// Asks for a whole number in [low, high] until one is typed, then shows and saves it; an empty
// answer (or Cancel) leaves the setting as it was. The current value is the box's title.
void AskSetting(SoundingContext &ctx, const QString &prompt, int low, int high, QString &box,
                short &setting) {
  for (;;) {
    const auto answer = ctx.dialogs.Input(prompt, QString::number(setting), QString());
    if (!answer || answer->isEmpty())
      return;
    const double n = std::floor(LeadingNumber(*answer));
    if (n >= low && n <= high) {
      box = QString::number(static_cast<int>(n));
      setting = static_cast<short>(n);
      Save(ctx);
      return;
    }
  }
}

} // namespace

QString SoundSourceProblem(const QString &source) {
  const QString start = QStringLiteral("The sounding source cannot hold ");
  const IniTextProblem problem = ProgramIniTextProblem(source);
  switch (problem.kind) {
  case IniTextProblem::Kind::None:
  case IniTextProblem::Kind::OuterBlank: // dropped from the source in use
    return QString();
  case IniTextProblem::Kind::ControlCharacter:
    return start + QStringLiteral("control characters.");
  case IniTextProblem::Kind::Apostrophe:
    return start + QStringLiteral("' (program.ini would keep it only up to it).");
  case IniTextProblem::Kind::ForeignLetters:
    return start + problem.letters +
           QStringLiteral(" (program.ini keeps Western European letters only).");
  }
  return QString();
}

QString MonthTxt(int n) { return MonthAbbrev(n); }

QString SoundingUrl(const QString &urlTemplate, SoundingPlace place, bool forday,
                    const Selection &sel, const ProgramSettings &settings, QDate today) {
  QString url = urlTemplate;
  ReplaceText(url, QStringLiteral("{latdec},{londec}"),
              ThreeDecimals(place.ClickLat) + QStringLiteral("%2C") + ThreeDecimals(place.ClickLon));

  const int hour = sel.SeeTime.isEmpty() ? 12 : ZuluHourOfSeeTime(sel.SeeTime, sel.UtcOffset);
  const QDate selected(sel.SelYear, sel.SelMonth, sel.SelDay);
  QDate date = sel.SeeDate.isEmpty() || !selected.isValid() ? today : selected;
  int year = sel.SelYear, month = sel.SelMonth, day = sel.SelDay;

  qint64 start = 0, end = 0;
  QString hours;
  int startHour = 0;
  if (forday) {
    start = CalendarSeconds(date, settings.ZStartHour);
    end = start + settings.NumHours * SecondsPerHour;
    hours = QString::number(settings.NumHours >= 1 ? settings.NumHours : 1);
    startHour = settings.ZStartHour;
  } else {
    // 0z to 3z are the evening of the selected local day, which in UTC is already the next day.
    if (hour <= 3) {
      date = date.addDays(1);
      if (selected.isValid()) {
        const QDate next = selected.addDays(1);
        year = next.year();
        month = next.month();
        day = next.day();
      }
    }
    start = CalendarSeconds(date, hour);
    end = start + 360;
    hours = QStringLiteral("1");
    startHour = hour;
  }

  ReplaceText(url, QStringLiteral("{hours}"), hours);
  ReplaceText(url, QStringLiteral("{startsecs}"), QString::number(start));
  ReplaceText(url, QStringLiteral("{endsecs}"), QString::number(end));
  // The source goes in as typed: a pilot's own text may carry further query fields ("RAP&fh=0")
  // or the later placeholders ("{year}"), which are filled below. Whatever it makes of the address
  // still has to pass the web-address check before a browser sees it.
  ReplaceText(url, QStringLiteral("{source}"), settings.SoundModel);
  ReplaceText(url, QStringLiteral("{year}"), QString::number(year));
  ReplaceText(url, QStringLiteral("{month}"), MonthTxt(month));
  ReplaceText(url, QStringLiteral("{day}"), QString::number(day));
  ReplaceText(url, QStringLiteral("{starthr}"), QString::number(startHour));
  ReplaceText(url, QStringLiteral("{startmin}"), QStringLiteral("0"));
  return url;
}

void Soundings(SoundingContext &ctx, SoundingPlace place, bool forday) {
  const QString url =
      SoundingUrl(ctx.SoundingTemplate, place, forday, ctx.sel, ctx.settings, ctx.clock.Now().date());
  const QUrl address(url, QUrl::TolerantMode);
  const QString scheme = address.scheme().toLower();
  if (!address.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
      address.host().isEmpty()) {
    ctx.dialogs.Message(QStringLiteral("The sounding address is not a web address, so it was not "
                                       "opened. Please check the first line of SoundingURL.txt:\n") +
                        url);
    return;
  }
  // The browser may report its failure after this command has ended: the message takes what it
  // needs with it, the address above all, so that the pilot can open it by hand.
  ctx.browser.Open(address, [&dialogs = ctx.dialogs, url] {
    MessageRequest message;
    message.text = QStringLiteral("No web browser could be started to show the sounding. To see "
                                  "it, open this address in a browser:");
    message.detail = url;
    dialogs.Message(message);
  });
}

void mnuSoundingOptions_Click(SoundingContext &ctx) {
  SoundOptionsModel &o = ctx.options;
  const ProgramSettings &s = ctx.settings;
  o.SoundOptsFilling = true;
  o.Hl = QString::number(s.NumHours);
  o.Zh = QString::number(s.ZStartHour);
  if (s.SoundModel == QLatin1String("RUC2")) {
    o.Model = 0;
  } else if (s.SoundModel == QLatin1String("MAPS")) {
    o.Model = 1;
  } else if (s.SoundModel == QLatin1String("RAOB")) {
    o.Model = 2;
  } else {
    o.Model = 3;
    o.UserSource = s.SoundModel;
  }
  o.SoundOptsFilling = false;
  o.Visible = true;
}

void Hl_Click(SoundingContext &ctx) {
  AskSetting(ctx,
             QStringLiteral("How consecutive sounding hours do you want to load for viewing "
                            "soundings for a whole day. (1-18)"),
             1, 18, ctx.options.Hl, ctx.settings.NumHours);
}

void Zh_Click(SoundingContext &ctx) {
  AskSetting(ctx, QStringLiteral("What Zulu time do you want to start your day soundings at? (0-23)"),
             0, 23, ctx.options.Zh, ctx.settings.ZStartHour);
}

void Model_Click(SoundingContext &ctx, int index) {
  if (ctx.options.SoundOptsFilling || index < 0 || index > 3)
    return;
  ctx.options.Model = index;
  static const QString Models[] = {QStringLiteral("RUC2"), QStringLiteral("MAPS"),
                                   QStringLiteral("RAOB")};
  ctx.settings.SoundModel = index < 3 ? Models[index] : TrimBlanks(ctx.options.UserSource);
  Save(ctx);
}

void UserSource_Change(SoundingContext &ctx, const QString &text) {
  // What program.ini cannot give back is refused as it is typed; the box keeps the text before.
  if (const QString problem = SoundSourceProblem(text); !problem.isEmpty()) {
    ctx.dialogs.Message(problem);
    return;
  }
  ctx.options.UserSource = text;
  // Outer blanks are dropped by the reader of program.ini: the source in use is the one the
  // next start reads, so a blank typed before the next word changes nothing on the way.
  if (ctx.options.Model == 3)
    ctx.settings.SoundModel = TrimBlanks(text);
  Save(ctx);
}

} // namespace kelvara
