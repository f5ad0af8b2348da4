#include "platform/RoomText.h"

#include <vector>

#include "platform/Figures.h"
#include "platform/PrintControl.h"

namespace platform {

namespace {

// The mark at the end of a text that its room could not hold whole.
const QString kGoesOn = QStringLiteral("…");

// Where a text may end, from 0 to its length: the edges of its spans (platform/Figures.h) at a
// blank or beside a Chinese character, so never inside a figure or inside a word of narrow
// characters.
std::vector<qsizetype> PieceEnds(const QString& text) {
    const auto wide = [](QChar c) { return FixedAdvanceMeasurer::isWide(c); };
    std::vector<qsizetype> ends{0};
    const std::vector<TextSpan> spans = textSpans(text);
    for (size_t k = 0; k + 1 < spans.size(); ++k) {
        const TextSpan &a = spans[k], &b = spans[k + 1];
        if (a.kind == TextSpan::Blank || b.kind == TextSpan::Blank || wide(text[a.to - 1]) ||
            wide(text[b.from]))
            ends.push_back(a.to);
    }
    ends.push_back(text.size());
    return ends;
}

}  // namespace

RoomText FitToRoom(PrintControl& vsp, const QString& text, double minSize,
                   const std::function<bool(const QString&)>& fits) {
    // a text that fits as it stands is taken as it is, measured once
    if (fits(text)) return RoomText{vsp.fontSize(), text};
    const double was = vsp.fontSize();
    while (!fits(text) && vsp.fontSize() - 0.5 >= minSize) vsp.setFontSize(vsp.fontSize() - 0.5);
    RoomText out{vsp.fontSize(), text};
    if (!fits(text)) {
        // the most pieces that fit with the mark after them
        const std::vector<qsizetype> ends = PieceEnds(text);
        const auto endedAt = [&](size_t k) { return text.left(ends[k]).trimmed() + kGoesOn; };
        size_t in = 0, past = ends.size();
        while (past - in > 1) {
            const size_t mid = (in + past) / 2;
            (fits(endedAt(mid)) ? in : past) = mid;
        }
        out.text = fits(endedAt(in)) ? endedAt(in) : QString();
    }
    vsp.setFontSize(was);
    return out;
}

RoomText FitToLine(PrintControl& vsp, const QString& text, double width) {
    return FitToRoom(vsp, text, vsp.figureFloor(vsp.fontSize()),
                     [&](const QString& t) { return vsp.textWidth(t) <= width + 0.01; });
}

}  // namespace platform
