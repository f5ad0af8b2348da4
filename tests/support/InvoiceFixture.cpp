/*
 * Writes test rows into the local database through basADODB with bound values, turning each
 * nullopt into a null QVariant and each date into that day at midnight. planted() fills in one
 * whole business day in a single transaction. The destructor closes the local database before the
 * store settings scope and the program folder members are destroyed.
 */
#include "support/InvoiceFixture.h"

#include "base/basADODB.h"
#include "base/fdHX6.h"

namespace testsupport {

namespace {
QVariant text(const Text& t) {
    return t ? QVariant(*t) : QVariant();
}
QVariant amount(const std::optional<double>& v) {
    return v ? QVariant(*v) : QVariant();
}
// A date as the store keeps it: the day at 00:00:00.
QVariant day(const Text& d) {
    return d ? QVariant(*d + QStringLiteral(" 00:00:00")) : QVariant();
}
}  // namespace

InvoiceFixture::InvoiceFixture(const QByteArray& ini) {
    folder.init(ini);
}

InvoiceFixture::~InvoiceFixture() {
    basADODB::CloseLocalDB();
}

void InvoiceFixture::exec(const QString& sql, const QVariantList& values) {
    basADODB::Exec(sql, values);
}

InvoiceFixture& InvoiceFixture::invoice(const InvoiceRow& r) {
    // The issue date falls back to the business date and also fills FileDate and UpdDate; with
    // neither date given, all three are NULL.
    const QVariant issued = day(r.invDate ? r.invDate : r.opDate);
    exec(
        QStringLiteral("INSERT INTO INVOICE (OPDate, InvDate, InvNo, InvMonth, InvType, POSID, StoreID, BNo, "
                       "CheckNo, InvAmt, SCharge, DelMark, Remark, CardType, UserID, FileDate, UpdDate) "
                       "VALUES (?, ?, ?, '11303', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'U01', ?, ?)"),
        {day(r.opDate), issued, r.invNo, text(r.invType), text(r.posID), text(r.storeID), text(r.bNo),
         text(r.checkNo), amount(r.invAmt), amount(r.sCharge), text(r.delMark), text(r.remark),
         text(r.cardType), issued, issued});
    return *this;
}

InvoiceFixture& InvoiceFixture::bill(const BillRow& b) {
    exec(QStringLiteral(
             "INSERT INTO OCHECK (CheckNo, OPDate, CheckDate, BillTime, CheckAmt, PayAmt1, PayType, "
             "CustNo, POSID) VALUES (?, ?, ?, '12:00:00', ?, ?, ?, ?, ?)"),
         {b.checkNo, day(b.opDate), day(b.opDate), b.checkAmt, b.payAmt1, b.payType, b.custNo, b.posID});
    return *this;
}

InvoiceFixture& InvoiceFixture::code(const QString& codeType, const QString& code, const QString& dscp) {
    exec(QStringLiteral("INSERT OR REPLACE INTO xxCODE (CodeType, Code, Dscp) VALUES (?, ?, ?)"),
         {codeType, code, dscp});
    return *this;
}

InvoiceFixture& InvoiceFixture::param(const QString& paramID, const Text& value) {
    // Deleting first leaves exactly one xxPARAM row for paramID, however many rows it had before.
    noParam(paramID);
    exec(QStringLiteral("INSERT INTO xxPARAM (ParamID, ParamValue) VALUES (?, ?)"), {paramID, text(value)});
    return *this;
}

InvoiceFixture& InvoiceFixture::noParam(const QString& paramID) {
    exec(QStringLiteral("DELETE FROM xxPARAM WHERE ParamID = ?"), {paramID});
    return *this;
}

InvoiceFixture& InvoiceFixture::noMessage(const QString& msgID) {
    exec(QStringLiteral("DELETE FROM Msg WHERE MsgID = ?"), {msgID});
    return *this;
}

InvoiceFixture& InvoiceFixture::unreadableMessages() {
    // The message database path points into a subfolder that is never made, so it cannot be
    // opened.
    OpenFixtureDb(folder.dir.path(), QStringLiteral("no-such-folder/messages.db"));
    return *this;
}

InvoiceFixture& InvoiceFixture::planted() {
    using namespace planted;
    fdHX6::settings().gsOPDate = kOpDate;
    exec(QStringLiteral("BEGIN"));  // one write of the file for all the rows
    code("PayType", "1", QStringLiteral("信用卡"));
    code("PayType", "2", QStringLiteral("簽帳"));
    code("PayType", "3", QStringLiteral("禮券"));
    code("PayType", "4", QStringLiteral("其他"));
    param("ShiftReportByPOSID", QStringLiteral("Y"));

    // clang-format off
    invoice({.invNo = "AA00000001", .opDate = kDay, .checkNo = "C001", .invAmt = 105});
    invoice({.invNo = "AA00000002", .opDate = kDay, .checkNo = "C002", .invAmt = 1050, .bNo = "12345678",
             .remark = "C/N:1234"});
    invoice({.invNo = "AA00000003", .opDate = kDay, .checkNo = "C003", .invAmt = 210, .sCharge = 105,
             .delMark = "X"});
    // An explicit nullopt writes NULL where the other rows have '' or 0, so BNo, SCharge and
    // DelMark each hold both kinds of empty.
    invoice({.invNo = "AA00000004", .opDate = kDay, .posID = "WS02", .checkNo = "C004", .invAmt = 100,
             .bNo = std::nullopt, .sCharge = std::nullopt, .delMark = std::nullopt, .remark = "C/N:"});
    invoice({.invNo = "AA00000005", .opDate = kDay, .invDate = kOpDate, .posID = "WS02", .checkNo = "C005",
             .invAmt = 105, .sCharge = 210, .remark = "c/n:9"});
    // The same invoice number is written again on another check, and no bill below has that check
    // number.
    invoice({.invNo = "AA00000005", .opDate = kDay, .posID = "WS02", .checkNo = "C006", .invAmt = 50,
             .remark = QStringLiteral("卡")});
    // OPDate is NULL here, while InvDate, FileDate and UpdDate all take kOpDate.
    invoice({.invNo = "AA00000007", .opDate = std::nullopt, .invDate = kOpDate, .checkNo = "C007", .invAmt = 300});
    // An empty register ID is stored as '' rather than NULL, and its bill below carries the same
    // ''.
    invoice({.invNo = "AA00000008", .opDate = kDay, .posID = "", .checkNo = "C008", .invAmt = 80});

    bill({.checkNo = "C001", .checkAmt = 105, .opDate = kDay});
    bill({.checkNo = "C002", .payType = "1", .payAmt1 = 1050, .custNo = kCard2, .checkAmt = 1050, .opDate = kDay});
    bill({.checkNo = "C003", .payType = "X", .payAmt1 = 100, .custNo = kCard3, .checkAmt = 210, .opDate = kDay});
    bill({.checkNo = "C004", .payType = "X", .payAmt1 = 0, .checkAmt = 100, .opDate = kDay, .posID = "WS02"});
    bill({.checkNo = "C005", .payType = "2", .checkAmt = 105, .opDate = kDay, .posID = "WS02"});
    // With no payType and no opDate this bill is cash on register WS01, with NULL OPDate and
    // CheckDate.
    bill({.checkNo = "C007", .checkAmt = 300});
    bill({.checkNo = "C008", .checkAmt = 80, .opDate = kDay, .posID = ""});
    // clang-format on
    exec(QStringLiteral("COMMIT"));
    return *this;
}

}  // namespace testsupport
