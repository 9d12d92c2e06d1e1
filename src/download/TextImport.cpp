#include "download/TextImport.h"

#include "datastore/DataSet.h"
#include "datastore/DataSetFile.h"
#include "datastore/DateNames.h"
#include "datastore/FileHelpers.h"
#include "datastore/Selection.h"
#include "datastore/Tables.h"
#include "datastore/TextHelpers.h"
#include "download/DownloadLogFile.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>

namespace kelvara {

namespace {

constexpr QChar Blank = QLatin1Char(' ');
constexpr QChar Cr = QLatin1Char('\r');
constexpr QChar Lf = QLatin1Char('\n');

std::filesystem::path FsPath(const QString &path) {
  return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// The size of a regular file (symbolic links followed); nothing for anything else, so that a FIFO
// or a device in the folder is never opened.
std::optional<qint64> RegularFileSize(const QString &path) {
  std::error_code error;
  const auto fsPath = FsPath(path);
  if (!std::filesystem::is_regular_file(fsPath, error) || error)
    return std::nullopt;
  const auto size = std::filesystem::file_size(fsPath, error);
  if (error)
    return std::nullopt;
  return qint64(size);
}

QString JoinPath(const QString &folder, const QString &name) {
  return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// Lines of a forecast text: a line ends at a CR and an LF right after it is skipped; a text
// without any CR (LF line ends only) is read with LF as its line end.
class LineReader {
public:
  explicit LineReader(const QString &text)
      : text_(text), end_(text.contains(Cr) ? Cr : Lf) {}
  bool LfOnly() const { return end_ == Lf; }
  bool AtEnd() const { return pos_ >= text_.size(); }
  QString Next() {
    const qsizetype at = text_.indexOf(end_, pos_);
    QString line;
    if (at < 0) {
      line = text_.mid(pos_);
      pos_ = text_.size();
      return line;
    }
    line = text_.mid(pos_, at - pos_);
    pos_ = at + 1;
    if (end_ == Cr && pos_ < text_.size() && text_[pos_] == Lf)
      ++pos_;
    return line;
  }
  QString Rest() const { return text_.mid(pos_); }

private:
  const QString &text_;
  QChar end_;
  qsizetype pos_ = 0;
};

struct FirstLines {
  QString line2;
  QString line3;
  bool lfOnly = false;
};

std::optional<FirstLines> ReadFirstLines(const QString &text) {
  LineReader reader(text);
  std::array<QString, 3> lines;
  for (QString &line : lines) {
    if (reader.AtEnd())
      return std::nullopt;
    line = reader.Next();
  }
  return FirstLines{lines[1], lines[2], reader.LfOnly()};
}

// The text of a file, one character per byte.
std::optional<QString> ReadWhole(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return std::nullopt;
  return QString::fromLatin1(file.readAll());
}

// Rewrites an LF-only text with CR LF line ends. The old file is replaced only by a complete new
// one, and a file that may not be written is left alone.
bool RewriteWithCrLf(const QString &path, const QString &text) {
  // A file marked read-only is the user's to keep as it is (whoever runs the program).
  if (!(QFile::permissions(path) & QFileDevice::WriteOwner) || !QFileInfo(path).isWritable())
    return false;
  QString converted = text;
  converted.replace(Lf, QStringLiteral("\r\n"));
  converted += QStringLiteral("\r\n");
  return !WriteFileReplacing(path, converted.toLatin1());
}

// Month, day and weekday of a header whose valid time reads like "Sat 08/03 1900Z(": from the
// third blank before "Z(", the weekday's three letters, then month and day.
struct HeaderDate {
  int weekday = 0;
  int month = 0;
  int day = 0;
};

std::optional<HeaderDate> DateBeforeZulu(const QString &header) {
  const qsizetype z = header.indexOf(QStringLiteral("Z("));
  if (z < 0)
    return std::nullopt;
  qsizetype at = z;
  for (int blanks = 0; blanks < 3;) {
    if (--at < 0)
      return std::nullopt;
    if (header[at] == Blank)
      ++blanks;
  }
  const QString from = TrimBlanks(header.mid(at));
  HeaderDate date;
  date.weekday = DayNumber(from.left(3).toUpper());
  const QString rest = TrimBlanks(from.mid(3));
  date.month = RoundToInt16(LeadingNumber(rest));
  date.day = RoundToInt16(LeadingNumber(rest.mid(3, 2)));
  return date;
}

// The data window of a line like "20km_MAPS_subgrid: NE = 10 60 20 70".
struct SubgridWindow {
  int region = 0;
  int col1 = 0, col2 = 0, row1 = 0, row2 = 0;
  int Cols() const { return col2 - col1 + 1; }
  int Rows() const { return row2 - row1 + 1; }
  bool FitsModelGrid() const {
    return col1 >= 1 && col2 <= GridCols && row1 >= 1 && row2 <= GridRows && Cols() >= 1 &&
           Rows() >= 1;
  }
  bool operator==(const SubgridWindow &) const = default;
};

std::optional<SubgridWindow> SubgridOf(const QString &text) {
  const qsizetype grid = text.indexOf(QStringLiteral("grid:"));
  if (grid < 0)
    return std::nullopt;
  QString rest = TrimBlanks(text.mid(grid + 5));
  SubgridWindow window;
  QString word = rest;
  window.region = RegionNumber(NextWord(word));
  const qsizetype equals = rest.indexOf(QLatin1Char('='));
  if (equals < 0)
    return std::nullopt;
  rest = rest.mid(equals + 1);
  for (int *value : {&window.col1, &window.col2, &window.row1, &window.row2})
    *value = RoundToInt16(NextNumber(rest));
  return window;
}

QString WithoutTitleMarks(QString title) {
  return title.remove(QStringLiteral("`S`")).remove(QStringLiteral("`N`"));
}

// The parameter whose map title the title line begins with (the longest such title).
int ParameterOfTitle(const Tables &tables, const QString &line2) {
  const QString title = TrimBlanks(line2);
  int best = 0;
  qsizetype bestLength = 0;
  for (int p = 1; p <= ParmCount; ++p) {
    for (const QString &candidate : {tables.ParmTable(p, 3), WithoutTitleMarks(tables.ParmTable(p, 3))}) {
      if (!candidate.isEmpty() && title.startsWith(candidate) && candidate.size() > bestLength) {
        best = p;
        bestLength = candidate.size();
      }
    }
  }
  return best;
}

// The valid Zulu hour written right before "Z(" ("1900Z(" or "19Z("); -1 when there is none or
// it is no forecast hour of the grid.
int ZuluHourOfTitle(const QString &line2) {
  const qsizetype z = line2.indexOf(QStringLiteral("Z("));
  if (z < 0)
    return -1;
  const qsizetype blank = line2.lastIndexOf(Blank, z);
  double value = LeadingNumber(line2.mid(blank + 1, z - blank - 1));
  if (value > 24)
    value /= 100;
  if (value != std::floor(value) || TimeindexFromZuluTime(int(value)) == 0)
    return -1;
  return int(value);
}

double NumberAfter(const QString &line, const QString &key) {
  const qsizetype at = line.indexOf(key);
  return at < 0 ? 0 : LeadingNumber(line.mid(at + key.size()));
}

// What the first file of a run fixes for every file after it.
struct ImportRun {
  HeaderDate date;
  int year = 0;
  SubgridWindow window;
  double startSeconds = 0;
  DownloadLogFile log;
};

double SecondsOfDay(const QDateTime &time) {
  return time.time().msecsSinceStartOfDay() / 1000.0;
}

QString Seconds(const TextImportContext &ctx, const ImportRun &run) {
  double elapsed = SecondsOfDay(ctx.clock.Now()) - run.startSeconds;
  if (elapsed < 0)
    elapsed += 86400;
  return QString::number(RoundHalfEven(elapsed), 'f', 0);
}

// The refusal of one file, written to the log as the intake writes its blocks.
void LogRefusal(ImportRun &run, const QString &kind, const QString &path, const QString &header,
                const QString &reason) {
  if (kind == QLatin1String("PAGE ERROR")) {
    run.log.Line(QStringLiteral("PAGE ERROR, asked for ") + path +
                 QStringLiteral(" and got confused with ") + header.left(300));
    run.log.Line(reason);
    return;
  }
  run.log.Line(kind + QStringLiteral(" error, asked for ") + path + QStringLiteral(" and got:") +
               header);
  run.log.Line(QString());
}

// The import step for one file: stores its grid into the data set when it is a forecast text of
// the older layout for the run's date, region and window, as the download intake stores a
// received file. The title line names the parameter (its map title) and the valid time.
void ImportOneFile(TextImportContext &ctx, ImportRun &run, const QString &text,
                   const QString &path) {
  DataSet &data = ctx.data;
  if (ctx.FilesOK == 0 && ctx.FilesWrong == 0) {
    run.log.Open(ctx.AppDir);
    run.log.BatchHeader(RegionCode(ctx.sel.CurRegion), run.date.day, run.date.month,
                        ctx.clock.Now());
    if (ctx.sel.DateNotDownloaded) {
      ctx.sel.DateNotDownloaded = false;
      data.Allocate(run.window.Cols(), run.window.Rows());
    }
  }
  const auto refuse = [&](const QString &kind, const QString &header, const QString &reason) {
    LogRefusal(run, kind, path, header, reason);
    --ctx.FilesWrong;
  };

  const qsizetype dashes = text.indexOf(QStringLiteral("---"));
  if (dashes < 0)
    return refuse(QStringLiteral("PAGE ERROR"), text, QStringLiteral("No forecast header"));
  const QString fromDashes = text.mid(dashes);
  LineReader reader(fromDashes);
  std::array<QString, 4> lines;
  for (QString &line : lines)
    line = reader.Next();
  const QString header = lines[0] + QStringLiteral("\r\n") + lines[1] + QStringLiteral("\r\n") +
                         lines[2] + QStringLiteral("\r\n") + lines[3];

  const int p = ParameterOfTitle(ctx.tables, lines[1]);
  const int zulu = ZuluHourOfTitle(lines[1]);
  const auto date = DateBeforeZulu(fromDashes.left(200));
  const auto window = SubgridOf(lines[2]);
  if (p == 0)
    return refuse(QStringLiteral("PAGE ERROR"), fromDashes,
                  QStringLiteral("No forecast parameter in the title line"));
  if (zulu < 0 || !date)
    return refuse(QStringLiteral("PAGE ERROR"), fromDashes,
                  QStringLiteral("No valid time in the title line"));
  if (!window || !lines[2].contains(QStringLiteral("20km")))
    return refuse(QStringLiteral("PAGE ERROR"), fromDashes,
                  QStringLiteral("No 20km subgrid in line 3"));
  if (date->month != run.date.month)
    return refuse(QStringLiteral("MONTH"), header, QString());
  if (date->day != run.date.day)
    return refuse(QStringLiteral("DAY"), header, QString());
  if (window->region != ctx.sel.CurRegion)
    return refuse(QStringLiteral("REGION"), header, QString());
  if (!(*window == run.window) || data.AllocatedCols() != run.window.Cols() ||
      data.AllocatedRows() != run.window.Rows())
    return refuse(QStringLiteral("PAGE ERROR"), fromDashes,
                  QStringLiteral("Data window differs from the first file's"));

  const int t = TimeindexFromZuluTime(zulu);
  const double fcst = NumberAfter(lines[3], QStringLiteral("Fcst:"));
  const std::int16_t status = data.CellHeader(p, t, 0);
  const std::int16_t stored = data.CellHeader(p, t, 8);
  if (!(status > 0 || stored == 0 || stored > fcst)) {
    if (stored < fcst)
      run.log.Line(QStringLiteral("FORECAST ERROR, asked for ") + path +
                   QStringLiteral(" and got greater forecast period than already have."));
    if (stored < fcst)
      run.log.Line(QString());
    --ctx.FilesWrong;
    return;
  }

  int local = zulu + int(ctx.sel.UtcOffset);
  local = ((local % 24) + 24) % 24;
  const QDateTime now = ctx.clock.Now();
  const std::array<double, DataSet::ItemsUsed> record = {
      -1, double(p), double(zulu), double(run.date.month), double(run.date.day), double(run.year),
      double(run.date.weekday), double(local), fcst, double(window->region),
      NumberAfter(lines[3], QStringLiteral("Anal:")), 0, double(window->col1),
      double(window->col2), double(window->row1), double(window->row2),
      double(now.date().year()), double(now.date().month()), double(now.date().day()),
      double(now.time().hour()), double(now.time().minute()), double(now.time().second())};
  for (int item = 0; item < DataSet::ItemsUsed; ++item)
    data.CellHeader(p, t, item) = RoundToInt16(record[std::size_t(item)]);

  QString body = reader.Rest();
  body.replace(Cr, Blank).replace(Lf, Blank);
  const QByteArray bytes = body.toLatin1();
  TokenReader numbers(std::string_view(bytes.constData(), std::size_t(bytes.size())));
  const int cols = run.window.Cols();
  const int rows = run.window.Rows();
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c)
      data.CellGrid(p, t, c, r) = RoundToInt16(numbers.NextNumber());

  ++ctx.FilesOK;
  data.DataChanged = true;
  run.log.Line(QStringLiteral("      Got: ") + path);
  run.log.Line(QString());
}

// Asks until the answer's leading number lies in low..high; nothing when the user cancels.
std::optional<int> AskNumber(Dialogs &dialogs, const QString &prompt, const QString &defaultText,
                             int low, int high) {
  QString answer = defaultText;
  for (;;) {
    const auto typed = dialogs.Input(prompt, QStringLiteral("Kelvara"), answer);
    if (!typed)
      return std::nullopt;
    const int value = RoundToInt16(LeadingNumber(*typed));
    if (value >= low && value <= high)
      return value;
    dialogs.Message(QStringLiteral("Please give a number from ") + QString::number(low) +
                    QStringLiteral(" to ") + QString::number(high) + QLatin1Char('.'));
    answer = *typed;
  }
}

// Fixes the run's date, region and window from the first file (or the chosen entry) and loads or
// starts the data set of that day. False when the user cancelled or the stored day could not be
// read; nothing has been changed on disk then.
bool StartRun(TextImportContext &ctx, ImportRun &run, const QString &fileText) {
  Selection &sel = ctx.sel;
  DataSet &data = ctx.data;
  sel.DateNotDownloaded = false;
  QString text = fileText;
  if (!ctx.import.FilesText.isEmpty())
    text = QStringLiteral("---") + ctx.import.FilesText;
  const qsizetype dashes = text.indexOf(QStringLiteral("---"));
  if (dashes >= 0)
    text = text.mid(dashes);
  const QString header = text.left(200);

  if (const auto date = DateBeforeZulu(header)) {
    run.date = *date;
    if (const auto window = SubgridOf(header)) {
      sel.CurRegion = window->region;
      run.window = *window;
    }
  } else {
    const auto month = AskNumber(ctx.dialogs, QStringLiteral("What month number for this data? (1-12)"),
                                 QString(), 1, 12);
    if (!month)
      return false;
    const auto day = AskNumber(ctx.dialogs, QStringLiteral("What day number for this data? (1-31)"),
                               QString(), 1, 31);
    if (!day)
      return false;
    const auto weekday = ctx.dialogs.Input(QStringLiteral("What day of week? (Sun,Mon etc)"),
                                           QStringLiteral("Kelvara"), QStringLiteral("Sat"));
    if (!weekday)
      return false;
    run.date = {DayNumber(TrimBlanks(*weekday)), *month, *day};
    run.window = {sel.CurRegion, data.CellColOffset, data.CellColOffset + data.NCols - 1,
                  data.CellRowOffset, data.CellRowOffset + data.NRows - 1};
  }
  // Without a data set in memory there is no window to keep: the first file's own line 3 gives it.
  if (!run.window.FitsModelGrid() || run.window.region < 1) {
    const qsizetype fileDashes = fileText.indexOf(QStringLiteral("---"));
    if (const auto window = SubgridOf(fileText.mid(std::max<qsizetype>(fileDashes, 0)).left(200))) {
      sel.CurRegion = window->region;
      run.window = *window;
    }
  }
  const auto year = AskNumber(ctx.dialogs, QStringLiteral("What year number for this data? (1999-2100)"),
                              QStringLiteral("2002"), 1999, 2100);
  if (!year)
    return false;
  run.year = *year;
  data.YearOverride = run.year;
  sel.SelMonth = run.date.month;
  sel.SelDay = run.date.day;
  sel.SelWeekday = run.date.weekday;
  sel.SelYear = run.year;
  if (!run.window.FitsModelGrid() || run.window.region < 1 || run.window.region != sel.CurRegion) {
    ctx.dialogs.Message(QStringLiteral("The chosen file names no data window of a known region "
                                       "inside the model grid; nothing was imported."));
    return false;
  }
  data.CellColOffset = run.window.col1;
  data.IndexsValue2 = run.window.col2;
  data.CellRowOffset = run.window.row1;
  data.IndexsValue4 = run.window.row2;
  data.NCols = run.window.Cols();
  data.NRows = run.window.Rows();

  const QString name = DataSetFileName(
      DataSetStem(ctx.tables, sel.CurRegion, run.year, sel.SelMonth, sel.SelDay, sel.SelWeekday),
      data.NCols, data.NRows);
  if (FileExists(DataSetFolder(ctx.AppDir) + name)) {
    // A stored day that cannot be read must not be replaced by the imported files alone.
    if (!LoadDataSetFile(data, ctx.AppDir, name, ctx.dialogs))
      return false;
    sel.DateNotDownloaded = false;
  } else {
    sel.DateNotDownloaded = true;
  }
  return true;
}

void ShowCaption(TextImportContext &ctx, const QString &caption) {
  ctx.import.GetTheseCaption = caption;
  if (ctx.ShowProgress)
    ctx.ShowProgress();
}

QStringList SortedEntries(const QString &folder, QDir::Filters filters) {
  return QDir(folder).entryList(filters, QDir::Name);
}

void FinishRun(TextImportContext &ctx) {
  ShowCaption(ctx, QStringLiteral("Get These Files"));
  ctx.sel.DateNotDownloaded = false;
  ctx.data.YearOverride = 0;
}

} // namespace

QString finfo(ImportState &import) {
  const QString path = JoinPath(import.ImportFolder, import.ImportFileName);
  bool rewritten = false;
  for (;;) {
    const auto size = RegularFileSize(path);
    if (!size || *size <= 1000 || *size >= 15000)
      return QString();
    const auto text = ReadWhole(path);
    if (!text)
      return QString();
    const auto lines = ReadFirstLines(*text);
    if (!lines)
      return QString();
    import.ImportLine2 = lines->line2;
    if (!lines->line3.contains(QStringLiteral("20km")))
      return QString();
    // Rewritten at most once: a file that could not be rewritten is listed as it reads.
    if (lines->lfOnly && !rewritten && RewriteWithCrLf(path, *text)) {
      rewritten = true;
      continue;
    }
    return lines->line2 + Blank + lines->line3 + QStringLiteral("               >>>") +
           import.ImportFileName;
  }
}

void Dir1Change(ImportState &import, const QString &folder) {
  import.Folder = folder;
  import.Entries.clear();
  import.Files = SortedEntries(folder, QDir::Files | QDir::Hidden);
  for (const QString &name : import.Files) {
    import.ImportFileName = name;
    import.ImportFolder = folder;
    const QString entry = finfo(import);
    if (!entry.isEmpty())
      import.Entries << entry;
  }
}

void GetTheseClick(TextImportContext &ctx) {
  ImportState &import = ctx.import;
  ImportRun run;
  run.startSeconds = SecondsOfDay(ctx.clock.Now());
  ctx.FilesOK = 0;
  ctx.FilesWrong = 0;

  QStringList folders{import.Folder};
  if (import.IncludeSubs)
    for (const QString &sub : SortedEntries(import.Folder, QDir::Dirs | QDir::NoDotAndDotDot))
      folders << JoinPath(import.Folder, sub);

  bool started = false;
  int firstMonth = 0, firstDay = 0, firstCols = 0, firstRows = 0;
  for (const QString &folder : folders) {
    for (const QString &name : SortedEntries(folder, QDir::Files | QDir::Hidden)) {
      import.ImportFileName = name;
      import.ImportFolder = folder;
      const QString path = JoinPath(folder, name);
      const auto size = RegularFileSize(path);
      const auto text = size && *size > 1000 && *size < 20000 ? ReadWhole(path) : std::nullopt;
      if (text) {
        import.ImportText = *text;
        if (ctx.FilesOK == 0 && ctx.FilesWrong == 0 && !started) {
          if (!StartRun(ctx, run, *text))
            return FinishRun(ctx);
          started = true;
          firstMonth = ctx.sel.SelMonth;
          firstDay = ctx.sel.SelDay;
          firstCols = ctx.data.NCols;
          firstRows = ctx.data.NRows;
        }
        ImportOneFile(ctx, run, *text, path);
      }
      ShowCaption(ctx, QStringLiteral("Got ") + QString::number(ctx.FilesOK) +
                           QStringLiteral(" OK and got ") + QString::number(-ctx.FilesWrong) +
                           QStringLiteral(" wrong in ") + Seconds(ctx, run) +
                           QStringLiteral(" seconds."));
    }
  }

  if (ctx.FilesOK != 0) {
    run.log.Summary(ctx.FilesOK, -ctx.FilesWrong, ctx.clock.Now());
    run.log.Close();
    ShowCaption(ctx, QStringLiteral("Saving"));
    ctx.sel.SelDay = firstDay;
    ctx.sel.SelMonth = firstMonth;
    ctx.data.NCols = firstCols;
    ctx.data.NRows = firstRows;
    ctx.sel.SelYear = ctx.data.YearOverride;
    SaveDataSetFile(ctx.data, ctx.sel, ctx.tables, ctx.AppDir, ctx.dialogs, ctx.dataSetHooks);
  } else {
    run.log.Close();
    ctx.dialogs.Message(QStringLiteral("No new data received"));
  }
  import.ImportText.clear();
  FinishRun(ctx);
}

} // namespace kelvara
