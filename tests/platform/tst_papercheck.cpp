// The paper check's reading of a line break: a text the layout broke over two lines of a cell,
// the break at a blank or between two characters, is a broken figure only where the break falls
// inside a figure (platform/Figures.h: a number, or a number and the unit glued to it); a figure
// that goes whole to the next line is whole.
#include <QtTest>

#include "platform/PrintDoc.h"
#include "platform/PrinterCatalog.h"
#include "support/PaperCheck.h"

using platform::PrintItem;

class tst_papercheck : public QObject {
    Q_OBJECT

    // An A4 page holding one text broken after above (at a blank or not) and going on as below.
    static platform::PrintDoc brokenText(const QString& above, const QString& below, bool atBlank) {
        platform::PrintDoc doc;
        doc.pageSize = QSizeF(platform::kA4WidthTwips, platform::kA4HeightTwips);
        const int font = doc.fontIndex({QStringLiteral("Arial"), 10, false});
        doc.pages.emplace_back();
        PrintItem first;
        first.x = 1440;
        first.y = 1440;
        first.text = above;
        first.font = font;
        first.wrap = PrintItem::WrapBelow | (atBlank ? PrintItem::WrapAtBlank : 0);
        PrintItem second = first;
        second.y = 1740;
        second.text = below;
        second.wrap = PrintItem::WrapAbove;
        doc.pages[0].items = {first, second};
        return doc;
    }

  private slots:
    void figureAtALineBreak_data() {
        QTest::addColumn<QString>("above");
        QTest::addColumn<QString>("below");
        QTest::addColumn<bool>("atBlank");
        QTest::addColumn<bool>("broken");
        // whole: the figure goes to the next line at a blank, or after a text it does not belong to
        QTest::newRow("remark, count at a blank") << "No Ice"
                                                  << "2杯" << true << false;
        QTest::newRow("note, amount at a blank") << "Aircon"
                                                 << "12,345.67" << true << false;
        QTest::newRow("date, time at a blank") << "2025/03/10"
                                               << "00:00:00" << true << false;
        QTest::newRow("name, weight at a blank") << "Sirloin"
                                                 << "200g)" << true << false;
        QTest::newRow("address, words at a blank") << "No.100,"
                                                   << "Aly. 20," << true << false;
        QTest::newRow("amount on a line of its own") << "原價"
                                                     << "99,999,999元" << false << false;
        QTest::newRow("house number on a line of its own") << "和平東路一段"
                                                           << "100號" << false << false;
        QTest::newRow("the word before a time, time behind it") << "請於出餐時間之"
                                                                << "前12:30送達" << false << false;
        QTest::newRow("time whole after its word") << "請於出餐時間之前"
                                                   << "12:30送達" << false << false;
        QTest::newRow("letters, then digits") << "Tallmoor"
                                              << "330mlx24Can" << false << false;
        QTest::newRow("number, then a run of letters") << "Tallmoor330"
                                                       << "mlx24Can" << false << false;
        QTest::newRow("name and remark") << " (Sirloin200g)"
                                         << "[請於出餐時間" << true << false;
        // broken: inside the number, or between the number and its unit or sign
        QTest::newRow("inside an amount") << "12,345,"
                                          << "678" << false << true;
        QTest::newRow("inside a time") << "請於出餐時間之前12:"
                                       << "30送達" << false << true;
        QTest::newRow("hour parted") << "請於出餐時間之前1"
                                     << "2:30送達" << false << true;
        QTest::newRow("amount and 元") << "99,999,999"
                                       << "元" << false << true;
        QTest::newRow("count and its unit") << "No Ice 2"
                                            << "杯" << false << true;
        QTest::newRow("weight and unit") << "Sirloin 200"
                                         << "g" << false << true;
        QTest::newRow("inside a weight") << "Sirloin 20"
                                         << "0g" << false << true;

        QTest::newRow("sign parted") << "x-"
                                     << "9999" << false << true;
        QTest::newRow("inside a phone number") << "客服專線0800-123"
                                               << "-456" << false << true;
        QTest::newRow("inside a percentage") << "Lager 5"
                                             << "%" << false << true;
    }
    void figureAtALineBreak() {
        QFETCH(QString, above);
        QFETCH(QString, below);
        QFETCH(bool, atBlank);
        QFETCH(bool, broken);
        const QStringList faults = testsupport::PaperFaults(brokenText(above, below, atBlank));
        QVERIFY2(faults.isEmpty() != broken, qPrintable(testsupport::PaperFaultText(faults)));
        if (broken)
            QVERIFY2(faults.value(0).contains("figure split over lines"), qPrintable(faults.value(0)));
    }
};

QTEST_MAIN(tst_papercheck)
#include "tst_papercheck.moc"
