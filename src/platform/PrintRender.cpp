#include "platform/PrintRender.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "platform/FontMap.h"
#include "platform/TextWidths.h"

namespace platform {

QFont twipsFont(const PrintFont& f) {
    QFont q = FontMap::font(f.name, f.size, f.bold);
    q.setPixelSize(std::max(1, static_cast<int>(std::lround(f.size * 20.0))));
    return q;
}

LineBox lineBoxOf(const QFont& font) {
    const QFontMetricsF m(font);
    double ascent = m.ascent(), descent = m.descent();
    const QStringList families = font.families();
    if (families.size() > 1) {
        QFont linked(font);
        linked.setFamily(families.last());
        const QFontMetricsF l(linked);
        ascent = std::max(ascent, l.ascent());
        descent = std::max(descent, l.descent());
    }
    return {ascent, ascent + descent};
}

// ---- the Qt measurer: the fonts of the renderer, measured in their twips space

namespace {
// The AR PL Kai and Ming faces kern nothing: their ASCII is drawn with its own advance as their
// Chinese is.
bool unshapedInArPl(char16_t u) {
    return (u >= 0x20 && u < 0x7f) || isUnshapedCjk(u);
}
bool shapedAlways(char16_t) {
    return false;
}

// The characters a font's texts may be summed from: a Latin face kerns its figures ("11"), so
// only its Chinese, drawn in its linked Ming face; the AR PL faces ASCII and Chinese; any other
// face (a stand-in where those are missing) none.
TextWidths::Unshaped unshapedOf(const PrintFont& f, const QFont& font) {
    if (FontMap::family(f.name).startsWith(QStringLiteral("AR PL "))) return unshapedInArPl;
    return font.families().size() > 1 ? isUnshapedCjk : shapedAlways;
}
}  // namespace

struct QtTextMeasurer::Impl {
    struct Entry {
        TextWidths widths;
        double lineHeight;
    };
    QHash<QString, Entry*> cache;
    PrintFont lastFont;  // the font asked last and its entry: a table asks the same one per cell
    Entry* last = nullptr;
    ~Impl() { qDeleteAll(cache); }
    Entry& of(const PrintFont& f) {
        if (last && f == lastFont) return *last;
        const QString key = f.name + QChar(0x1f) + QString::number(f.size) + (f.bold ? "b" : "r");
        auto it = cache.find(key);
        Entry* e = it != cache.end() ? *it : nullptr;
        if (!e) {
            const QFont font = twipsFont(f);
            e = new Entry{TextWidths(font, unshapedOf(f, font)), lineBoxOf(font).height};
            cache.insert(key, e);
        }
        lastFont = f;
        last = e;
        return *e;
    }
};

QtTextMeasurer::QtTextMeasurer() : d(new Impl) {}
QtTextMeasurer::~QtTextMeasurer() {
    delete d;
}

// Each text is measured once per font, or summed from its characters' advances where the font
// draws them alone: a report's repeated captions, dates and figures are not shaped again.
double QtTextMeasurer::width(const QString& text, const PrintFont& font) {
    return d->of(font).widths.width(text);
}

double QtTextMeasurer::lineHeight(const PrintFont& font) {
    return d->of(font).lineHeight;
}

// ---- pages

void renderPage(QPainter& p, const PrintDoc& doc, int pageIndex) {
    if (pageIndex < 0 || pageIndex >= doc.pageCount()) return;
    const PrintPage& page = doc.pages[static_cast<size_t>(pageIndex)];
    std::vector<QFont> fonts;
    std::vector<double> ascents;
    fonts.reserve(doc.fonts.size());
    for (const PrintFont& f : doc.fonts) {
        fonts.push_back(twipsFont(f));
        ascents.push_back(lineBoxOf(fonts.back()).ascent);
    }
    QPen pen(Qt::black);
    pen.setWidthF(15.0);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    int currentFont = -1;
    QRgb currentColor = 0xff000000;
    for (const PrintItem& it : page.items) {
        switch (it.kind) {
            case PrintItem::Text: {
                if (it.font < 0 || it.font >= static_cast<int>(fonts.size())) break;
                if (it.font != currentFont) {
                    p.setFont(fonts[static_cast<size_t>(it.font)]);
                    currentFont = it.font;
                }
                if (it.color != currentColor) {
                    pen.setColor(QColor::fromRgb(it.color));
                    p.setPen(pen);
                    currentColor = it.color;
                }
                const QPointF at(it.x, it.y + ascents[static_cast<size_t>(it.font)]);
                if (it.clip) {
                    p.save();
                    p.setClipRect(it.clipRect);
                    p.drawText(at, it.text);
                    p.restore();
                } else {
                    p.drawText(at, it.text);
                }
                break;
            }
            case PrintItem::Line:
                p.drawLine(QPointF(it.x, it.y), QPointF(it.x + it.w, it.y + it.h));
                break;
            case PrintItem::Rect:
                p.drawRect(QRectF(it.x, it.y, it.w, it.h));
                break;
            case PrintItem::Fill:
                p.fillRect(QRectF(it.x, it.y, it.w, it.h), QColor::fromRgb(it.color));
                break;
            case PrintItem::Picture:
                if (it.picture >= 0 && it.picture < static_cast<int>(doc.pictures.size()))
                    p.drawImage(QRectF(it.x, it.y, it.w, it.h),
                                doc.pictures[static_cast<size_t>(it.picture)]);
                break;
        }
    }
}

namespace {
QPageSize pageSizeOf(const PrintDoc& doc) {
    // Twips to points: 20 twips a point.
    return QPageSize(QSizeF(doc.pageSize.width() / 20.0, doc.pageSize.height() / 20.0), QPageSize::Point,
                     QString(), QPageSize::ExactMatch);
}
}  // namespace

bool renderToPdf(const PrintDoc& doc, const QString& path, int from, int to) {
    if (to < 1 || to > doc.pageCount()) to = doc.pageCount();
    from = std::max(1, from);
    QPdfWriter pdf(path);
    pdf.setResolution(1440);  // device units are twips
    pdf.setPageSize(pageSizeOf(doc));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    if (!doc.jobName.isEmpty()) pdf.setTitle(doc.jobName);
    QPainter p;
    if (!p.begin(&pdf)) return false;
    if (from > to) {  // an empty document is one blank page
        p.end();
        return true;
    }
    for (int i = from; i <= to; ++i) {
        if (i > from) pdf.newPage();
        renderPage(p, doc, i - 1);
    }
    return p.end();
}

bool renderToPrinter(const PrintDoc& doc, QPrinter& printer, int from, int to) {
    from = std::max(1, from);
    to = std::min(doc.pageCount(), to);
    if (from > to || !printer.isValid()) return false;
    printer.setFullPage(true);
    printer.setPageSize(pageSizeOf(doc));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    if (!doc.jobName.isEmpty()) printer.setDocName(doc.jobName);
    QPainter p;
    if (!p.begin(&printer)) return false;
    const double s = printer.resolution() / 1440.0;
    for (int i = from; i <= to; ++i) {
        if (i > from) printer.newPage();
        p.save();
        p.scale(s, s);
        renderPage(p, doc, i - 1);
        p.restore();
    }
    return p.end();
}

}  // namespace platform
