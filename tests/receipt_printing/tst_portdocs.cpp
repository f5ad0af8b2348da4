// The frame of the port documents, seen through the number slip: the bytes through a plain file
// and a pseudo-terminal, the port test with its box, the pause, failing devices, and what is left
// behind (no file created, nothing left open, the line settings of the port untouched).
#include "PortTest.h"

using namespace porttest;

class tst_portdocs : public QObject {
    Q_OBJECT
    std::unique_ptr<PortEnv> env;

  private slots:
    void init() { env = std::make_unique<PortEnv>(); }
    void cleanup() { env.reset(); }

    void numberSlipThroughAPlainFile() {
        const QString out = env->plainPort("COM1");
        frmTM88II form;
        QVERIFY(form.TM_LPTtogo("A12", 3, "12:30:45", "COM1"));
        QCOMPARE_BYTES(env->bytes(out), golden("togo_A12.esc"));
        QCOMPARE(env->bytes(out).size(), 148);
        QVERIFY(form.IsLoaded());               // port methods load the form
        QCOMPARE(env->folder.ui.sleptMs, 500);  // the pause went through the Ui, not slept
        QVERIFY(env->folder.ui.boxes.empty());
    }

    // A site sets a serial port raw with stty, and the slip arrives as written; a port left in
    // cooked mode keeps its settings too, so its line discipline turns each LF into CR LF.
    void numberSlipThroughAPseudoTerminal_data() {
        QTest::addColumn<bool>("raw");
        QTest::newRow("raw") << true;
        QTest::newRow("cooked") << false;
    }
    void numberSlipThroughAPseudoTerminal() {
        QFETCH(bool, raw);
        Pty pty(raw);
        platform::PortSink::setDevice("COM1", pty.path);
        frmTM88II form;
        QVERIFY(form.TM_LPTtogo("A12", 3, "12:30:45", "COM1"));
        QByteArray want = golden("togo_A12.esc");
        if (!raw) want.replace("\n", "\r\n");
        QCOMPARE_BYTES(pty.read(want.size()), want);
        QVERIFY(pty.settingsKept());
    }

    // The slip prints its arguments whole and as they are: an empty sequence, a lower-case port.
    void numberSlipArguments() {
        const QString out = env->plainPort("LPT1");
        frmTM88II form;
        QVERIFY(form.TM_LPTtogo("外帶7", QVariant(), "12:30", "lpt1"));
        const QByteArray b = env->bytes(out);
        QVERIFY(b.contains(platform::AnsiCodec::encode("  <號碼單> 外帶7\r\n")));
        QVERIFY(b.contains(platform::AnsiCodec::encode("  點單時間:12:30\r\n")));
        QVERIFY(b.contains(platform::AnsiCodec::encode("        序號: \r\n")));
        QVERIFY(b.endsWith(QByteArray::fromHex("1b64051b6901")));
    }

    // A port that cannot be used: the box with the name as passed, no icon, the program's title;
    // nothing opened, written, paused for or created.
    void refusedPorts_data() {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("device");  // "" : not mapped
        QTest::newRow("PRN") << "PRN"
                             << "";
        QTest::newRow("file name") << "COMX.TXT"
                                   << "";
        QTest::newRow("colon") << "LPT1:"
                               << "";
        QTest::newRow("path") << "../x"
                              << "";
        QTest::newRow("missing device") << "COM9"
                                        << "missing";
        QTest::newRow("FIFO without a reader") << "com2"
                                               << "fifo";
    }
    void refusedPorts() {
        QFETCH(QString, port);
        QFETCH(QString, device);
        ::mkfifo(env->folder.path("fifo").toLocal8Bit().constData(), 0600);
        if (!device.isEmpty()) platform::PortSink::setDevice(port, env->folder.path(device));
        frmTM88II form;
        form.Load();
        const int fds = openFds();
        QVERIFY(!form.TM_LPTtogo("A12", 3, "12:30:45", port));
        QCOMPARE(env->boxes(), QStringList{"連接埠無法使用:" + port});
        QCOMPARE(env->folder.ui.boxes[0].style, int(platform::vbOKOnly));
        QCOMPARE(env->folder.ui.boxes[0].title, QString("HX60KW"));
        QCOMPARE(env->folder.ui.sleptMs, 0);
        QCOMPARE(openFds(), fds);
        QVERIFY(!QFileInfo::exists(env->folder.path("missing")));
    }

    // A device that refuses the bytes: the slip stops at once, its error goes silently to the ERR
    // file under the slip's name, and the port is closed.
    void failingDevice() {
        platform::PortSink::setDevice("COM3", "/dev/full");
        frmTM88II form;
        form.Load();
        const int fds = openFds();
        QVERIFY(!form.TM_LPTtogo("A12", 3, "12:30:45", "COM3"));
        QVERIFY(env->folder.ui.boxes.empty());
        QVERIFY(env->folder.errText().contains("frmTM88II_TM_LPTtogo"));
        QVERIFY(env->folder.errText().contains("57"));
        QCOMPARE(env->folder.ui.sleptMs, 0);  // the initialise before the pause failed
        QCOMPARE(openFds(), fds);
    }
};

QTEST_MAIN(tst_portdocs)
#include "tst_portdocs.moc"
