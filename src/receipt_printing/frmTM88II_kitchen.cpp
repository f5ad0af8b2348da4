// frmTM88II: the dish-out ticket of one kitchen station (bar "PB" on the bar printer, every other
// station on the kitchen printer) for one ordering batch, numbered per station, with its page head.
#include "base/FigureText.h"
#include "base/TextForms.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "base/fdHX6.h"
#include "platform/PrintControl.h"
#include "receipt_printing/frmTM88II.h"

using basBase::PlainNumber;

// Returns FrameRun's result. It also returns true when the body found no rows for this station, so
// an empty batch is not reported to the caller as a failure.
bool frmTM88II::PrintKB(const QString& pvOrderPID, const QString& pvOrderTime, const QString& pvKPort,
                        bool pvPreview) {
    // Only the exact code "PB" picks the BPrinter rule. Every other station, "PK" included, prints
    // by the KPrinter rule.
    const bool bar = pvKPort == QLatin1String("PB");
    const DocRule& rule =
        Rule(QStringLiteral("PrintKB"), bar ? QStringLiteral("BPrinter") : QStringLiteral("KPrinter"));
    // Set inside the body only in the empty-batch case, so that case can be told apart from the
    // other false returns once FrameRun is done.
    bool nothingToPrint = false;
    const bool printed = FrameRun(rule, pvPreview, QString(), [&] {
        std::optional<receipt::OrderHRecord> rec = OpenOrderHead(pvOrderPID, false);
        if (!rec) return false;
        QString sort;
        // The ticket sorts by type only when the KPSortByType parameter is found and reads Y in
        // any letter case. If the lookup fails or holds anything else, the rows follow ListNo
        // alone.
        const bool byType = basADODB::getParamValue(QStringLiteral("KPSortByType"), sort) &&
                            sort.toUpper() == QLatin1String("Y");
        // Picks the rows with no OPDate that belong to this order, this ordering time and this
        // station, through index IX_ORDERI_2.
        const std::vector<QSqlRecord> items =
            Rows(QStringLiteral("SELECT * FROM ORDERI") + basADODB::IndexedBy(QStringLiteral("IX_ORDERI_2")) +
                 QStringLiteral(" WHERE OPDate IS NULL") + QStringLiteral("   AND ") +
                 basADODB::SameTextInOneTable(QStringLiteral("OrderPID"), basBase::QuotStr(pvOrderPID)) +
                 QStringLiteral("   AND ") +
                 basADODB::SameTextBeside(QStringLiteral("OrderTime"), basBase::QuotStr(pvOrderTime)) +
                 QStringLiteral("   AND ") +
                 basADODB::SameTextBeside(QStringLiteral("KPort"), basBase::QuotStr(pvKPort)) +
                 (byType ? QStringLiteral(" ORDER BY TypeNo, ListNo") : QStringLiteral(" ORDER BY ListNo")));
        // Returning false ends the body early, but nothingToPrint makes the method's result true
        // anyway.
        if (items.empty()) {  // nothing of this batch for the station: done
            nothingToPrint = true;
            return false;
        }

        // The station number is drawn only after rows were found, so no number is drawn for an
        // empty batch. DrawNo fills number by reference, and a false return shows a box and stops
        // the ticket.
        long number = 0;
        if (!basADODB::DrawNo(pvKPort, fdHX6::settings().gvNoBy, number)) {
            CriticalBox(basADODB::NVMSG(QStringLiteral("自動編號程序錯誤")));
            return false;
        }
        // Bar and "PK" tickets get a title made of the station code, 出菜單- and the number formatted
        // by the pattern "0000". Every other station gets the bare number stored as a qlonglong.
        if (bar || pvKPort == QLatin1String("PK"))
            m_obj.fvSlipTitle =
                pvKPort + QStringLiteral("出菜單-") + basBase::FormatNum(number, QStringLiteral("0000"));
        else
            m_obj.fvSlipTitle = static_cast<qlonglong>(number);

        // Font and table settings for the item rows, handed to FramedDocument together with the
        // head and row builders.
        const auto rowSettings = [&] {
            vsp->setTableBorderCode(platform::kBorderNone);
            vsp->setAlignmentCode(platform::kAlignLeftBaseline);
            vsp->setFontSize(12);
            vsp->setFontBold(false);
        };
        // Each item becomes one four-column row: list number, name, quantity and remark, with
        // cells split by '|' and the row closed by ';'.
        const auto rowTables = [&](const QSqlRecord& row) {
            const double listNo = receipt::ColNum(row, QStringLiteral("ListNo"));
            const double qty = receipt::ColNum(row, QStringLiteral("Qty"));
            const QString name = receipt::ItemLineName(row, receipt::kFramedNames);
            return std::vector<SlipTable>{{QStringLiteral("^500|<2000|>500|<800;"),
                                           PlainNumber(listNo) + QStringLiteral("|") + Cell(name) +
                                               QStringLiteral("|") + PlainNumber(qty) + QStringLiteral("|") +
                                               Cell(receipt::ColText(row, QStringLiteral("Remark"))) +
                                               QStringLiteral(";"),
                                           {1, 3}}};
        };
        // The station ticket is framed at the load's line width, where the order slip uses the
        // fixed kFrameWidth.
        FramedDocument(
            pvOrderTime, items, [&] { KB_Head(*rec); }, rowSettings, rowTables, m_load.fvLineWidth);
        return true;
    });
    return printed || nothingToPrint;
}

// Page head of the station ticket, run under GuardLocal with the name KB_Head. It writes the title
// line, a row with the table and page number, a row with the date and ordering time, and then bold
// column captions bordered below.
void frmTM88II::KB_Head(receipt::OrderHRecord& rec) {
    basADODB::GuardLocal(QStringLiteral("KB_Head"), [&] {
        TitleLine(m_load.fvLineWidth);
        vsp->setAlignmentCode(platform::kAlignLeftBaseline);
        vsp->setFontSize(10);
        vsp->setFontBold(false);
        vsp->setTableBorderCode(platform::kBorderNone);
        vsp->setLayoutPair(vsp->lineSpacing(), 70);
        // Both head rows share one format, so their caption and value columns line up.
        const QString format = QStringLiteral(">900|<1200|>900|<800;");
        // The page number comes from vsp->currentPage() at the moment the head is drawn, formatted
        // by "##".
        vsp->addTable(format, QString(),
                      QStringLiteral("桌 次:|") + Cell(rec.OrderPID.toString()) + QStringLiteral("|頁 次:|") +
                          basBase::FormatNum(vsp->currentPage(), QStringLiteral("##")) + QStringLiteral(";"));
        vsp->addTable(format, QString(),
                      QStringLiteral("日 期:|") + basBase::DBDateDisp(rec.OrderDate) +
                          QStringLiteral("|時 間:|") + Cell(m_obj.fvOrderTime.toString()) +
                          QStringLiteral(";"));
        // Leaves a gap of 100 between the head rows and the column captions.
        vsp->setCurrentY(vsp->currentY() + 100);
        vsp->setTableBorderCode(platform::kBorderBelow);
        vsp->setAlignmentCode(platform::kAlignLeftBaseline);
        vsp->setFontSize(10);
        vsp->setFontBold(true);
        // The caption widths 550/1900/550/800 differ from the item rows' 500/2000/500/800,
        // although both add up to 3800.
        vsp->addTable(QStringLiteral("^550|<1900|>550|<800;"), QString(),
                      QStringLiteral("項次|品   名|數量|備註;"));
        // Bold is switched off again so that text written after the captions is not bold.
        vsp->setFontBold(false);
    });
}
