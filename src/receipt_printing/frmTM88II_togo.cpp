// frmTM88II: the slips of take-away orders, each on a printer of its own: the number slip handed
// to a take-away guest (no database) and the pack slip of one ordering batch (the lines to pack,
// item and portion counts, the optional amount total and, for delivery areas, the customer).
// Their errors are recorded silently.
#include "base/FigureText.h"
#include "base/TextForms.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "base/fdHX6.h"
#include "platform/PrintControl.h"
#include "platform/SettingsStore.h"
#include "receipt_printing/frmTM88II.h"

using basBase::PlainNumber;

namespace {
const QString kLineEnd = QStringLiteral("\r\n");
}  // namespace

bool frmTM88II::PrintToGo(const QString& pvTblName, const QVariant& pvTblSeq, const QString& pvOrderTime,
                          bool pvPreview) {
    return FrameRun(Rule(QStringLiteral("PrintToGo")), pvPreview, QString(), [&] {
        vsp->startDoc();
        vsp->setLayoutPair(110, 50);
        vsp->setAlignmentCode(platform::kAlignLeftBaseline);
        vsp->setCurrentX(500);
        vsp->setCurrentY(300);
        vsp->setFontSize(12);
        vsp->text(QStringLiteral("<號碼單>  點單時間:") + pvOrderTime + kLineEnd);
        vsp->setCurrentY(vsp->currentY() + 50);
        vsp->setCurrentX(800);
        vsp->drawLine(vsp->currentX(), vsp->currentY(), 2850, vsp->currentY());
        vsp->setCurrentX(500);
        vsp->setCurrentY(vsp->currentY() + 100);
        vsp->setFontBold(true);
        vsp->setFontSize(18);
        vsp->text(QStringLiteral("  ") + pvTblName + kLineEnd);
        vsp->setCurrentX(500);
        vsp->setCurrentY(vsp->currentY() + 100);
        vsp->text(QStringLiteral("  序號: ") + pvTblSeq.toString() + kLineEnd);
        vsp->setCurrentX(500);
        vsp->setCurrentY(vsp->currentY() + 100);
        vsp->setFontSize(12);
        vsp->text(QStringLiteral("  <") + fdHX6::settings().gsOPDate + QStringLiteral(">") + kLineEnd);
        vsp->endDoc();
        return true;
    });
}

bool frmTM88II::PrintPack(const QString& pvTblName, const QVariant& pvTblSeq, const QString& pvOrderTime,
                          bool pvPreview) {
    return FrameRun(Rule(QStringLiteral("PrintPack")), pvPreview, QString(), [&] {
        const QString tblSeq = pvTblSeq.toString();
        const QString orderPID = pvTblName + QStringLiteral("-") + tblSeq;
        const std::optional<QSqlRecord> head = OpenOrderRow(orderPID);
        if (!head) {
            CriticalBox(QStringLiteral("無法讀取點單資料"));
            return false;
        }
        const QVariant areaNo = head->value(QStringLiteral("AreaNo"));
        // a dine-in order packs only its take-away lines
        const bool takeAway = receipt::IsTakeAwayOrder(areaNo, head->value(QStringLiteral("TblNo")));
        std::vector<QSqlRecord> items;
        for (QSqlRecord& row :
             Rows(QStringLiteral("SELECT * FROM ORDERI") + QStringLiteral(" WHERE OrderPID = ") +
                  basBase::QuotStr(orderPID) + QStringLiteral("   AND OPDate IS NULL") +
                  QStringLiteral("   AND OrderTime = ") + basBase::QuotStr(pvOrderTime) +
                  QStringLiteral(" ORDER BY ListNo")))
            if (takeAway || receipt::IsTakeAwayService(receipt::ColText(row, QStringLiteral("ServType"))))
                items.push_back(std::move(row));
        if (items.empty()) return false;  // nothing to pack: no slip, no message

        // head
        vsp->startDoc();
        vsp->setLayoutPair(110, 50);
        vsp->setAlignmentCode(platform::kAlignLeftBaseline);
        vsp->setCurrentX(500);
        vsp->setFontSize(14);
        vsp->text(QStringLiteral("  <打包單>   ") + kLineEnd);
        vsp->setCurrentX(m_load.fvLeftX + 200);
        vsp->setCurrentY(vsp->currentY() + 100);
        vsp->setFontBold(true);
        vsp->setFontSize(18);
        vsp->text(pvTblName + QStringLiteral(" - ") + tblSeq + kLineEnd);
        vsp->setCurrentX(m_load.fvLeftX + 50);
        vsp->setCurrentY(vsp->currentY() + 100);
        vsp->setFontBold(false);
        vsp->setFontSize(12);
        vsp->text(QStringLiteral("點單時間:") + pvOrderTime.left(5) + QStringLiteral("     客數:") +
                  receipt::ColText(*head, QStringLiteral("CustTotal")) + kLineEnd);
        vsp->setCurrentY(vsp->currentY() + 50);
        RuleLine();
        vsp->setLayoutPair(110, 70);
        vsp->setTableBorderCode(platform::kBorderNone);
        RollCaptions(QStringLiteral("<2700|>900"), QStringLiteral("      品名|數量;"));

        // rows: every line counts as an item; the portions leave out the notes (T1, TN)
        int itemCount = 0;
        double portions = 0, amount = 0;
        for (const QSqlRecord& row : items) {
            vsp->setAlignmentCode(platform::kAlignLeftBaseline);
            vsp->setFontSize(14);
            vsp->setFontBold(false);
            ++itemCount;
            const QString itemType = receipt::ColText(row, QStringLiteral("ItemType"));
            const double qty = receipt::ColNum(row, QStringLiteral("Qty"));
            if (receipt::AddsPortion(itemType, receipt::kPackPortions)) portions += qty;
            QString name = receipt::ItemLineName(row, receipt::kRollNames);
            const QString remark = receipt::ColText(row, QStringLiteral("Remark"));
            if (!remark.isEmpty()) name += QStringLiteral(" [") + remark + QStringLiteral("]");
            vsp->addTable(QStringLiteral("<2700|>900"), QString(),
                          Cell(name) + QStringLiteral("|") + PlainNumber(qty) + QStringLiteral(";"));
            amount += receipt::ColNum(row, QStringLiteral("Amt"));
        }
        RuleLine();

        if (platform::SettingsStore::get(QStringLiteral("HX6"), QStringLiteral("KP"),
                                         QStringLiteral("chkPrintOrderTotal")) == QLatin1String("Y"))
            OrderTotalRow(amount);

        vsp->setFontSize(14);
        vsp->setFontBold(false);
        vsp->setCurrentY(vsp->currentY() + 150);
        vsp->text(QStringLiteral(" <共") + QString::number(itemCount) + QStringLiteral("項, ") +
                  PlainNumber(portions) + QStringLiteral("份> ") + kLineEnd);

        // the customer of a delivery
        QString packAddr;
        const bool withAddr = basADODB::getParamValue(QStringLiteral("PrintPackAddr"), packAddr) &&
                              packAddr.toUpper() == QLatin1String("Y");
        if (withAddr && receipt::IsDeliveryArea(areaNo)) {
            QString name, phone, addr1, addr2;
            const std::vector<QSqlRecord> cust =
                Rows(QStringLiteral("SELECT Tel1, BillAddr1, BillAddr2 FROM CUST") +
                     QStringLiteral(" WHERE CustName = ") + basBase::QuotStr(pvTblName));
            if (!cust.empty()) {
                name = pvTblName;
                phone = receipt::ColText(cust.front(), QStringLiteral("Tel1"));
                addr1 = receipt::ColText(cust.front(), QStringLiteral("BillAddr1"));
                addr2 = receipt::ColText(cust.front(), QStringLiteral("BillAddr2"));
            }
            vsp->paragraph(QStringLiteral("客戶：") + name);
            vsp->paragraph(QStringLiteral("電話：") + phone);
            vsp->paragraph(QStringLiteral("地址：") + addr1 + QStringLiteral(" ") + addr2);
            vsp->paragraph(QStringLiteral("."));
        }
        vsp->endDoc();
        return true;
    });
}
