#include "platform/PrintControl.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>

#include "platform/AnsiCodec.h"
#include "platform/ErrInfo.h"
#include "platform/Figures.h"
#include "platform/PrintRender.h"
#include "platform/PrinterCatalog.h"
#include "platform/SharedText.h"
#include "platform/TextFileForm.h"
#include "platform/Twips.h"

namespace platform {

// ---------------------------------------------------------------- document and measurers

int PrintDoc::fontIndex(const PrintFont& f) {
    // A layout asks for the same font many times in a row.
    if (m_lastFontIndex >= 0 && f == m_lastFont) return m_lastFontIndex;
    m_lastFont = f;
    m_lastFontIndex = fontIndexOf(f);
    return m_lastFontIndex;
}

int PrintDoc::fontIndexOf(const PrintFont& f) {
    const QString key = f.name + QChar(0x1f) + QString::number(f.size) + (f.bold ? QChar('b') : QChar('r'));
    auto it = m_fontIndex.constFind(key);
    if (it != m_fontIndex.constEnd()) return *it;
    fonts.push_back(f);
    const int i = static_cast<int>(fonts.size()) - 1;
    m_fontIndex.insert(key, i);
    return i;
}

double FixedAdvanceMeasurer::width(const QString& text, const PrintFont& font) {
    double units = 0;
    for (QChar c : text) units += isWide(c) ? 2 : 1;
    return units * m_advance * font.size;
}

namespace {
TextMeasurer* g_measurer = nullptr;
}

TextMeasurer& defaultMeasurer() {
    if (g_measurer) return *g_measurer;
    static QtTextMeasurer qt;
    return qt;
}
void setDefaultMeasurer(TextMeasurer* m) {
    g_measurer = m;
}

// ---------------------------------------------------------------- preview page view

class PrintPageView : public QWidget {
  public:
    explicit PrintPageView(PrintControl* owner) : QWidget(nullptr), m_owner(owner) {}
    double scale() const {  // pixels per twip
        const PrintDoc& d = m_owner->m_doc;
        if (d.pageSize.isEmpty()) return 1.0 / kTwipsPerPixel;
        return width() / d.pageSize.width();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const PrintDoc& d = m_owner->m_doc;
        const int i = m_owner->m_previewPage - 1;
        if (i < 0 || i >= d.pageCount()) return;
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const double s = scale();
        p.scale(s, s);
        renderPage(p, d, i);
    }

  private:
    PrintControl* m_owner;
};

// ---------------------------------------------------------------- control

PrintControl::PrintControl(QWidget* parent) : QWidget(parent), m_measurer(&defaultMeasurer()) {
    m_device = printerCatalog().defaultPrinter();
    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidgetResizable(false);
    auto* view = new PrintPageView(this);
    m_pageView = view;
    m_scroll->setWidget(view);
    m_doc.pageSize = QSizeF(pageWidth(), pageHeight());
    m_x = m_margin[0];
    m_y = m_margin[1];
    refreshPreview();
}

PrintControl::~PrintControl() = default;

void PrintControl::setMeasurer(TextMeasurer* m) {
    m_measurer = m ? m : &defaultMeasurer();
    forgetMeasured();  // another measurer may stand where a gone one stood
}

double PrintControl::pageWidth() const {
    if (m_inDoc || m_overlayPage >= 0) return m_doc.pageSize.width();
    QSizeF p = printerCatalog().paperOf(m_device);
    return m_orientation == 1 ? p.height() : p.width();
}

double PrintControl::pageHeight() const {
    if (m_inDoc || m_overlayPage >= 0) return m_doc.pageSize.height();
    QSizeF p = printerCatalog().paperOf(m_device);
    return m_orientation == 1 ? p.width() : p.height();
}

void PrintControl::setOrientation(int o) {
    m_orientation = (o == 1) ? 1 : 0;  // the next document takes it
}

void PrintControl::setFontSize(double points) {
    if (points > 0) m_font.size = points;
}

void PrintControl::setMargin(int side, double t) {
    const bool flowing = m_inDoc && m_overlayPage < 0 && m_lineMax == 0;
    const bool atLineStart = flowing && m_x == colLeft();
    const bool atPageTop = flowing && side == 1 && m_y == m_margin[1] && m_columnTop == m_margin[1] &&
                           (m_pageIndex < 0 || m_doc.pages[static_cast<size_t>(m_pageIndex)].items.empty());
    m_margin[side] = t;
    if (atLineStart) m_x = colLeft();
    if (atPageTop) m_y = m_columnTop = t;
}

int PrintControl::currentPage() const {
    if (m_overlayPage >= 0) return m_overlayPage + 1;
    return std::max(1, m_pageIndex + 1);
}

void PrintControl::setLayoutPair(double lineSpacingPercent, double cellPadding) {
    m_spacing = lineSpacingPercent > 0 ? lineSpacingPercent : 100;
    m_padding = std::max(0.0, cellPadding);
}

void PrintControl::setTableSeparator(const QString& two) {
    // Both characters are needed; a shorter text keeps the missing ones.
    QString s = m_sep;
    if (two.size() >= 1) s[0] = two[0];
    if (two.size() >= 2) s[1] = two[1];
    m_sep = s;
}

// ---- document

void PrintControl::startDoc() {
    m_inDoc = false;
    m_overlayPage = -1;
    QSizeF paper(pageWidth(), pageHeight());
    if (paper.width() <= 0 || paper.height() <= 0) paper = QSizeF(kA4WidthTwips, kA4HeightTwips);
    const QString job = m_doc.jobName;
    m_doc = PrintDoc();
    m_doc.jobName = job;
    m_doc.pageSize = paper;
    m_inDoc = true;
    m_pageIndex = -1;
    m_overlayPage = -1;
    m_column = 1;
    m_columnTop = m_margin[1];
    m_x = colLeft();
    m_y = m_margin[1];
    m_lineMax = 0;
    m_last = LastTable();
    forgetMeasured();
    m_previewPage = 1;
    emit StartDocEvent();
    refreshPreview();
}

void PrintControl::endDoc() {
    if (!m_inDoc) return;
    m_inDoc = false;
    emit EndDocEvent();
    if (m_overlayPage >= 0) endOverlay();  // a handler that failed half way leaves no overlay open
    m_previewPage = std::clamp(m_previewPage, 1, std::max(1, pageCount()));
    refreshPreview();
    if (!m_preview && pageCount() > 0) printDoc();
}

void PrintControl::ensureDoc() {
    if (m_overlayPage >= 0) return;
    if (!m_inDoc) startDoc();
}

PrintPage& PrintControl::page() {
    if (m_overlayPage >= 0) return m_doc.pages[static_cast<size_t>(m_overlayPage)];
    if (m_pageIndex < 0) {
        m_doc.pages.emplace_back();
        m_pageIndex = 0;
    }
    return m_doc.pages[static_cast<size_t>(m_pageIndex)];
}

void PrintControl::newPage() {
    if (m_overlayPage >= 0) return;
    ensureDoc();
    page();  // the current page exists before the next one
    startNextPage();
}

void PrintControl::startNextPage() {
    m_doc.pages.emplace_back();
    m_pageIndex = pageCount() - 1;
    // A page is laid out much like the one before it (a long table): room for as many items, a
    // few more rows and what the preview writes on every page when the document ends.
    if (m_pageIndex > 0) {
        const size_t before = m_doc.pages[static_cast<size_t>(m_pageIndex - 1)].items.size();
        m_doc.pages.back().items.reserve(before + before / 16 + kPageItemsSpare);
    }
    m_column = 1;
    m_columnTop = m_margin[1];
    m_x = colLeft();
    m_y = m_margin[1];
    m_lineMax = 0;
    emit NewPageEvent();
}

void PrintControl::addItem(PrintPage& page, PrintItem&& item) {
    std::vector<PrintItem>& items = page.items;
    if (items.size() == items.capacity()) items.reserve(items.size() + items.size() / 4 + kPageItemsSpare);
    items.push_back(std::move(item));
}

double PrintControl::areaTop() const {
    return m_columnTop;
}
double PrintControl::areaBottom() const {
    return pageHeight() - m_margin[3];
}

// The width of one column (an overlay has one column across the page); at least one twip.
double PrintControl::colWidth() const {
    const int n = (m_overlayPage >= 0) ? 1 : m_columns;
    const double w = pageWidth() - m_margin[0] - m_margin[2];
    const double cw = (w - (n - 1) * kColumnGap) / n;
    return cw < 1 ? 1 : cw;
}

double PrintControl::colLeft() const {
    const int c = (m_overlayPage >= 0) ? 1 : m_column;
    return m_margin[0] + (c - 1) * (colWidth() + kColumnGap);
}

double PrintControl::colRight() const {
    return colLeft() + colWidth();
}

double PrintControl::lineHeight() {
    return m_measurer->lineHeight(m_font) * m_spacing / 100.0;
}

int PrintControl::fontIdx() {
    return m_doc.fontIndex(m_font);
}

void PrintControl::breakFlow() {
    page();
    if (m_column < m_columns) {
        ++m_column;
        m_y = m_columnTop;
        m_x = colLeft();
        m_lineMax = 0;
        return;
    }
    startNextPage();
}

bool PrintControl::breakIfNeeded(double needed) {
    if (m_overlayPage >= 0) return false;
    // A block taller than the whole area is placed where it is, so the flow always moves on.
    if (m_y + needed > areaBottom() + 0.01 && m_y > areaTop() + 0.01) {
        breakFlow();
        return true;
    }
    return false;
}

void PrintControl::lineEnd() {
    m_y += std::max(m_lineMax, lineHeight());
    m_x = colLeft();
    m_lineMax = 0;
}

void PrintControl::placeText(const QString& s) {
    placeText(s, m_font);
}

void PrintControl::placeText(const QString& s, const PrintFont& f) {
    const bool own = f == m_font;
    const double lh = lineHeight();
    const double w = m_measurer->width(s, f);
    const int code = alignCode();
    const int h = code % 3;
    double x = m_x;
    if (h == 1) x = colLeft() + (colRight() - colLeft() - w) / 2;
    if (h == 2) x = colRight() - w;
    PrintItem it;
    it.kind = PrintItem::Text;
    it.x = x;
    it.w = w;
    it.h = m_measurer->lineHeight(f);
    it.y = own ? m_y : m_y + m_measurer->lineHeight(m_font) - it.h;
    it.text = s;
    it.font = own ? fontIdx() : m_doc.fontIndex(f);
    it.vAlign = code / 3;
    addItem(page(), std::move(it));
    m_x = x + w;
    m_lineMax = std::max(m_lineMax, lh);
}

namespace {
// A Tab is laid out, measured and drawn as a blank: drawn as a jump to a tab stop it would not
// stand where it was measured.
QString blankTabs(QString s) {
    if (s.contains('\t')) s.replace('\t', ' ');
    return s;
}

// Splits at CR LF, CR or LF.
QStringList splitLines(const QString& s) {
    // most texts are one line: that line is the text itself, shared rather than copied
    if (std::none_of(s.begin(), s.end(), [](QChar c) { return c == '\r' || c == '\n'; })) return {s};
    QStringList out;
    QString cur;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == '\r' || c == '\n') {
            out << cur;
            cur.clear();
            if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

bool isWideChar(QChar c) {
    return FixedAdvanceMeasurer::isWide(c);
}

// The pieces of one line of text (no line end in it) that the layout never breaks: its spans
// (platform/Figures.h): a run of blanks, a figure ("100,000,000元", "-999999"), a wide character
// of text, a run of narrow text. Two pieces meet at a break opportunity; a run of narrow text is
// broken inside only where it alone is wider than a line.
using Piece = TextSpan;
std::vector<Piece> piecesOf(QStringView s) {
    return textSpans(s);
}

// The figures of one line of text, each whole.
QStringList figuresOf(const QString& line) {
    QStringList figures;
    for (const Piece& p : piecesOf(line))
        if (p.kind == Piece::Figure) figures << line.mid(p.from, p.to - p.from);
    return figures;
}

// Of each piece of a line (pieces), where the phrase it opens ends: two pieces a blank apart whose
// narrow characters at the blank hold a digit ("2024/02/29 12:00:00", "C/N: 1234") are one phrase,
// which the layout keeps on one line where a line holds it. Other pieces end where they end.
std::vector<qsizetype> phraseEnds(QStringView s, const std::vector<Piece>& pieces) {
    std::vector<qsizetype> ends(pieces.size());
    const auto narrow = [&](qsizetype i) { return !s[i].isSpace() && !isWideChar(s[i]); };
    size_t next = pieces.size();  // the first non-blank piece after the one at hand
    bool blankBetween = false;
    for (size_t k = pieces.size(); k-- > 0;) {
        const Piece& p = pieces[k];
        if (p.kind == Piece::Blank) {
            blankBetween = true;
            continue;
        }
        ends[k] = p.to;
        if (next < pieces.size() && blankBetween && narrow(p.to - 1) && narrow(pieces[next].from)) {
            qsizetype a = p.to, b = pieces[next].from;
            while (a > p.from && narrow(a - 1)) --a;
            while (b < pieces[next].to && narrow(b)) ++b;
            if (holdsFigure(s.sliced(a, p.to - a)) ||
                holdsFigure(s.sliced(pieces[next].from, b - pieces[next].from)))
                ends[k] = ends[next];
        }
        next = k;
        blankBetween = false;
    }
    return ends;
}
}  // namespace

void PrintControl::text(const QString& s) {
    ensureDoc();
    const QStringList parts = splitLines(s);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (!parts[i].isEmpty()) {
            if (m_lineMax == 0) breakIfNeeded(lineHeight());
            placeText(blankTabs(parts[i]));
        }
        if (i + 1 < parts.size()) lineEnd();
    }
}

double PrintControl::textWidth(const QString& s) {
    return m_measurer->width(blankTabs(s), m_font);
}

QString PrintControl::listLines(const QStringList& items, const QString& separator, double lineWidth) {
    QString end = separator;  // what a line broken after an item ends with
    while (!end.isEmpty() && end.back().isSpace()) end.chop(1);
    QString out, line;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i == 0) {
            line = items[i];
            continue;
        }
        const QString next = line + separator + items[i];
        // the line as it would print: with the separator's end where another item follows
        if (textWidth(i + 1 < items.size() ? next + end : next) > lineWidth + 0.01) {
            out += line + end + QStringLiteral("\r\n");
            line = items[i];
        } else {
            line = next;
        }
    }
    return out + line;
}

QString PrintControl::listCell(const QStringList& items, const QString& separator, double cellWidth) {
    return listLines(items, separator, cellWidth - 2 * m_padding);
}

QString PrintControl::listCell(const QStringList& items, const QString& separator, const QString& format,
                               int column) {
    const std::vector<TableCol> cols = parseTableFormat(format);
    const qsizetype n = static_cast<qsizetype>(cols.size());
    const qsizetype c = column < 0 ? n + column : column;
    // a column without a width takes its widest line: the list's one line
    if (c < 0 || c >= n || !cols[static_cast<size_t>(c)].hasWidth) return items.join(separator);
    return listCell(items, separator, cols[static_cast<size_t>(c)].width);
}

QStringList PrintControl::wrap(const QString& s, double firstWidth, double width, const PrintFont& f,
                               WrapMarks* marks) {
    QStringList out;
    if (marks) *marks = WrapMarks();
    const auto avail = [&] { return out.isEmpty() ? firstWidth : width; };
    const auto fits = [&](const QString& t) { return m_measurer->width(t, f) <= avail() + 0.01; };
    // Ends a line where the layout broke the text.
    const auto breakLine = [&](const QString& line, bool atBlank) {
        if (marks && out.size() < 64) {
            marks->broken |= quint64(1) << out.size();
            if (atBlank) marks->atBlank |= quint64(1) << out.size();
        }
        out << line;
    };
    for (const QString& hard : splitLines(s)) {
        if (fits(hard)) {
            out << hard;
            continue;
        }
        if (!holdsFigure(hard)) {
            // No figure: a character at a time, a word broken at its blank or where it follows a
            // wide character, inside only where it alone is wider than a line.
            QString line;
            double lw = 0;
            for (qsizetype i = 0; i < hard.size(); ++i) {
                const QChar c = hard[i];
                const double cw = m_measurer->width(QString(c), f);
                if (lw + cw > avail() + 0.01 && !line.isEmpty()) {
                    if (c == ' ') {  // the blank at the break goes
                        breakLine(line, true);
                        line.clear();
                        lw = 0;
                        continue;
                    }
                    const qsizetype sp = line.lastIndexOf(' ');
                    // the narrow word the character belongs to, from its start on the line
                    qsizetype word = line.size();
                    while (word > 0 && !line[word - 1].isSpace() && !isWideChar(line[word - 1])) --word;
                    qsizetype wordEnd = i;
                    while (wordEnd < hard.size() && !hard[wordEnd].isSpace() && !isWideChar(hard[wordEnd]))
                        ++wordEnd;
                    const bool afterWide = word > 0 && word > sp + 1 && isWideChar(line[word - 1]);
                    if (!isWideChar(c) && afterWide &&
                        m_measurer->width(line.mid(word) + hard.mid(i, wordEnd - i), f) <= width + 0.01) {
                        // the word goes whole to the next line after the wide character before it
                        breakLine(line.left(word), false);
                        line = line.mid(word);
                    } else if (sp > 0 && !isWideChar(c)) {  // break a word at its blank
                        breakLine(line.left(sp), true);
                        line = line.mid(sp + 1);
                    } else {
                        breakLine(line, false);
                        line.clear();
                    }
                    lw = m_measurer->width(line, f);
                }
                line += c;
                lw += cw;
            }
            out << line;
            continue;
        }
        // A figure in it: whole pieces, the blanks at a break dropped. The line at hand is the
        // span [from, to) of the text, the blanks after it the span [blankFrom, the next piece);
        // what is tried on a line is always one span of the text, measured in a buffer kept for
        // the trials.
        qsizetype from = 0, to = 0, blankFrom = -1;
        QString trial;
        const auto span = [&](qsizetype a, qsizetype b) { return hard.mid(a, b - a); };
        const auto trialOf = [&](qsizetype a, qsizetype b) -> const QString& {
            trial.resize(0);
            trial.append(hard.constData() + a, b - a);
            return trial;
        };
        const auto spanFits = [&](qsizetype a, qsizetype b) { return fits(trialOf(a, b)); };
        const auto spanWidth = [&](qsizetype a, qsizetype b) { return m_measurer->width(trialOf(a, b), f); };
        const std::vector<Piece> pieces = piecesOf(hard);
        const std::vector<qsizetype> phrases = phraseEnds(hard, pieces);
        for (size_t k = 0; k < pieces.size(); ++k) {
            const Piece& p = pieces[k];
            if (p.kind == Piece::Blank) {
                if (blankFrom < 0) blankFrom = p.from;
                continue;
            }
            const bool lineEmpty = from == to, blanks = blankFrom >= 0;
            // the line with the blanks after it starts here (the blanks alone lead a first line)
            const qsizetype start = lineEmpty ? (blanks ? blankFrom : p.from) : from;
            if (!lineEmpty && phrases[k] > p.to) {
                // a phrase a line holds starts the next line rather than break at its blank
                if (!spanFits(from, phrases[k]) && spanWidth(p.from, phrases[k]) <= width + 0.01) {
                    breakLine(span(from, to), blanks);
                    from = p.from;
                    to = p.to;
                    blankFrom = -1;
                    continue;
                }
            }
            if (spanFits(start, p.to)) {
                from = start;
                to = p.to;
                blankFrom = -1;
                continue;
            }
            if (!lineEmpty) {
                breakLine(span(from, to), blanks);
            } else if (out.isEmpty() && firstWidth < width && !spanFits(p.from, p.to) &&
                       spanWidth(p.from, p.to) <= width + 0.01) {
                // the rest of a line a text began has no room for it: it starts the next line
                breakLine(QString(), blanks);
            }
            blankFrom = -1;  // at a break, or leading a line that cannot hold them with the piece
            from = to = p.from;
            if (spanFits(p.from, p.to)) {
                to = p.to;
                continue;
            }
            // Wider than a line even at the font's size (a text, or a figure past the smallest
            // size): broken where the line ends.
            for (qsizetype i = p.from; i < p.to; ++i) {
                if (to > from && !spanFits(from, i + 1)) {
                    breakLine(span(from, to), false);
                    from = i;
                }
                to = i + 1;
            }
        }
        // the last line keeps the blanks after it where they fit on it
        const qsizetype last = from == to && blankFrom >= 0 ? blankFrom : from;
        out << (blankFrom >= 0 && spanFits(last, hard.size()) ? span(last, hard.size()) : span(from, to));
    }
    return out;
}

namespace {
// The font a text wrapped to lines of this width is drawn in, as measured (figureFont).
PrintFont figureFontBy(TextMeasurer& measurer, const QString& s, double width, const PrintFont& f) {
    // the figures as views of their lines, which stay whole while they are measured (most texts
    // are one line: the text itself)
    const bool oneLine = std::none_of(s.begin(), s.end(), [](QChar c) { return c == '\r' || c == '\n'; });
    const QStringList lines = oneLine ? QStringList() : splitLines(s);
    std::vector<QString> figures;
    double widest = 0;
    const auto lineFigures = [&](const QString& hard) {
        // a line that fits holds no figure wider than the width
        if (measurer.width(hard, f) <= width + 0.01) return;
        for (const Piece& p : piecesOf(hard)) {
            if (p.kind != Piece::Figure) continue;
            figures.push_back(QString::fromRawData(hard.constData() + p.from, p.to - p.from));
            widest = std::max(widest, measurer.width(figures.back(), f));
        }
    };
    if (oneLine) lineFigures(s);
    for (const QString& hard : lines) lineFigures(hard);
    if (widest <= width + 0.01) return f;
    PrintFont g = f;
    const auto fitsAt = [&](double size) {
        g.size = size;
        return std::all_of(figures.begin(), figures.end(),
                           [&](const QString& t) { return measurer.width(t, g) <= width + 0.01; });
    };
    // From the size the widths scale to, down while a figure is too wide, then up while all fit.
    const double top = f.size - PrintControl::kShrinkStep;
    double size = std::clamp(
        std::floor(f.size * width / widest / PrintControl::kShrinkStep) * PrintControl::kShrinkStep,
        PrintControl::kShrinkFloor, top);
    while (size > PrintControl::kShrinkFloor && !fitsAt(size)) size -= PrintControl::kShrinkStep;
    while (size + PrintControl::kShrinkStep <= top && fitsAt(size + PrintControl::kShrinkStep))
        size += PrintControl::kShrinkStep;
    g.size = std::max(size, PrintControl::kShrinkFloor);
    return g;
}
}  // namespace

PrintFont PrintControl::figureFont(const QString& s, double width, const PrintFont& f) {
    if (f.size <= kShrinkFloor + kShrinkStep || !holdsFigure(s)) return f;
    for (const FigureFontMemo& m : m_figureFonts)
        if (m.valid && m.width == width && m.font == f && m.text == s) return m.face;
    FigureFontMemo& m = m_figureFonts[m_nextFigureFont];
    m_nextFigureFont = (m_nextFigureFont + 1) % m_figureFonts.size();
    m = FigureFontMemo{true, s, width, f, figureFontBy(*m_measurer, s, width, f)};
    return m.face;
}

double PrintControl::figureFloor(double points) const {
    if (pageWidth() <= kSlipPaperWidth) return std::max(kSlipFigureFloor, points * 2 / 3);
    return kPaperFigureFloor;
}

namespace {
// The wrap flags of line i of a text whose broken lines are the bits of broken, those broken at a
// blank the bits of atBlank (see wrap).
unsigned char wrapFlags(quint64 broken, quint64 atBlank, qsizetype i) {
    if (i >= 64) return 0;
    unsigned char f = 0;
    if (broken & (quint64(1) << i)) f |= PrintItem::WrapBelow;
    if (atBlank & (quint64(1) << i)) f |= PrintItem::WrapAtBlank;
    if (i > 0 && (broken & (quint64(1) << (i - 1)))) f |= PrintItem::WrapAbove;
    return f;
}
}  // namespace

void PrintControl::paragraph(const QString& s) {
    ensureDoc();
    const double full = colRight() - colLeft();
    const int h = alignCode() % 3;
    double first = (h == 0) ? colRight() - m_x : full;
    if (h == 0 && m_x > colLeft() && first < m_measurer->width(s.left(1), m_font)) {
        lineEnd();  // no room left on the line begun by a text
        first = full;
    }
    const QString text = blankTabs(s);
    const PrintFont face = figureFont(text, full, m_font);
    WrapMarks marks;
    const QStringList lines = wrap(text, first, full, face, &marks);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (m_lineMax == 0) breakIfNeeded(lineHeight());
        if (!lines[i].isEmpty()) {
            placeText(lines[i], face);
            page().items.back().wrap = wrapFlags(marks.broken, marks.atBlank, i);
        }
        lineEnd();
    }
}

void PrintControl::setTextColumns(int n) {
    m_columns = std::max(1, n);
    m_column = 1;
    m_columnTop = m_y;
    m_x = colLeft();
}

void PrintControl::setCurrentColumn(int c) {
    m_column = std::clamp(c, 1, m_columns);
    m_y = m_columnTop;
    m_x = colLeft();
    m_lineMax = 0;
}

// ---- tables

std::vector<QStringList> PrintControl::splitRows(const QString& text) const {
    std::vector<QStringList> rows;
    if (text.isEmpty()) return rows;
    QStringList parts = text.split(m_sep[1]);
    if (parts.size() > 1 && parts.last().isEmpty()) parts.removeLast();
    rows.reserve(static_cast<size_t>(parts.size()));
    const bool tabs = text.contains('\t');
    for (const QString& r : parts) {
        rows.push_back(r.split(m_sep[0]));
        if (tabs)
            for (QString& cell : rows.back()) cell = blankTabs(cell);
    }
    return rows;
}

namespace {
// The cells of the widest row; at least one.
qsizetype widestRow(const std::vector<QStringList>& rows) {
    qsizetype n = 1;
    for (const auto& r : rows) n = std::max(n, r.size());
    return n;
}
// Each row cut or filled up to n cells.
void fitRows(std::vector<QStringList>& rows, size_t n) {
    const qsizetype cells = static_cast<qsizetype>(n);
    for (auto& r : rows) {
        while (r.size() < cells) r << QString();
        if (r.size() > cells) r.resize(cells);
    }
}
}  // namespace

// The columns in which a figure of body would be drawn under the floor: a cell of one line that
// fits is drawn at the font's size, and most cells of most tables fit, so the cells are read off
// the body in place, in one pass, and measured as they stand. The cells are those splitRows and
// fitRows give: the first n of each row (a row separator ending the body ends its last row).
std::vector<bool> PrintControl::columnsUnder(const std::vector<TableCol>& cols, const QString& body,
                                             double floor) {
    const size_t n = cols.size();
    std::vector<bool> under(n, false);
    // a Tab is laid out as a blank (splitRows), unless it parts the cells
    const QString cells = m_sep.contains('\t') ? body : blankTabs(body);
    const double pad = 2 * m_padding;
    const char16_t colSep = m_sep[0].unicode(), rowSep = m_sep[1].unicode();
    const char16_t* const chars = reinterpret_cast<const char16_t*>(cells.constData());
    const qsizetype size = cells.size();
    size_t c = 0;        // the column of the cell at hand
    qsizetype from = 0;  // where it starts
    // what the cell holds: an ASCII digit, a character past ASCII, a line end
    bool digit = false, other = false, lines = false;
    for (qsizetype i = 0; i <= size; ++i) {
        const char16_t u = i < size ? chars[i] : rowSep;
        if (u != colSep && u != rowSep) {
            if (u >= 0x80)
                other = true;
            else if (u >= '0' && u <= '9')
                digit = true;
            else if (u == '\r' || u == '\n')
                lines = true;
            continue;
        }
        const QStringView text(chars + from, i - from);
        if (c < n && !under[c] && cols[c].width - pad > 0 && (digit || (other && holdsFigure(text))))
            under[c] = cellUnder(text, !lines, cols[c].width - pad, floor);
        c = u == rowSep ? 0 : c + 1;
        from = i + 1;
        digit = other = lines = false;
    }
    return under;
}

std::vector<bool> PrintControl::columnsUnder(const std::vector<TableCol>& cols,
                                             const std::vector<QStringList>& rows, double floor) {
    const size_t n = cols.size();
    std::vector<bool> under(n, false);
    const double pad = 2 * m_padding;
    for (const QStringList& r : rows) {
        const size_t cells = std::min(n, static_cast<size_t>(r.size()));
        for (size_t c = 0; c < cells; ++c) {
            const QString& text = r[static_cast<qsizetype>(c)];
            if (under[c] || cols[c].width - pad <= 0 || !holdsFigure(text)) continue;
            bool lines = false, tabs = false;
            for (QChar ch : text)
                if (ch.unicode() < 0x20) {
                    lines = lines || ch == '\r' || ch == '\n';
                    tabs = tabs || ch == '\t';
                }
            under[c] = cellUnder(tabs ? blankTabs(text) : text, !lines, cols[c].width - pad, floor);
        }
    }
    return under;
}

bool PrintControl::cellUnder(QStringView text, bool oneLine, double avail, double floor) {
    // a cell of one line that fits is drawn at the font's size; measured as it stands (the
    // measurer keeps no text it is handed)
    if (oneLine && m_measurer->width(QString::fromRawData(text.data(), text.size()), m_font) <= avail + 0.01)
        return false;
    return figureFont(text.toString(), avail, m_font).size < floor;
}

QString PrintControl::figureRoom(const QString& format, const QString& body, const std::vector<int>& donors,
                                 const QString& heading) {
    if (body.isEmpty()) return format;
    return figureRoomOf(format, &body, nullptr, donors, heading);
}

QString PrintControl::figureRoom(const QString& format, const std::vector<QStringList>& rows,
                                 const std::vector<int>& donors, const QString& heading) {
    if (rows.empty()) return format;
    return figureRoomOf(format, nullptr, &rows, donors, heading);
}

QString PrintControl::figureRoomOf(const QString& format, const QString* body,
                                   const std::vector<QStringList>* given, const std::vector<int>& donors,
                                   const QString& heading) {
    const std::vector<TableCol>& parsed = tableColumns(format);
    if (parsed.empty()) return format;
    const size_t n = parsed.size();
    // the rows of n cells each, their tabs laid out as blanks (as addTable takes them): made only
    // where the columns' widths come from the cells or a figure needs room
    std::vector<QStringList> rows;
    const auto fitted = [&] {
        if (!rows.empty()) return;
        if (body) {
            rows = splitRows(*body);
        } else {
            rows = *given;
            for (QStringList& r : rows)
                for (QString& cell : r)
                    if (cell.contains('\t')) cell = blankTabs(cell);
        }
        fitRows(rows, n);
    };
    // the columns are copied only where their widths are set or given
    std::vector<TableCol> sized;
    if (!std::all_of(parsed.begin(), parsed.end(), [](const TableCol& c) { return c.hasWidth; })) {
        fitted();
        sized = parsed;
        setTableWidths(sized, {}, rows);
    }
    const double floor = figureFloor(m_font.size), pad = 2 * m_padding;
    const std::vector<TableCol>& measured = sized.empty() ? parsed : sized;
    const std::vector<bool> under =
        body ? columnsUnder(measured, *body, floor) : columnsUnder(measured, *given, floor);
    if (std::none_of(under.begin(), under.end(), [](bool u) { return u; })) return format;
    std::vector<TableCol> cols = sized.empty() ? parsed : std::move(sized);
    fitted();
    // the donors by their numbers (-1 the last column, -2 the one before it, ...)
    std::vector<size_t> givers;
    for (int d : donors) {
        const int i = d < 0 ? static_cast<int>(n) + d : d;
        if (i >= 0 && i < static_cast<int>(n) && !under[static_cast<size_t>(i)])
            givers.push_back(static_cast<size_t>(i));
    }
    // what a donor keeps in any case: half its width and the one line of its heading's cell
    std::vector<double> kept(n, 0), headLine(n, 0);
    std::vector<QStringList> headRows = splitRows(heading);
    fitRows(headRows, n);
    for (const QStringList& r : headRows)
        for (size_t c = 0; c < n; ++c)
            for (const QString& line : splitLines(r[static_cast<qsizetype>(c)]))
                headLine[c] = std::max(headLine[c], m_measurer->width(line, m_font) + pad);
    for (size_t c = 0; c < n; ++c) kept[c] = std::max(cols[c].width / 2, headLine[c]);
    // what a donor keeps at the least while a figure beside it is under the floor: the one line of
    // its heading's cell and one character of its text
    std::vector<double> least(n, 0);
    const double character = std::max(m_measurer->width(QStringLiteral("中"), m_font),
                                      m_measurer->width(QStringLiteral("W"), m_font));
    for (size_t c = 0; c < n; ++c) least[c] = std::max(character + pad, headLine[c]);
    // Each column's figures, each once, taken from its cells once; and the width its widest
    // figure needs in font f.
    std::vector<QStringList> figures(n);
    std::vector<bool> holds(n, false);
    for (const QStringList& r : rows)
        for (size_t c = 0; c < n; ++c) {
            const QString& text = r[static_cast<qsizetype>(c)];
            if (!holdsFigure(text)) continue;
            holds[c] = true;
            for (const QString& hard : splitLines(text)) figures[c] << figuresOf(hard);
        }
    for (QStringList& f : figures) {
        std::sort(f.begin(), f.end());
        f.erase(std::unique(f.begin(), f.end()), f.end());
    }
    const auto needsAt = [&](const PrintFont& f) {
        std::vector<double> needs(n, 0);
        for (size_t c = 0; c < n; ++c) {
            if (!holds[c]) continue;
            double widest = 0;
            for (const QString& figure : figures[c]) widest = std::max(widest, m_measurer->width(figure, f));
            needs[c] = widest + pad;
        }
        return needs;
    };
    // One round of giving: each column under the floor takes the width its widest figure needs
    // from the donors, the nearest first, each keeping what it keeps (keep) and its own widest
    // figure.
    const auto give = [&](std::vector<size_t>& givers, const std::vector<double>& needs,
                          const std::vector<double>& keep) {
        for (size_t c = 0; c < n; ++c) {
            if (!under[c]) continue;
            const auto distance = [c](size_t d) { return d > c ? d - c : c - d; };
            std::stable_sort(givers.begin(), givers.end(),
                             [&](size_t a, size_t b) { return distance(a) < distance(b); });
            for (size_t d : givers) {
                const double keeps = std::max(keep[d], needs[d]);
                const double given = std::min(needs[c] - cols[c].width, cols[d].width - keeps);
                if (given <= 0) continue;
                cols[d].width -= given;
                cols[c].width += given;
            }
        }
    };
    // First every such figure to where it reads, the donors keeping half their width and their own
    // figures as far as they read. Where one still does not read, the donors give all but their
    // heading's line, one character and their own figures at the floor, and then the other
    // columns what they have beyond half their width and their own figures at the floor. Then,
    // from what is left, towards the font's size.
    // (measured at the floor's step of the sizes a figure is drawn at: at 8.67 points' width a
    // figure of a 13-point row would be drawn at 8.5)
    PrintFont atFloor = m_font;
    atFloor.size = std::min(m_font.size, std::ceil(floor / kShrinkStep - 1e-9) * kShrinkStep);
    const std::vector<double> floorNeeds = needsAt(atFloor);
    give(givers, floorNeeds, kept);
    const auto stillUnder = [&] {
        for (size_t c = 0; c < n; ++c)
            if (under[c] && cols[c].width < floorNeeds[c] - 0.01) return true;
        return false;
    };
    if (stillUnder()) {
        give(givers, floorNeeds, least);
        if (stillUnder()) {
            std::vector<size_t> others;
            for (size_t c = 0; c < n; ++c)
                if (!under[c] && std::find(givers.begin(), givers.end(), c) == givers.end())
                    others.push_back(c);
            give(others, floorNeeds, kept);
        }
    }
    give(givers, needsAt(m_font), kept);
    QString out;
    for (const TableCol& col : cols) {
        if (!out.isEmpty()) out += m_sep[0];
        out += QStringLiteral("<^>")[std::clamp(col.align, 0, 2)] + QString::number(col.width, 'g', 12);
    }
    return out + m_sep[1];
}

void PrintControl::addTable(const QString& format, const QString& heading, const QString& body,
                            TableAppend append) {
    addTableImpl(format, heading, body, nullptr, nullptr, append);
}

void PrintControl::addTableRow(const QString& format, const QString& heading, const QStringList& cells,
                               TableAppend append) {
    std::vector<QStringList> rows{cells};
    for (QString& cell : rows.back())
        if (std::find(cell.cbegin(), cell.cend(), QChar('\t')) != cell.cend()) cell = blankTabs(cell);
    addTableImpl(format, heading, QString(), nullptr, nullptr, append, &rows);
}

void PrintControl::addTable(const QString& format, const QString& heading, const QString& body,
                            const TableShade& headingShade, TableAppend append) {
    addTableImpl(format, heading, body, &headingShade.color, nullptr, append);
}

void PrintControl::addTable(const QString& format, const QString& heading, const QString& body,
                            const TableShade& headingShade, const TableShade& bodyShade, TableAppend append) {
    addTableImpl(format, heading, body, &headingShade.color, &bodyShade.color, append);
}

// The columns of a table format, parsed once for the rows a list appends one by one with the
// same format (and the same separators), also where rows of a few formats take turns.
const std::vector<PrintControl::TableCol>& PrintControl::tableColumns(const QString& format) {
    for (const ParsedFormat& f : m_parsedFormats)
        if (f.valid && f.text == format && f.sep == m_sep) return f.cols;
    ParsedFormat& f = m_parsedFormats[m_nextParsedFormat];
    m_nextParsedFormat = (m_nextParsedFormat + 1) % m_parsedFormats.size();
    f = ParsedFormat{true, format, m_sep, parseTableFormat(format)};
    return f.cols;
}

// The rows of a heading text, split once for the rows a list appends with the same heading.
std::vector<QStringList> PrintControl::headingRows(const QString& heading) {
    if (!(m_parsedHeading.valid && m_parsedHeading.text == heading && m_parsedHeading.sep == m_sep))
        m_parsedHeading = ParsedHeading{true, heading, m_sep, splitRows(heading)};
    return m_parsedHeading.rows;
}

// Format: the first row of entries; each entry an optional mark and a width. Unknown marks and
// blanks are passed over; an entry without a width takes its widest cell (setTableWidths).
std::vector<PrintControl::TableCol> PrintControl::parseTableFormat(const QString& format) const {
    QString fmt = format;
    const qsizetype rs = fmt.indexOf(m_sep[1]);
    if (rs >= 0) fmt = fmt.left(rs);
    QStringList entries = fmt.split(m_sep[0]);
    if (entries.size() > 1 && entries.last().trimmed().isEmpty()) entries.removeLast();
    if (entries.size() == 1 && entries[0].trimmed().isEmpty()) entries.clear();
    std::vector<TableCol> cols;
    for (const QString& e : entries) {
        TableCol c;
        QString num;
        bool numDone = false;
        for (QChar ch : e) {
            if (ch == '<')
                c.align = 0;
            else if (ch == '^')
                c.align = 1;
            else if (ch == '>')
                c.align = 2;
            else if (!numDone && (ch.isDigit() || (ch == '.' && !num.contains('.'))))
                num += ch;
            else if (!num.isEmpty())
                numDone = true;
        }
        bool ok = false;
        const double w = num.toDouble(&ok);
        if (ok) {
            c.width = w;
            c.hasWidth = true;
        }
        cols.push_back(c);
    }
    return cols;
}

// Widths of the columns without one: their widest line, with the padding on both sides.
void PrintControl::setTableWidths(std::vector<TableCol>& cols, const std::vector<QStringList>& headRows,
                                  const std::vector<QStringList>& bodyRows) {
    for (size_t c = 0; c < cols.size(); ++c) {
        TableCol& col = cols[c];
        if (col.hasWidth) continue;
        double w = 0;
        auto widest = [&](const std::vector<QStringList>& rows) {
            for (const auto& r : rows)
                for (const QString& l : splitLines(r[static_cast<qsizetype>(c)]))
                    w = std::max(w, m_measurer->width(l, m_font));
        };
        widest(headRows);
        widest(bodyRows);
        col.width = w + 2 * m_padding;
    }
}

// The table's left edge in the current column, placed by the alignment code. A centred table
// wider than the one column between the margins stands centred on the paper, inside its printable
// area as far as its width allows.
double PrintControl::tableLeft(double tableWidth) const {
    const double l = colLeft(), r = colRight();
    double x = l;
    if (alignCode() % 3 == 1) x = l + (r - l - tableWidth) / 2;
    if (alignCode() % 3 == 2) x = r - tableWidth;
    if (x >= l) return x;
    if (alignCode() % 3 == 1 && m_columns == 1 && m_overlayPage < 0)
        return std::max((pageWidth() - tableWidth) / 2, std::min(l, kPrintableInset));
    return l;
}

// Lays a row out into ROW, whose lists are reused from row to row.
void PrintControl::layTableRow(TableRow& row, const QStringList& cells, const TableLayout& t) {
    const qsizetype n = static_cast<qsizetype>(t.cols.size());
    row.cells.resize(t.cols.size());
    row.widths.assign(t.cols.size(), -1.0);
    row.marks.clear();  // a row of one-line cells in the table's font has neither
    row.faces.clear();
    int maxLines = 1;
    double smaller = 0;  // the height of the cells drawn smaller
    for (qsizetype c = 0; c < n; ++c) {
        const double avail = t.cols[static_cast<size_t>(c)].width - 2 * m_padding;
        const QString& text = cells[c];
        QStringList& lines = row.cells[static_cast<size_t>(c)];
        lines.clear();
        // One line when it fits; a column too narrow for one character (width 1 hides a
        // column) is not wrapped either.
        double tw = -1;
        bool oneLine = avail <= 0;
        if (!oneLine && !text.contains('\r') && !text.contains('\n')) {
            tw = m_measurer->width(text, *t.face);
            oneLine = tw <= avail + 0.01;
        }
        if (!oneLine) {
            // a hidden column: too narrow for a character of a text, or of a figure at the
            // smallest size
            const double first = m_measurer->width(text.left(1), *t.face);
            oneLine = first > avail && (!holdsFigure(text) || first * kShrinkFloor / t.face->size > avail);
        }
        if (oneLine) {
            lines << text;
            row.widths[static_cast<size_t>(c)] = tw;
        } else {
            const PrintFont face = figureFont(text, avail, *t.face);
            if (row.marks.empty()) row.marks.resize(t.cols.size());
            lines = wrap(text, avail, avail, face, &row.marks[static_cast<size_t>(c)]);
            if (face.size != t.face->size) {
                if (row.faces.empty()) row.faces.resize(t.cols.size());
                CellFace& f = row.faces[static_cast<size_t>(c)];
                f.smaller = true;
                f.face = face;
                f.fontH = m_measurer->lineHeight(face);
                f.lineH = f.fontH * m_spacing / 100.0;
                // its first line's text ends where the table's does, the lines below at its pitch
                smaller = std::max(smaller, t.fontH - f.fontH + lines.size() * f.lineH);
                continue;
            }
        }
        maxLines = std::max(maxLines, static_cast<int>(lines.size()));
    }
    row.height = 2 * m_padding + std::max(maxLines * t.lineH, smaller);
}

PrintControl::TableRow PrintControl::layTableRow(const QStringList& cells, const TableLayout& t) {
    TableRow row;
    layTableRow(row, cells, t);
    return row;
}

// Lines from of each cell of a laid-out row, count of them (-1: the rest), as a row of its own.
PrintControl::TableRow PrintControl::rowLines(const TableRow& row, int from, int count,
                                              const TableLayout& t) const {
    TableRow out;
    const size_t n = row.cells.size();
    out.cells.resize(n);
    out.widths.assign(n, -1.0);
    out.faces = row.faces;
    if (!row.marks.empty()) out.marks.resize(n);
    int maxLines = 1;
    double smaller = 0;
    for (size_t c = 0; c < n; ++c) {
        const QStringList& all = row.cells[c];
        const qsizetype take = count < 0 ? all.size() : count;
        QStringList& lines = out.cells[c];
        lines = all.mid(from, take);
        if (from == 0 && lines.size() == all.size()) out.widths[c] = row.widths[c];
        if (!row.marks.empty() && from < 64) {
            // the breaks inside the piece; none after its last line, which the next piece follows
            const int kept = static_cast<int>(std::min<qsizetype>(lines.size(), 64)) - 1;
            const quint64 mask = kept > 0 ? (quint64(1) << kept) - 1 : 0;
            out.marks[c].broken = (row.marks[c].broken >> from) & mask;
            out.marks[c].atBlank = (row.marks[c].atBlank >> from) & mask;
        }
        if (!row.faces.empty() && row.faces[c].smaller) {
            const CellFace& f = row.faces[c];
            smaller = std::max(smaller, t.fontH - f.fontH + lines.size() * f.lineH);
        } else {
            maxLines = std::max(maxLines, static_cast<int>(lines.size()));
        }
    }
    out.height = 2 * m_padding + std::max(maxLines * t.lineH, smaller);
    return out;
}

// The most lines from the top of each cell of a row that a room of this height holds.
int PrintControl::linesHeld(const TableRow& row, const TableLayout& t, double room) const {
    int most = 0;
    for (const QStringList& c : row.cells) most = std::max(most, static_cast<int>(c.size()));
    int in = 0, past = most;  // a row of its lines all is what did not fit
    while (past - in > 1) {
        const int mid = (in + past) / 2;
        (rowLines(row, 0, mid, t).height <= room + 0.01 ? in : past) = mid;
    }
    return in;
}

// Draws a row at the current Y (its shading first, then each cell's lines) and moves below it.
void PrintControl::drawTableRow(const TableRow& row, const TableLayout& t, const QColor* shade, bool isHead,
                                TablePiece& piece) {
    const double pad = m_padding;
    PrintPage& pg = page();
    double cx = t.left;
    const double rowTop = m_y + pad;
    const int vAlign = t.align / 3;
    for (size_t c = 0; c < t.cols.size(); ++c) {
        const TableCol& col = t.cols[c];
        if (shade) {
            PrintItem f;
            f.kind = PrintItem::Fill;
            f.x = cx;
            f.y = m_y;
            f.w = col.width;
            f.h = row.height;
            f.color = shade->rgb();
            addItem(pg, std::move(f));
        }
        // a cell drawn smaller: its font, its lines' height, its first line's text ending where the
        // table's would
        const PrintFont* face = t.face;
        int font = t.font;
        double top = rowTop, lineH = t.lineH, fontH = t.fontH;
        if (!row.faces.empty() && row.faces[c].smaller) {
            const CellFace& small = row.faces[c];
            face = &small.face;
            font = m_doc.fontIndex(small.face);
            top += t.fontH - small.fontH;
            lineH = small.lineH;
            fontH = small.fontH;
        }
        const QStringList& lines = row.cells[c];
        const WrapMarks* marks = row.marks.empty() ? nullptr : &row.marks[c];
        for (qsizetype li = 0; li < lines.size(); ++li) {
            const QString& text = lines[li];
            if (text.isEmpty()) continue;
            const double known = row.widths[c];
            const double tw = known >= 0 ? known : m_measurer->width(text, *face);
            double tx = cx + pad;
            if (col.align == 1) tx = cx + (col.width - tw) / 2;
            if (col.align == 2) tx = cx + col.width - pad - tw;
            PrintItem it;
            it.kind = PrintItem::Text;
            it.x = tx;
            it.y = top + li * lineH;
            it.w = tw;
            it.h = fontH;
            it.text = text;
            ShareText(it.text);  // repeated values held once, and with the comma copy's cells
            it.font = font;
            it.vAlign = vAlign;
            if (marks) it.wrap = wrapFlags(marks->broken, marks->atBlank, li);
            if (tw > col.width - 2 * pad + 0.01) {
                it.clip = true;
                it.clipRect = QRectF(cx, m_y, col.width, row.height);
            }
            addItem(pg, std::move(it));
        }
        cx += col.width;
    }
    m_y += row.height;
    piece.rowBottoms.push_back(m_y);
    if (isHead) piece.headBottom = m_y;
}

// The border lines of one piece of the table, as the border code draws them. A piece that
// continues ABOVE (the piece the last table ended with, right above it) lengthens that piece's
// vertical lines and leaves out its own top line where ABOVE has a bottom line there: the lines
// show as before, in fewer items. The piece is kept as the one the table ended with.
void PrintControl::drawTableBorders(const TablePiece& piece, const TableLayout& t, const BorderPiece* above) {
    if (piece.rowBottoms.empty()) return;
    const TableBorderLines lines =
        (m_border >= 0 && m_border < static_cast<int>(std::size(kTableBorderLines)))
            ? kTableBorderLines[m_border]
            : kTableBorderLines[kBorderNone];
    const double b = piece.rowBottoms.back(), l = piece.left, r = piece.left + t.width;
    if ((lines.above || lines.box) && !(above && (lines.below || lines.box)))
        drawLine(l, piece.top, r, piece.top);
    if (lines.below || lines.box) drawLine(l, b, r, b);
    std::vector<size_t> verticals;
    auto vertical = [&](double vx) {
        drawLine(vx, piece.top, vx, b);
        verticals.push_back(page().items.size() - 1);
    };
    if (above) {
        std::vector<PrintItem>& items = page().items;
        for (size_t i : above->verticals) items[i].h = b - items[i].y;
        verticals = above->verticals;
    } else {
        if (lines.box) {
            vertical(l);
            vertical(r);
        }
        if (lines.columns) {
            double cx = l;
            for (size_t c = 0; c + 1 < t.cols.size(); ++c) {
                cx += t.cols[c].width;
                vertical(cx);
            }
        }
    }
    if (lines.rows)
        for (size_t i = 0; i + 1 < piece.rowBottoms.size(); ++i)
            if (piece.rowBottoms[i] != piece.headBottom)
                drawLine(l, piece.rowBottoms[i], r, piece.rowBottoms[i]);
    if (lines.belowHeading && piece.headBottom > 0 && piece.headBottom < b)
        drawLine(l, piece.headBottom, r, piece.headBottom);
    if (m_overlayPage < 0)
        m_last.piece = BorderPiece{m_pageIndex, m_column, m_border, b, l, t.width, verticals};
}

void PrintControl::addTableImpl(const QString& format, const QString& heading, const QString& body,
                                const QColor* headShade, const QColor* bodyShade, TableAppend append,
                                std::vector<QStringList>* rows) {
    ensureDoc();
    if (m_lineMax > 0) lineEnd();  // a table starts below a line begun by a text

    // The columns and the rows, each row cut or filled up to the number of columns. A body just
    // measured by tableHeight comes laid out, with its columns' widths (a heading, which would
    // widen the columns without a width, has none then).
    MeasuredTable* const measured = heading.isEmpty() && !rows ? findMeasured(format, body) : nullptr;
    const bool laidOut = measured != nullptr;
    std::vector<TableCol> cols;
    std::vector<TableRow> laidBody;
    std::vector<QStringList> bodyRows;
    if (laidOut) {
        cols = std::move(measured->cols);
        laidBody = std::move(measured->rows);
        *measured = MeasuredTable();
    } else {
        cols = tableColumns(format);
        bodyRows = rows ? std::move(*rows) : splitRows(body);
    }
    const bool cont = append == TableAppend::ContinueLast && m_last.valid;
    std::vector<QStringList> headRows = headingRows(heading);
    std::vector<QStringList> repeatRows =
        !headRows.empty() ? headRows : (cont ? m_last.heading : std::vector<QStringList>());
    if (!laidOut) {
        if (cols.empty())
            cols.resize(static_cast<size_t>(std::max(widestRow(headRows), widestRow(bodyRows))));
        fitRows(headRows, cols.size());
        fitRows(bodyRows, cols.size());
        setTableWidths(cols, headRows, bodyRows);
    }
    fitRows(repeatRows, cols.size());
    // With the append flag the heading is never printed above the rows; it only comes back at
    // the top of a continuation page.
    const std::vector<QStringList> noHead;
    const std::vector<QStringList>& firstHead = append == TableAppend::ContinueLast ? noHead : headRows;

    TableLayout t;
    t.cols = std::move(cols);
    for (const auto& c : t.cols) t.width += c.width;
    t.align = alignCode();
    t.left = tableLeft(t.width);
    t.lineH = lineHeight();
    t.fontH = m_measurer->lineHeight(m_font);
    t.face = &m_font;
    t.font = fontIdx();

    // A continuation that starts right below the piece its table ended with (same page, column,
    // place, column edges and border style) extends that piece. Rows of other columns (a row of
    // another format appended below, however wide in all) draw their own lines, so that no column
    // line of the rows above runs through them.
    const BorderPiece above = std::move(m_last.piece);
    m_last.piece = BorderPiece();
    // the same widths, so the same edges from the same left
    const bool sameColumnEdges =
        std::equal(m_last.cols.begin(), m_last.cols.end(), t.cols.begin(), t.cols.end(),
                   [](const TableCol& a, const TableCol& b) { return std::abs(a.width - b.width) < 0.01; });
    const bool extending = cont && m_overlayPage < 0 && above.page >= 0 && above.page == m_pageIndex &&
                           above.column == m_column && above.border == m_border &&
                           std::abs(above.width - t.width) < 0.01 && std::abs(m_y - above.bottom) < 0.01 &&
                           std::abs(t.left - above.left) < 0.01 && sameColumnEdges;
    const BorderPiece* extends = extending ? &above : nullptr;  // only the first piece of this table

    // Rows go down the page; at a break the piece above gets its borders and a new one starts.
    TablePiece piece;
    auto startPiece = [&] {
        piece = TablePiece();
        piece.top = m_y;
        piece.left = t.left;
    };
    auto breakTable = [&] {
        drawTableBorders(piece, t, extends);
        extends = nullptr;
        breakFlow();
        t.left = tableLeft(t.width);
        startPiece();
    };
    auto passesBottom = [&](double height) {
        return m_overlayPage < 0 && m_y + height > areaBottom() + 0.01 && m_y > areaTop() + 0.01;
    };

    // The heading to repeat is laid out when a page break first needs it, so that appending a
    // row to a table never measures its heading again.
    std::vector<TableRow> repeatLaid;
    double repeatH = 0;
    bool repeatReady = false;
    auto layRepeat = [&] {
        if (repeatReady) return;
        for (const auto& r : repeatRows) repeatLaid.push_back(layTableRow(r, t));
        for (const auto& row : repeatLaid) repeatH += row.height;
        repeatReady = true;
    };

    startPiece();
    // The heading stays with the first body row.
    std::vector<TableRow> headLaid;
    for (const auto& r : firstHead) headLaid.push_back(layTableRow(r, t));
    const size_t bodyCount = laidOut ? laidBody.size() : bodyRows.size();
    TableRow firstBody;
    const bool haveFirst = bodyCount > 0;
    if (haveFirst) firstBody = laidOut ? std::move(laidBody[0]) : layTableRow(bodyRows[0], t);
    if (!headLaid.empty()) {
        double need = 0;
        for (const auto& row : headLaid) need += row.height;
        if (haveFirst) need += firstBody.height;
        if (passesBottom(need)) breakTable();
        for (const auto& row : headLaid) drawTableRow(row, t, headShade, true, piece);
    }
    TableRow row;
    for (size_t bi = 0; bi < bodyCount; ++bi) {
        if (bi == 0)
            row = std::move(firstBody);
        else if (laidOut)
            row = std::move(laidBody[bi]);
        else
            layTableRow(row, bodyRows[bi], t);
        // A heading repeats only where the rest of the page can take a row below it (of a row
        // taller than a page, its first line).
        const auto repeatHeading = [&] {
            layRepeat();
            if (repeatLaid.empty()) return;
            const double below =
                row.height > areaBottom() - areaTop() ? rowLines(row, 0, 1, t).height : row.height;
            if (m_y + repeatH + below <= areaBottom() + 0.01)
                for (const auto& head : repeatLaid) drawTableRow(head, t, headShade, true, piece);
        };
        if (passesBottom(row.height)) {
            breakTable();
            repeatHeading();
        }
        // A row taller than the page's room goes on over pages, cut between two of its lines.
        while (m_overlayPage < 0 && m_y + row.height > areaBottom() + 0.01) {
            const int held = linesHeld(row, t, areaBottom() - m_y);
            if (held == 0) break;
            drawTableRow(rowLines(row, 0, held, t), t, bodyShade, false, piece);
            row = rowLines(row, held, -1, t);
            breakTable();
            repeatHeading();
        }
        drawTableRow(row, t, bodyShade, false, piece);
    }
    drawTableBorders(piece, t, extends);

    m_x = colLeft();
    m_lineMax = 0;
    m_last.valid = true;
    m_last.cols = t.cols;
    m_last.heading = repeatRows;
    m_last.left = t.left;
}

double PrintControl::tableHeight(const QString& format, const QString& body) {
    if (const MeasuredTable* m = findMeasured(format, body)) return m->height;
    std::vector<TableCol> cols = tableColumns(format);
    std::vector<QStringList> rows = splitRows(body);
    if (cols.empty()) cols.resize(static_cast<size_t>(widestRow(rows)));
    fitRows(rows, cols.size());
    setTableWidths(cols, {}, rows);
    TableLayout t;
    t.cols = std::move(cols);
    t.lineH = lineHeight();
    t.fontH = m_measurer->lineHeight(m_font);
    t.face = &m_font;
    MeasuredTable& m = freeMeasured();
    m.rows.reserve(rows.size());
    for (const auto& r : rows) {
        m.rows.push_back(layTableRow(r, t));
        m.height += m.rows.back().height;
    }
    m.format = format;
    m.body = body;
    m.sep = m_sep;
    m.font = m_font;
    m.spacing = m_spacing;
    m.padding = m_padding;
    m.cols = std::move(t.cols);
    m.valid = true;
    return m.height;
}

// The body tableHeight laid out last with this format at the current settings, if it is kept.
PrintControl::MeasuredTable* PrintControl::findMeasured(const QString& format, const QString& body) {
    for (MeasuredTable& m : m_measured)
        if (m.valid && m.body == body && m.format == format && m.sep == m_sep && m.font == m_font &&
            m.spacing == m_spacing && m.padding == m_padding)
            return &m;
    return nullptr;
}

// An empty slot for a body measured: one placed or never filled, else each slot in turn.
PrintControl::MeasuredTable& PrintControl::freeMeasured() {
    auto it =
        std::find_if(m_measured.begin(), m_measured.end(), [](const MeasuredTable& m) { return !m.valid; });
    if (it == m_measured.end()) {
        it = m_measured.begin() + static_cast<std::ptrdiff_t>(m_nextMeasured);
        m_nextMeasured = (m_nextMeasured + 1) % m_measured.size();
    }
    *it = MeasuredTable();
    return *it;
}

void PrintControl::forgetMeasured() {
    for (MeasuredTable& m : m_measured) m = MeasuredTable();
    for (FigureFontMemo& m : m_figureFonts) m = FigureFontMemo();
}

// ---- graphics

void PrintControl::drawLine(double x1, double y1, double x2, double y2) {
    ensureDoc();
    PrintItem it;
    it.kind = PrintItem::Line;
    it.x = x1;
    it.y = y1;
    it.w = x2 - x1;
    it.h = y2 - y1;
    addItem(page(), std::move(it));
}

void PrintControl::drawRectangle(double x1, double y1, double x2, double y2) {
    ensureDoc();
    PrintItem it;
    it.kind = PrintItem::Rect;
    it.x = std::min(x1, x2);
    it.y = std::min(y1, y2);
    it.w = std::abs(x2 - x1);
    it.h = std::abs(y2 - y1);
    addItem(page(), std::move(it));
}

void PrintControl::drawPicture(const QImage& picture, double left, double top, double right, double bottom) {
    if (picture.isNull()) return;
    ensureDoc();
    m_doc.pictures.push_back(picture);
    PrintItem it;
    it.kind = PrintItem::Picture;
    it.x = std::min(left, right);
    it.y = std::min(top, bottom);
    it.w = std::abs(right - left);
    it.h = std::abs(bottom - top);
    it.picture = static_cast<int>(m_doc.pictures.size()) - 1;
    addItem(page(), std::move(it));
}

// ---- overlays

void PrintControl::startOverlay(int pageNo) {
    if (pageNo < 1 || pageNo > pageCount()) throw RunError(380, QStringLiteral("Invalid property value"));
    if (m_overlayPage < 0) {
        m_savedX = m_x;
        m_savedY = m_y;
        m_savedLineMax = m_lineMax;
    }
    m_overlayPage = pageNo - 1;
    m_lineMax = 0;
}

void PrintControl::endOverlay() {
    if (m_overlayPage < 0) return;
    m_overlayPage = -1;
    m_x = m_savedX;
    m_y = m_savedY;
    m_lineMax = m_savedLineMax;
    refreshPreview();
}

// ---- printing

bool PrintControl::printDoc() {
    return printDoc(false, 1, pageCount());
}

bool PrintControl::printDoc(bool showDialog, int from, int to) {
    const int count = pageCount();
    if (count == 0) return false;
    QString printer = m_device;
    if (showDialog) {
        if (!printerCatalog().printerDialog(this, printer, from, to, count)) return false;
        m_device = printer;
    }
    from = std::max(1, from);
    to = std::min(count, to);
    if (from > to) return false;
    printerCatalog().print(m_doc, m_device, from, to);
    return true;
}

bool PrintControl::printDialog(int kind) {
    if (kind == 1) {
        int o = m_orientation;
        double m[4] = {m_margin[0], m_margin[1], m_margin[2], m_margin[3]};
        if (!printerCatalog().pageSetupDialog(this, m_device, o, m)) return false;
        setOrientation(o);
        for (int i = 0; i < 4; ++i) m_margin[i] = m[i];
        return true;
    }
    QString printer = m_device;
    int from = 1, to = std::max(1, pageCount());
    if (!printerCatalog().printerDialog(this, printer, from, to, pageCount())) return false;
    m_device = printer;
    return true;
}

int PrintControl::deviceCount() const {
    return static_cast<int>(printerCatalog().printerNames().size());
}

QString PrintControl::deviceName(int i) const {
    const QStringList names = printerCatalog().printerNames();
    return (i >= 0 && i < names.size()) ? names[i] : QString();
}

void PrintControl::setDevice(const QString& name) {
    if (name.isEmpty() && !printerCatalog().printerNames().contains(name, Qt::CaseSensitive)) {
        m_device = printerCatalog().defaultPrinter();
        return;
    }
    if (!printerCatalog().printerNames().contains(name, Qt::CaseSensitive))
        throw PrinterCatalog::printerError(name);
    m_device = name;
}

// ---- files

void PrintControl::layoutFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw RunError(53, QStringLiteral("File not found: %1").arg(path));
    const QByteArray format = QImageReader::imageFormat(path);
    QImage picture;
    if (!format.isEmpty()) picture.load(path);
    // A text file goes through the program's one text reader; one it refuses starts no document.
    TextFileText read;
    if (picture.isNull()) {
        read = TextFileForm::read(f.readAll());
        if (!read.read()) throw RunError(75, TextFileForm::unreadText(path, read.likelyForm));
    }
    startDoc();
    if (!picture.isNull()) {
        const double l = colLeft(), t = m_margin[1];
        const double w = colRight() - l, h = areaBottom() - t;
        QSizeF s = QSizeF(picture.width() * kTwipsPerPixel, picture.height() * kTwipsPerPixel);
        if (s.width() > w || s.height() > h) s.scale(w, h, Qt::KeepAspectRatio);
        drawPicture(picture, l, t, l + s.width(), t + s.height());
    } else {
        QString text = read.text;
        if (text.endsWith('\n')) text.chop(text.endsWith("\r\n") ? 2 : 1);
        for (QString l : splitLines(text)) {
            // Tabs stop every 8 characters.
            QString out;
            for (QChar c : l) {
                if (c == '\t') {
                    do out += ' ';
                    while (out.size() % 8);
                } else {
                    out += c;
                }
            }
            paragraph(out);
        }
    }
    endDoc();
}

bool PrintControl::saveToPdf(const QString& path) const {
    return renderToPdf(m_doc, path);
}

// ---- preview

void PrintControl::setPreviewPage(int p) {
    m_previewPage = std::clamp(p, 1, std::max(1, pageCount()));
    refreshPreview();
}

void PrintControl::setZoom(double percent) {
    if (percent > 0) m_zoom = percent;
    refreshPreview();
}

void PrintControl::setZoomMode(int code) {
    m_zoomMode = code;
    refreshPreview();
}

void PrintControl::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    m_scroll->setGeometry(rect());
    refreshPreview();
}

void PrintControl::refreshPreview() {
    if (!m_scroll) return;
    const QSizeF pageTw = m_doc.pageSize.isEmpty() ? QSizeF(pageWidth(), pageHeight()) : m_doc.pageSize;
    if (pageTw.isEmpty()) return;
    // The room the scroll area gives (its viewport may not have followed a resize yet).
    const QSize vp = m_scroll->maximumViewportSize() - QSize(16, 16);
    double pxPerTwip = m_zoom / 100.0 / kTwipsPerPixel;
    const double fitW = vp.width() / pageTw.width(), fitH = vp.height() / pageTw.height();
    if (m_zoomMode == 1) pxPerTwip = fitW;
    if (m_zoomMode == 2) pxPerTwip = fitH;
    if (m_zoomMode == 3) pxPerTwip = std::min(fitW, fitH);
    if (pxPerTwip <= 0) pxPerTwip = 1.0 / kTwipsPerPixel;
    m_pageView->resize(std::max(1, static_cast<int>(std::lround(pageTw.width() * pxPerTwip))),
                       std::max(1, static_cast<int>(std::lround(pageTw.height() * pxPerTwip))));
    m_pageView->update();
}

}  // namespace platform
