/*
 * Shows a month calendar and returns the picked date, as one shared instance. pick sets the month
 * (today's on first use, or the given date's when it reads and is in range), shows the form
 * modally, and reads the answer from Tag, which only a click on a day cell fills. stepMonth moves
 * from the date shown in lblDate, and DoCalendar redraws the grid from calendar::layoutMonth.
 * Form_Load and Form_TitleBarClose set m_loaded, which decides whether the next pick starts again
 * from today.
 */
#include "dialogs/frmFgDate.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "base/Guard.h"
#include "base/basBase.h"
#include "dialogs/CalendarMonth.h"
#include "platform/Grid.h"
#include "platform/Twips.h"
#include "platform/Ui.h"
#include "platform/VbKeys.h"

namespace dialogs {

frmFgDate& frmFgDate::instance() {
    static frmFgDate* form = new frmFgDate();
    return *form;
}

frmFgDate::frmFgDate() {
    setObjectName("frmFgDate");
    setWindowTitle(QStringLiteral("選取日期"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setClientSizeTwips(7050, 5145);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 255));
    setPalette(pal);

    imgPrev = new QToolButton(this);
    imgPrev->setObjectName("imgPrev");
    imgPrev->setArrowType(Qt::LeftArrow);
    imgPrev->setFocusPolicy(Qt::NoFocus);
    placeTwips(imgPrev, 60, 0, 600, 570);

    Label1 = makeLabel(this, "Label1", QString());
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(formFont("Tahoma", 18, true));
    Label1->setStyleSheet(QStringLiteral("color: rgb(255,255,0); background: rgb(0,0,255);"));
    placeTwips(Label1, 690, 30, 2730, 465);

    imgNext = new QToolButton(this);
    imgNext->setObjectName("imgNext");
    imgNext->setArrowType(Qt::RightArrow);
    imgNext->setFocusPolicy(Qt::NoFocus);
    placeTwips(imgNext, 3420, 0, 600, 570);

    lblDate = makeLabel(this, "lblDate", QString());
    lblDate->setAlignment(Qt::AlignCenter);
    lblDate->setFont(formFont("Tahoma", 12));
    lblDate->setStyleSheet(QStringLiteral("color: rgb(255,0,255); background: rgb(128,255,255);"));
    placeTwips(lblDate, 4050, 210, 2100, 345);

    cmdExit = makeButton(this, "cmdExit", QStringLiteral("離開"));
    placeTwips(cmdExit, 6150, 60, 885, 525);

    fgCal = new platform::Grid(this);
    fgCal->setObjectName("fgCal");
    fgCal->setFont(formFont("Times New Roman", 15.75));
    placeTwips(fgCal, 30, 570, 6975, 4455);
    fgCal->setCols(7);
    fgCal->setRows(7);
    fgCal->setFixedRows(1);
    fgCal->setFixedCols(0);
    // The heading row is as tall as the grid's font needs (a grid's rows follow its font), so the
    // day names are not cut; the week rows share what it leaves.
    const QFontMetrics fm(formFont("Times New Roman", 15.75, true));
    // The height is measured from the bold heading font plus 6 pixels, then converted from pixels
    // to twips.
    fgCal->setRowHeight(0, qRound(platform::pxToTwips(fm.height() + 6)));

    setKeyPreview(true);  // Esc presses the cancel button
    connect(imgPrev, &QToolButton::clicked, this, [this] { stepMonth(-1, "imgPrev_Click"); });
    connect(imgNext, &QToolButton::clicked, this, [this] { stepMonth(1, "imgNext_Click"); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { hide(); });
    connect(fgCal, &platform::Grid::Click, this, [this] { fgCal_Click(); });
}

// Marks the form loaded, so later picks keep the month last shown unless given a date.
void frmFgDate::Form_Load() {
    DoCalendar(platform::ui().now().date());
    m_loaded = true;
}

bool frmFgDate::PickDate() {
    return pick(nullptr);
}
// Without a date the calendar keeps the month last shown. With one it moves to that date's month.
bool frmFgDate::PickDate(const QVariant& pvDate) {
    return pick(&pvDate);
}

bool frmFgDate::pick(const QVariant* pvDate) {
    if (isShowing()) return false;
    return basBase::GuardValue("frmFgDate_PickDate", false, [&] {
        // Cleared so that any way of closing other than a day click returns false.
        Tag.clear();
        if (!m_loaded) Form_Load();
        if (pvDate) {
            const std::optional<QDateTime> d = basBase::ReadDate(*pvDate);
            // A date that cannot be read, or lies outside calendar::inRange, falls back to today.
            DoCalendar(d && calendar::inRange(d->date()) ? d->date() : platform::ui().now().date());
        }
        showModal();
        if (Tag.isEmpty()) return false;
        const QDate picked = calendar::readDateText(Tag);
        // A Tag that does not read back as a date raises error 13 inside the guard.
        if (!picked.isValid()) throw RunError(13, QStringLiteral("Type mismatch"));
        DATEPICKED = picked;
        return true;
    });
}

void frmFgDate::DoCalendar(const QDate& date) {
    basBase::Guard("DoCalendar", [&] {
        // A date outside the supported range raises error 5 before anything on the form changes.
        if (!calendar::inRange(date)) throw RunError(5, QStringLiteral("Invalid procedure call or argument"));
        const calendar::MonthLayout m = calendar::layoutMonth(date);
        lblDate->setText(m.dateText);
        // Clearing and setting the row count again empties the cells of the previous month before
        // the new month's cells are written. Empty cells are skipped.
        fgCal->Clear();
        fgCal->setRow(0);
        fgCal->setFormatString(QStringLiteral("^週日|^週一|^週二|^週三|^週四|^週五|^週六"));
        fgCal->setRows(7);
        fgCal->setRow(1);
        fgCal->Tag = m.monthTag;
        for (int r = 1; r <= 6; ++r)
            for (int c = 0; c < 7; ++c)
                if (!m.cells[r][c].isEmpty()) fgCal->setTextMatrix(r, c, m.cells[r][c]);
        Label1->setText(m.title);
        // The sizes come from the grid's current pixel size, so the rows and columns fill whatever
        // room the grid has.
        const double gridH = platform::pxToTwips(fgCal->height()),
                     gridW = platform::pxToTwips(fgCal->width());
        // The room below the heading row is shared among the month's week rows only. A five-week
        // month gives rows 1 to 5 the height rowH and row 6 a height of zero.
        const int rowH = calendar::wholeTwipsDiv(gridH - fgCal->RowHeight(0), m.weekRows);
        const int colW = calendar::wholeTwipsDiv(gridW, 7);
        // A sixth week row that the month does not need takes no room: at the height of the
        // others it would run past the grid's foot, and the scroll bars it brings would cover
        // the last week and 週六.
        for (int r = 1; r <= 6; ++r) fgCal->setRowHeight(r, r <= m.weekRows ? rowH : 0);
        for (int c = 0; c < 7; ++c) fgCal->setColWidth(c, colW);
        fgCal->Select(m.selRow, m.selCol);
    });
}

void frmFgDate::fgCal_Click() {
    basBase::Guard("fgCal_Click", [&] {
        // Clicks on the heading row are ignored, whether the row is the one under the mouse or the
        // current row.
        if (fgCal->MouseRow() < fgCal->FixedRows() || fgCal->Row() < fgCal->FixedRows()) return;
        const QString cell = fgCal->Text().trimmed();
        // Cells with no day in them pick nothing.
        if (cell.isEmpty()) return;
        const int day = cell.toInt();
        // The day is appended to the grid's month tag after "/", padded to two digits, so day 7
        // becomes "07".
        lblDate->setText(fgCal->Tag + QStringLiteral("/") + QStringLiteral("%1").arg(day, 2, 10, QChar('0')));
        Tag = lblDate->text();
        hide();
    });
}

void frmFgDate::stepMonth(int months, const char* logName) {
    basBase::Guard(QString::fromLatin1(logName), [&] {
        const QDate shown = calendar::readDateText(lblDate->text());
        // A label that no longer reads as a date gives an invalid date, which raises error 5.
        const QDate next = shown.isValid() ? calendar::stepMonth(shown, months) : QDate();
        if (!next.isValid()) throw RunError(5, QStringLiteral("Invalid procedure call or argument"));
        DoCalendar(next);
    });
}

void frmFgDate::Form_KeyDown(int& keyCode, int) {
    if (keyCode == platform::vbKeyEscape) {
        // Setting keyCode to 0 stops the key from being handled further. The exit click then hides
        // the form with Tag empty.
        keyCode = 0;
        cmdExit->click();
    }
}

void frmFgDate::Form_TitleBarClose() {
    // The close box unloads the form: the next use starts again from the month of today.
    Tag.clear();
    // With m_loaded false, the next pick runs Form_Load again and redraws today's month.
    m_loaded = false;
}

}  // namespace dialogs
