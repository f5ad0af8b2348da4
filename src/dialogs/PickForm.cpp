/*
 * Shared base of the pick-list dialogs. The constructor sets the window flags, font and geometry;
 * makeList creates fgCode in the designed grid shape, and a subclass chooses how picks happen with
 * pickOnEnterOrSpace and pickOnClick. m_loaded tracks the loaded state: ensureLoaded runs
 * Form_Load only while unloaded, and a title-bar close unloads the form and resets the list to its
 * designed shape.
 */
#include "dialogs/PickForm.h"

#include <QPushButton>

#include "base/Guard.h"
#include "base/basBase.h"
#include "platform/Grid.h"
#include "platform/Twips.h"
#include "platform/VbKeys.h"

namespace dialogs {

void designPickGrid(platform::Grid& fg) {
    fg.setCols(3);
    fg.setRows(56);
    fg.setFixedRows(1);
    fg.setFixedCols(0);
    // Clear comes after the shaping so no old text remains; 56 rows with one fixed heading row
    // leave 55 data rows.
    fg.Clear();
}

QPushButton* pickButton(QWidget* parent, const char* name, const QString& caption) {
    QPushButton* b = makeButton(parent, name, caption);
    b->setFont(formFont(QStringLiteral("細明體"), 12));
    b->setStyleSheet(QStringLiteral("QPushButton { background: rgb(192,192,192); }"));
    return b;
}

PickForm::PickForm(const QString& name, Qt::WindowFlags extraFlags, int left, int top, int width,
                   int height) {
    setObjectName(name);
    setWindowTitle(QStringLiteral("輔助輸入視窗"));
    // Replaces the flags ModalForm's constructor set, so Qt::Dialog is named again here.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | extraFlags);
    setFont(formFont(QStringLiteral("新細明體"), 12));
    setGeometry(platform::twipsToPx(left), platform::twipsToPx(top), platform::twipsToPx(width),
                platform::twipsToPx(height));
}

void PickForm::makeList(QWidget* parent, double points) {
    fgCode = new platform::Grid(parent);
    fgCode->setObjectName("fgCode");
    fgCode->setFont(formFont("Times New Roman", points));
    designPickGrid(*fgCode);
}

void PickForm::pickOnEnterOrSpace(std::function<void()> onPick) {
    connect(fgCode, &platform::Grid::KeyDown, this, [onPick](int& keyCode, int) {
        basBase::Guard("fgCode_KeyDown", [&] {
            if (keyCode == platform::vbKeyReturn || keyCode == platform::vbKeySpace) {
                // Zeroed before the pick, the same convention the form's own key hooks use to
                // swallow a key.
                keyCode = 0;
                onPick();
            }
        });
    });
}

void PickForm::pickOnClick(std::function<void()> onPick) {
    connect(fgCode, &platform::Grid::Click, this, [this, onPick] {
        basBase::Guard("fgCode_Click", [&] {
            // A click on the heading row (MouseRow below FixedRows) is ignored.
            if (fgCode->MouseRow() >= fgCode->FixedRows()) onPick();
        });
    });
}

void PickForm::setHeadings(const std::optional<QString>& head1, const std::optional<QString>& head2) {
    if (head1) fgCode->setTextMatrix(0, 0, *head1);
    if (head2) fgCode->setTextMatrix(0, 1, *head2);
}

bool PickForm::onDataRow() const {
    const int row = fgCode->Row();
    // With one fixed row this accepts rows 1 to 55; the row > 0 test still keeps out row 0 when
    // the list has no fixed rows.
    return row > 0 && row >= fgCode->FixedRows() && row < fgCode->Rows();
}

void PickForm::ensureLoaded() {
    if (!m_loaded) Form_Load();
}

void PickForm::Form_Load() {
    // Set before the guarded body, so a failure inside still counts as loaded and ensureLoaded
    // does not retry it.
    m_loaded = true;
    basBase::Guard(QStringLiteral("載入代碼輸入輔助視窗"), [&] {
        setWindowTitle(QStringLiteral("代碼輸入輔助視窗"));
        if (m_codeHeadings) {
            fgCode->setTextMatrix(0, 0, QStringLiteral("代碼"));
            fgCode->setTextMatrix(0, 1, QStringLiteral("說明"));
        }
    });
}

void PickForm::Form_KeyDown(int& keyCode, int) {
    if (keyCode == platform::vbKeyEscape) {
        // Hiding ends showModal's wait; unlike a title-bar close, the form stays loaded and the
        // list keeps its rows.
        keyCode = 0;
        hide();
    }
}

void PickForm::Form_TitleBarClose() {
    m_loaded = false;
    // Redesigning the grid clears its rows and headings, so the next use starts from the empty
    // list and Form_Load runs again.
    designPickGrid(*fgCode);
}

void PickForm::showEvent(QShowEvent* e) {
    ModalForm::showEvent(e);
    // Runs on every showing, so the list, not a button, receives Enter, Space and Escape.
    fgCode->setFocus();  // the list takes the keys
}

}  // namespace dialogs
