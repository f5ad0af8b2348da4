#include "receipt_printing/SlipLayout.h"

#include <algorithm>
#include <functional>
#include <vector>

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

// Whether a text is laid out on one line of this width as it stands: a text without line ends or
// Tabs whose cell text (TextHeight) is no wider than the table's column of that width. Such a
// text is as high as one line (TextHeight gives LineHeight), which takes no fitting.
bool OnOneLine(platform::PrintControl& vsp, const QString& text, double width) {
    if (text.isEmpty() || text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) ||
        text.contains(QLatin1Char('\t')))
        return false;
    // the column's width as TextHeight's format gives it
    const double column = QString::number(width, 'f', 0).toDouble();
    return column >= 1 && vsp.textWidth(basBase::CellText(text, vsp.tableSeparator())) <= column + 0.01;
}

// Writes a text as a paragraph from the current position to right.
void WriteSpan(platform::PrintControl& vsp, const QString& text, double right) {
    const double left = vsp.marginLeft(), rightMargin = vsp.marginRight();
    vsp.setMarginLeft(vsp.currentX());
    vsp.setMarginRight(vsp.pageWidth() - right);
    vsp.paragraph(text);
    vsp.setMarginRight(rightMargin);
    vsp.setMarginLeft(left);
}

}  // namespace

double SpanParagraph(platform::PrintControl& vsp, const QString& text, double right) {
    const double below = TextHeight(vsp, text, right - vsp.currentX()) - LineHeight(vsp);
    WriteSpan(vsp, text, right);
    return std::max(0.0, below);
}

namespace {

// Writes a fitted text as SpanParagraph does, at its size; the font size is left as it was.
void WriteFitted(platform::PrintControl& vsp, const RoomText& fitted, double right) {
    const double was = vsp.fontSize();
    vsp.setFontSize(fitted.size);
    SpanParagraph(vsp, fitted.text, right);
    vsp.setFontSize(was);
}

}  // namespace

void RoomParagraph(platform::PrintControl& vsp, const QString& text, double right, double bottom,
                   double minSize) {
    const double width = right - vsp.currentX(), room = bottom - vsp.currentY();
    // a text of one line that fits as it stands, in a room of a line, is written as it is
    if (OnOneLine(vsp, text, width) && LineHeight(vsp) <= room) {
        WriteSpan(vsp, text, right);
        return;
    }
    const RoomText fit =
        FitToRoom(vsp, text, minSize, [&](const QString& t) { return TextHeight(vsp, t, width) <= room; });
    if (!fit.text.isEmpty()) WriteFitted(vsp, fit, right);
}

double FixedText(platform::PrintControl& vsp, const QString& text, double right, int lines) {
    const double width = right - vsp.currentX();
    // a text of one line that fits as it stands is written as it is (one line: nothing below it)
    if (OnOneLine(vsp, text, width)) {
        WriteSpan(vsp, text, right);
        return 0;
    }
    const double was = vsp.fontSize(), line = LineHeight(vsp);
    const auto within = [&](const QString& t, int n) {
        return TextHeight(vsp, t, width) <= n * LineHeight(vsp) + 0.01;
    };
    RoomText fit = FitToRoom(vsp, text, vsp.figureFloor(was), [&](const QString& t) { return within(t, 1); });
    if (fit.text != text) {
        // not on one line at the floor: wrapped there, ended where its lines cannot hold it
        vsp.setFontSize(fit.size);
        fit = FitToRoom(vsp, text, fit.size, [&](const QString& t) { return within(t, lines); });
    }
    if (fit.text.isEmpty()) return 0;
    vsp.setFontSize(fit.size);
    vsp.setCurrentY(vsp.currentY() + line - LineHeight(vsp));
    const double below = SpanParagraph(vsp, fit.text, right);
    vsp.setFontSize(was);
    return below;
}

Foot PageFoot(platform::PrintControl& vsp, const QString& text, double size, double width, double lastTop,
              double rowsTop, double keepClear) {
    const double highest = std::max((rowsTop + lastTop) / 2, keepClear);
    const double was = vsp.fontSize();
    const bool bold = vsp.fontBold();
    vsp.setFontSize(size);
    vsp.setFontBold(false);
    // how far the foot's first line stands above its last
    const auto above = [&](const QString& t) {
        return std::max(0.0, TextHeight(vsp, t, width) - LineHeight(vsp));
    };
    Foot foot;
    foot.text =
        FitToRoom(vsp, text, kLeastFootSize, [&](const QString& t) { return lastTop - above(t) >= highest; });
    vsp.setFontSize(foot.text.size);
    foot.top = lastTop - above(foot.text.text);
    vsp.setFontSize(was);
    vsp.setFontBold(bold);
    return foot;
}

void WriteFoot(platform::PrintControl& vsp, const Foot& foot, double left, double right) {
    vsp.setCurrentY(foot.top);
    vsp.setCurrentX(left);
    WriteFitted(vsp, foot.text, right);
}

bool BreaksPage(const platform::PrintControl& vsp, double height, double breakY, double bottom) {
    return vsp.currentY() > breakY || vsp.currentY() + height > bottom;
}

QString ListText(platform::PrintControl& vsp, const QStringList& items, const QString& separator,
                 double right) {
    return vsp.listLines(items, separator, right - vsp.currentX());
}

}  // namespace receipt
