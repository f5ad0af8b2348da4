#pragma once
// Comma (or Tab) separated text in two forms.
//   - The grids' text save (the exports): a field holding the separator, CR or LF, or beginning
//     with a double quote is written in double quotes with inner quotes doubled, as spreadsheets
//     read it; every other field is written exactly as it is. parse() reads that form back.
//   - The plain comma file (the store list): one line one record, every comma and every Tab a field
//     break, quotes plain text; nothing is quoted, so a field can hold neither a comma, a Tab nor a
//     line end. splitLines() reads it.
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
// Splits a whole text of the grids' text save into records (CR LF, LF or CR line ends) and fields.
// A quoted field may span line ends; a quote that is never closed is read as plain text, up to the
// separator or line end.
std::vector<QStringList> parse(const QString& text, QChar sep = ',');
// Splits a whole plain comma file into records, one a line (CR LF, LF or CR line ends), and each
// line into fields at every comma and every Tab; a double quote is a character like any other.
// An empty line is a record of one empty field; a line end at the end of the text starts no record.
std::vector<QStringList> splitLines(const QString& text);

}  // namespace platform::CommaText
