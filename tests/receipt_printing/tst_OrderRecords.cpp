// The order header record and the item-type rules: how each family of documents names a set
// member or an add-on, which lines the pack slips count as portions, the complimentary tests and
// the take-away and delivery tests.
#include <QSqlField>
#include <QSqlRecord>
#include <QtTest>

#include "receipt_printing/OrderRecords.h"

using namespace receipt;

// Registering the two rule-pointer types lets the data columns below hold a rule table and lets
// QFETCH read it back.
Q_DECLARE_METATYPE(const receipt::NameRule*)
Q_DECLARE_METATYPE(const receipt::PortionRule*)

class tst_OrderRecords : public QObject {
    Q_OBJECT
  private slots:
    void names_data() {
        QTest::addColumn<const NameRule*>("rule");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("shown");
        // On the framed documents, S2 and SX mark a set member with " -" in front, while A1 and TN
        // wrap an add-on in brackets with a blank on each side.
        QTest::newRow("framed S2") << &kFramedNames << "S2"
                                   << " -湯";
        QTest::newRow("framed SX") << &kFramedNames << "SX"
                                   << " -湯";
        QTest::newRow("framed A1 blank behind") << &kFramedNames << "A1"
                                                << " (湯) ";
        QTest::newRow("framed TN") << &kFramedNames << "TN"
                                   << " (湯) ";
        QTest::newRow("framed S3 plain") << &kFramedNames << "S3"
                                         << "湯";
        // The expected result is plain, so the type is matched case by case: "s2" is not treated
        // as "S2".
        QTest::newRow("framed lower case s2 plain") << &kFramedNames << "s2"
                                                    << "湯";
        QTest::newRow("framed empty type") << &kFramedNames << ""
                                           << "湯";
        // The roll documents bracket AN like the framed ones but leave no blank behind the
        // bracket.
        QTest::newRow("roll AN no blank") << &kRollNames << "AN"
                                          << " (湯)";
        QTest::newRow("roll S1 plain") << &kRollNames << "S1"
                                       << "湯";
        // The roll check counts S3 as a set member, although the framed rule prints S3 plain.
        QTest::newRow("roll check S3 member") << &kRollCheckNames << "S3"
                                              << " -湯";
        QTest::newRow("roll check T1") << &kRollCheckNames << "T1"
                                       << " (湯) ";
        // Of the types tried here, the 4x8 rule marks only T1; AN and SX print plain.
        QTest::newRow("4x8 T1") << &k4x8Names << "T1"
                                << " (湯) ";
        QTest::newRow("4x8 AN plain") << &k4x8Names << "AN"
                                      << "湯";
        QTest::newRow("4x8 SX plain") << &k4x8Names << "SX"
                                      << "湯";
    }
    void names() {
        QFETCH(const NameRule*, rule);
        QFETCH(QString, type);
        QFETCH(QString, shown);
        // Every row decorates the same name, 湯, so only the type and the rule change the result.
        QCOMPARE(DecorateName("湯", type, *rule), shown);
    }

    void portions_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("packSlip");
        QTest::addColumn<bool>("portPack");
        // Under both rules S2, A1, an empty type and lower-case t1 count as a portion, while T1
        // and TN count under neither. S1 and SN count under kPackPortions only.
        QTest::newRow("S1") << "S1" << true << false;
        QTest::newRow("SN") << "SN" << true << false;
        QTest::newRow("S2") << "S2" << true << true;
        QTest::newRow("A1") << "A1" << true << true;
        QTest::newRow("T1") << "T1" << false << false;
        QTest::newRow("TN") << "TN" << false << false;
        QTest::newRow("empty") << "" << true << true;
        QTest::newRow("lower case t1") << "t1" << true << true;
    }
    void portions() {
        QFETCH(QString, type);
        QFETCH(bool, packSlip);
        QFETCH(bool, portPack);
        QCOMPARE(AddsPortion(type, kPackPortions), packSlip);
        QCOMPARE(AddsPortion(type, kPortPackPortions), portPack);
    }

    void complimentary() {
        // A mark of f or F counts as complimentary only while the second argument is 0; at 30 it
        // does not. Empty and doubled marks never count.
        QVERIFY(IsTreatByMark("f", 0));
        QVERIFY(IsTreatByMark("F", 0));
        QVERIFY(!IsTreatByMark("F", 30));
        QVERIFY(!IsTreatByMark("", 0));
        QVERIFY(!IsTreatByMark("FF", 0));
        // A nonzero first figure with 0 beside it is complimentary, whatever its sign; 0 alone, or
        // two equal figures, is not.
        QVERIFY(IsTreatByPrice(120, 0));
        QVERIFY(IsTreatByPrice(-50, 0));
        QVERIFY(!IsTreatByPrice(0, 0));
        QVERIFY(!IsTreatByPrice(120, 120));
    }

    void takeAway_data() {
        QTest::addColumn<QVariant>("area");
        QTest::addColumn<QVariant>("table");
        QTest::addColumn<bool>("takeAway");
        QTest::addColumn<bool>("delivery");
        QTest::newRow("dine-in") << QVariant("12") << QVariant(5) << false << false;
        // Table 0 in area 89 already makes a take-away. Areas 90 and 91 are take-away without
        // being delivery, and 92 is both.
        QTest::newRow("area 89 table 0") << QVariant("89") << QVariant(0) << true << false;
        QTest::newRow("area 90") << QVariant("90") << QVariant(3) << true << false;
        QTest::newRow("area 91") << QVariant("91") << QVariant(3) << true << false;
        QTest::newRow("area 92") << QVariant("92") << QVariant(3) << true << true;
        // "92A" still reads as a delivery area, so the area text need not be purely a number.
        QTest::newRow("area text 92A") << QVariant("92A") << QVariant(3) << true << true;
        // Null area and table count as take-away but not as delivery.
        QTest::newRow("nulls") << QVariant() << QVariant() << true << false;
    }
    void takeAway() {
        QFETCH(QVariant, area);
        QFETCH(QVariant, table);
        QFETCH(bool, takeAway);
        QFETCH(bool, delivery);
        QCOMPARE(IsTakeAwayOrder(area, table), takeAway);
        QCOMPARE(IsDeliveryArea(area), delivery);
    }

    void takeAwayServices() {
        for (const char* s : {"外帶", "外賣", "外送"}) QVERIFY(IsTakeAwayService(QString::fromUtf8(s)));
        QVERIFY(!IsTakeAwayService(""));
        QVERIFY(!IsTakeAwayService("內用"));
        // The service name must match exactly; a leading blank makes it fail.
        QVERIFY(!IsTakeAwayService(" 外帶"));
    }

    void headerRecord() {
        QSqlRecord row;
        // Every column is typed as text. OPDate is never set and must stay Null after the read.
        for (const char* c : {"OrderPID", "OrderDate", "OPDate", "AreaNo", "TblNo", "TblName", "TblSeq",
                              "CheckNo", "CustTotal", "ServID", "UserID"})
            row.append(QSqlField(c, QMetaType(QMetaType::QString)));
        row.setValue("OrderPID", "A1-1");
        row.setValue("ServID", "S07");
        row.setValue("CustTotal", 4);
        OrderHRecord r = ReadOrderH(row, true);
        QCOMPARE(r.OrderPID.toString(), "A1-1");
        QCOMPARE(r.ServID, "S07");
        QVERIFY(r.OPDate.isNull());
        // With false as the second argument, ServID is left empty even though the row holds a
        // value.
        QCOMPARE(ReadOrderH(row, false).ServID, QString());  // the kitchen ticket does not read it
        row.setNull("ServID");
        QCOMPARE(ReadOrderH(row, true).ServID, QString());
        // Columns that were declared but never set read as 0 and as an empty string.
        QCOMPARE(ColNum(row, "TblNo"), 0.0);
        QCOMPARE(ColText(row, "TblName"), QString());
        // by place in the row as by name; no such column reads as Null
        QCOMPARE(ColText(row, row.indexOf("OrderPID")), "A1-1");
        QCOMPARE(ColNum(row, row.indexOf("CustTotal")), 4.0);
        // indexOf gives -1 for an unknown column, and both the text and the number readers turn -1
        // into Null.
        QCOMPARE(ColText(row, row.indexOf("NoSuchColumn")), QString());
        QCOMPARE(ColNum(row, -1), 0.0);
    }

    void guests() {
        QCOMPARE(GuestText(QVariant(4)), "4");
        // Zero guests and a Null both print nothing; a fractional count keeps its fraction, so 2.5
        // prints as "2.5".
        QCOMPARE(GuestText(QVariant(0)), QString());
        QCOMPARE(GuestText(QVariant()), QString());
        QCOMPARE(GuestText(QVariant(2.5)), "2.5");
    }
};

// The functions under test need no application object, so the appless main is enough.
QTEST_APPLESS_MAIN(tst_OrderRecords)
#include "tst_OrderRecords.moc"
