#include <iconv.h>
#include <QtTest>

#include "platform/AnsiCodec.h"

using platform::AnsiCodec;

class tst_AnsiCodec : public QObject {
    Q_OBJECT
  private slots:
    void encodeDecode_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("back");
        QTest::newRow("ascii") << "abc 123" << QByteArray("abc 123") << "abc 123";
        QTest::newRow("big5") << QString::fromUtf8("中文") << QByteArray("\xA4\xA4\xA4\xE5")
                              << QString::fromUtf8("中文");
        // 許 and 功 end in 0x5C, the backslash byte
        QTest::newRow("trail 0x5C") << QString::fromUtf8("許功\\") << QByteArray("\xB3\x5C\xA5\x5C\x5C")
                                    << QString::fromUtf8("許功\\");
        QTest::newRow("unmapped one ? each")
            << QString::fromUtf8("a한b😀c") << QByteArray("a?b?c") << QString("a?b?c");
        QTest::newRow("empty") << QString() << QByteArray() << QString();
    }
    void encodeDecode() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, back);
        QCOMPARE(AnsiCodec::encode(text), bytes);
        QCOMPARE(AnsiCodec::byteWidth(text), bytes.size());
        QCOMPARE(AnsiCodec::decode(bytes), back);
    }

    void invalidBytesDecodeToQuestionMarks() {
        // a lead byte followed by an ASCII byte that is no trail, and a lone lead byte at the end
        QCOMPARE(AnsiCodec::decode(QByteArray("\xA4\x20x\xA4")), QString("? x?"));
        QCOMPARE(AnsiCodec::decode(QByteArray("\xFF")), QString("?"));
    }

    // Every lead and trail pair decodes as glibc's converter takes it, whichever rows were met
    // first: one character where the converter gives one, else "?" for the lead byte and the trail
    // byte on its own.
    void everyPairAsTheConverter() {
        iconv_t cd = iconv_open("UTF-16LE", "CP950");
        QVERIFY(cd != reinterpret_cast<iconv_t>(-1));
        int mismatches = 0;
        for (int lead = 0xFE; lead >= 0x81; --lead) {
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                QByteArray in;
                in.append(static_cast<char>(lead)).append(static_cast<char>(trail));
                char16_t out[4];
                char* ip = const_cast<char*>(in.constData());
                char* op = reinterpret_cast<char*>(out);
                size_t il = 2, ol = sizeof out;
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                const bool one = iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1) && il == 0 &&
                                 ol == sizeof out - 2;
                const QString expected =
                    one ? QString(QChar(out[0])) : QStringLiteral("?") + AnsiCodec::decode(in.right(1));
                if (AnsiCodec::decode(in) != expected && ++mismatches <= 5)
                    qWarning("%02X %02X", lead, trail);
            }
        }
        iconv_close(cd);
        QCOMPARE(mismatches, 0);
    }

    void boundary_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("cut");
        const QByteArray mixed(
            "a\xB3\x5C"
            "b\xA4\xA4");  // a 許 b 中
        QTest::newRow("inside a character") << mixed << 2 << 1;
        QTest::newRow("after a character") << mixed << 3 << 3;
        QTest::newRow("0x5C trail is not a boundary") << QByteArray("\xB3\x5C\xB3\x5C") << 3 << 2;
        QTest::newRow("all") << mixed << 10 << 6;
        QTest::newRow("zero") << mixed << 0 << 0;
    }
    void boundary() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, max);
        QFETCH(int, cut);
        QCOMPARE(AnsiCodec::boundaryAtOrBefore(bytes, max), cut);
    }
};

QTEST_APPLESS_MAIN(tst_AnsiCodec)
#include "tst_AnsiCodec.moc"
