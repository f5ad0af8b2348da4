#pragma once
// Text forms of numbers and dates on grids, reports and slips, and cell texts for the tables of
// the print control.
//
// FormatNum is the one amount formatter of the program (the AmtFmt setting, "#,##0", "#,##0.00",
// "0000", "00", "##", "0"): digit placeholders 0 (always a digit) and # (a digit only where the
// number has one), "," in the whole part groups thousands, "." starts the decimals, every other
// character is printed as it stands; a negative amount gets "-" before the first character.
// The shown value is rounded half away from zero at the pattern's decimals, on the number's
// 15-digit decimal form (so 1.005 shows as 1.01 with two decimals, as typed). A value that is no
// finite number has no text: it is the run-time error Overflow, as it is in IntFloor and
// RoundHalfEven and in the text of a database value (ValueText).
#include <QHash>
#include <QString>
#include <QVariant>

namespace basBase {

QString FormatNum(double value, const QString& pattern);
// The amount in the AmtFmt setting's pattern.
QString FormatAmt(double value);

// The amount-format text of each distinct amount, made once: a list or an export whose amounts
// repeat from row to row formats each value one time and its rows share the text.
class AmountTexts {
  public:
    const QString& operator()(double value);

  private:
    QHash<double, QString> m_texts;
};

// Int: the largest whole number not above x.
double IntFloor(double x);
// x to the nearest whole number, halves to the even neighbour.
double RoundHalfEven(double x);

// A date as "YYYY/MM/DD", then " hh:mm:ss" when its time is not midnight; "" for no date.
QString DateText(const QVariant& value);

// The text of a value read from the database, as a grid shows it: NULL as "", a date or date and
// time through the date reader (DateText), a number the driver hands over as a double in plain
// decimals (100000, never "1e+05"; a fraction with its decimals), anything else as its text.
QString ValueText(const QVariant& value);

// A store text for one cell of a print-control table whose separators are seps (as "#;" or
// "|;"): each separator character inside the text becomes its full-width form (＃, ｜, ；), so
// the text stays in its own cell and the comma copy keeps its columns.
QString CellText(const QString& text, const QString& seps);

}  // namespace basBase
