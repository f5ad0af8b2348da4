/*
 * Builds the order-item window in twips, shows a bill's or a table's items in it, and keeps a mark
 * per row for selecting items in groups. The constructor lays out three panels: a head strip, the
 * main area with the header boxes and fgOrder, and a status bar. resizeEvent repeats the same
 * design numbers, so a moved control must be changed in both places. Each opener holds the link,
 * fills fgOrder with ItemsSql and sets fvStore and the header boxes before ShowForm. ShowForm sums
 * the Amt column, seeds m_marks from the grid's selection and blocks in exec(). fgOrder_Click then
 * toggles m_marks and redraws the selection from it.
 */
#include "pages/OrderItems.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>

#include "base/Amounts.h"
#include "base/FigureText.h"
#include "base/Guard.h"
#include "base/NumText.h"
#include "base/basBase.h"
#include "console/FormFrame.h"
#include "console/basSOCKET.h"
#include "pages/PageCommon.h"
#include "platform/FontMap.h"
#include "platform/Grid.h"
#include "platform/StatusPanel.h"
#include "platform/Twips.h"
#include "platform/Ui.h"

using platform::FontMap;
using platform::Grid;
using platform::twipsToPx;

namespace pages {

namespace {

// The window's design size (twips): the maximised window gives the grid the room it gains.
constexpr int kDesignWidth = 10995;
constexpr int kDesignHeight = 8205;
// Columns of fgOrder as ItemsSql selects them: 2 is ItemName (the key an Overflow names a row by),
// 6 is Amt, and 11 is ItemType, which has an empty heading in kItemFormat.
constexpr int kItemNameCol = 2;
constexpr int kAmtCol = 6;
constexpr int kItemTypeCol = 11;

// Twenty headings, one for each column of ItemsSql in the same order; the empty ones stand over
// ItemType (11) and ServType (16).
const char* const kItemFormat =
    "時間|^項|菜式名稱|^價別|單價|數量|金額|廚別|備註|菜單|菜條||類|點單員|POS|RNo||退|點單時間|出菜時間";

template <class W>
W* named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

// Each of the four twips values is converted to pixels separately, so a control's right edge comes
// from rounding left and width apart.
void place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(twipsToPx(left), twipsToPx(top), twipsToPx(width), twipsToPx(height));
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, const QString& face, double size,
              Qt::Alignment align = Qt::AlignHCenter | Qt::AlignVCenter) {
    auto* l = named(new QLabel(text, parent), name);
    l->setFont(FontMap::font(face, size, false));
    l->setAlignment(align);
    return l;
}

// A read-only header box in grey with blue text at 14.25 pt; right is set for the figure boxes
// (guests, amount).
QLineEdit* headerBox(QWidget* parent, const QString& name, const QString& face, bool right) {
    auto* t = named(new QLineEdit(parent), name);
    t->setReadOnly(true);
    t->setFont(FontMap::font(face, 14.25, false));
    if (right) t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    t->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(224,224,224); color: rgb(0,0,255); }"));
    return t;
}

QFrame* panel(QWidget* parent, const QString& name) {
    auto* p = named(new QFrame(parent), name);
    p->setFrameStyle(QFrame::Panel | QFrame::Raised);
    return p;
}

}  // namespace

// ---------------------------------------------------------------- the window

fmOrderI::fmOrderI(QWidget* parent) : QDialog(parent) {
    setObjectName("fmOrderI");
    setFont(FontMap::font(QStringLiteral("細明體"), 11.25, false));
    resize(twipsToPx(kDesignWidth), twipsToPx(kDesignHeight));
    setModal(true);

    const QString ming = QStringLiteral("細明體");
    const QString times = QStringLiteral("Times New Roman");

    elaHead = panel(this, "elaHead");
    place(elaHead, 0, 0, 10995, 495);
    lblHead[0] = label(elaHead, "lblHead(0)", QStringLiteral("QryOrder"), times, 15.75);
    place(lblHead[0], 135, 120, 1800, 330);
    lblHead[1] = label(elaHead, "lblHead(1)", QStringLiteral("點單查詢"), ming, 18);
    place(lblHead[1], 2835, 75, 2430, 405);
    lblTblName = label(elaHead, "lblTblName", QString(), ming, 14.25, Qt::AlignLeft | Qt::AlignVCenter);
    // label() set a regular font; the table name replaces it with the bold one.
    lblTblName->setFont(FontMap::font(ming, 14.25, true));
    lblTblName->setStyleSheet(QStringLiteral("color: rgb(0,0,255);"));
    place(lblTblName, 5040, 120, 1665, 330);
    lblHead[2] = label(elaHead, "lblHead(2)", QString(), times, 15.75);
    place(lblHead[2], 7485, 120, 3330, 330);

    elaMain = panel(this, "elaMain");
    place(elaMain, 60, 570, 10905, 6960);
    // Right-aligned against its box and a little wider than designed, so "帳單號:" is not cut.
    Label2 = label(elaMain, "Label2", QStringLiteral("桌次:"), ming, 12, Qt::AlignRight | Qt::AlignVCenter);
    place(Label2, 30, 270, 855, 315);
    txtOrderPID = headerBox(elaMain, "txtOrderPID", QStringLiteral("新細明體"), false);
    place(txtOrderPID, 900, 180, 1425, 375);
    Label1 = label(elaMain, "Label1", QStringLiteral("客數:"), ming, 12);
    place(Label1, 2460, 240, 765, 405);
    txtCustTotal = headerBox(elaMain, "txtCustTotal", QStringLiteral("Arial"), true);
    place(txtCustTotal, 3240, 180, 555, 390);
    lbl = label(elaMain, "lbl", QStringLiteral("消費額:"), ming, 12);
    place(lbl, 3900, 240, 975, 360);
    txtOrderAmt = headerBox(elaMain, "txtOrderAmt", QStringLiteral("Arial"), true);
    place(txtOrderAmt, 4830, 180, 1305, 390);
    Label3 = label(elaMain, "Label3", QStringLiteral("入座點單:"), ming, 12);
    place(Label3, 6450, 240, 1155, 360);
    lblOrderTime = label(elaMain, "lblOrderTime", QString(), ming, 12, Qt::AlignLeft | Qt::AlignVCenter);
    lblOrderTime->setStyleSheet(QStringLiteral("color: rgb(0,0,255);"));
    place(lblOrderTime, 7650, 240, 2925, 360);
    fgOrder = named(new Grid(elaMain), "fgOrder");
    place(fgOrder, 120, 645, 10650, 6165);

    elaSBar = panel(this, "elaSBar");
    place(elaSBar, 0, 7650, 10995, 555);
    lblMode = label(elaSBar, "lblMode", QString(), ming, 12);
    lblMode->setFrameStyle(QFrame::Box | QFrame::Plain);
    place(lblMode, 180, 105, 1335, 375);
    elaMsg = named(new platform::StatusPanel(elaSBar), "elaMsg");
    place(elaMsg, 1710, 105, 6240, 375);
    lblStatus = label(elaSBar, "lblStatus", QString(), ming, 11.25);
    QFont underlined = lblStatus->font();
    underlined.setUnderline(true);
    lblStatus->setFont(underlined);
    place(lblStatus, 8145, 195, 1365, 345);
    cmdCancel = named(new QPushButton(QStringLiteral("離開"), elaSBar), "cmdCancel");
    cmdCancel->setFont(FontMap::font(ming, 12, false));
    place(cmdCancel, 9570, 60, 1275, 450);
    // Built hidden. ShowForm hides cmdExit and shows cmdCancel, so once shown the window offers 離開
    // in the same corner.
    cmdCancel->hide();
    cmdExit = named(new QPushButton(QStringLiteral("&Z結束"), elaSBar), "cmdExit");
    cmdExit->setFont(FontMap::font(ming, 12, false));
    place(cmdExit, 9720, 60, 1200, 465);
    // With autoDefault off, Return in the dialog does not press either button.
    for (QPushButton* b : {cmdCancel, cmdExit}) b->setAutoDefault(false);

    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    connect(elaMsg, &platform::StatusPanel::Click, this, [this] { elaMsg_Click(); });
    connect(fgOrder, &Grid::Click, this, [this] { fgOrder_Click(); });
}

// m_loaded makes this run once. ShowForm calls it on every showing, and only the first call
// reaches Form_Load.
void fmOrderI::Load() {
    if (m_loaded) return;
    m_loaded = true;
    Form_Load();
}

void fmOrderI::Form_Load() {
    basBase::Guard(QStringLiteral("Form_Load"), [&] {
        // The running program's file: programs here have no ".exe".
        if (const QString tip = console::ProgramFileDateTip(); !tip.isEmpty()) lblHead[0]->setToolTip(tip);
        lblHead[1]->setToolTip(console::VersionTip());
        lblStatus->setText(basBase::gsUserID);
        lblMode->clear();
        InitForm();
    });
}

// The format string goes in before setCols(20), giving one column for each of its twenty headings.
// Column 15 (RNo) is made visible. The list-box selection mode lets rows be selected apart from
// one another, which fgOrder_Click rewrites row by row.
void fmOrderI::InitForm() {
    basBase::Guard(QStringLiteral("InitForm"), [&] {
        fgOrder->setFormatString(QString::fromUtf8(kItemFormat));
        fgOrder->setCols(20);
        fgOrder->setColHidden(15, false);
        fgOrder->setSelectionMode(Grid::flexSelectionListBox);
    });
}

// A null pbByOCheck counts as false, so a call without it shows the table labels: 桌次: and a
// visible 入座點單:.
bool fmOrderI::ShowForm(const QVariant& /*pvOrderPID*/, const QVariant& pvOPDate, const bool* pbByOCheck) {
    const bool byCheck = pbByOCheck && *pbByOCheck;
    bool shown = false;
    basBase::Guard(QStringLiteral("fmQryOrder_ShowForm"), [&] {
        Label2->setText(byCheck ? QStringLiteral("帳單號:") : QStringLiteral("桌次:"));
        Label3->setVisible(!byCheck);
        Load();
        cmdExit->hide();
        cmdCancel->show();
        const QString date = pvOPDate.toString();
        lblHead[2]->setText(QStringLiteral("營業日期:") + date);
        // The date is also kept in the label's "Tag" property.
        lblHead[2]->setProperty("Tag", date);
        Grid& g = *fgOrder;
        // Widths are fitted after the opener has filled the grid, so they follow this order's
        // texts.
        if (g.Cols() > 0) g.AutoSize(0, g.Cols() - 1);
        // A figure beyond a double's range is the error Overflow naming the store, and the item's
        // cell it was read from or the sum.
        const double sum = basBase::NameOverflow(fvStore, [&] {
            // Adds Amt from row 1 on, since row 0 is the heading. Amounts 120 and 80 give 200,
            // shown through PlainNumber.
            double amount = 0;
            for (int r = 1; r < g.Rows(); ++r) {
                const double v = ReadCell(g, r, kItemNameCol, kAmtCol, basBase::FigureVal);
                basBase::NameOverflow(QStringLiteral("合計 ") + CellOf(g, 0, kAmtCol),
                                      [&] { basBase::AddAmt(amount, v); });
            }
            return amount;
        });
        txtOrderAmt->setText(basBase::PlainNumber(sum));
        // Rows() - 1 leaves out the heading row; std::max keeps the count at 0 for a grid with no
        // rows.
        basBase::gvMsg = QStringLiteral("點單總項次數: ") + QString::number(std::max(0, g.Rows() - 1));
        elaMsg->setCaption(basBase::gvMsg);
        // One mark per grid row, taken from the grid's current selection. Fixed rows stay false so
        // fgOrder_Click can index by row.
        m_marks.assign(static_cast<size_t>(g.Rows()), false);
        for (int r = g.FixedRows(); r < g.Rows(); ++r) m_marks[static_cast<size_t>(r)] = g.IsSelected(r);
        platform::ui().doEvents();
        setWindowTitle(QString());
        // Maximised: the window manager maximises it; without one it still fills the screen.
        if (QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
        setWindowState(windowState() | Qt::WindowMaximized);
        txtOrderPID->setCursorPosition(0);
        fgOrder->setFocus();
        // Blocks until the window is hidden. shown becomes true only after exec returns; an error
        // caught earlier by Guard leaves it false.
        exec();
        shown = true;
    });
    return shown;
}

// Example: types S1, A1, T1, X1 in rows 4 to 7. A click on row 4 gives {4, 5, 6}. A click on row 5
// gives only {5}, because only an S1 row pulls rows after it.
std::vector<int> MarkGroup(const Grid& g, int r) {
    std::vector<int> rows{r};
    // item types are store texts: "S1 " is S1
    if (basBase::StoreText(CellOf(g, r, kItemTypeCol)) != QLatin1String("S1")) return rows;
    for (int k = r + 1; k < g.Rows(); ++k) {
        const QString type = basBase::StoreText(CellOf(g, k, kItemTypeCol));
        if (type != QLatin1String("A1") && type != QLatin1String("T1") && type != QLatin1String("S2")) break;
        rows.push_back(k);
    }
    return rows;
}

// The new mark is the opposite of the clicked row's, and the whole group takes it. With S1 marked
// and its A1 unmarked, a click on S1 unmarks both. A click on A1 marks only A1.
void fmOrderI::fgOrder_Click() {
    basBase::GuardSilent(QStringLiteral("fgOrder_Click"), [&] {
        Grid& g = *fgOrder;
        if (g.MouseRow() >= 0 && g.MouseRow() < g.FixedRows()) return;  // a heading click marks nothing
        const int r = g.Row();
        if (r < g.FixedRows() || r >= g.Rows()) return;
        // The grid's row count may have changed since ShowForm, so the marks are resized first.
        // New rows start unmarked.
        m_marks.resize(static_cast<size_t>(g.Rows()), false);
        const bool mark = !m_marks[static_cast<size_t>(r)];
        for (int k : MarkGroup(g, r)) m_marks[static_cast<size_t>(k)] = mark;
        // The marks are the rows shown selected; the view's own pick on the click gives way to them.
        for (int k = g.FixedRows(); k < g.Rows(); ++k) g.setIsSelected(k, m_marks[static_cast<size_t>(k)]);
    });
}

// Hiding the modal window ends exec in ShowForm; the dialog is kept for the next showing.
void fmOrderI::cmdCancel_Click() {
    hide();
}

void fmOrderI::cmdExit_Click() {
    basBase::GuardSilent(QStringLiteral("cmdExit_Click"), [&] { elaMsg->setCaption(QString()); });
    hide();
}

void fmOrderI::elaMsg_Click() {
    elaMsg->setCaption(QString());
}

// Overridden so Esc only hides the window, as 離開 does, instead of going through QDialog::reject.
void fmOrderI::reject() {
    cmdCancel_Click();
}

void fmOrderI::closeEvent(QCloseEvent* e) {
    // Hidden, never unloaded.
    elaMsg->setCaption(QString());
    // isEnabled does not depend on visibility. While cmdExit is enabled, even hidden, a close is
    // turned into cmdExit_Click and the event is ignored. Only a disabled cmdExit lets QDialog
    // handle the close.
    if (cmdExit->isEnabled()) {
        cmdExit_Click();
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void fmOrderI::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // The room the window gains beyond its design size goes to the grid; the date line and the
    // order box take a share of the width, so a long date or bill number is not cut.
    const int dw = std::max(0, width() - twipsToPx(kDesignWidth));
    const int dh = std::max(0, height() - twipsToPx(kDesignHeight));
    const int pidExtra = std::min(dw / 4, twipsToPx(900));
    const int dateExtra = dw / 3;
    auto at = [](QWidget* w, int left, int top, int width, int height, int dx, int gw, int gh) {
        w->setGeometry(twipsToPx(left) + dx, twipsToPx(top), twipsToPx(width) + gw, twipsToPx(height) + gh);
    };
    at(elaHead, 0, 0, 10995, 495, 0, dw, 0);
    at(lblHead[2], 7485, 120, 3330, 330, dw - dateExtra, dateExtra, 0);
    at(elaMain, 60, 570, 10905, 6960, 0, dw, dh);
    at(Label2, 30, 270, 855, 315, 0, 0, 0);
    at(txtOrderPID, 900, 180, 1425, 375, 0, pidExtra, 0);
    // The controls right of txtOrderPID shift by the width it gained, so they do not overlap it.
    at(Label1, 2460, 240, 765, 405, pidExtra, 0, 0);
    at(txtCustTotal, 3240, 180, 555, 390, pidExtra, 0, 0);
    at(lbl, 3900, 240, 975, 360, pidExtra, 0, 0);
    at(txtOrderAmt, 4830, 180, 1305, 390, pidExtra, 0, 0);
    at(Label3, 6450, 240, 1155, 360, pidExtra, 0, 0);
    at(lblOrderTime, 7650, 240, 2925, 360, pidExtra, 0, 0);
    at(fgOrder, 120, 645, 10650, 6165, 0, dw, dh);
    at(elaSBar, 0, 7650, 10995, 555, 0, dw, 0);
    // at() keeps the design top; the bar is then moved down by dh so it stays at the bottom.
    elaSBar->move(0, twipsToPx(7650) + dh);
    at(elaMsg, 1710, 105, 6240, 375, 0, dw, 0);
    at(lblStatus, 8145, 195, 1365, 345, dw, 0, 0);
    at(cmdCancel, 9570, 60, 1275, 450, dw, 0, 0);
    at(cmdExit, 9720, 60, 1200, 465, dw, 0, 0);
}

// ---------------------------------------------------------------- the openers

QString ItemsSql(const QString& where, const QString& orderBy) {
    // where and orderBy go into the text as given, so callers quote values with QuotStr. The
    // column order must match kItemFormat and the column constants.
    return QStringLiteral(
               "Select OrderTime, ListNo, ItemName, PriceCap, Price, Qty, Amt, KPort, Remark, KPMark, "
               "KSMark, "
               "ItemType, TypeNo, OrderUserID, POSID, RNo, ServType, DelMark, FileDate, UpdDate From ORDERI "
               "Where ") +
           where + QStringLiteral(" Order By ") + orderBy;
}

// The table name is quoted with QuotStr. Columns come back as OrderPID 0, CustTotal 1, OrderAmt 2,
// FileDate 3 and CheckNo 4; OpenTableOrder reads 0, 1 and 3.
QString OpenOrderSql(const QString& tblName) {
    return QStringLiteral(
               "Select OrderPID, CustTotal, OrderAmt, FileDate, CheckNo From OrderH Where OPdate is NULL and "
               "TblName = ") +
           basBase::QuotStr(tblName) + QStringLiteral(" and BillTime = ") + basBase::QuotStr(QString()) +
           QStringLiteral(" Order By TblSeq");
}

QString OrderTimeText(const QString& fileDate) {
    const std::optional<QDateTime> when = basBase::ReadDate(fileDate);
    return when ? basBase::FormatDate(*when, QStringLiteral("MM/DD HH:NN")) : fileDate;
}

namespace {

// The link for an opener's requests; false (the busy line shown) while another operation holds it.
bool TakeLink(const console::StoreLink& link, basSOCKET::LinkHold& hold) {
    // A hold that converts to true means the link was taken. Otherwise the busy text goes to the
    // status panel and the result is false.
    if (hold) return true;
    ShowStatus(link, basSOCKET::LinkBusyText());
    return false;
}

}  // namespace

// The bill comes from fg1's current row, from row 1 on. Column 1 gives the date, column 3 the
// check number and column 5 the guests.
void cmdOrderI_Click(const DayView& checks, fmOrderI& w) {
    const console::StoreLink& link = checks.link;
    basBase::Guard(QStringLiteral("fmHX60KW_cmdOrderI_Click"), [&] {
        const Grid& bills = *checks.grid;
        const int r = bills.Row();
        if (r < 1 || r >= bills.Rows()) return;
        const QString checkNo = CellOf(bills, r, 3);
        {
            // The braces end the hold before ShowForm, so the link is released before the window
            // blocks in exec.
            basSOCKET::LinkHold hold(QStringLiteral("cmdOrderI_Click"));
            if (!TakeLink(link, hold)) return;
            platform::ui().setWaitCursor(true);
            if (!Ask(link, w.fgOrder,
                     ItemsSql(QStringLiteral("refCheckNo = ") + basBase::QuotStr(checkNo),
                              QStringLiteral("OrderPID, OrderTime, ListNo")))) {
                ShowTimeOut(link);
                return;
            }
        }
        w.fvStore = link.storeName();
        w.txtOrderPID->setText(checkNo);
        w.txtCustTotal->setText(CellOf(bills, r, 5));
        w.lblTblName->clear();
        w.lblOrderTime->clear();
        platform::ui().setWaitCursor(false);
        const bool byCheck = true;
        w.ShowForm(QString(), CellOf(bills, r, 1), &byCheck);
    });
    // The early returns inside the Guard skip the reset above. This line clears the wait cursor on
    // every path, errors included.
    platform::ui().setWaitCursor(false);
}

void OpenTableOrder(const SeatingView& v, fmOrderI& w, const QString& tblName) {
    const console::StoreLink& link = v.link;
    Grid* const fgTmp = v.fgTmp;
    basBase::Guard(QStringLiteral("fmHX60KW_cmdTBL_Click"), [&] {
        QString orderPID, custTotal, fileDate;
        {
            basSOCKET::LinkHold hold(QStringLiteral("cmdTBL_Click"));
            if (!TakeLink(link, hold)) return;
            platform::ui().setWaitCursor(true);
            // fgTmp is emptied first, so Rows() == 0 afterwards means the reply brought no open
            // order. Only row 0, the lowest TblSeq, is used.
            fgTmp->setRows(0);
            Ask(link, fgTmp, OpenOrderSql(tblName));
            if (fgTmp->Rows() == 0) {
                ShowStatus(link, QStringLiteral("No OrderH found.."));
                return;
            }
            orderPID = CellOf(*fgTmp, 0, 0);
            custTotal = CellOf(*fgTmp, 0, 1);
            fileDate = CellOf(*fgTmp, 0, 3);
            if (!Ask(link, w.fgOrder,
                     ItemsSql(QStringLiteral("OPDate is NULL and OrderPID = ") + basBase::QuotStr(orderPID),
                              QStringLiteral("OrderTime, ListNo")))) {
                ShowTimeOut(link);
                return;
            }
        }
        w.fvStore = link.storeName();
        w.txtOrderPID->setText(orderPID);
        w.txtCustTotal->setText(custTotal);
        w.lblTblName->setText(tblName);
        w.lblOrderTime->setText(OrderTimeText(fileDate));
        platform::ui().setWaitCursor(false);
        const bool byCheck = false;
        w.ShowForm(orderPID, v.txtOPDate->text(), &byCheck);
    });
    platform::ui().setWaitCursor(false);
}

}  // namespace pages
