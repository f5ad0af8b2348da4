#pragma once
// The ground of the one-store pages' tests: the simulated stores and their program folder, and
// the frames the tests expect (a SELECT request as the store receives it, and the statements of
// the checks page of 2025/03/09, the pay-type names and the month's closings).
#include <QByteArray>
#include <QString>

#include "platform/AnsiCodec.h"
#include "support/SimConsole.h"
#include "support/StoreSim.h"

namespace pagetest {

// The fixture's three stores and a fourth with pay-type codes, started; false (lastError says why)
// when they did not start.
inline bool StartPageStores(storesim::StoreSimulator& sim, const char* pwd) {
    sim.addFixtureStores(HX_FIXTURES_DIR "/stores", pwd);
    sim.addStore({"codes",
                  "",
                  pwd,
                  "SQL",
                  "",
                  {"INSERT INTO xxCODE VALUES ('PayType', '1', '栗遊卡'), ('PayType', '3', '禮券'), "
                   "('PayType', '01', '零一'), ('PayType', ' 1', '空一'), ('CardType', '2', 'X')"},
                  true});
    return sim.start();
}

// The program folder that names the four stores, its clock at 2025/03/10 10:00.
inline std::unique_ptr<testsupport::ProgramFolder> PageStoresFolder(const storesim::StoreSimulator& sim,
                                                                    const char* pwd) {
    auto pf = testsupport::SimProgramFolder(
        sim, {"栗霧小館 汐鈴店", "嵐音歡唱 禾嵐館", "拾栗食堂 青汐店", "代碼店"},
        [pwd](int) { return QString(pwd); });
    pf->ui.clock = QDateTime(QDate(2025, 3, 10), QTime(10, 0, 0));
    return pf;
}

inline QByteArray select(const QString& sql) {
    return platform::AnsiCodec::encode("HX60SELECT00" + sql) + '\x03';
}

inline const QString kChecks03 = QStringLiteral(
    "Select OPDate, CheckDate, ShiftID + '-' + ShiftName as Shift, CheckNo, BillTime, CustTotal, OrderAmt, "
    "Service, Tax, Discount, CheckAmt, CashAmt, PayType, CustNo, VIPNo, UserID, Remark, POSID, FileDate, "
    "UpdDate, RNo From OCHECK Where CheckDate = '2025/03/09 00:00:00' Order By FileDate");
inline const QString kPayNames =
    QStringLiteral("Select Code, Dscp From xxCODE Where CodeType = 'PayType' Order By Code");

inline QString monthSql(const QString& first, const QString& last) {
    return QStringLiteral(
               "Select RNo, OPDate, UserID, CustTotal, OrderAmt, Service, Tax, Discount, CheckAmt, CashAmt, "
               "CardAmt, SignAmt, PPayAmt, OtherAmt, Remark, FileDate, UpdDate From M_Check Where OPDate >= "
               "'") +
           first + "' And OPDate <= '" + last + "' Order By FileDate";
}

}  // namespace pagetest
