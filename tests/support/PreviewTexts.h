#pragma once
// What the report tests read back from a preview: the previews of one kind (frmPrint,
// frmVSPBlank, ...) open on the screen, and the texts a print control laid out.
#include <QApplication>
#include <QList>
#include <QStringList>
#include <QWidget>

#include "platform/PrintControl.h"

namespace testsupport {

// The open previews of one kind, oldest first.
template <class Form>
QList<Form*> OpenPreviews() {
    QList<Form*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<Form*>(w); f && f->isVisible()) out << f;
    return out;
}

// One text item of a laid-out document: its page (first is 1), position in twips, font size and
// weight.
struct LaidText {
    int page = 0;  // 0: no such text (the default of a search that found none)
    double x = 0, y = 0;
    QString text;
    double size = 0;
    bool bold = false;
};

// Every text item of the document, page by page in the order it was laid out.
inline QList<LaidText> LaidTexts(const platform::PrintControl& vsp) {
    QList<LaidText> out;
    const platform::PrintDoc& d = vsp.document();
    for (int p = 0; p < d.pageCount(); ++p)
        for (const platform::PrintItem& it : d.pages[static_cast<size_t>(p)].items)
            if (it.kind == platform::PrintItem::Text) {
                const platform::PrintFont& f = d.fonts[static_cast<size_t>(it.font)];
                out << LaidText{p + 1, it.x, it.y, it.text, f.size, f.bold};
            }
    return out;
}

// The texts of the document in the order they were laid out; with page (first is 1), that
// page's only.
inline QStringList TextsOf(const platform::PrintControl& vsp, int page = 0) {
    QStringList out;
    for (const LaidText& i : LaidTexts(vsp))
        if (page == 0 || i.page == page) out << i.text;
    return out;
}

// Every laid-out text equal to text.
inline QList<LaidText> FindTexts(const platform::PrintControl& vsp, const QString& text) {
    QList<LaidText> out;
    for (const LaidText& i : LaidTexts(vsp))
        if (i.text == text) out << i;
    return out;
}

}  // namespace testsupport
