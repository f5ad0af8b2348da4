// frmTM88II: the dish-out table check list: for one dish, the tables waiting for it, as the caller
// built the list (table, quantity, code, time). It reads no database and prints straight away on
// the caller's printer.
#include "base/basBase.h"
#include "platform/PrintControl.h"
#include "platform/Ui.h"
#include "receipt_printing/frmTM88II.h"

bool frmTM88II::PrintTblList(const QString& pvCPrinter, const QString& pvItemDscp, const QString& pvTblList) {
    return FrameRun(Rule(QStringLiteral("PrintTblList")), false, pvCPrinter, [&] {
        vsp->startDoc();
        vsp->setFontSize(13);
        RollLine(QStringLiteral("          -[出菜桌次檢查表]-"));
        vsp->setCurrentY(vsp->currentY() + 100);
        vsp->setFontSize(14);
        RollLine(QStringLiteral("  ") + pvItemDscp);
        vsp->setCurrentY(vsp->currentY() + 50);
        vsp->setFontSize(12);
        vsp->setLayoutPair(120, 50);
        vsp->setTableBorderCode(platform::kBorderBoxRows);
        // the body is the caller's own table text, passed as it is; a figure that would not read in
        // its column takes room from the tables' names
        const QString heading = QStringLiteral("點單桌次|數量|代號|時間;");
        vsp->addTable(vsp->figureRoom(QStringLiteral("<1400|^680|<800|<800;"), pvTblList, {0}, heading),
                      heading, pvTblList);
        vsp->endDoc();
        platform::ui().doEvents();
        return true;
    });
}
