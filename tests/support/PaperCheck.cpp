#include "support/PaperCheck.h"

#include <QFontMetricsF>
#include <algorithm>
#include <array>
#include <vector>

#include "platform/Figures.h"
#include "platform/PrintRender.h"
#include "platform/PrinterCatalog.h"

namespace testsupport {
namespace {

using platform::PrintItem;

// Ink may reach into another text's ink by this much before it counts; a line's pen is this
// wide on either side of the line, and a text keeps this much clear of a pen's edge: a line that
// comes closer touches the text.
constexpr double kTouch = 2.0;
constexpr double kPenHalf = platform::PrintControl::kLinePenTwips / 2;
constexpr double kLineClear = 5.0;
// The widest paper that is a roll: 80 mm.
constexpr double kRollWidth = 4536;

// A line break of the layout that breaks a figure (platform/Figures.h): it falls inside one (a
// number, or a number and the unit glued to it) of the text as it reads over the break, the blank
// dropped at the break put back. A figure that goes whole to the next line, at a blank or after a
// text it does not belong to, is whole; so is one parted only from the wide character of the word
// before it ("原價" / "99,999,999元").
bool splitsFigure(const QString& above, const QString& below, bool atBlank) {
    if (above.isEmpty() || below.isEmpty()) return false;
    return platform::breaksFigure(above + (atBlank ? QStringLiteral(" ") : QString()) + below, above.size());
}

struct Ink {
    QRectF box;
    const PrintItem* item;
};

// Whether the line from (x1, y1) to (x2, y2), straight across or down, drawn with its pen, runs
// through the box or touches it (its pen's edge less than kLineClear from it).
bool crosses(double x1, double y1, double x2, double y2, const QRectF& box) {
    const double reach = kPenHalf + kLineClear;
    const QRectF in = box.adjusted(-reach, -reach, reach, reach);
    if (in.isEmpty()) return false;
    if (y1 == y2)
        return y1 > in.top() && y1 < in.bottom() && std::max(x1, x2) > in.left() &&
               std::min(x1, x2) < in.right();
    if (x1 == x2)
        return x1 > in.left() && x1 < in.right() && std::max(y1, y2) > in.top() &&
               std::min(y1, y2) < in.bottom();
    return false;
}

// The box the glyphs of a text cover, from its origin on the baseline; blanks at either end have none.
QRectF inkOf(const QFontMetricsF& m, const QString& text) {
    qsizetype first = 0, end = text.size();
    while (first < end && text[first].isSpace()) ++first;
    while (end > first && text[end - 1].isSpace()) --end;
    if (first == end) return QRectF();
    const double lead = first > 0 ? m.horizontalAdvance(text.left(first)) : 0;
    return m.tightBoundingRect(text.mid(first, end - first)).translated(lead, 0);
}

QString place(int page, const PrintItem& it) {
    return QStringLiteral("page %1 \"%2\" at (%3, %4)")
        .arg(page)
        .arg(it.text)
        .arg(it.x, 0, 'f', 0)
        .arg(it.y, 0, 'f', 0);
}

}  // namespace

QStringList PaperFaults(const platform::PrintDoc& doc) {
    QStringList faults;
    std::vector<QFontMetricsF> metrics;
    std::vector<double> ascents;
    for (const platform::PrintFont& f : doc.fonts) {
        const QFont font = platform::twipsFont(f);
        metrics.emplace_back(font);
        ascents.push_back(platform::lineBoxOf(font).ascent);
    }
    // A roll (80 mm or narrower) has no edge at its top and bottom: it is fed on.
    const double inset = platform::kPrintableInset;
    const bool roll = doc.pageSize.width() <= kRollWidth;
    const double insetY = roll ? -1e9 : inset;
    const QRectF printable(QPointF(inset, insetY),
                           QPointF(doc.pageSize.width() - inset, doc.pageSize.height() - insetY));
    const PrintItem* brokenAbove = nullptr;
    QString paragraph;
    int brokenPage = 0;
    for (int p = 0; p < doc.pageCount(); ++p) {
        const int page = p + 1;
        const std::vector<PrintItem>& items = doc.pages[static_cast<size_t>(p)].items;
        std::vector<Ink> inks;
        for (const PrintItem& it : items) {
            if (it.kind != PrintItem::Text || it.font < 0) continue;
            // the paragraph's text up to this line: a figure is read over the break with all of
            // it, not only the line above ("…Fgy" / "1861" reads the figure 1861)
            QString upTo = it.text;
            if ((it.wrap & PrintItem::WrapAbove) && brokenAbove) {
                const bool atBlank = brokenAbove->wrap & PrintItem::WrapAtBlank;
                if (splitsFigure(paragraph, it.text, atBlank))
                    faults << place(brokenPage, *brokenAbove) +
                                  QStringLiteral(": figure split over lines, goes on as \"") + it.text + "\"";
                upTo = paragraph + (atBlank ? QStringLiteral(" ") : QString()) + it.text;
                brokenAbove = nullptr;
            }
            if (it.wrap & PrintItem::WrapBelow) {
                brokenAbove = &it;
                brokenPage = page;
                paragraph = upTo;
            }
            if (it.text.contains('\t')) faults << place(page, it) + QStringLiteral(": holds a Tab");
            const size_t f = static_cast<size_t>(it.font);
            QRectF ink = inkOf(metrics[f], it.text).translated(it.x, it.y + ascents[f]);
            if (it.clip) {
                if (it.clipRect.width() > 1)
                    faults << place(page, it) + QStringLiteral(": cut at its cell's edge");
                ink = ink.intersected(it.clipRect);
            }
            if (ink.isEmpty()) continue;
            if (!printable.contains(ink))
                faults << place(page, it) +
                              QStringLiteral(": beyond the printable area (ink %1 to %2 of %3 wide)")
                                  .arg(ink.left(), 0, 'f', 0)
                                  .arg(ink.right(), 0, 'f', 0)
                                  .arg(doc.pageSize.width(), 0, 'f', 0);
            inks.push_back({ink, &it});
        }
        // lines and frame edges through a text
        for (const PrintItem& g : items) {
            std::vector<std::array<double, 4>> segments;
            if (g.kind == PrintItem::Line) segments.push_back({g.x, g.y, g.x + g.w, g.y + g.h});
            if (g.kind == PrintItem::Rect) {
                const double l = g.x, t = g.y, r = g.x + g.w, b = g.y + g.h;
                segments = {{l, t, r, t}, {l, b, r, b}, {l, t, l, b}, {r, t, r, b}};
            }
            for (const auto& s : segments)
                for (const Ink& i : inks)
                    if (crosses(s[0], s[1], s[2], s[3], i.box))
                        faults << place(page, *i.item) +
                                      (g.kind == PrintItem::Rect
                                           ? QStringLiteral(": touches or crosses the edge of its frame")
                                           : QStringLiteral(": touched or crossed by a line"));
        }
        // texts over pictures (the logo of a report's page)
        for (const PrintItem& g : items)
            if (g.kind == PrintItem::Picture)
                for (const Ink& i : inks)
                    if (i.box.intersects(QRectF(g.x, g.y, g.w, g.h)))
                        faults << place(page, *i.item) + QStringLiteral(": over a picture");
        // texts over texts
        std::sort(inks.begin(), inks.end(),
                  [](const Ink& a, const Ink& b) { return a.box.top() < b.box.top(); });
        for (size_t i = 0; i < inks.size(); ++i) {
            const QRectF a = inks[i].box.adjusted(kTouch, kTouch, -kTouch, -kTouch);
            for (size_t j = i + 1; j < inks.size() && inks[j].box.top() + kTouch < a.bottom(); ++j)
                if (a.intersects(inks[j].box.adjusted(kTouch, kTouch, -kTouch, -kTouch)))
                    faults << place(page, *inks[i].item) + QStringLiteral(": overlaps \"") +
                                  inks[j].item->text + "\"";
        }
    }
    return faults;
}

QStringList CloseTexts(const platform::PrintDoc& doc) {
    QStringList faults;
    for (int p = 0; p < doc.pageCount(); ++p) {
        std::vector<Ink> inks;
        for (const PrintItem& it : doc.pages[static_cast<size_t>(p)].items) {
            if (it.kind != PrintItem::Text || it.font < 0 || it.clip) continue;
            const QFont font = platform::twipsFont(doc.fonts[static_cast<size_t>(it.font)]);
            const QRectF ink =
                inkOf(QFontMetricsF(font), it.text).translated(it.x, it.y + platform::lineBoxOf(font).ascent);
            if (!ink.isEmpty()) inks.push_back({ink, &it});
        }
        for (const Ink& a : inks) {
            // a caption stands beside its value as the document places it
            const QString left = a.item->text.trimmed();
            if (left.endsWith(QLatin1Char(':')) || left.endsWith(QChar(0xFF1A))) continue;
            const QFont font = platform::twipsFont(doc.fonts[static_cast<size_t>(a.item->font)]);
            const double blank = QFontMetricsF(font).horizontalAdvance(QLatin1Char(' '));
            // the nearest text after it on its line: their inks share half the lower one's height
            const Ink* next = nullptr;
            for (const Ink& b : inks) {
                const double shared =
                    std::min(a.box.bottom(), b.box.bottom()) - std::max(a.box.top(), b.box.top());
                if (&b == &a || b.box.left() < a.box.right() ||
                    shared < std::min(a.box.height(), b.box.height()) / 2)
                    continue;
                if (!next || b.box.left() < next->box.left()) next = &b;
            }
            if (next && next->box.left() - a.box.right() < blank)
                faults << place(p + 1, *a.item) + QStringLiteral(": %1 twips from \"%2\", under a blank")
                                                      .arg(next->box.left() - a.box.right(), 0, 'f', 0)
                                                      .arg(next->item->text);
        }
    }
    return faults;
}

QStringList SmallFigures(const platform::PrintDoc& doc, double minPoints) {
    QStringList faults;
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const PrintItem& it : doc.pages[static_cast<size_t>(p)].items)
            if (it.kind == PrintItem::Text && it.font >= 0 && platform::holdsFigure(it.text) &&
                doc.fonts[static_cast<size_t>(it.font)].size < minPoints)
                faults << place(p + 1, it) + QStringLiteral(": figure drawn at %1 pt, under %2")
                                                 .arg(doc.fonts[static_cast<size_t>(it.font)].size)
                                                 .arg(minPoints);
    return faults;
}

QString PaperFaultText(const QStringList& faults) {
    const qsizetype shown = std::min<qsizetype>(faults.size(), 12);
    QString out = QString::number(faults.size()) + QStringLiteral(" faults:");
    for (qsizetype i = 0; i < shown; ++i) out += "\n  " + faults[i];
    if (shown < faults.size()) out += QStringLiteral("\n  ...");
    return out;
}

bool SavePaperShot(const platform::PrintControl& vsp, const QString& name) {
    return !ShotsWanted() || vsp.saveToPdf(ShotFile(name + QStringLiteral(".pdf")));
}

}  // namespace testsupport
