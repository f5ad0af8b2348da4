#pragma once
// Golden files of the port documents, written by hand from the documents' steps: one written item
// a line, as hexadecimal bytes ("1B 21 30"), a byte repeated ("2D*39"), or text in double quotes
// (written in the ANSI code page, "\"" and "\\" inside), in any mix; "#" begins a comment outside
// the quotes. A malformed line is an error naming the line.
#include <QByteArray>
#include <QString>

namespace testsupport {

QByteArray GoldenBytes(const QString& text);
QByteArray GoldenFile(const QString& path);
// Where two byte strings first differ, with the bytes around it, for a failing comparison.
QString ByteDiff(const QByteArray& got, const QByteArray& want);

}  // namespace testsupport
