#pragma once
// The order-item window fmOrderI and its two openers: "帳單明細" on the checks page (the items of
// the chosen bill) and a table button on the seating page (the items of the table's open order).
//
// Each opener holds the store link for its requests, loads the items into fgOrder, fills the
// header boxes and calls ShowForm, which completes the header and shows the window modally; the
// link is free again while the window is shown, so the main form's timers (the seating refresh)
// go on using it. An opener pressed while another operation holds the link is refused with the
// busy line. When the item query takes no answer (or the link fails), the window is not opened
// and the main form's status panel shows "作業逾時": an emptied list would pass for a bill
// without items. The window only shows; nothing in it changes store data.
#include <QDialog>
#include <QString>
#include <QVariant>
#include <vector>

#include "console/fmKWEN_services.h"
#include "pages/PageViews.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QFrame;
namespace platform {
class Grid;
class StatusPanel;
}  // namespace platform

namespace pages {

class fmOrderI : public QDialog, public console::OrderWindow {
    Q_OBJECT
  public:
    explicit fmOrderI(QWidget* parent = nullptr);

    // The main form's set-up loads the window once, hidden: Form_Load and InitForm.
    void Load() override;
    void Form_Load();
    void InitForm();
    // Completes the header (mode labels, date line, sum, item count) and shows the window
    // modally; true once it has been hidden again, false when an error stopped it first.
    // pbByOCheck: true for a bill, false or absent for a table's open order.
    bool ShowForm(const QVariant& pvOrderPID, const QVariant& pvOPDate, const bool* pbByOCheck = nullptr);

    void fgOrder_Click();
    void cmdCancel_Click();
    void cmdExit_Click();
    void elaMsg_Click();

    // ---- controls (objectName = control name)
    QFrame *elaHead = nullptr, *elaMain = nullptr, *elaSBar = nullptr;
    QLabel* lblHead[3] = {};
    QLabel *lblTblName = nullptr, *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *lbl = nullptr;
    QLabel *lblOrderTime = nullptr, *lblMode = nullptr, *lblStatus = nullptr;
    QLineEdit *txtOrderPID = nullptr, *txtCustTotal = nullptr, *txtOrderAmt = nullptr;
    platform::Grid* fgOrder = nullptr;
    platform::StatusPanel* elaMsg = nullptr;
    QPushButton *cmdCancel = nullptr, *cmdExit = nullptr;
    // The store whose order the window shows, as an Overflow of its figures names it (the openers
    // set it from the page's link).
    QString fvStore;

  protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void reject() override;  // Esc: the cancel button's action

  private:
    bool m_loaded = false;
    std::vector<bool> m_marks;  // the selection mark of each row, as the clicks left them
};

// The item query of both openers: the twenty columns of ORDERI under the given condition and order.
QString ItemsSql(const QString& where, const QString& orderBy);
// The open orders of a table, lowest TblSeq first.
QString OpenOrderSql(const QString& tblName);
// A FileDate as "MM/DD hh:mm"; a text that does not read as a date is kept unchanged.
QString OrderTimeText(const QString& fileDate);
// The rows whose mark follows a click on row r of the item grid: r itself, and after an "S1" row
// the "A1", "T1" and "S2" rows directly below it, up to the first row of another type.
std::vector<int> MarkGroup(const platform::Grid& fgOrder, int r);

// "帳單明細": the items of the bill chosen in fg1.
void cmdOrderI_Click(const DayView& checks, fmOrderI& window);
// A table button: the items of the open order of the table tblName.
void OpenTableOrder(const SeatingView& seating, fmOrderI& window, const QString& tblName);

}  // namespace pages
