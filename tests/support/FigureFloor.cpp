/*
 * Checks a print document for figures drawn below a size floor and returns one message per such
 * text. Each page is scanned on its own. Texts without a font or with only blanks are set aside,
 * and the rest are sorted by top. Each text platform::holdsFigure accepts must be at least 6 pt.
 * On slip paper it must instead be at least 7 pt and two thirds of the largest font among the
 * texts overlapping its height.
 */
#include "support/FigureFloor.h"

#include <algorithm>

#include "platform/Figures.h"

namespace testsupport {
namespace {

// The widest page that is slip paper: the 4x8 form's 4 inches.
constexpr double kSlipWidth = 4 * 1440;

}  // namespace

QStringList FigureFloorFaults(const platform::PrintDoc& doc) {
    using platform::PrintItem;
    QStringList faults;
    // At 1440 units to the inch, any page 5,760 wide or narrower counts as slip paper.
    const bool slip = doc.pageSize.width() <= kSlipWidth;
    const auto sizeOf = [&](const PrintItem& it) { return doc.fonts[static_cast<size_t>(it.font)].size; };
    for (int p = 0; p < doc.pageCount(); ++p) {
        const std::vector<PrintItem>& items = doc.pages[static_cast<size_t>(p)].items;
        std::vector<const PrintItem*> texts;
        for (const PrintItem& it : items)
            if (it.kind == PrintItem::Text && it.font >= 0 && !it.text.trimmed().isEmpty())
                texts.push_back(&it);
        // by top, so that the texts beside one are found among its neighbours
        std::sort(texts.begin(), texts.end(),
                  [](const PrintItem* a, const PrintItem* b) { return a->y < b->y; });
        double tallest = 0;
        for (const PrintItem* t : texts) tallest = std::max(tallest, t->h);
        for (size_t i = 0; i < texts.size(); ++i) {
            const PrintItem& it = *texts[i];
            if (!platform::holdsFigure(it.text)) continue;
            double floor = 6;
            if (slip) {
                double row = sizeOf(it);
                // No text starting above it.y - tallest can reach down to it, so the scan starts
                // there and stops at the first text starting below its bottom.
                const auto from = std::lower_bound(texts.begin(), texts.end(), it.y - tallest,
                                                   [](const PrintItem* t, double y) { return t->y < y; });
                for (auto j = from; j != texts.end() && (*j)->y < it.y + it.h; ++j)
                    if ((*j)->y + (*j)->h > it.y) row = std::max(row, sizeOf(**j));
                // For example, a 12 pt row gives an 8 pt floor; for rows under 10.5 pt the 7 pt
                // minimum applies.
                floor = std::max(7.0, row * 2 / 3);
            }
            // The 0.001 margin keeps a size equal to the floor from failing through rounding.
            if (sizeOf(it) < floor - 0.001)
                faults << QStringLiteral("page %1 \"%2\" at (%3, %4): figure drawn at %5 pt, under %6")
                              .arg(p + 1)
                              .arg(it.text)
                              .arg(it.x, 0, 'f', 0)
                              .arg(it.y, 0, 'f', 0)
                              .arg(sizeOf(it))
                              .arg(floor, 0, 'f', 2);
        }
    }
    return faults;
}

}  // namespace testsupport
