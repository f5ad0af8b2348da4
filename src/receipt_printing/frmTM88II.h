#pragma once
// frmTM88II: the receipt-printer form, the printing interface of the store program. Its public
// methods print order slips, kitchen tickets, reprints, to-go and pack slips, the kitchen table
// list and checks, either on its print control `vsp` or as ESC/POS bytes straight to a port.
//
// Every document method (the port documents too) and IsPrinterInstalled work on a loaded form:
// the first of them loads it, without showing it; OpenDrawer loads nothing. The form is shown
// only as a modal preview and unloaded when that window is closed; the next call loads it again. Each load
// creates a fresh print control and reads the store's printing settings afresh (LoadValues). The other form
// variables (ObjectValues) belong to the object and keep their values across loads, so a copy of an order
// slip can print the title of the last numbered one.
//
// Source files by family of documents: frmTM88II.cpp (window, load, printers, the document
// frame), frmTM88II_order.cpp (framed order slip), frmTM88II_kitchen.cpp (kitchen and bar
// tickets), frmTM88II_roll.cpp (roll order slip, reprint), frmTM88II_togo.cpp (number and pack
// slips), frmTM88II_tbllist.cpp (kitchen table list); the port documents and checks each in a
// file of their own.
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

#include "base/Guard.h"
#include "dialogs/ModalForm.h"
#include "receipt_printing/EscPos.h"
#include "receipt_printing/OrderRecords.h"
#include "receipt_printing/SlipLayout.h"

namespace platform {
class ByteSink;
class PrintControl;
class StatusPanel;
}  // namespace platform
namespace receipt {
struct CheckBill;
struct CheckData;
class CheckReader;
struct StationTickets;
}  // namespace receipt

class frmTM88II : public dialogs::ModalForm {
    Q_OBJECT
  public:
    explicit frmTM88II(QWidget* parent = nullptr);
    ~frmTM88II() override;

    // ---- form variables
    // Number of the last kitchen-station ticket, left for the caller.
    QVariant KPortSlipNo;

    // Set by each load (Form_Load); a load that fails half way leaves the rest as they were.
    struct LoadValues {
        QString fvTaxCap;               // caption of the tax line on checks
        QString fvTakeOutNS;            // take-away items free of service charge
        QString fvPrintCheckEnterTime;  // seated time on checks
        QString fvCheckInvNo;           // invoice numbers on paid checks
        QString fvPrintVIPName;         // member name on checks
        QString fvPackSumKPTYPE;        // pack slip quantities per kitchen type
        QString fvPrintCheckSkip;       // checks leave out zero lines
        double fvLeftX = 0;             // left origin of every document; the left margin
        double fvTopY = 0;              // top origin
        double fvLineWidth = 0;         // length of rule lines from fvLeftX
        double fvPageHeight = 0;        // height of a framed page
        QString fvHideTimeMark;         // checks without the check-number and time lines
        QString fvPrintOrderListAll;    // order slips list every batch of the order
    };
    // Written by the documents for the document being printed; they keep the last values.
    struct ObjectValues {
        QVariant fvCheckNo;    // check being printed
        QVariant fvBillTime;   // its settle time ("" = unpaid)
        QVariant fvOrderPID;   // order (table) in the current check head
        QVariant fvCustTotal;  // guests of the check head
        QVariant fvCheckAmt;   // amount of the check
        QVariant fvServID;     // server of the check
        QVariant fvUserID;     // cashier of the check
        QVariant fvVIPNo;      // member of the check
        QVariant fvPayCap;     // payment label of the check
        QVariant fvSlipTitle;  // title (slip number) of the slip being printed
        QVariant fvOrderTime;  // first five characters of the batch time being printed
    };
    const LoadValues& loadValues() const { return m_load; }
    const ObjectValues& objectValues() const { return m_obj; }

    // ---- controls (while loaded; null otherwise)
    platform::PrintControl* vsp = nullptr;
    platform::StatusPanel* elaSBar = nullptr;
    platform::StatusPanel* elaMsg = nullptr;

    bool IsLoaded() const { return m_loaded; }
    // Loads the form when it is not loaded: creates the controls and runs Form_Load. Not shown.
    void Load();
    // Hides the form and drops its controls; the object and its ObjectValues stay.
    void Unload();

    // ---- the interface, in its order (text arguments as QString, switches as bool)
    bool TM_LptKLIST(const QString& pvOrderPID, const QString& pvOrderTime, const QString& pvLPTport);
    bool RePrintOrder(const QString& pvOrderPID, const QVariant& pvOrderDate,
                      const std::optional<QString>& pvItemSum = std::nullopt);
    bool TM_LPTKPort(const QString& pvOrderPID, const QString& pvOrderTime, const QString& pvKPort,
                     const QString& pvLPTport, const QVariant& pvPrintList, const QVariant& pvPrintItem);
    bool TM_LPTtogo(const QString& pvTblName, const QVariant& pvTblSeq, const QString& pvOrderTime,
                    const QString& pvLPTport);
    bool PrintToGo(const QString& pvTblName, const QVariant& pvTblSeq, const QString& pvOrderTime,
                   bool pvPreview);
    bool PrintPack(const QString& pvTblName, const QVariant& pvTblSeq, const QString& pvOrderTime,
                   bool pvPreview);
    bool TM_LPTorder(const QString& pvOrderPID, const QString& pvOrderTime, const QString& pvLPTport,
                     const std::optional<QString>& pvCopy = std::nullopt,
                     const std::optional<QVariant>& pvOrderDate = std::nullopt);
    bool TM_LPTpack(const QString& pvTblName, const QVariant& pvTblSeq, const QString& pvOrderTime,
                    const QString& pvLPTport);
    bool TM_LPTCheck(const QString& pvLPTport, const QString& pvCheckNo);
    // Kitchen or bar ticket of one station for one batch.
    bool PrintKB(const QString& pvOrderPID, const QString& pvOrderTime, const QString& pvKPort,
                 bool pvPreview);
    // Framed order slip of one batch; pvCopy "Y" reprints the title of the last order slip.
    bool PrintOrder(const QString& pvOrderPID, const QString& pvOrderTime, bool pvPreview,
                    const std::optional<QString>& pvCopy = std::nullopt);
    bool PrintOrderS1(const QString& pvOrderPID, const QString& pvOrderTime, bool pvPreview,
                      const std::optional<QString>& pvCopy = std::nullopt);
    bool PrintCheck(const QString& pvCPrinter, const QString& pvCheckNo, bool pvPreview);
    bool PrintCheckS1(const QString& pvCPrinter, const QString& pvCheckNo, bool pvPreview);
    // True when a printer of exactly that name is installed (letter case counts).
    bool IsPrinterInstalled(const QString& pvPrinter);
    // Sends nothing and changes nothing; it does not load the form.
    void OpenDrawer(const QVariant& pvControlCode);
    bool PrintTblList(const QString& pvCPrinter, const QString& pvItemDscp, const QString& pvTblList);

    // ---- the document frame of the print-control documents, one row per document and printer
    enum class PrinterCheck { None, NotEmpty, Installed };
    enum class PreviewRule { BothWays, Off, InHX0001 };
    enum class StatusKind { None, Text, MessageKey };
    struct DocRule {
        const char* method;      // the public method; errors are logged as "frmTM88II_" + method
        const char* printerKey;  // the printer's key in HX6\KP; "" takes the caller's printer
        PrinterCheck check;
        const char* refusal;  // box text of a failed check (Installed: followed by the name)
        int refusalStyle;     // its icon
        PreviewRule preview;
        bool previewFirst;  // the preview is set before the printer is read (else after the device)
        StatusKind statusKind;
        const char* status;  // status text after a previewed document, or its message key
        bool setBackDevice;  // the device the control had before is set back after the document
        basBase::ErrReport report;
    };
    static const std::vector<DocRule>& DocRules();
    // The running program's name (its file's base name), which decides whether the pack slip may
    // preview; another source can be put in (nullptr: the executable's name again).
    static QString RunningProgramName();
    static void SetRunningProgramName(std::function<QString()> source);
    // A "Y" switch of the store's printing settings (HX6\KP), read at each call: on only for "Y".
    static bool KpOn(const char* key);
    // The row of a method (and of its printer, where a method has several).
    static const DocRule& Rule(const QString& method, const QString& printerKey = QString());

    // ---- the frame of the port documents, one row per document
    // Where a port document writes its initialise, the pause and left alignment: right after the
    // port is opened, after its data were read, or never (it continues another document's stream).
    enum class PortInit { AtOpening, AfterRead, Never };
    struct PortRule {
        const char* method;
        const char* logName;  // its errors are logged under this name
        basBase::ErrReport report;
        PortInit init;
        std::vector<receipt::EscStep> end;  // its last writes, the cut last
        bool frameEnds;                     // the frame writes the end (else each ticket ends itself)
    };
    static const std::vector<PortRule>& PortRules();
    static const PortRule& PortRuleOf(const QString& method);
    // Where the port documents write: the port each call names (nullptr, the default), or this
    // sink in its place, with no port tested or opened (the bytes of a document in memory).
    void SetPortSink(platform::ByteSink* sink) { m_portSink = sink; }

  private:
    // ---- load and frame (frmTM88II.cpp)
    void buildControls();
    void Form_Load();
    QString LogName(const DocRule& rule) const;
    // A document in its frame: the guard under the method's log name (reported as the rule says),
    // FrameBegin, then body, the document's own steps; after a document that body laid out (it
    // returns true) the frame's finish. True after such a document; false when the check failed,
    // body stopped (false) or an error was raised.
    bool FrameRun(const DocRule& rule, bool pvPreview, const QString& callerPrinter,
                  const std::function<bool()>& body);
    // The frame up to the document's queries: loads the form, notes the control's device, takes
    // the printer, checks it, makes it the device and sets the preview, in the rule's order. False
    // when the check failed (its box shown); an unknown printer is a run-time error.
    bool FrameBegin(const DocRule& rule, bool pvPreview, const QString& callerPrinter, QString& notedDevice);
    // The frame after the end of the document: the modal show of a preview, then the device set back.
    void FrameFinish(const DocRule& rule, const QString& notedDevice);
    // The printer name of a document: its registry key, or the caller's name.
    QString FramePrinter(const DocRule& rule, const QString& callerPrinter) const;
    // The rule's check of the printer; a failed check shows its box and gives false.
    bool FrameCheck(const DocRule& rule, const QString& printer);
    // The printer becomes the control's device; an unknown name (and "" where no check ran) is a
    // run-time error.
    void FrameDevice(const DocRule& rule, const QString& printer);
    void FramePreview(const DocRule& rule, bool pvPreview);
    // After the end of the document: with the preview on, the status text, then the modal show.
    void FrameShow(const DocRule& rule);
    // After a completed document: the device noted at the start is set back where the rule says.
    void FrameSetBack(const DocRule& rule, const QString& notedDevice);
    // Shows the form modally; closing the window unloads it.
    void ShowModal();
    // Rows of a statement built in gvSQL (run on gCNT).
    static std::vector<QSqlRecord> Rows(const QString& sql);
    // gvMsg = text, shown in a critical box.
    void CriticalBox(const QString& text);
    // The open header of an order (the first row when there are several); none: the critical box
    // with the text of message "ErrorGetOrderH".
    std::optional<receipt::OrderHRecord> OpenOrderHead(const QString& orderPID, bool withServID);
    // A table row of a document: its format and body, and the columns of texts that give their
    // room to a figure that would not read in its own (PrintControl::figureRoom).
    struct SlipTable {
        QString format, body;
        std::vector<int> donors;
    };
    // A document of one batch on framed pages (order slip, kitchen ticket): the batch time noted,
    // the head, the tables of each item row from rowTables laid out with rowSettings (the rows of
    // an item go on a new page, after the foot of the page and before the head of the next, when
    // they would start below Y 7400 or run into the foot), a rule ruleLength long under the last
    // row, the foot, the end of the document.
    void FramedDocument(const QString& orderTime, const std::vector<QSqlRecord>& rows,
                        const std::function<void()>& head, const std::function<void()>& rowSettings,
                        const std::function<std::vector<SlipTable>(const QSqlRecord&)>& rowTables,
                        double ruleLength);
    // The title line of a slip's head: "     " and the title at Y fvTopY + 100, ruled under.
    void TitleLine(double ruleLength);
    // A store text for a cell of a table body.
    QString Cell(const QString& text) const;

    // ---- the port documents' frame (frmTM88II_port.cpp)
    // Tests the port (refused: the box "連接埠無法使用:" and the name as passed, false), opens it and
    // writes the document's bytes to it (PortBytes); the port is closed on every path. With a port
    // sink set, the bytes go to that sink instead.
    bool PortDocument(const PortRule& rule, const QString& pvLPTport, const std::function<bool()>& read,
                      const std::function<bool(receipt::EscPosWriter&)>& write);
    // The document's bytes on a sink: opens it (open, where given), writes the opening where the
    // rule puts it around read (false: the document ends there), has write put the body (false:
    // it ends there), writes the rule's end and gives true. A run-time error stops the writing and
    // is reported under the rule's log name. No event runs while the sink is open.
    bool PortBytes(const PortRule& rule, platform::ByteSink& sink, const std::function<void()>& open,
                   const std::function<bool()>& read,
                   const std::function<bool(receipt::EscPosWriter&)>& write);
    // Initialise, the half-second pause, left alignment.
    static void PortOpening(receipt::EscPosWriter& out);
    // The item tickets of a station's round on the open port of TM_LPTKPort, each with its status
    // line; a ticket that fails is logged and the next one follows.
    void StationItemTickets(const receipt::StationTickets& tickets, const std::vector<QSqlRecord>& items,
                            receipt::EscPosWriter& port);
    // One per-item kitchen ticket, under its own guard.
    bool TM_LPTKPortItem(const receipt::StationTickets& tickets, const QSqlRecord& item, int k,
                         receipt::EscPosWriter& port);
    // The next order-slip number ("O", prefix gvNoBy); a failing service leaves the audit row
    // "點單自動跳號錯誤:" naming the service that ran, and gives 0.
    static long DrawOrderSlipNo();

    // ---- framed order slip (frmTM88II_order.cpp)
    void Order_Head(receipt::OrderHRecord& rec);
    // The foot of the framed order slip and the kitchen ticket: the footer in the frame, its last
    // line where the one line of a short footer stands, a longer one growing up over the lower half
    // of the rows' room at the most; OrderFootTop is the top of its first line.
    void Order_Tail();
    receipt::Foot OrderFoot();
    double OrderFootTop();
    // The next number of the order slips (kind "O", prefix gvNoBy) as the title "點菜單號 - 0001";
    // a failed draw is audited and gives 0000. The title is the one a copy prints again.
    void NumberOrderSlip();
    // ---- roll documents: order slip, reprint, pack slip (frmTM88II_roll.cpp)
    // A rule fvLineWidth long from the left origin at the current Y.
    void RuleLine();
    // A line of text from the current X, wrapped where it would pass the rule's end (never off
    // the roll), then a line end.
    void RollLine(const QString& text);
    // The column captions of a roll slip under its head (a table in format), ruled under.
    void RollCaptions(const QString& format, const QString& captions);
    // The end of the head of the roll order slip and the reprint: a rule, then the captions of
    // name and quantity, and of the amount in amtFormat unless the amounts are hidden.
    void RollAmountCaptions(bool hideAmt, const QString& amtFormat);
    // The row of an item on the roll order slip and the reprint: the name, then the quantity and
    // the amount ("招待" for a complimentary line); with the amounts hidden the name carries
    // "[招待]" and no amount column follows.
    QString RollRowText(const QString& name, double qty, double amt, bool treat, bool hideAmt) const;
    // An item row of a roll document (name first, then its figures) as a table of the format: a
    // quantity or an amount that would not read at the row's size takes its room from the name.
    void RollItemRow(const QString& format, const QString& body);
    // The "點單金額:" row of an amount total, appended to the table above it.
    void OrderTotalRow(double total);
    // The roll order slip: its data (the open head, its joined tables and the items of the batch
    // or of every batch; none after the box of a missing head or of no items), then its head,
    // rows (their count; total: the whole amounts added) and foot on the control.
    struct RollOrderData;
    std::optional<RollOrderData> ReadRollOrder(const QString& pvOrderPID, const QString& pvOrderTime);
    void RollOrderHead(const RollOrderData& data, const QString& pvOrderPID, const QString& pvOrderTime,
                       bool hideAmt);
    int RollOrderRows(const RollOrderData& data, const QString& pvOrderTime, bool hideAmt, double& total);
    void RollOrderFoot(const QString& pvOrderPID, int lines, double total);
    // The reprint of an order of a given date: its data (none after the box of a missing head or
    // of no items), then its head and rows on the control.
    struct ReprintData;
    std::optional<ReprintData> ReadReprint(const QString& pvOrderPID, const QVariant& pvOrderDate,
                                           bool lineListing);
    void ReprintHead(const ReprintData& data, const QString& pvOrderPID, const QVariant& pvOrderDate,
                     bool hideAmt);
    void ReprintRows(const ReprintData& data, bool hideAmt);
    // ---- pack slip on the control (frmTM88II_togo.cpp): its data (none after the box of a missing
    // head, or silently without items to pack), then its head, rows (counting them) and foot with
    // the customer of a delivery.
    struct RollPackData;
    std::optional<RollPackData> ReadRollPack(const QString& orderPID, const QString& orderTime);
    void RollPackHead(const RollPackData& data, const QString& order, const QString& orderTime);
    void RollPackRows(RollPackData& data);
    void RollPackFoot(const RollPackData& data, const QString& pvTblName);
    // ---- kitchen and bar tickets (frmTM88II_kitchen.cpp)
    void KB_Head(receipt::OrderHRecord& rec);
    // ---- framed and roll checks
    void Check_Head();
    void Check_Tail();
    // The parts of the framed check's head, each at its Y (frmTM88II_check.cpp): the store's
    // name, the time row and its rule, the check number with the page number, the table with its
    // guests, the column captions; a part that takes more than its line gives how much more.
    double CheckHeadName();
    void CheckHeadTime(double y);
    double CheckHeadBill(double y);
    double CheckHeadTable(double y);
    void CheckHeadCaptions(double y);
    // The form variables of the check being printed, from its data, but the member, which the
    // roll check alone notes (frmTM88II_check.cpp).
    void NoteCheck(const receipt::CheckData& data);
    // The framed check (frmTM88II_check.cpp): its item rows, marking each change of table (gives
    // the deduction total), the complimentary groups of a grouped check and the totals low on the
    // last page.
    double FramedCheckItems(const receipt::CheckReader& reader, const receipt::CheckData& data);
    void FramedCheckTreats(const receipt::CheckReader& reader);
    void FramedCheckTotals(const receipt::CheckData& data, double deduction);
    // A new page (the foot, the page, the head) when the current Y is below y, or when rows of
    // this height at the current Y would pass the frame's bottom; true when it broke the page.
    bool FramedBreakAbove(double y, double height = 0);
    // Before each item and complimentary row: a new page below the rows' last Y, the rows' settings.
    void FramedRowStart();
    void FramedRowSettings();
    // A row of the item table (the mark of a further table, an item, a complimentary item), on
    // the next page when the frame cannot hold it below the current Y.
    void FramedRow(const QString& body);
    // An item or complimentary row: name, quantity, amount text.
    void FramedCheckRow(const QString& name, double qty, const QString& amount);
    void Check_HeadS1();
    // The head of the roll check from the form variables, as PrintCheckS1 lays it out or, with
    // the other parts, Check_HeadS1 (frmTM88II_rollcheck.cpp).
    struct RollHeadParts;
    void RollCheckHead(const RollHeadParts& parts);
    // The item rows of the roll check, marking each change of table; gives the deduction total.
    double RollCheckItems(const receipt::CheckReader& reader, const receipt::CheckData& data);
    // The complimentary groups of a grouped check.
    void RollCheckTreats(const receipt::CheckReader& reader);
    void RollCheckTotals(const receipt::CheckBill& bill, double deduction);
    // The payment breakdown, the signature line, the free foot lines, the seated time and footer.
    void RollCheckFoot(const receipt::CheckReader& reader, const receipt::CheckData& data);

    bool m_loaded = false;
    LoadValues m_load;
    ObjectValues m_obj;
    platform::ByteSink* m_portSink = nullptr;
    // The title the last order slip of this object printed; a copy prints it again.
    QVariant fvOrderSlipTitle;
    // Where the rows of the framed document being laid out start under its head.
    double m_rowsTop = 0;
};
