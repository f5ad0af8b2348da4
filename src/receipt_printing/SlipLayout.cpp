#include "receipt_printing/SlipLayout.h"

#include <algorithm>

#include "base/TextForms.h"
#include "platform/PrintControl.h"

namespace receipt {

namespace {

// The height text takes wrapped to lines of width twips in the current font and line spacing.
double TextHeight(platform::PrintControl& vsp, const QString& text, double width) {
    // a table cell without padding wraps as a paragraph of its width does (a separator of the
    // table in the text held in the cell in its full-width form)
    const double padding = vsp.cellPadding();
    vsp.setLayoutPair(vsp.lineSpacing(), 0);
    const double h =
        vsp.tableHeight(QString::number(width, 'f', 0), basBase::CellText(text, vsp.tableSeparator()));
    vsp.setLayoutPair(vsp.lineSpacing(), padding);
    return h;
}

// The height of one line of the current font and line spacing.
double LineHeight(platform::PrintControl& vsp) {
    return TextHeight(vsp, QStringLiteral("0"), 1440);
}

}  // namespace

double SpanParagraph(platform::PrintControl& vsp, const QString& text, double right) {
    const double below = TextHeight(vsp, text, right - vsp.currentX()) - LineHeight(vsp);
    const double left = vsp.marginLeft(), rightMargin = vsp.marginRight();
    vsp.setMarginLeft(vsp.currentX());
    vsp.setMarginRight(vsp.pageWidth() - right);
    vsp.paragraph(text);
    vsp.setMarginRight(rightMargin);
    vsp.setMarginLeft(left);
    return std::max(0.0, below);
}

void RoomParagraph(platform::PrintControl& vsp, const QString& text, double right, double bottom,
                   double minSize) {
    const double was = vsp.fontSize();
    const double width = right - vsp.currentX(), room = bottom - vsp.currentY();
    const auto fits = [&](const QString& t) { return TextHeight(vsp, t, width) <= room; };
    while (!fits(text) && vsp.fontSize() - 0.5 >= minSize) vsp.setFontSize(vsp.fontSize() - 0.5);
    QString shown = text;
    if (!fits(shown)) {
        // the longest start of the text that fits, ended at a character boundary
        qsizetype in = 0, out = shown.size();
        while (out - in > 1) {
            const qsizetype mid = (in + out) / 2;
            (fits(text.left(mid)) ? in : out) = mid;
        }
        if (in > 0 && text.at(in - 1).isHighSurrogate()) --in;
        shown = text.left(in);
    }
    if (!shown.isEmpty()) SpanParagraph(vsp, shown, right);
    vsp.setFontSize(was);
}

double FootTop(platform::PrintControl& vsp, const QString& text, double size, double width, double lastTop) {
    const double was = vsp.fontSize();
    const bool bold = vsp.fontBold();
    vsp.setFontSize(size);
    vsp.setFontBold(false);
    const double top = lastTop - std::max(0.0, TextHeight(vsp, text, width) - LineHeight(vsp));
    vsp.setFontSize(was);
    vsp.setFontBold(bold);
    return top;
}

bool BreaksPage(const platform::PrintControl& vsp, double height, double breakY, double bottom) {
    return vsp.currentY() > breakY || vsp.currentY() + height > bottom;
}

QString ListText(platform::PrintControl& vsp, const QStringList& items, const QString& separator,
                 double right) {
    return vsp.listLines(items, separator, right - vsp.currentX());
}

}  // namespace receipt
