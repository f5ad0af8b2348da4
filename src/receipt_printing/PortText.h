#pragma once
// What the port documents share: the one way every line of a name or a caption and its figures
// is laid into the printer's columns (an item line, a total, a list of numbers), and the small
// pieces of the order documents (order slip, kitchen tickets, kitchen list, pack slip): the open
// head's statement, the plain number of a column, the 19-byte subtotal, the head and end of the
// kitchen list and the pack slip.
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <vector>

#include "base/FigureText.h"
#include "base/TextForms.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "receipt_printing/EscPos.h"
#include "receipt_printing/OrderRecords.h"

namespace receipt {

// ---- lines laid into the printer's columns
//
// Columns are bytes of the ANSI code page: a Chinese character takes two. Every text a port
// document writes is laid out here, so that no line is longer than the printer's columns (the
// printer never wraps one) and no figure is parted: a figure (a quantity, an amount with its unit,
// a time, a number of a list with its separator) stands whole on one line. What gives way is the
// name, the caption or the remark: it goes on to the next line where paper breaks it, between
// words and around each Chinese character, never inside a figure it holds nor inside a word of
// letters that a line holds, or loses its end where the document prints only so many characters.
// A line end inside a text (an address of several lines) ends the printed line there.

// A piece of a line: a text that breaks between characters but not inside the figures it holds,
// or a figure kept whole.
struct PortRun {
    QString text;
    bool whole = false;
};
inline PortRun TextRun(const QString& text) {
    return {text, false};
}
inline PortRun FigureRun(const QString& text) {
    return {text, true};
}
// A caption and the entries of a list joined by sep behind it ("/" between invoice numbers), each
// entry a figure that keeps the separator behind it, so that the list breaks only between them.
std::vector<PortRun> ListRuns(const QString& caption, const QString& list, QChar sep);
// An order's id (the table's name, "-" and the sequence) between a caption and a closing text: the
// table's name may go on to the next line, the dash, the sequence and what follows stay whole.
std::vector<PortRun> OrderIdRuns(const QString& before, const QString& orderPID,
                                 const QString& after = QString());

struct PortItem;
struct PortItemRule;

// Lines laid into `columns` by the functions below: the only text the port writer writes
// (EscPosWriter::put), which refuses lines laid for more columns than the printer has.
class PortLines {
  public:
    const QStringList& texts() const { return m_texts; }
    int columns() const { return m_columns; }

  private:
    PortLines(QStringList texts, int columns) : m_texts(std::move(texts)), m_columns(columns) {}
    friend PortLines LayRuns(const std::vector<PortRun>&, int, int, int);
    friend PortLines LayRunsPieceByPiece(const std::vector<PortRun>&, int, int, int);
    friend PortLines LayText(const QString&, int);
    friend PortLines CaptionLines(const QString&, const QString&, int);
    friend PortLines RightAlignedLines(const QString&, const QString&, int, int);
    friend PortLines PortItemLines(const PortItem&, const PortItemRule&, int);

    QStringList m_texts;
    int m_columns;
};

// The runs in lines of `columns`: a text fills a line and goes on at a character's boundary
// outside its figures and its words of letters; a figure, or a word, that does not fit behind
// what a line holds begins the next one (a word longer than a line breaks where the line ends).
// The first line holds at most firstColumns columns and firstChars characters where they are
// given (above 0); a figure that does not fit that first line but fits a whole one leaves it
// empty, a word that begins it and does not fit it fills it by that count. A figure wider than a
// whole line (no figure of the documents' domains is) is laid out as a text, so that no line
// passes the columns.
PortLines LayRuns(const std::vector<PortRun>& runs, int columns, int firstColumns = 0, int firstChars = 0);
// The same laying with every text taken apart into its spans and characters: LayRuns adds the runs
// and the stretches of a text that fit the line in hand as they stand at once, which gives these
// lines with less work (this is what that is checked against).
PortLines LayRunsPieceByPiece(const std::vector<PortRun>& runs, int columns, int firstColumns = 0,
                              int firstChars = 0);
// A text, its figures whole.
PortLines LayText(const QString& text, int columns);
// A name or a caption and its figure: one line where they fit, else the name goes on to the next
// lines and the figure stands whole behind it.
PortLines CaptionLines(const QString& caption, const QString& figure, int columns);
// The same right-aligned in n columns where the two fit there.
PortLines RightAlignedLines(const QString& caption, const QString& figure, int n, int columns);

// How a document lays its item lines out: the item's name, its figures behind it and, on the
// first line, a column (the amount).
struct PortItemRule {
    int field = 0;       // columns of the name and figures before the column, filled with blanks;
                         // 0: the first line is not filled and has the whole width
    int longFrom = 0;    // a text of this many columns or more takes the long layout; 0: every one
    int firstChars = 0;  // characters of the first line in the long layout (0: no bound)
    int mostChars = 0;   // characters of the name and figures printed at most (0: no bound): the
                         // name loses its end, never a figure (its own are left out whole)
    int fill = 0;        // a text that takes one line is filled with blanks to this many columns
                         // (the printer carries blanks past its columns to a row of their own)
};
struct PortItem {
    QString name;
    QString figures;  // behind the name: " x2", "  x 0.5", "(1880) x2"
    QString column;   // behind the field on the first line; a figure wider than its usual width
                      // takes its room from the field
};
// The lines of an item at `columns`. Short layout: the name and figures on one line. Long layout:
// the first line holds as much of the name as fits (firstChars, the field), the rest of the name
// and the figures follow on the next lines, no line longer than the columns. Figures that do not
// fit the field leave it empty: the column stands alone on the first line, never behind a figure
// cut to the field.
PortLines PortItemLines(const PortItem& item, const PortItemRule& rule, int columns);

// A count between its caption and its closing text ("  <共計" 4 "項> "): the count whole with what
// closes it.
inline PortLines CountLine(const QString& caption, qsizetype n, const QString& after, int columns) {
    return CaptionLines(caption, QString::number(n) + after, columns);
}
// The operating date in angle brackets, "  <2026/12/13>".
inline PortLines DateLine(const QString& date, int columns) {
    return CaptionLines(QStringLiteral("  <"), date + QStringLiteral(">"), columns);
}

// The statement of an order's open head.
inline QString OpenHeadSQL(const QString& orderPID) {
    return QStringLiteral(" SELECT *") + QStringLiteral(" From ORDERH") +
           basADODB::IndexedBy(QStringLiteral("IX_ORDERH_2")) + QStringLiteral(" Where ") +
           basADODB::SameText(QStringLiteral("OrderPID"), basBase::QuotStr(orderPID)) +
           QStringLiteral("   AND OPDate Is Null");
}

// A numeric column as the slips print it: 2, 0.5, -1 (Null or no number: 0).
inline QString ColPlain(const QSqlRecord& row, const char* column) {
    return basBase::PlainNumber(ColNum(row, QString::fromLatin1(column)));
}

// The subtotal in double size: "小計:" and the whole part of the total in the amount format and
// "元", right-aligned in 19 bytes; where the printer's line cannot hold it, the amount whole on a
// line of its own.
inline void SubtotalBlock(EscPosWriter& out, double total) {
    out.put(EscWord::DoubleSize);
    out.put(RightAlignedLines(QStringLiteral("小計:"),
                              basBase::FormatAmt(basBase::IntFloor(total)) + QStringLiteral("元"), 19,
                              out.columns()));
    out.put(EscWord::NormalSize);
}

// The head of the kitchen list and the pack slip: in double size a blank line, the title and the
// order; the round's time, the column captions under a rule of 42; the item lines follow in
// double width at line spacing 85.
inline void RoundListHead(EscPosWriter& out, const QString& title, const QString& order,
                          const QString& orderTime, const QString& captions) {
    out.put(EscWord::DoubleSize);
    out.put(LayText(QStringLiteral(" "), out.columns()));
    out.emptyLine();
    out.put(LayText(QStringLiteral("  <") + title + QStringLiteral(">   "), out.columns()));
    out.emptyLine();
    out.put(LayRuns(OrderIdRuns(QString(), order), out.columns()));
    out.put(EscWord::NormalSize);
    out.emptyLine();
    out.lineSpacing(85);
    out.put(CaptionLines(QStringLiteral("點單時間:"), orderTime.left(5), out.columns()));
    out.lineSpacing(20);
    out.put(LayText(captions, out.columns()));
    out.rule(42);
    out.lineSpacing(85);
    out.put(EscWord::DoubleWidth);
}

// The end of the kitchen list and the pack slip before their last spacing: line spacing 70, the
// subtotal when it is asked for (chkPrintOrderTotal), an empty line.
inline void RoundListEnd(EscPosWriter& out, double total, bool withSubtotal) {
    out.lineSpacing(70);
    if (withSubtotal) SubtotalBlock(out, total);
    out.emptyLine();
}

}  // namespace receipt
