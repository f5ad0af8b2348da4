// The font map on the faces setup.sh installs: each Windows face the documents name gets the face
// that measures as it does (the published advance widths of its digits and of Chinese), the
// Traditional CJK faces by name, and the Chinese of a Latin face from the Traditional Ming face,
// down to the faces a PDF embeds.
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/FontMap.h"
#include "platform/PrintDoc.h"
#include "platform/PrintRender.h"

using platform::FontMap;

class tst_FontMap : public QObject {
    Q_OBJECT

  private slots:
    // At 2048 pixels an em, a width is in the units of the faces' published advance widths:
    // Arial's digits 1139, Tahoma's 1118, Times New Roman's 1024, Courier New's 1229; the Kai
    // and Ming faces' digits half an em and their ideographs a whole one.
    void facesMeasureAsTheNamedOnes_data() {
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("digit");
        QTest::newRow("Tahoma") << "Tahoma"
                                << "Tahoma" << 1118.0;
        QTest::newRow("Arial") << "Arial"
                               << "Liberation Sans" << 1139.0;
        QTest::newRow("Times New Roman") << "Times New Roman"
                                         << "Liberation Serif" << 1024.0;
        QTest::newRow("Courier New") << "Courier New"
                                     << "Liberation Mono" << 1229.0;
        QTest::newRow("標楷體") << "標楷體"
                                << "AR PL UKai TW" << 1024.0;
        QTest::newRow("細明體") << "細明體"
                                << "AR PL UMing TW" << 1024.0;
        QTest::newRow("新細明體") << "新細明體"
                                  << "AR PL UMing TW" << 1024.0;
    }
    void facesMeasureAsTheNamedOnes() {
        QFETCH(QString, face);
        QFETCH(QString, family);
        QFETCH(double, digit);
        QCOMPARE(FontMap::family(face), family);
        QFont f = FontMap::font(face, 10, false);
        f.setPixelSize(2048);
        const QFontMetricsF m(f);
        QVERIFY(qAbs(m.horizontalAdvance("24536806") - 8 * digit) <= 8);
        const QString chinese = QStringLiteral("營業人使用三聯式收銀機發票明細表");
        QCOMPARE(m.horizontalAdvance(chinese), chinese.size() * 2048.0);
    }

    // The print measurer's widths, summed from cached advances where a text allows it, are the
    // widths the faces give each text shaped whole: the Latin faces kern digits ("11"), so their
    // figures are measured whole; the Chinese faces and the Chinese of a Latin face are not kerned.
    void measurerGivesShapedWidths() {
        const QStringList texts = {"11",
                                   "1,111",
                                   "24536806",
                                   "2024/11/11 11:11",
                                   "AV Wa To.",
                                   "發票明細表",
                                   "統編:24536806",
                                   "（含稅）合計：",
                                   " 11 ",
                                   "a\u0301",
                                   "營業人使用三聯式收銀機發票明細表"};
        platform::QtTextMeasurer measurer;
        for (const char* face : {"Tahoma", "Arial", "Times New Roman", "Courier New", "標楷體", "細明體"})
            for (bool bold : {false, true})
                for (double size : {10.0, 11.25, 12.0}) {
                    const platform::PrintFont f{QString::fromUtf8(face), size, bold};
                    const QFontMetricsF m(platform::twipsFont(f));
                    for (int round = 0; round < 2; ++round)  // measured, then from the cache
                        for (const QString& t : texts)
                            QVERIFY2(
                                measurer.width(t, f) == m.horizontalAdvance(t),
                                qPrintable(QString("%1 %2 %3: \"%4\"").arg(face).arg(size).arg(bold).arg(t)));
                }
    }

    // A Latin face's Chinese comes from the Traditional Ming face; no document names a Simplified
    // face in its PDF.
    void chineseOfLatinFacesIsTraditional() {
        QVERIFY(FontMap::font("Tahoma", 10, false).families().contains("AR PL UMing TW"));
        QTemporaryDir dir;
        const QString path = dir.filePath("faces.pdf");
        {
            QPdfWriter pdf(path);
            QPainter p(&pdf);
            int y = 400;
            for (const char* face : {"Tahoma", "Arial", "Times New Roman", "標楷體", "細明體"}) {
                p.setFont(FontMap::font(QString::fromUtf8(face), 12, false));
                p.drawText(200, y += 400, QStringLiteral("統編 24536806 發票明細表"));
            }
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.contains("UKaiTW"));
        QVERIFY(bytes.contains("UMingTW"));
        QVERIFY(!bytes.contains("UKaiCN"));
        QVERIFY(!bytes.contains("UMingCN"));
    }
};

QTEST_MAIN(tst_FontMap)
#include "tst_FontMap.moc"
