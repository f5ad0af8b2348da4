/*
 * Builds the confirm box. sureLayout is a pure function that decides which parts show, where the
 * buttons go and how tall the window is; fillTransposed lays query records sideways into fgList. A
 * caller may use AddLine, SetList or ClearMsgFrom first. SHOWMSG then sets the message, optionally
 * loads a query through PickRST, computes the layout from the grid's size and the measured widths,
 * resizes with applyHeight and shows modally. It returns fvConfirmed, which only the OK click
 * sets. Every entry point calls ensureLoaded, so Form_Load resets the contents after creation and
 * after each title-bar close.
 */
#include "dialogs/frmSure.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSqlRecord>

#include "base/Guard.h"
#include "base/TextForms.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "platform/Grid.h"
#include "platform/Twips.h"
#include "platform/Ui.h"

namespace dialogs {

namespace {
constexpr int kTitleBarTwips = 510;  // the window's height counts its title bar and borders
constexpr int kBarHeight = 795;

// "" gives 0 fields, "a" gives 1 and "a\tb" gives 2.
int fieldCount(const QString& line) {
    return line.isEmpty() ? 0 : static_cast<int>(line.count('\t')) + 1;
}
}  // namespace

SureLayout sureLayout(int listRows, int listCols, const QString& msg, const QString& pvReturn, bool shortSize,
                      int barWidth, int okWidth, int cancelWidth) {
    SureLayout l;
    // The list shows only with rows and at least two columns; a single-column list stays hidden.
    l.listVisible = listRows > 0 && listCols != 1 && listCols > 0;
    l.msgVisible = !msg.trimmed().isEmpty();
    // "n" or "N" hides Cancel.
    if (pvReturn.toUpper() == "N") {
        l.cancelVisible = false;
        // With the defaults, OK is centred at (6195 − 1875) / 2 = 2160.
        l.okLeft = (barWidth - okWidth) / 2;
    } else {
        l.cancelVisible = true;
        l.okLeft = (barWidth - okWidth - cancelWidth) / 3;  // whole part first, then the division
        // With the defaults, okLeft = (6195 − 3750) / 3 = 815 and cancelLeft = 1630 + 1875 = 3505,
        // leaving three equal gaps of 815.
        l.cancelLeft = 2 * l.okLeft + okWidth;
    }
    // The short 4200 height needs both no rows and shortSize; otherwise the box is 5910, title bar
    // included.
    l.formHeight = listRows == 0 && shortSize ? 4200 : 5910;
    return l;
}

void fillTransposed(platform::Grid& fg, const QStringList& names, const std::vector<QStringList>& records) {
    fg.setCols(1);
    // The grid is reset before anything is checked, so no records leaves one empty column and no
    // rows.
    fg.setRows(0);
    if (records.empty()) return;
    // Each field name gets one row in column 0, which becomes the fixed column.
    for (const QString& n : names) fg.AddItemCells({n});
    fg.setFixedCols(1);
    for (const QStringList& rec : records) {
        const int c = fg.Cols();
        fg.setCols(c + 1);
        fg.setColAlignment(c, platform::Grid::flexAlignLeftCenter);
        // Fields beyond the names are dropped, and a short record is padded with empty text.
        for (int r = 0; r < names.size() && r < fg.Rows(); ++r)
            fg.setTextMatrix(r, c, r < rec.size() ? rec[r] : QString());
    }
    fg.AutoSize(0, fg.Cols() - 1);
}

frmSure& frmSure::instance() {
    static frmSure* form = new frmSure();
    return *form;
}

frmSure::frmSure() {
    setObjectName("frmSure");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    vsElastic2 = new QFrame(this);
    vsElastic2->setObjectName("vsElastic2");
    ela1 = new QFrame(vsElastic2);
    ela1->setObjectName("ela1");
    ela1->setFrameShape(QFrame::Panel);
    ela1->setFrameShadow(QFrame::Sunken);
    elaMsg = makeLabel(ela1, "elaMsg", QString());
    elaMsg->setFont(formFont("Times New Roman", 15.75, true));
    elaMsg->setAlignment(Qt::AlignCenter);
    elaMsg->setWordWrap(true);
    lblCustName = makeLabel(ela1, "lblCustName", QStringLiteral("CustName"));
    lblCustName->setFont(formFont("Arial", 14.25));
    lblCustName->setStyleSheet(QStringLiteral("color: rgb(128,255,255); background: transparent;"));
    placeTwips(lblCustName, 105, 240, 2400, 600);
    elaList = new QFrame(vsElastic2);
    elaList->setObjectName("elaList");
    elaList->setFrameShape(QFrame::Panel);
    placeTwips(elaList, 90, 2940, 6015, 1590);
    fgList = new platform::Grid(elaList);
    fgList->setObjectName("fgList");
    fgList->setFont(formFont(QStringLiteral("新細明體"), 12));
    placeTwips(fgList, 120, 90, 5790, 1410);
    elaSure = new QFrame(this);
    elaSure->setObjectName("elaSure");
    elaSure->setFrameShape(QFrame::Panel);
    cmdOK = makeButton(elaSure, "cmdOK", QStringLiteral("確定"));
    cmdOK->setFont(formFont(QStringLiteral("新細明體"), 14.25, true));
    cmdCancel = makeButton(elaSure, "cmdCancel", QStringLiteral("取消"));
    cmdCancel->setFont(formFont(QStringLiteral("新細明體"), 14.25, true));
    placeTwips(cmdOK, 1320, 90, 1875, 615);
    placeTwips(cmdCancel, 4080, 90, 1875, 615);
    // 5400 + 510 gives the same 5910 as the default m_height.
    applyHeight(5400 + kTitleBarTwips);

    connect(cmdOK, &QPushButton::clicked, this, [this] {
        fvConfirmed = true;
        hide();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        fvConfirmed = false;
        hide();
    });
}

void frmSure::applyHeight(int twips) {
    m_height = twips;
    // For 5910: client 5400, upper part 4605, message panel 4425, message 4080. For 4200: client
    // 3690, upper 2895, panel 2715, message 2370. The button bar always starts where the upper
    // part ends.
    const int client = twips - kTitleBarTwips, upper = client - kBarHeight;
    setClientSizeTwips(6195, client);
    placeTwips(vsElastic2, 0, 0, 6195, upper);
    placeTwips(ela1, 90, 90, 6015, std::max(0, std::min(4425, upper - 180)));
    placeTwips(elaMsg, 90, 135, 5850, std::max(0, std::min(4080, upper - 525)));
    placeTwips(elaSure, 0, upper, 6195, kBarHeight);
}

void frmSure::ensureLoaded() {
    if (!m_loaded) Form_Load();
}

void frmSure::Form_Load() {
    // Set before the guarded body, so a body that fails is not run again by the next ensureLoaded.
    m_loaded = true;
    basBase::Guard("frmSure_Form_Load", [&] {
        elaMsg->clear();
        fgList->setRows(0);
        fgList->setCols(0);
        fvFormSize = QVariant();
        elaList->hide();
    });
}

void frmSure::Form_TitleBarClose() {
    fvConfirmed = false;
    m_loaded = false;  // unloaded: the next use loads it again
}

void frmSure::Form_Activate() {
    platform::ui().doEvents();
}

void frmSure::AddLine(const QString& pvLine) {
    basBase::Guard("frmSure_AddLine", [&] {
        ensureLoaded();
        // Uses the same per-line column rule as fieldCount.
        fgList->setCols(fieldCount(pvLine));
        fgList->AddItem(pvLine);
        if (fgList->Cols() > 0) fgList->AutoSize(0, fgList->Cols() - 1);
    });
}

void frmSure::SetList(int pvFixedCols, int pvFixedRows, double pvFontSize) {
    basBase::Guard("frmSure_SetList", [&] {
        ensureLoaded();
        fgList->setFixedCols(pvFixedCols);
        fgList->setFixedRows(pvFixedRows);
        fgList->setFontSize(pvFontSize);
    });
}

void frmSure::ClearMsgFrom() {
    basBase::Guard("frmSure_ClearFrom", [&] {
        ensureLoaded();
        elaMsg->clear();
        fgList->setRows(0);
        fgList->setCols(0);
        fgList->setFixedCols(0);
        fgList->setFixedRows(0);
        // The font size goes back to 12 along with the list's contents and fixed parts.
        fgList->setFontSize(12);
    });
}

bool frmSure::PickRST(QSqlQuery& pRST) {
    basBase::Guard("frmSure_PickRST", [&] {
        ensureLoaded();
        // Steps onto the first record only when the query is not positioned yet. A query already
        // positioned is read from its current record to the end.
        if (pRST.isActive() && pRST.at() == QSql::BeforeFirstRow) pRST.next();
        const QSqlRecord rec = pRST.record();
        QStringList names;
        for (int i = 0; i < rec.count(); ++i) names << rec.fieldName(i);
        std::vector<QStringList> records;
        // An inactive or empty query gives no records, which leaves fgList with no rows and so
        // keeps the list hidden.
        if (pRST.isActive() && pRST.isValid()) {
            do {
                QStringList values;
                for (int i = 0; i < rec.count(); ++i) {
                    values << basADODB::ValueTextOf(pRST, i);
                }
                records.push_back(values);
            } while (pRST.next());
        }
        fillTransposed(*fgList, names, records);
    });
    return false;
}

bool frmSure::SHOWMSG(const QString& pvMsg, const QString& pvTitle, const QString& pvReturn, QSqlQuery* pRST,
                      const std::optional<QString>& pvButtonOKTitle,
                      const std::optional<QString>& pvButtonCancelTitle, bool pbShortSize) {
    if (isShowing()) return false;
    return basBase::GuardValue("frmSure_ShowMsg", false, [&] {
        platform::ui().doEvents();
        ensureLoaded();
        elaMsg->setText(pvMsg);
        // A query replaces any rows added with AddLine, because fillTransposed resets the grid.
        if (pRST) PickRST(*pRST);
        // Widths are measured in pixels and turned into twips, the unit sureLayout works in.
        const SureLayout l = sureLayout(fgList->Rows(), fgList->Cols(), pvMsg, pvReturn, pbShortSize,
                                        static_cast<int>(platform::pxToTwips(elaSure->width())),
                                        static_cast<int>(platform::pxToTwips(cmdOK->width())),
                                        static_cast<int>(platform::pxToTwips(cmdCancel->width())));
        elaList->setVisible(l.listVisible);
        ela1->setVisible(l.msgVisible);
        if (pvButtonOKTitle) cmdOK->setText(*pvButtonOKTitle);
        if (pvButtonCancelTitle) cmdCancel->setText(*pvButtonCancelTitle);
        setWindowTitle(pvTitle);
        cmdCancel->setVisible(l.cancelVisible);
        // Only the x position changes; each button keeps its row in the bar.
        cmdOK->move(platform::twipsToPx(l.okLeft), cmdOK->y());
        if (l.cancelVisible) cmdCancel->move(platform::twipsToPx(l.cancelLeft), cmdCancel->y());
        // Called after the layout so the parts are sized to the chosen height, which
        // formHeightTwips then reports.
        applyHeight(l.formHeight);
        // Reset just before showing. Cancel and the title-bar close both leave it false.
        fvConfirmed = false;
        basBase::CenterForm(this);
        showModal();
        return fvConfirmed;
    });
}

}  // namespace dialogs
