#pragma once

#include <QString>

namespace kelvara {

class Dialogs;
struct DataSet;
struct Selection;
struct Tables;

// The n-th blank-separated word after `key` in the data set's HeaderText (first occurrence of
// the key, case counts). A missing key or too few words give an empty text and set HeaderError.
QString GetWord(DataSet &dataSet, const QString &key, int n);

// Parses the header of a forecast text: `ReplyText` must begin right after the first "-" of
// its first "---". The header (up to and including the fourth LF) goes to HeaderText and
// ReplyText keeps only the body. Fills the header values of `dataSet` and overwrites the
// selection's parameter, hour, time index and date with the file's. The caller learns from
// HeaderError whether the header was accepted. A "Param=" code that names no parameter is
// shown in a message box.
void GetHeaderDataFromText(QString &ReplyText, DataSet &dataSet, Selection &selection,
                           const Tables &tables, Dialogs &dialogs);

} // namespace kelvara
