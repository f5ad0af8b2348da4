#pragma once
// A program folder whose local database (gCNT, HX60KW.db in the folder, created with the local
// schema) holds the invoices, bills, codes and parameters a test puts in, and a planted business
// day with the special cases of the store's invoice table. The store settings a test changes
// (operating date, register, switches) are back at their defaults when the fixture ends.
//
//   testsupport::InvoiceFixture fx;
//   fx.planted().param("ShiftReportByPOSID", "y");
//   fx.invoice({.invNo = "AA00000100", .opDate = "2024/03/01", .invAmt = 1050, .bNo = "24536806"});
#include <QString>
#include <QVariant>
#include <optional>

#include "support/BaseFixture.h"
#include "support/StoreSettingsScope.h"

namespace testsupport {

using Text = std::optional<QString>;  // nullopt is written as NULL

// One row of INVOICE. Dates as "YYYY/MM/DD" (stored at 00:00:00).
struct InvoiceRow {
    QString invNo = {};
    Text opDate = std::nullopt;   // business date; nullopt: the store's open day
    Text invDate = std::nullopt;  // issue date; nullopt: the business date
    Text posID = QStringLiteral("WS01");
    Text checkNo = QStringLiteral("");
    std::optional<double> invAmt = 0;
    Text bNo = QStringLiteral("");
    std::optional<double> sCharge = 0;
    Text delMark = QStringLiteral("");
    Text remark = QStringLiteral("");
    Text invType = QStringLiteral("2");
    Text storeID = QStringLiteral("S01");
    Text cardType = QStringLiteral("");
};

// One row of OCHECK (the view VIEWOCHECK shows it with its pay type's caption).
struct BillRow {
    QString checkNo = {};
    QString payType = {};  // '' cash, "1" to "4" a pay type of xxCODE, "X" several kinds
    double payAmt1 = 0;
    QString custNo = {};
    double checkAmt = 0;
    Text opDate = std::nullopt;
    QString posID = QStringLiteral("WS01");
};

// The planted business day: the operating date is kOpDate (its rows still open), kDay a closed
// business day of two registers and a row without one.
//
// | InvNo      | OPDate | InvDate | POSID | BNo      | CheckNo | InvAmt | SCharge | DelMark | Remark   |
// | AA00000001 | kDay   | kDay    | WS01  | ''       | C001    | 105    | 0       | ''      | ''       |
// | AA00000002 | kDay   | kDay    | WS01  | 12345678 | C002    | 1050   | 0       | ''      | C/N:1234 |
// | AA00000003 | kDay   | kDay    | WS01  | ''       | C003    | 210    | 105     | X       | ''       |
// | AA00000004 | kDay   | kDay    | WS02  | NULL     | C004    | 100    | NULL    | NULL    | C/N:     |
// | AA00000005 | kDay   | kOpDate | WS02  | ''       | C005    | 105    | 210     | ''      | c/n:9    |
// | AA00000005 | kDay   | kDay    | WS02  | ''       | C006    | 50     | 0       | ''      | 卡       |
// | AA00000007 | NULL   | kOpDate | WS01  | ''       | C007    | 300    | 0       | ''      | ''       |
// | AA00000008 | kDay   | kDay    | ''    | ''       | C008    | 80     | 0       | ''      | ''       |
//
// Bills: C001, C007, C008 cash (VIEWOCHECK 現金); C002 pay type 1 (信用卡) with card kCard2; C003
// "X" with PayAmt1 100 and card kCard3 (複式); C004 "X" with PayAmt1 0 (複式); C005 pay type 2
// (簽帳); no bill C006. Pay types 1 to 4 are 信用卡, 簽帳, 禮券, 其他. ShiftReportByPOSID is "Y".
namespace planted {
inline const QString kOpDate = QStringLiteral("2024/03/02");
inline const QString kDay = QStringLiteral("2024/03/01");
inline const QString kCard2 = QStringLiteral("4311-****-****-1234");
inline const QString kCard3 = QStringLiteral("5520-****-****-5678");
}  // namespace planted

class InvoiceFixture {
  public:
    // The folder's settings are read from ini (none: the defaults), which opens gCNT.
    explicit InvoiceFixture(const QByteArray& ini = QByteArray());
    ~InvoiceFixture();
    InvoiceFixture(const InvoiceFixture&) = delete;
    InvoiceFixture& operator=(const InvoiceFixture&) = delete;

    ProgramFolder folder;

    InvoiceFixture& invoice(const InvoiceRow& row);
    InvoiceFixture& bill(const BillRow& row);
    InvoiceFixture& code(const QString& codeType, const QString& code, const QString& dscp);
    // Sets a store parameter (replacing its row); nullopt stores NULL.
    InvoiceFixture& param(const QString& paramID, const Text& value);
    InvoiceFixture& noParam(const QString& paramID);
    InvoiceFixture& noMessage(const QString& msgID);
    // Reopens the local database with a message database that cannot be opened: every message
    // lookup then gives "".
    InvoiceFixture& unreadableMessages();
    // The planted day above; the operating date gsOPDate becomes planted::kOpDate.
    InvoiceFixture& planted();

    // A statement on gCNT with "?" values; fails the test's run with a message when refused.
    static void exec(const QString& sql, const QVariantList& values = {});

  private:
    StoreSettingsScope m_store;
};

}  // namespace testsupport
