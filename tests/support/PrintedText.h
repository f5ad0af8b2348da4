#pragma once
// The texts a print control has laid out, in layout order, for tests that read a document back:
// each with its page (the first is 1), its position in twips and its font size.
#include <QList>
#include <QString>

#include "platform/PrintControl.h"

namespace testsupport {

struct PrintedText {
    int page = 0;  // 0: no such text (the default of a search that found none)
    double x = 0, y = 0;
    QString text;
    double size = 0;
};

inline QList<PrintedText> textItems(const platform::PrintControl& vsp) {
    QList<PrintedText> out;
    const platform::PrintDoc& d = vsp.document();
    for (int p = 0; p < d.pageCount(); ++p)
        for (const platform::PrintItem& it : d.pages[static_cast<size_t>(p)].items)
            if (it.kind == platform::PrintItem::Text)
                out << PrintedText{p + 1, it.x, it.y, it.text, d.fonts[static_cast<size_t>(it.font)].size};
    return out;
}

// Every text equal to text.
inline QList<PrintedText> find(const platform::PrintControl& vsp, const QString& text) {
    QList<PrintedText> out;
    for (const PrintedText& i : textItems(vsp))
        if (i.text == text) out << i;
    return out;
}

}  // namespace testsupport
