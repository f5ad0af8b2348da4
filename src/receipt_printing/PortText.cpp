#include "receipt_printing/PortText.h"

#include <algorithm>

#include "platform/AnsiCodec.h"

namespace receipt {
namespace {

using platform::AnsiCodec;

// One character of text at i: its length in the string (a pair of surrogates is one character,
// written as one "?") and its columns.
struct Char {
    qsizetype size;
    int columns;
};
Char charAt(const QString& text, qsizetype i) {
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) return {2, 1};
    return {1, AnsiCodec::charWidth(text[i])};
}

qsizetype charCount(const QString& text) {
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); i += charAt(text, i).size) ++n;
    return n;
}

// The first n characters of text.
QString firstChars(const QString& text, qsizetype n) {
    qsizetype i = 0;
    for (; i < text.size() && n > 0; --n) i += charAt(text, i).size;
    return text.left(i);
}

// The lines being filled: the room of the line in hand, in columns and characters.
class Lines {
  public:
    Lines(int columns, int firstColumns, int firstChars)
        : m_columns(columns), m_firstColumns(firstColumns), m_firstChars(firstChars) {}

    qsizetype roomColumns() const {
        return (m_lines.isEmpty() && m_firstColumns > 0 ? m_firstColumns : m_columns) - m_used;
    }
    qsizetype roomChars() const {
        return m_lines.isEmpty() && m_firstChars > 0 ? m_firstChars - m_chars : m_columns;
    }
    bool empty() const { return m_line.isEmpty(); }
    void add(const QString& text, qsizetype columns, qsizetype chars) {
        m_line += text;
        m_used += columns;
        m_chars += chars;
    }
    void next() {
        m_lines << m_line;
        m_line.clear();
        m_used = m_chars = 0;
    }
    QStringList done() {
        if (!m_line.isEmpty() || m_lines.isEmpty()) next();
        return m_lines;
    }

  private:
    int m_columns, m_firstColumns, m_firstChars;
    QStringList m_lines;
    QString m_line;
    qsizetype m_used = 0, m_chars = 0;
};

}  // namespace

std::vector<PortRun> ListRuns(const QString& list, QChar sep) {
    std::vector<PortRun> runs;
    qsizetype from = 0;
    while (from < list.size()) {
        const qsizetype at = list.indexOf(sep, from);
        const qsizetype end = at < 0 ? list.size() : at + 1;
        runs.push_back(FigureRun(list.mid(from, end - from)));
        from = end;
    }
    return runs;
}

std::vector<PortRun> OrderIdRuns(const QString& before, const QString& orderPID, const QString& after) {
    const qsizetype dash = orderPID.lastIndexOf(QLatin1Char('-'));
    if (dash < 0) return {TextRun(before + orderPID), FigureRun(after)};
    return {TextRun(before + orderPID.left(dash)), FigureRun(orderPID.mid(dash) + after)};
}

QStringList LayRuns(const std::vector<PortRun>& runs, int columns, int firstColumns, int firstChars) {
    Lines lines(columns, firstColumns, firstChars);
    for (const PortRun& run : runs) {
        if (run.text.isEmpty()) continue;
        if (run.whole) {
            const qsizetype w = AnsiCodec::byteWidth(run.text);
            const qsizetype n = charCount(run.text);
            if (!lines.empty() && (w > lines.roomColumns() || n > lines.roomChars())) lines.next();
            lines.add(run.text, w, n);
            continue;
        }
        qsizetype i = 0;
        while (i < run.text.size()) {
            // as many whole characters as the line has room for
            qsizetype end = i, used = 0, n = 0;
            while (end < run.text.size()) {
                const Char c = charAt(run.text, end);
                if (used + c.columns > lines.roomColumns() || n + 1 > lines.roomChars()) break;
                used += c.columns;
                end += c.size;
                ++n;
            }
            if (end == i) {
                if (!lines.empty()) {
                    lines.next();
                    continue;
                }
                // a line too narrow for a single character still takes one
                const Char c = charAt(run.text, i);
                used = c.columns;
                end = i + c.size;
                n = 1;
            }
            lines.add(run.text.mid(i, end - i), used, n);
            i = end;
            if (i < run.text.size()) lines.next();
        }
    }
    return lines.done();
}

QStringList CaptionLines(const QString& caption, const QString& figure, int columns) {
    return LayRuns({TextRun(caption), FigureRun(figure)}, columns);
}

QStringList RightAlignedLines(const QString& caption, const QString& figure, int n, int columns) {
    const QString text = caption + figure;
    if (AnsiCodec::byteWidth(text) <= n) return {basBase::PadLeftB(text, n)};
    return CaptionLines(caption, figure, columns);
}

QStringList PortItemLines(const PortItem& item, const PortItemRule& rule, int columns) {
    const qsizetype columnWidth = AnsiCodec::byteWidth(item.column);
    // the field gives way to a column wider than usual, so that the line stays within the columns
    const int field =
        rule.field > 0 ? static_cast<int>(std::clamp<qsizetype>(columns - columnWidth, 1, rule.field)) : 0;
    const int first = field > 0 ? field : columns;
    const QString text = item.name + item.figures;
    const qsizetype width = AnsiCodec::byteWidth(text);
    QStringList lines;
    if (rule.longFrom > 0 && width < rule.longFrom && width <= first) {
        lines = QStringList{text};
    } else {
        QString name = item.name;
        if (rule.mostChars > 0)
            name = firstChars(name, std::max<qsizetype>(0, rule.mostChars - charCount(item.figures)));
        lines = LayRuns({TextRun(name), FigureRun(item.figures)}, columns, first, rule.firstChars);
    }
    if (field > 0)
        lines[0] = basBase::PadRightB(lines[0], field) + item.column;
    else if (rule.fill > 0 && lines.size() == 1)
        lines[0] = basBase::PadRightB(lines[0], rule.fill);
    return lines;
}

}  // namespace receipt
