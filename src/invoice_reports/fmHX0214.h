#pragma once
// fmHX0214: the invoice report form of the store software — a heading, four pages (one business
// date, a period of days, a range of invoice numbers, settings) and a status bar. One instance,
// created on first use, whose load runs then; it works on the shared local database gCNT.
//
// Its files: fmHX0214.cpp the frame, load, set-up, exit and the buttons that hand over to a
// report; fmHX0214_inputs.cpp the date, number and option boxes; fmHX0214_daily.cpp,
// fmHX0214_period.cpp and fmHX0214_range.cpp the reports of each page; fmHX0214_tools.cpp the
// daily page's one-day summary, KTV export and invoice-number lookup; fmHX0214_periodtools.cpp
// the period page's void list, card-type summary and bill check; fmHX0214_ktv.cpp the period
// page's KTV monthly list and entertainment-tax form; fmHX0214_summary.cpp the summaries by
// register of a period and of a range of invoice numbers.
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "invoice_reports/RangeReports.h"

class QCloseEvent;

namespace platform {
class FocusValidation;
class Grid;
class StatusPanel;
class TabStrip;
}  // namespace platform

namespace invoice_reports {

// What the set-up reads: the report options under HX6\IP, the store switches and register, the
// store parameter ShiftReportByPOSID (as getParamValue found it) and the operating date.
struct InitFormInput {
    QString invPrintType;
    QString chkInv3Lmonth, chkNoPageBreak, chkNoPageNo, chkWithCheckNo;
    QString useCardType, ktvMode;
    std::optional<QString> shiftReportByPOSID;  // nullopt: no row, or an empty value
    QString posID;
    QString opDate;
};

// What the set-up makes of it, step by step. A default date of nullopt stops the set-up after
// the heading (the operating date is no date): the date boxes, the month list and the page stay
// as they were.
struct InitFormPlan {
    bool showPrint = true, showInvListA = false;
    bool tickInv3Lmonth = false, tickNoPageBreak = false, tickNoPageNo = false, tickWithCheckNo = false;
    bool showCardTypeSum = false, showByPOSID = false;
    bool showPOSID = false;  // lblPOSID and txtPOSID; when shown txtPOSID receives posText
    QString posText;
    bool showKTVSaveCSV = false;
    QString headDate;                    // lblHead(2)
    std::optional<QString> defaultDate;  // txtOpDate, txtDateB and txtDateE
};

InitFormPlan PlanInitForm(const InitFormInput& in);

class fmHX0214 : public QWidget {
    Q_OBJECT
  public:
    // The one instance of the program: created, and loaded, on first use.
    static fmHX0214& instance();
    // A form that is not yet loaded (instance() loads the program's; tests make their own).
    explicit fmHX0214(QWidget* parent = nullptr);
    ~fmHX0214() override;

    // ---- public methods: the reports (each in the file of its page)
    virtual void Inv3Lmonth();
    virtual void PrintMonthRPT(const QVariant& pvDateB, const QVariant& pvDateE);
    virtual void PrintInvList(const QVariant& pvOPDate);
    virtual void PrintCardTypeSum(const QVariant& pvDateB, const QVariant& pvDateE);
    virtual void PrintKTVMonthList(const QVariant& pvDateB, const QVariant& pvDateE);
    virtual void PrintKTVdetail(const QVariant& pvOPDate);
    virtual void PrintINVDetail(const QVariant& pvOPDate, const QVariant& pvDateE = QVariant());
    virtual void PrintMonthList(const QVariant& pvDateB, const QVariant& pvDateE);

    // ---- load, set-up, closing, hand-over buttons (fmHX0214.cpp)
    void Form_Load();
    void InitForm();
    bool Form_QueryUnload();  // true: the close is refused
    void cmdExit_Click();
    void elaMsg_Click();
    void tabPage_Switch(int newTab);
    void cmdPrint_Click();
    void cmdPrintInv_Click();
    void InvListDetail_Click();
    // The entertainment-tax daily list of the business date in txtOpDate (fmHX0214_daily.cpp).
    void cmdInvListA_Click();
    // The one-day summary of the business date in txtOpDate on the bill printer, full or short;
    // they return when the preview closes (fmHX0214_tools.cpp).
    void cmdPrintTM_Click();
    void cmdPrintTM_S_Click();
    // The KTV export of the business date in txtOpDate to a Tab-separated file the user names.
    void cmdKTVSaveCSV_Click();
    // The invoices whose number begins with the typed text, in a list for viewing.
    void cmdQryInvNo_Click();

    // ---- input and option boxes (fmHX0214_inputs.cpp)
    void txtOpDate_DblClick();
    void txtDateB_DblClick();
    void txtDateE_DblClick();
    void txtOpDate_Validate(bool& Cancel);
    void txtDateB_Validate(bool& Cancel);
    void txtDateE_Validate(bool& Cancel);
    void cboMonth_Click();
    void txtInvNoB_DblClick();
    void txtInvNoE_DblClick();
    void txtUnUseNoB_DblClick();
    void txtUnUseNoE_DblClick();
    void chkInv3Lmonth_Click();
    void chkWithCheckNo_Click();
    void chkNoPageBreak_Click();
    void chkNoPageNo_Click();

    // ---- the period page's report buttons (fmHX0214_period.cpp)
    void cmdMonthList_Click();
    void cmdMonthRpt_Click();
    // The monthly list on the bill printer; returns when its preview closes.
    void cmdTM88MonthRpt_Click();
    // "月發票明細表(娛樂稅)": the entertainment-tax application form (fmHX0214_ktv.cpp).
    void cmdMonthRpt2_Click();

    // ---- the period page's void list, card-type summary and bill check (fmHX0214_periodtools.cpp)
    void cmdVoidList_Click();
    void cmdCardTypeSum_Click();
    void cmdInvCheck_Click();

    // ---- the range page (fmHX0214_range.cpp)
    // The check of the two number boxes: at the first failure its message in an exclamation box
    // and false.
    bool CheckInvNoRange();
    void cmdNextBatch_Click();
    void cmdSumInv_Click();
    void cmdSumInv3_Click();
    void cmdSumInv4_Click();

    // ---- the three-part summaries by register (fmHX0214_summary.cpp)
    // The period's summary on a decorated preview, shown without waiting.
    void cmdSumList3_Click();
    // The number range's summary on the bill printer, shown modally.
    void cmdSumInv2_Click();

    enum Page { kDailyPage = 0, kPeriodPage, kRangePage, kSettingsPage, kPageCount };

    // ---- frame
    QWidget* elaHead = nullptr;
    std::array<QLabel*, 3> lblHead{};
    platform::TabStrip* tabPage = nullptr;
    std::array<QWidget*, 2> elapage{};  // pages 0 and 1
    QWidget* vsElastic1 = nullptr;      // page 2
    QWidget* vsElastic2 = nullptr;      // page 3
    QWidget* elaSBar = nullptr;
    QLabel* lblMode = nullptr;
    platform::StatusPanel* elaMsg = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* cmdExit = nullptr;

    // ---- page 0 "單日明細表"
    QLineEdit* txtOpDate = nullptr;
    QPushButton *cmdPrintInv = nullptr, *cmdPrint = nullptr, *cmdInvListA = nullptr;
    QPushButton *cmdPrintTM = nullptr, *cmdPrintTM_S = nullptr, *cmdKTVSaveCSV = nullptr,
                *cmdQryInvNo = nullptr;
    platform::Grid* fglist = nullptr;
    QCheckBox *chkNoPageBreak = nullptr, *chkNoPageNo = nullptr;

    // ---- page 1 "月份明細表"
    QComboBox* cboMonth = nullptr;
    QLineEdit *txtDateB = nullptr, *txtDateE = nullptr;
    QPushButton* InvListDetail = nullptr;
    QLabel* lblPOSID = nullptr;
    QLineEdit* txtPOSID = nullptr;
    QCheckBox* chkByPOSID = nullptr;
    QPushButton *cmdVoidList = nullptr, *cmdInvCheck = nullptr, *cmdMonthRpt = nullptr,
                *cmdMonthList = nullptr, *cmdCardTypeSum = nullptr, *cmdTM88MonthRpt = nullptr,
                *cmdSumList3 = nullptr, *cmdMonthRpt2 = nullptr;

    // ---- page 2 "三聯式報表"
    QLineEdit *txtInvNoB = nullptr, *txtInvNoE = nullptr;
    QCheckBox* chkInv3Lmonth = nullptr;
    QPushButton *cmdNextBatch = nullptr, *cmdSumInv = nullptr, *cmdSumInv2 = nullptr, *cmdSumInv3 = nullptr,
                *cmdSumInv4 = nullptr;

    // ---- page 3 "其它設定"
    QLineEdit *txtUnUseNoB = nullptr, *txtUnUseNoE = nullptr;
    QCheckBox* chkWithCheckNo = nullptr;

    // Whether the form sees keys before its controls (set by the load; no key of the form's own
    // is handled).
    bool KeyPreview = false;

  protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void buildFrame();
    QWidget* buildDailyPage();
    QWidget* buildPeriodPage();
    QWidget* buildRangePage();
    QWidget* buildSettingsPage();
    // The handlers of the boxes (fmHX0214_inputs.cpp), connected once by the frame.
    void InitInputs();
    // The handlers of each page's report buttons (in the page's file), connected once by the frame.
    void InitDailyReports();
    void InitPeriodReports();
    void InitTaxFormReports();
    void InitPeriodTools();
    void InitRangeReports();
    void InitRegisterSummaries();
    void InitDailyTools();
    void PrintDaySummary(bool shortForm);

    // The business date of the daily page's buttons: the stored form of txtOpDate; when it is
    // empty, "請選擇營業日期" in the status panel and nothing (the button does nothing else).
    std::optional<QString> DailyBusinessDate();

    // The period of the period page's report buttons: the first and the last day, as dates.
    struct Period {
        QDate b, e;
    };
    // The period check: txtDateB and txtDateE read as query dates. A box that reads as no date
    // (the empty box included) raises the conversion error, which the button's guard logs under
    // the button's name; an end before the start shows "結束日期比開始日期大, 請檢查" in the status
    // panel (two beeps) and gives no period. The boxes keep their texts in both cases.
    std::optional<Period> CheckPeriod();
    // The plain report button of the period page: under logName, the period check, then the
    // hourglass and report(b, e); the pointer back to the default at the end in every case.
    void RunPeriodButton(const QString& logName, const std::function<void(const Period&)>& report);

    // Date boxes (fmHX0214_inputs.cpp).
    bool isDateBox(QWidget* w) const;
    bool validateDateBox(QWidget* box);
    void pickDateInto(QLineEdit* box, const char* logName);
    void keypadInto(QLineEdit* box, const char* logName);
    void saveOption(QCheckBox* box);
    // A list of the number range on the bill printer (fmHX0214_range.cpp).
    using LayOutList = void (*)(platform::PrintControl&, const RangeHead&, const InvoiceSource&);
    void billPrinterList(const QString& logName, LayOutList layOut, bool withSeller);

    platform::FocusValidation* m_validation = nullptr;
    // The file dialog's name: kept for the life of the form, proposed again on the next export.
    QString m_dlgFileName;
};

}  // namespace invoice_reports
