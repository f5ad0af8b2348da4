// The font map on the faces setup.sh installs: each Windows face the documents name gets the face
// that measures as it does (the published advance widths of its digits and of Chinese), the
// Traditional CJK faces by name, and the Chinese of a Latin face from the Traditional Ming face,
// down to the faces a PDF embeds.
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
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

    // Bold text prints bold at the widths of the bold face: Tahoma Bold's digits take 1304 units of
    // 2048, and on the PDF (rasterised by pdftoppm) a bold line carries clearly more ink than the
    // same line in regular, its Latin and its Chinese alike. (The Wine bold face has the regular
    // outlines under bold advances: drawn as it is, it prints thin and spread out.)
    void boldPrintsBold_data() {
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("text");
        QTest::newRow("Tahoma, date") << "Tahoma"
                                      << "2024/02/20";
        QTest::newRow("Tahoma, Chinese") << "Tahoma"
                                         << "統編營業";
        QTest::newRow("細明體, Chinese") << "細明體"
                                         << "統編營業";
    }
    void boldPrintsBold() {
        QFETCH(QString, face);
        QFETCH(QString, text);
        QFont wide = FontMap::font("Tahoma", 10, true);
        wide.setPixelSize(2048);
        QVERIFY(qAbs(QFontMetricsF(wide).horizontalAdvance("24536806") - 8 * 1304.0) <= 8);

        QTemporaryDir dir;
        const QString pdfPath = dir.filePath("bold.pdf");
        {
            QPdfWriter pdf(pdfPath);
            pdf.setResolution(1440);  // twips, as the renderer draws
            pdf.setPageSize(QPageSize(QSizeF(300, 60), QPageSize::Point));
            pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainter p(&pdf);
            for (bool bold : {false, true}) {
                p.setFont(platform::twipsFont(platform::PrintFont{face, 12, bold}));
                p.drawText(QPointF(100, bold ? 900 : 400), text);
            }
        }
        QProcess pdftoppm;
        pdftoppm.start("pdftoppm", {"-r", "144", "-gray", "-singlefile", pdfPath, dir.filePath("bold")});
        QVERIFY(pdftoppm.waitForFinished(60000));
        const QImage page(dir.filePath("bold.pgm"));
        QVERIFY(!page.isNull());
        // ink of the band of each line (10 twips a pixel): regular from 100 to 500, bold from 600
        const auto ink = [&](int fromTwips, int toTwips) {
            qint64 sum = 0;
            for (int y = fromTwips / 10; y < toTwips / 10 && y < page.height(); ++y)
                for (int x = 0; x < page.width(); ++x) sum += 255 - qGray(page.pixel(x, y));
            return sum;
        };
        const qint64 regular = ink(100, 500), bold = ink(600, 1000);
        QVERIFY(regular > 0);
        QVERIFY2(bold > regular * 1.15, qPrintable(QString("regular %1, bold %2").arg(regular).arg(bold)));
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
