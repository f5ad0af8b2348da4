#pragma once
// frmWP4X8: the 4×8-inch slip form of the printing interface. Its print control lays out slips
// for a printer that takes paper 4 inches (5760 twips) wide: the check (bill) of one open check
// on framed pages, one table after another (PrintCheck), and the numbered order slip of one
// ordering round (PrintOrder). CheckPrn does nothing.
//
// The first printing call on an instance loads the form (controls and Form_Load) without showing
// it; the form is shown only as a modal preview and unloaded when that window is closed, and the
// next call loads it again. The form variables belong to the instance and keep their values
// across calls and loads, so a copy of an order slip prints the title of the last numbered one.
//
// Source files: frmWP4X8.cpp (window, load, printers, the empty members), frmWP4X8_check.cpp
// (check with its page head and foot), frmWP4X8_order.cpp (order slip with its head and foot).
#include <QString>
#include <QVariant>
#include <optional>

#include "dialogs/ModalForm.h"
#include "receipt_printing/OrderRecords.h"
#include "receipt_printing/SlipLayout.h"

namespace platform {
class PrintControl;
class StatusPanel;
}  // namespace platform
namespace receipt {
struct CheckBill;
}  // namespace receipt

class frmWP4X8 : public dialogs::ModalForm {
    Q_OBJECT
  public:
    explicit frmWP4X8(QWidget* parent = nullptr);
    ~frmWP4X8() override;

    // ---- form variables, in their order; kept for the life of the instance
    QVariant fvPrintCheckSkip;  // store parameter PrintCheckSkip as stored; "N" when missing
    QVariant fvCheckNo;         // check being printed
    QVariant fvBillTime;        // its bill time ("" = unpaid)
    QVariant fvOrderPID;        // order (table) whose items are on the current page
    QVariant fvCustTotal;       // guest count of that table
    QVariant fvCheckAmt;        // amount of the check
    QVariant fvSlipTitle;       // title (slip number) of the order slip
    QVariant fvOrderTime;       // round time shown by the order slip
    double fvLeftX = 0;         // left edge of the frame
    double fvTopY = 0;          // top edge of the frame
    double fvLineWidth = 0;     // width of the frame, of every rule and of the text area
    double fvPageHeight = 0;    // height of the frame

    // The page width the margins are taken from: 4 inches.
    static constexpr double kPageWidth = 5760;
    // The foot's text (its last line) stands this far above the frame's bottom, and this far
    // inside the frame's sides.
    static constexpr double kFootAbove = 250;
    static constexpr double kFootInside = 50;
    // Texts of the head keep this far inside the frame's right side.
    static constexpr double kFrameInside = 100;
    // An item row below this Y goes on the next page, after a continuation row (a page position).
    static constexpr double kRowBreakY = 9800;

    // ---- controls (while loaded; null otherwise)
    QWidget* elaMain = nullptr;
    platform::PrintControl* vsp = nullptr;
    platform::StatusPanel* elaSBar = nullptr;
    platform::StatusPanel* elaMsg = nullptr;

    bool IsLoaded() const { return m_loaded; }
    // Loads the form when it is not loaded: creates the controls and runs Form_Load. Not shown.
    void Load();
    // Hides the form and drops its controls; the form variables stay.
    void Unload();

    // ---- the interface. A preview is asked for by True alone (a Boolean); any other value
    // prints.
    // The check of one open check on the named printer; false when the printer is not installed
    // (a warning box), when there is no open check of that number (silently) or on a run-time
    // error (logged as "PrintCheck"; nothing is printed).
    bool PrintCheck(const QString& pvCPrinter, const QString& pvCheckNo, const QVariant& pvPreview);
    // Does nothing, loads nothing; an empty value.
    QVariant CheckPrn(const QVariant& pvCheckNo);
    // The order slip of one round on the order printer (HX6\KP\OPrinter); pvCopy "Y" draws no
    // number and prints the title this instance printed last.
    bool PrintOrder(const QString& pvOrderPID, const QString& pvOrderTime, const QVariant& pvPreview,
                    const std::optional<QString>& pvCopy = std::nullopt);

  private:
    void buildControls();
    void Form_Load();
    void vsp_NewPage();
    void Check_Head();
    void Check_Tail();
    // The check's pages: a new page (the foot, the page, the head); the item rows under the
    // head, table by table, ruled under; the totals low on the last page.
    void CheckPageBreak();
    void CheckItems(const std::vector<QSqlRecord>& items);
    void CheckTotals(const receipt::CheckBill& bill);
    void Order_Head(receipt::OrderHRecord& rec);
    void Order_Tail();
    // The order slip's data: the open order's head and the round's items; none after the box of a
    // missing head or of no items.
    struct OpenRound;
    std::optional<OpenRound> ReadOpenRound(const QString& orderPID, const QString& orderTime);
    // The item rows of the order slip under its head, each page continued under the head again.
    void OrderRows(receipt::OrderHRecord& head, const std::vector<QSqlRecord>& items);
    // The foot of a page of either document: the slip footer low in the frame, a longer one growing
    // up over the lower half of the rows' room at the most (on the check, no higher than the
    // totals' place); FootTop is the top of its first line, which the item rows keep above.
    void PageFoot();
    receipt::Foot FootLayout();
    double FootTop();
    // The lowest the check's totals block reaches: its five rows from kTotalsY.
    double CheckTotalsBottom();
    // Whether an item row (body, in format) goes on the next page after the continuation row:
    // it would start below kRowBreakY, or, when it is the last, it (and the rule under it) would
    // not end above the foot (footTop, as FootTop gives it in the rows' settings), or, when more
    // rows follow, the text of the continuation row that the next may need under it would not.
    bool RowGoesOn(const QString& format, const QString& body, const QString& continued, bool more,
                   double footTop);
    // True when a device of exactly that name is installed (letter case counts).
    bool Installed(const QString& printer) const;
    // Ends the document's call: the modal show of a preview (closing it unloads the form), the
    // pending events, the noted device set back.
    void Finish(const QString& notedDevice);
    // A store text for a cell of a table body.
    QString Cell(const QString& text) const;
    // gvMsg = text, in a box with the program's title.
    static void Box(const QString& text, int style);
    // The preview switch: the Boolean True alone.
    static bool IsTrue(const QVariant& v) { return v.typeId() == QMetaType::Bool && v.toBool(); }

    bool m_loaded = false;
    // Where the rows of the document being laid out start under its head, and what its foot keeps
    // clear of below them (the check's totals).
    double m_rowsTop = 0, m_footClear = 0;
};
