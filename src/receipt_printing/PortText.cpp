#include "receipt_printing/PortText.h"

#include <QVarLengthArray>
#include <algorithm>
#include <numeric>
#include <optional>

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

// The columns and characters of a piece of text, measured in one pass; none where it holds a line
// end (which ends the printed line, so the piece cannot stand as it is).
struct Size {
    qsizetype columns = 0, chars = 0;
};
std::optional<Size> sizeOf(QStringView text) {
    Size s;
    for (qsizetype i = 0; i < text.size(); ++s.chars) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) {
            if (u == u'\r' || u == u'\n') return std::nullopt;
            ++s.columns;
            ++i;
            continue;
        }
        const Char c = charAt(text, i);
        s.columns += c.columns;
        i += c.size;
    }
    return s;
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
    // quick: a run or a stretch of a text that fits the line in hand as it stands is added at once
    // (it needs no breaking, so no rule of where to break is involved); else every text is taken
    // apart into its spans and characters, with the same lines as the result
    Lines(int columns, int firstColumns, int firstChars, bool quick = true)
        : m_columns(columns), m_firstColumns(firstColumns), m_firstChars(firstChars), m_quick(quick) {}

    bool quick() const { return m_quick; }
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
    void add(QStringView text, qsizetype columns, qsizetype chars) {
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
    bool m_quick;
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
        lines.add(text.sliced(i, end - i), used, n);
        i = end;
        if (i < text.size()) lines.next();
    }
}

// A figure: whole behind what the line holds where it fits, else at the start of the next line; a
// figure wider than a whole line is laid out as a text.
void place(Lines& lines, QStringView figure) {
    const Size size = *sizeOf(figure);
    const qsizetype w = size.columns, n = size.chars;
    if (!lines.fits(w, n)) {
        if (!lines.empty())
            lines.next();
        else if (w > lines.roomColumns() && lines.narrowFirst() && lines.fitsALine(w))
            lines.next();  // the narrow first line stays empty
    }
    // on a line of its own a figure may pass the first line's bound of characters, not its columns
    if (lines.fits(w, n) || (lines.empty() && w <= lines.roomColumns()))
        lines.add(figure, w, n);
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
        lines.add(word, w, n);
    else
        fill(lines, word);
}

// The spans of a text from the k-th on that fit the line in hand as they stand, added at once: each
// of them would be added as it stands by itself (a span that fits needs no breaking); the index of
// the first span that does not fit.
size_t layFitting(Lines& lines, QStringView text, const std::vector<platform::TextSpan>& spans, size_t k) {
    Size fit;
    size_t m = k;
    for (; m < spans.size(); ++m) {
        const Size s = *sizeOf(text.sliced(spans[m].from, spans[m].to - spans[m].from));
        if (!lines.fits(fit.columns + s.columns, fit.chars + s.chars)) break;
        fit.columns += s.columns;
        fit.chars += s.chars;
    }
    if (m > k) lines.add(text.sliced(spans[k].from, spans[m - 1].to - spans[k].from), fit.columns, fit.chars);
    return m;
}

// A text: its figures (platform/Figures.h) placed whole, its words of narrow text whole where a
// line holds them, its wide characters and blanks filled in.
void layText(Lines& lines, QStringView text) {
    const std::vector<platform::TextSpan> spans = platform::textSpans(text);
    for (size_t k = 0; k < spans.size(); ++k) {
        if (lines.quick() && (k = layFitting(lines, text, spans, k)) == spans.size()) break;
        const platform::TextSpan& span = spans[k];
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

namespace {

QStringList layRuns(const std::vector<PortRun>& runs, int columns, int firstColumns, int firstChars,
                    bool quick) {
    Lines lines(columns, firstColumns, firstChars, quick);
    // each run measured once; none where it holds a line end
    QVarLengthArray<std::optional<Size>, 8> sizes;
    if (quick) {
        // the runs fit the first line as they stand (most lines of a document): that one line
        std::optional<Size> all = Size{};
        for (const PortRun& run : runs) {
            sizes.append(sizeOf(run.text));
            if (!sizes.back())
                all.reset();
            else if (all)
                *all = {all->columns + sizes.back()->columns, all->chars + sizes.back()->chars};
        }
        if (all && lines.fits(all->columns, all->chars)) {
            QString line;
            line.reserve(std::accumulate(runs.begin(), runs.end(), qsizetype(0),
                                         [](qsizetype n, const PortRun& r) { return n + r.text.size(); }));
            for (const PortRun& run : runs) line += run.text;
            return {line};
        }
    }
    for (size_t r = 0; r < runs.size(); ++r) {
        const PortRun& run = runs[r];
        const QStringView text(run.text);
        // a run that fits the line in hand as it stands needs no breaking: no figure of it can be
        // parted
        if (quick && sizes[r] && lines.fits(sizes[r]->columns, sizes[r]->chars)) {
            lines.add(text, sizes[r]->columns, sizes[r]->chars);
            continue;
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
    return lines.done();
}

}  // namespace

PortLines LayRuns(const std::vector<PortRun>& runs, int columns, int firstColumns, int firstChars) {
    return PortLines(layRuns(runs, columns, firstColumns, firstChars, true), columns);
}

PortLines LayRunsPieceByPiece(const std::vector<PortRun>& runs, int columns, int firstColumns,
                              int firstChars) {
    return PortLines(layRuns(runs, columns, firstColumns, firstChars, false), columns);
}

PortLines LayText(const QString& text, int columns) {
    // a text the line holds as it stands (a rule, a caption): that line, measured once
    if (const std::optional<Size> s = sizeOf(text); s && s->columns <= columns)
        return PortLines({text}, columns);
    return LayRuns({TextRun(text)}, columns);
}

PortLines CaptionLines(const QString& caption, const QString& figure, int columns) {
    // the two on one line as they stand (a date line, a total): measured once
    const std::optional<Size> a = sizeOf(caption), b = sizeOf(figure);
    if (a && b && a->columns + b->columns <= columns) return PortLines({caption + figure}, columns);
    return LayRuns({TextRun(caption), FigureRun(figure)}, columns);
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
