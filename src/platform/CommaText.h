#pragma once
// Comma (or Tab) separated text as the grids and the store list write it: a field holding the
// separator, CR or LF, or beginning with a double quote is written in double quotes with inner
// quotes doubled; every other field is written exactly as it is, so existing files keep their form.
#include <QString>
#include <QStringList>
#include <vector>

namespace platform::CommaText {

QString quoteField(const QString& field, QChar sep = ',');
QString joinFields(const QStringList& fields, QChar sep = ',');
// Splits a whole text into records (CR LF, LF or CR line ends) and fields. A quoted field may
// span line ends; a quote that is never closed is read as plain text, up to the separator or line end.
std::vector<QStringList> parse(const QString& text, QChar sep = ',');

}  // namespace platform::CommaText
