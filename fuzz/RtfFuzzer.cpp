// The help text and the notes of the day are RTF files a pilot may have edited elsewhere. What
// the reader accepts, the writer must store so that it reads back to the same text.
#include "FuzzSupport.h"

#include "platform/Rtf.h"

#include <QTextDocument>
#include <cstdio>
#include <string>

using namespace kelvara;

namespace {

std::string Escaped(const QString &text) {
  std::string out;
  for (const QChar c : text) {
    if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
      out += char(c.unicode());
    else
      out += "<" + std::to_string(c.unicode()) + ">";
  }
  return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  fuzz::StartGuiApplication(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  QTextDocument document;
  document.setPlainText(QStringLiteral("before"));
  if (!ReadRtf(fuzz::Bytes(data, size), document)) {
    fuzz::Require(document.toPlainText() == QStringLiteral("before"),
                  "a refused text changed the document");
    return 0;
  }
  const QByteArray written = WriteRtf(document);
  QTextDocument again;
  fuzz::Require(ReadRtf(written, again), "the writer's RTF is refused by the reader");
  if (again.toPlainText() != document.toPlainText()) {
    std::fprintf(stderr, "read:    %s\nwritten: %s\nreread:  %s\n",
                 Escaped(document.toPlainText()).c_str(), written.constData(),
                 Escaped(again.toPlainText()).c_str());
    fuzz::Require(false, "the text does not survive a save");
  }
  return 0;
}
