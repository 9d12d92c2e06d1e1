#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace kelvara {

// The rich text the help window and the notes of the day keep on disk: a small reader and writer
// of RTF over QTextDocument. They carry paragraphs (with their alignment), bold, italic,
// underline, font size and colour, line breaks and tabs, and any character through \'hh
// (Windows-1252) or \uN escapes. Groups the reader does not show (font and style tables, document
// information, pictures, "\*" destinations) are skipped.

// Replaces the document's content. False, with the document left untouched, when the text is not
// RTF at all.
bool ReadRtf(const QByteArray &rtf, QTextDocument &document);

QByteArray WriteRtf(const QTextDocument &document);

// File forms: on failure `error` gets a text that names the file.
bool LoadRtfFile(const QString &path, QTextDocument &document, QString *error = nullptr);
bool SaveRtfFile(const QString &path, const QTextDocument &document, QString *error = nullptr);

} // namespace kelvara
