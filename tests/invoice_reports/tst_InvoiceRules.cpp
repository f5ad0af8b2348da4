// The rules of the store's invoice table, run on the planted business day: the void rule in SQL
// and per row, the business-date and period conditions, three-part invoices, card notes and card
// sales, and the card number of an invoice's bill.
#include <QSqlQuery>
#include <QtTest>

#include "base/basADODB.h"
#include "base/fdHX6.h"
#include "invoice_reports/InvoiceRules.h"
#include "support/InvoiceFixture.h"
#include "support/StoreSettingsScope.h"

using namespace invoice_reports;
using testsupport::planted::kCard2;
using testsupport::planted::kCard3;
using testsupport::planted::kDay;
using testsupport::planted::kOpDate;

namespace {
// The bills (CheckNo) of the invoices that a condition selects, in bill order.
QStringList billsWhere(const QString& condition) {
    QSqlQuery rs = basADODB::Exec("SELECT CheckNo FROM INVOICE WHERE " + condition + " ORDER BY CheckNo");
    QStringList out;
    while (rs.next()) out << rs.value(0).toString();
    return out;
}

// The bills of the invoices for which a test of the row's columns holds.
template <class Test>
QStringList billsWith(Test test) {
    QSqlQuery rs = basADODB::Exec("SELECT * FROM INVOICE ORDER BY CheckNo");
    QStringList out;
    while (rs.next())
        if (test(rs)) out << RowText(rs, "CheckNo");
    return out;
}
}  // namespace

class tst_InvoiceRules : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::InvoiceFixture> fx;

  private slots:
    void init() {
        fx = std::make_unique<testsupport::InvoiceFixture>();
        fx->planted();
        // a closed row of the operating date itself, beside the open day's row C007
        fx->invoice({.invNo = "AA00000009", .opDate = kOpDate, .checkNo = "C009", .invAmt = 20});
    }
    void cleanup() { fx.reset(); }

    void selections_data() {
        // The conditions are built on the operating date before each row's fixture plants its day.
        testsupport::StoreSettingsScope store;
        fdHX6::settings().gsOPDate = kOpDate;
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QStringList>("bills");
        const QStringList valid{"C001", "C002", "C005", "C006", "C007", "C008", "C009"};
        // a NULL mark (C004) is in neither the valid nor the void selection
        QTest::newRow("valid: mark ''") << ValidByEmptyMark() << valid;
        QTest::newRow("valid: mark not X") << ValidByNoX() << valid;
        QTest::newRow("void: mark X") << VoidByX() << QStringList{"C003"};
        QTest::newRow("void: any mark") << VoidByAnyMark() << QStringList{"C003"};
        // the operating date takes the open day's row too; another day only its own rows
        QTest::newRow("business date = operating date")
            << BusinessDateSql(kOpDate) << QStringList{"C007", "C009"};
        QTest::newRow("business date = closed day")
            << BusinessDateSql(kDay) << QStringList{"C001", "C002", "C003", "C004", "C005", "C006", "C008"};
        QTest::newRow("business date no date") << BusinessDateSql("abc") << QStringList{};
        QTest::newRow("period without the open day")
            << PeriodSql(kDay, kOpDate)
            << QStringList{"C001", "C002", "C003", "C004", "C005", "C006", "C008", "C009"};
        QTest::newRow("period on issue dates")
            << PeriodSql(kOpDate, kOpDate, "InvDate") << QStringList{"C005", "C007", "C009"};
    }
    void selections() {
        QFETCH(QString, condition);
        QFETCH(QStringList, bills);
        QCOMPARE(billsWhere(condition), bills);
    }

    // The tests of one row read as text: a NULL mark is valid, a NULL buyer's number two-part,
    // "C/N:" alone and "c/n:9" are no card notes; card sales begin "C/" or "卡".
    void rowTests() {
        QCOMPARE(billsWith([](const QSqlQuery& rs) { return IsVoid(rs.value("DelMark")); }),
                 QStringList{"C003"});
        QCOMPARE(billsWith([](const QSqlQuery& rs) { return IsThreePart(rs.value("BNo")); }),
                 QStringList{"C002"});
        QCOMPARE(billsWith([](const QSqlQuery& rs) { return IsCardNote(RowText(rs, "Remark")); }),
                 QStringList{"C002"});
        QCOMPARE(billsWith([](const QSqlQuery& rs) { return IsCardSale(RowText(rs, "Remark")); }),
                 (QStringList{"C002", "C004", "C006"}));
        // blanks alone are an empty number, as a CHAR column keeps one
        QVERIFY(!IsThreePart(QString("   ")));
        QVERIFY(IsThreePart(QString(" 24536806 ")));
        QCOMPARE(
            billsWith([](const QSqlQuery& rs) { return RowAmount(rs, "SCharge") > RowAmount(rs, "InvAmt"); }),
            QStringList{"C005"});
    }

    void cardNumbers_data() {
        QTest::addColumn<QString>("checkNo");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("captionNote");  // bill found in VIEWOCHECK
        QTest::addColumn<QString>("payTypeNote");  // bill found in OCHECK
        QTest::newRow("cash") << "C001"
                              << "" << true << ""
                              << "";
        QTest::newRow("credit card, card note wins") << "C002"
                                                     << "C/N:1234" << true << "C/N:1234"
                                                     << "C/N:1234";
        QTest::newRow("credit card") << "C002"
                                     << "" << true << "卡號:" + kCard2 << "卡號:" + kCard2;
        QTest::newRow("several means, card part") << "C003"
                                                  << "" << true << ""
                                                  << "卡號:" + kCard3;
        QTest::newRow("several means, no card part") << "C004"
                                                     << "C/N:" << true << ""
                                                     << "";
        QTest::newRow("charge account") << "C005"
                                        << "c/n:9" << true << ""
                                        << "";
        QTest::newRow("missing bill") << "C006"
                                      << "" << false << ""
                                      << "";
        QTest::newRow("missing bill, card note") << "C006"
                                                 << "C/N:77" << false << "C/N:77"
                                                 << "C/N:77";
        QTest::newRow("quote in the number") << "C0'1"
                                             << "" << false << ""
                                             << "";
    }
    void cardNumbers() {
        QFETCH(QString, checkNo);
        QFETCH(QString, remark);
        QFETCH(bool, found);
        QFETCH(QString, captionNote);
        QFETCH(QString, payTypeNote);
        const BillCard byCaption = BillCardByCaption(checkNo);
        const BillCard byPayType = BillCardByPayType(checkNo);
        QCOMPARE(byCaption.found, found);
        QCOMPARE(byPayType.found, found);
        QCOMPARE(CardNumberNote(remark, byCaption), captionNote);
        QCOMPARE(CardNumberNote(remark, byPayType), payTypeNote);
    }

    // Without the local database a lookup raises the run-time error its reader's guard reports.
    void closedDatabase() {
        basADODB::CloseLocalDB();
        QVERIFY_THROWS_EXCEPTION(RunError, BillCardByCaption("C002"));
        QVERIFY_THROWS_EXCEPTION(RunError, BillCardByPayType("C002"));
    }
};

QTEST_MAIN(tst_InvoiceRules)
#include "tst_InvoiceRules.moc"
