#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace kelvara {

struct AvailabilityContext;
struct DataSet;

// Date-times here are wall-clock values without a zone (kept in Qt::UTC so that no daylight-saving
// rule of the machine shifts them): "Zulu" values are UTC, "local" ones the PC's wall clock, which
// the map's UtcOffset relates to Zulu.

// "5 minutes", "1h 15m", "-1h 15m", "1h 0m", "0 minutes".
QString MinutesText(qint64 minutes);

// Minutes from a to b, both cut to the whole minute.
qint64 MinutesBetween(const QDateTime &a, const QDateTime &b);

// The system's general date format: short date, a blank, long time with seconds; a value exactly
// at midnight shows the date alone.
QString LocalText(const QDateTime &value);

// The PC's local time now, as a wall-clock value.
QDateTime WallClockNow(const AvailabilityContext &ctx);

// The Zulu value plus UtcOffset hours (`ShiftToLocal` gives its LocalText).
QDateTime ToLocal(const AvailabilityContext &ctx, const QDateTime &zulu);
QString ShiftToLocal(const AvailabilityContext &ctx, const QDateTime &zulu);

// The selected date at AvailTable(row, t), taken as Zulu.
QDateTime AvailabilityTime(const AvailabilityContext &ctx, int row, int timeIndex);

// Whether the selected date is yesterday, today or tomorrow.
bool InPredictionWindow(const AvailabilityContext &ctx);

// The receipt stamp of a cell (items 16..21) and its text "M/D/Y h:mm:ss"; nullopt for the zero
// stamp of a cell never received, or a stamp that is no date.
std::optional<QDateTime> ReceiptStamp(const DataSet &data, int parameter, int timeIndex);
QString ReceiptStampText(const DataSet &data, int parameter, int timeIndex);

// The local ideal time of the cell's stored period; nullopt when there is none (zero stamp, a
// period with no row in the table, or a midnight entry).
std::optional<QDateTime> IdealTime(const AvailabilityContext &ctx, int parameter, int timeIndex,
                                   const std::optional<QDateTime> &stamp);

QString AvailabilityText(const AvailabilityContext &ctx, int parameter, int timeIndex);

// The prediction of one cell: returns its tooltip, colours its check box and updates the grid's
// NumInSet and MoreDataShown and the selection's MoreDataAny. Cells that no download can fetch
// are never predicted, stored or not: button face and NotPublishedText for an hour for which no
// period is published, NotRequestedText for parameter 11.
QString NextPeriodDesc(AvailabilityContext &ctx, int parameter, int timeIndex);

// Status tooltip of `forcast`, then the prediction tooltip and colour of `ptime`.
void SetParmTimeTips(AvailabilityContext &ctx, int parameter, int timeIndex);

QString NextIdealTimeText(const AvailabilityContext &ctx);

// Writes the caption of "Map Options". Without a stamp the time is the last change of the stored
// file "Zizadez Data/" + name (empty when the file is missing); with one, the stamp.
void ShowDownloadStatus(AvailabilityContext &ctx, const QString &name,
                        const std::optional<QDateTime> &stamp = std::nullopt);

// The "Minutes before ideal time" box: asks for the margin, stores and saves it, repaints.
void MinBefClick(AvailabilityContext &ctx);

// The prediction tooltip of an hour for which the table publishes no forecast period.
inline const QString NotPublishedText =
    QStringLiteral("No forecast is published for this hour, so none is requested.");
// The prediction tooltip of parameter 11's cells, which no download requests.
inline const QString NotRequestedText =
    QStringLiteral("This parameter is never requested, so it is not updated.");

inline const QString MinBefPrompt = QStringLiteral(
    "How many minutes before the ideal availability time do you want to check for data "
    "(minutes)?");
inline const QString MinBefTooltip = QStringLiteral(
    "Each data item has an ideal time that it is made available on the web.  Sometimes the data "
    "gets there early.  Use this to set how many minutes before ideal time that you begin "
    "requesting each set of data.");

} // namespace kelvara
