#pragma once
// Comma (or Tab) separated text as the grids and the store list write it: a field holding the
// separator, CR or LF, or beginning with a double quote is written in double quotes with inner
// quotes doubled; every other field is written exactly as it is, so existing files keep their form.
#include <QString>
#include <QStringList>
#include <vector>

namespace platform::CommaText {

// True for a field that is written in double quotes.
bool needsQuotes(QStringView field, QChar sep = ',');
QString quoteField(const QString& field, QChar sep = ',');
// The records from index first on, each a line of its fields joined by sep (an ASCII character)
// and ended by CR LF, in CP950 bytes built straight into one buffer (no text of the whole is made
// on the way): the grids' text save.
QByteArray joinRecordsAnsi(const std::vector<QStringList>& records, qsizetype first, QChar sep = ',');
// Splits a whole text into records (CR LF, LF or CR line ends) and fields. A quoted field may
// span line ends; a quote that is never closed is read as plain text, up to the separator or line end.
std::vector<QStringList> parse(const QString& text, QChar sep = ',');

}  // namespace platform::CommaText
