#include <QtTest>

#include "base/basBase.h"
#include "platform/AnsiCodec.h"
#include "support/BaseFixture.h"
#include "support/DiskFaults.h"

using namespace basBase;

class tst_Logs : public QObject {
    Q_OBJECT
  private slots:
    void logLineGolden() {
        testsupport::ProgramFolder pf;  // the scripted clock stands at 2026-12-13 21:05:07
        pf.init("[PARAM]\r\nScrambleKey=abcdef\r\n");
        WriteLog("abc");
        WriteLog(QString::fromUtf8("連線\r\n第二行"));
        QCOMPARE(pf.readFile("HX60KW.LOG"),
                 QByteArray("2026-12-13 21:05:07 => abc\r\n2026-12-13 21:05:07 => ") +
                     platform::AnsiCodec::encode(QString::fromUtf8("連線\r\n第二行")) + "\r\n");
    }

    void errRecordGolden() {
        testsupport::ProgramFolder pf;
        pf.init("[PARAM]\r\nScrambleKey=abcdef\r\n");
        try {
            throw RunError(91, "Object variable not set");
        } catch (...) {
            LogErr("InitGlobal");
        }
        const QString record = QString::fromUtf8(
            "**記錄時間 - 26/12/13, 21:05:07 \r\n處理程序: (InitGlobal)\r\n執行錯誤, 代碼: 91\r\n訊息: \r\n"
            "     Object variable not set\r\n\r\n");
        QCOMPARE(pf.readFile("HX60KW.ERR"), platform::AnsiCodec::encode(record));
        // the box shows the record without its time line, with one beep
        QCOMPARE(pf.ui.boxes.size(), size_t(1));
        QCOMPARE(pf.ui.boxes[0].text, record.mid(record.indexOf("處理程序")));
        QCOMPARE(pf.ui.boxes[0].style, platform::vbOKOnly | platform::vbExclamation);
        QCOMPARE(pf.ui.boxes[0].title, QString("HX60KW"));
        QCOMPARE(pf.ui.beeps, 1);
    }

    void loggersDiffer() {
        testsupport::ProgramFolder pf;
        pf.init("[PARAM]\r\nScrambleKey=abcdef\r\n");
        const ErrInfo e{-2147217900, ""};
        LogErrSilent("x", e);
        const QByteArray silent = pf.readFile("HX60KW.ERR");
        QVERIFY(silent.contains("-2147217900\r\n"));
        QVERIFY(silent.contains("\r\n     \r\n\r\n"));  // empty description: five blanks
        QCOMPARE(pf.ui.beeps, 0);
        QVERIFY(pf.ui.boxes.empty());
        QCOMPARE(LogErrAsk("x", e), int(platform::vbOK));
        QCOMPARE(pf.readFile("HX60KW.ERR"), silent + silent);  // identical records
        QCOMPARE(pf.ui.beeps, 1);
    }

    void trimAtStart_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("kept");
        QTest::newRow("102400 stays") << 102400 << true;
        QTest::newRow("102401 deleted") << 102401 << false;
    }
    void trimAtStart() {
        QFETCH(int, size);
        QFETCH(bool, kept);
        testsupport::ProgramFolder pf;
        pf.writeFile("HX60KW.LOG", QByteArray(size, 'x'));
        pf.writeFile("HX60KW.ERR", QByteArray(size, 'x'));
        pf.init("[PARAM]\r\nScrambleKey=abcdef\r\n");
        QCOMPARE(QFile::exists(pf.path("HX60KW.LOG")), kept);
        QCOMPARE(QFile::exists(pf.path("HX60KW.ERR")), kept);
    }

    // A disk that fills during a write: the LOG line and the ERR record are written whole or not
    // at all, and once there is room again the next one is a line of its own.
    void recordWholeOrNotAtAllOnAFullDisk() {
        testsupport::ProgramFolder pf;
        pf.init("[PARAM]\r\nScrambleKey=abcdef\r\n");
        WriteLog("first");
        const QByteArray log = pf.readFile("HX60KW.LOG");
        {
            // room for 10 more bytes in the LOG file; the ERR file can take no whole record either
            testsupport::FileSizeLimit full(log.size() + 10);
            WriteLog("a line longer than the room left");  // its failure goes to ERR, which is cut too
            try {
                throw RunError(61, "Disk full");
            } catch (...) {
                LogErrSilent("x");
            }
        }
        QCOMPARE(pf.readFile("HX60KW.LOG"), log);
        QCOMPARE(pf.readFile("HX60KW.ERR"), QByteArray());
        WriteLog("after");
        QCOMPARE(pf.readFile("HX60KW.LOG"), log + "2026-12-13 21:05:07 => after\r\n");
        LogErrSilent("y", ErrInfo{5, "z"});
        QVERIFY(pf.errText().startsWith("**記錄時間 - 26/12/13, 21:05:07 \r\n處理程序: (y)"));
    }

    // A file that ends inside a line (another writer's, or one cut by a kill) gets a line end
    // before the next record.
    void recordAfterACutLineStartsALine() {
        testsupport::ProgramFolder pf;
        pf.init("[PARAM]\r\nScrambleKey=abcdef\r\n");
        pf.writeFile("HX60KW.LOG", "2026-12-13 21:05:06 => cu");
        pf.writeFile("HX60KW.ERR", platform::AnsiCodec::encode("**記錄時間 - 26/12"));
        WriteLog("abc");
        LogErrSilent("y", ErrInfo{5, "z"});
        QCOMPARE(pf.readFile("HX60KW.LOG"), "2026-12-13 21:05:06 => cu\r\n2026-12-13 21:05:07 => abc\r\n");
        QVERIFY(pf.errText().startsWith("**記錄時間 - 26/12\r\n**記錄時間 - 26/12/13, 21:05:07 \r\n"));
    }

    void missingFolderLosesRecordQuietly() {
        testsupport::ProgramFolder pf;
        InitGlobal("HX60KW.INI", pf.path("no/such/folder"));
        WriteLog("lost");
        try {
            throw RunError(5, "x");
        } catch (...) {
            LogErr("y");
        }
        QCOMPARE(pf.ui.boxes.size(), size_t(1));  // the box still shows
        QVERIFY(!QFile::exists(pf.path("no/such/folder/HX60KW.LOG")));
    }
};

QTEST_MAIN(tst_Logs)
#include "tst_Logs.moc"
