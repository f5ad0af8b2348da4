#include "receipt_printing/PortText.h"

#include <algorithm>

#include "platform/AnsiCodec.h"
#include "platform/Figures.h"

namespace receipt {
namespace {

using platform::AnsiCodec;

// One character of text at i: its length in the string (a pair of surrogates is one character,
// written as one "?") and its columns.
struct Char {
    qsizetype size;
    int columns;
};
Char charAt(QStringView text, qsizetype i) {
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) return {2, 1};
    return {1, AnsiCodec::charWidth(text[i])};
}

qsizetype charCount(QStringView text) {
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

// The first n characters of a name, or fewer where the n-th would end inside a figure: the name
// then ends before the figure, which is left out whole.
QString nameCut(const QString& name, qsizetype n) {
    const qsizetype at = firstChars(name, n).size();
    for (const platform::TextSpan& span : platform::textSpans(name))
        if (span.from < at && at < span.to && span.kind == platform::TextSpan::Figure)
            return name.left(span.from);
    return name.left(at);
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
    bool fits(qsizetype columns, qsizetype chars) const {
        return columns <= roomColumns() && chars <= roomChars();
    }
    // What a whole line after the first holds.
    bool fitsALine(qsizetype columns) const { return columns <= m_columns; }
    bool empty() const { return m_line.isEmpty(); }
    // The line holds nothing but blanks (or nothing).
    bool blank() const {
        return std::all_of(m_line.cbegin(), m_line.cend(), [](QChar c) { return c == u' '; });
    }
    // The first line is narrower than the others.
    bool narrowFirst() const { return m_lines.isEmpty() && (m_firstColumns > 0 || m_firstChars > 0); }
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

// A text that may break between any two characters, filling the lines.
void fill(Lines& lines, QStringView text) {
    qsizetype i = 0;
    while (i < text.size()) {
        // as many whole characters as the line has room for
        qsizetype end = i, used = 0, n = 0;
        while (end < text.size()) {
            const Char c = charAt(text, end);
            if (!lines.fits(used + c.columns, n + 1)) break;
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
            const Char c = charAt(text, i);
            used = c.columns;
            end = i + c.size;
            n = 1;
        }
        lines.add(text.sliced(i, end - i).toString(), used, n);
        i = end;
        if (i < text.size()) lines.next();
    }
}

// A figure: whole behind what the line holds where it fits, else at the start of the next line; a
// figure wider than a whole line is laid out as a text.
void place(Lines& lines, QStringView figure) {
    const QString text = figure.toString();
    const qsizetype w = AnsiCodec::byteWidth(text);
    const qsizetype n = charCount(figure);
    if (!lines.fits(w, n)) {
        if (!lines.empty())
            lines.next();
        else if (w > lines.roomColumns() && lines.narrowFirst() && lines.fitsALine(w))
            lines.next();  // the narrow first line stays empty
    }
    // on a line of its own a figure may pass the first line's bound of characters, not its columns
    if (lines.fits(w, n) || (lines.empty() && w <= lines.roomColumns()))
        lines.add(text, w, n);
    else
        fill(lines, figure);
}

// A word of narrow text (letters and marks, "Premium", "Mr.Wang"): whole behind what the line
// holds where it fits, else at the start of the next line; broken between its characters only
// where it is longer than a line, as paper breaks it. A first line that a document lays by its
// count of characters or bytes (the check's 15 characters of a name, the kitchen ticket's 20) is
// never left empty for a word: a word that begins it and does not fit it fills it and goes on at
// the next line.
void placeWord(Lines& lines, QStringView word) {
    // its columns and characters in one pass
    qsizetype w = 0, n = 0;
    for (qsizetype i = 0; i < word.size(); ++n) {
        const Char c = charAt(word, i);
        w += c.columns;
        i += c.size;
    }
    if (!lines.fits(w, n) && lines.fitsALine(w) && !lines.empty() && !(lines.narrowFirst() && lines.blank()))
        lines.next();
    if (lines.fits(w, n))
        lines.add(word.toString(), w, n);
    else
        fill(lines, word);
}

// A text: its figures (platform/Figures.h) placed whole, its words of narrow text whole where a
// line holds them, its wide characters and blanks filled in.
void layText(Lines& lines, QStringView text) {
    for (const platform::TextSpan& span : platform::textSpans(text)) {
        const QStringView piece = text.sliced(span.from, span.to - span.from);
        if (span.kind == platform::TextSpan::Figure)
            place(lines, piece);
        else if (span.kind == platform::TextSpan::Text && span.to - span.from > 1)
            placeWord(lines, piece);
        else
            fill(lines, piece);
    }
}

}  // namespace

std::vector<PortRun> ListRuns(const QString& caption, const QString& list, QChar sep) {
    std::vector<PortRun> runs{TextRun(caption)};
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

PortLines LayRuns(const std::vector<PortRun>& runs, int columns, int firstColumns, int firstChars) {
    Lines lines(columns, firstColumns, firstChars);
    for (const PortRun& run : runs) {
        const QStringView text(run.text);
        // a run that fits the line in hand as it stands needs no breaking (most lines of a
        // document): no figure of it can be parted
        if (!text.contains(u'\r') && !text.contains(u'\n')) {
            const qsizetype w = AnsiCodec::byteWidth(run.text), n = charCount(text);
            if (lines.fits(w, n)) {
                lines.add(run.text, w, n);
                continue;
            }
        }
        // a line end in the text ends the printed line
        qsizetype from = 0;
        while (true) {
            qsizetype end = from;
            while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
            const QStringView part = text.sliced(from, end - from);
            if (run.whole)
                place(lines, part);
            else
                layText(lines, part);
            if (end == text.size()) break;
            from = end + (text.sliced(end).startsWith(u"\r\n") ? 2 : 1);
            lines.next();
        }
    }
    return PortLines(lines.done(), columns);
}

PortLines RightAlignedLines(const QString& caption, const QString& figure, int n, int columns) {
    const QString text = caption + figure;
    if (n <= columns && AnsiCodec::byteWidth(text) <= n)
        return PortLines({basBase::PadLeftB(text, n)}, columns);
    return CaptionLines(caption, figure, columns);
}

PortLines PortItemLines(const PortItem& item, const PortItemRule& rule, int columns) {
    const QString text = item.name + item.figures;
    const qsizetype width = AnsiCodec::byteWidth(text);
    const qsizetype columnWidth = AnsiCodec::byteWidth(item.column);
    // the field gives way to a column wider than usual, so that the line stays within the columns
    const int field =
        rule.field > 0 ? static_cast<int>(std::clamp<qsizetype>(columns - columnWidth, 1, rule.field)) : 0;
    const int first = field > 0 ? field : columns;
    if (rule.longFrom > 0 && width < rule.longFrom && width <= first && columnWidth < columns) {
        if (field > 0) return PortLines({basBase::PadRightB(text, field) + item.column}, columns);
        return PortLines({rule.fill > 0 ? basBase::PadRightB(text, rule.fill) : text}, columns);
    }
    QString name = item.name;
    if (rule.mostChars > 0)
        name = nameCut(name, std::max<qsizetype>(0, rule.mostChars - charCount(item.figures)));
    const std::vector<PortRun> runs{TextRun(name), FigureRun(item.figures)};
    if (rule.field > 0 && columnWidth >= columns) {
        // a column as wide as the printer's line: on lines of its own behind the item
        QStringList lines = LayRuns(runs, columns).texts();
        lines += LayRuns({FigureRun(item.column)}, columns).texts();
        return PortLines(lines, columns);
    }
    QStringList lines = LayRuns(runs, columns, first, rule.firstChars).texts();
    if (field > 0) {
        // a first line the field cannot hold (a character wider than it) goes under the column
        if (AnsiCodec::byteWidth(lines[0]) > field) lines.prepend(QString());
        lines[0] = basBase::PadRightB(lines[0], field) + item.column;
    } else if (rule.fill > 0 && lines.size() == 1) {
        lines[0] = basBase::PadRightB(lines[0], rule.fill);
    }
    return PortLines(lines, columns);
}

}  // namespace receipt
