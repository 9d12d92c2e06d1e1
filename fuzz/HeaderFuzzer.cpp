// A forecast reply from the provider, cut after the first "-" of its "---": the header parser,
// then the grid numbers behind it read the way the intake reads them.
#include "FuzzSupport.h"

#include "datastore/Constants.h"
#include "datastore/DataSet.h"
#include "datastore/HeaderParser.h"
#include "datastore/Selection.h"
#include "datastore/Tables.h"
#include "datastore/TextHelpers.h"
#include "platform/ScriptedDialogs.h"

using namespace kelvara;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static const Tables tables = [] {
    Tables t;
    setparmdata(t);
    setregiondata(t);
    return t;
  }();

  QString reply = QString::fromUtf8(fuzz::Bytes(data, size));
  DataSet dataSet;
  Selection selection;
  ScriptedDialogs dialogs;
  GetHeaderDataFromText(reply, dataSet, selection, tables, dialogs);

  fuzz::Require(dataSet.NCols >= 0 && dataSet.NRows >= 0, "negative window");
  if (dataSet.NCols > 0 || dataSet.NRows > 0) {
    fuzz::Require(dataSet.CellColOffset >= 1 && dataSet.CellRowOffset >= 1,
                  "window starts before the model grid");
    fuzz::Require(dataSet.CellColOffset + dataSet.NCols - 1 <= GridCols &&
                      dataSet.CellRowOffset + dataSet.NRows - 1 <= GridRows,
                  "window ends beyond the model grid");
    // The intake sizes the grid from the header; it must accept whatever the header let through.
    dataSet.Allocate(dataSet.NCols, dataSet.NRows);
  }

  // The grid body: one number per point, row by row, read until the text ends. Every read must
  // move on, or a reader looping until the end would never stop.
  const QByteArray body = reply.toUtf8();
  TokenReader reader(std::string_view(body.constData(), std::size_t(body.size())));
  while (!reader.AtEnd()) {
    const std::size_t before = reader.Rest().size();
    const double value = reader.NextNumber();
    fuzz::Require(value >= -32768 && value <= 32767, "grid number outside the 16-bit range");
    fuzz::Require(reader.Rest().size() < before, "NextNumber did not advance");
  }
  QString rest = reply.left(4096);
  for (int i = 0; i < 64 && !rest.isEmpty(); ++i) {
    const qsizetype before = rest.size();
    switch (i % 4) {
    case 0: NextWord(rest); break;
    case 1: NextTabField(rest); break;
    case 2: NextCommaField(rest); break;
    default: NextNumber(rest); break;
    }
    fuzz::Require(rest.size() <= before, "a tokenizer made its text longer");
  }
  return 0;
}
