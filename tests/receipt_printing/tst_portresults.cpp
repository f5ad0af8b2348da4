// What the four order port documents (order slip, kitchen-station tickets, kitchen list, pack
// slip) give when there is nothing to print or something fails: a missing head, no items, a
// device that refuses the bytes or stays full, and a closed store database.
#include "PortTest.h"
#include "base/basADODB.h"

using namespace porttest;

namespace {

using Doc = std::function<bool(frmTM88II&)>;

struct DocCase {
    QString logName;
    bool box;  // its logger shows the record in a box
    Doc call;
};

DocCase docCase(const QString& name) {
    if (name == "order")
        return {"frmTM88II_TM_LPTorder", false,
                [](frmTM88II& f) { return f.TM_LPTorder("A1-1", "12:40:00", "COM1"); }};
    if (name == "tickets")
        return {"frmTM88II_TM_LPTKPort", false,
                [](frmTM88II& f) { return f.TM_LPTKPort("A1-1", "12:40:00", "PK", "COM1", "Y", "Y"); }};
    if (name == "kitchen list")
        return {"frmTM88II_TM_LptKLIST", true,
                [](frmTM88II& f) { return f.TM_LptKLIST("A1-1", "12:40:00", "COM1"); }};
    return {"frmTM88II_TM_LPTpack", false,
            [](frmTM88II& f) { return f.TM_LPTpack("A1", 1, "12:40:00", "COM1"); }};
}

const QStringList kDocs{"order", "tickets", "kitchen list", "pack"};

}  // namespace

class tst_portresults : public QObject {
    Q_OBJECT
    std::unique_ptr<PortEnv> env;

    // An open dine-in order A1-1 with a round 12:40 that every document prints.
    void order() {
        env->db->header("A1-1").item("A1-1", "12:40:00", "牛肉麵",
                                     {{"RefKPType", "K1"}, {"ServType", "外帶"}});
    }

  private slots:
    void init() { env = std::make_unique<PortEnv>(); }
    void cleanup() { env.reset(); }

    void noHead_data() {
        QTest::addColumn<QString>("doc");
        for (const QString& d : kDocs) QTest::newRow(qPrintable(d)) << d;
    }
    void noHead() {
        QFETCH(QString, doc);
        env->db->header("A1-1", {{"OPDate", "2025/03/09"}})
            .item("A1-1", "12:40:00", "牛肉麵", {{"RefKPType", "K1"}});
        const QString out = env->plainPort("COM1");
        frmTM88II form;
        QVERIFY(!docCase(doc).call(form));
        QCOMPARE(env->boxes(), QStringList{"無法讀取點單資料"});
        QCOMPARE(env->folder.ui.boxes[0].style, int(platform::vbOKOnly | platform::vbCritical));
        QCOMPARE(env->bytes(out), QByteArray());
    }

    // No items: nothing written and False, except the station's tickets: the opening and True.
    void noItems_data() {
        QTest::addColumn<QString>("doc");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QByteArray>("bytes");
        for (const QString& d : kDocs)
            QTest::newRow(qPrintable(d))
                << d << (d == "tickets")
                << (d == "tickets" ? QByteArray::fromHex("1b401b6100") : QByteArray());
    }
    void noItems() {
        QFETCH(QString, doc);
        QFETCH(bool, result);
        QFETCH(QByteArray, bytes);
        env->db->header("A1-1").item("A1-1", "12:30:00", "別輪", {{"RefKPType", "K1"}, {"ServType", "外帶"}});
        const QString out = env->plainPort("COM1");
        frmTM88II form;
        QCOMPARE(docCase(doc).call(form), result);
        QCOMPARE_BYTES(env->bytes(out), bytes);
        QVERIFY(env->folder.ui.boxes.empty());
    }

    // A failure while the port is open ends the document on its error path: its own logger and
    // log name, no cut, the port closed, False.
    void failures_data() {
        QTest::addColumn<QString>("doc");
        QTest::addColumn<QString>("what");
        for (const QString& d : kDocs)
            for (const char* w : {"/dev/full", "FIFO kept full", "database closed"})
                QTest::newRow(qPrintable(d + ", " + w)) << d << QString(w);
    }
    void failures() {
        QFETCH(QString, doc);
        QFETCH(QString, what);
        order();
        int reader = -1, filler = -1;
        QString out;
        if (what == "/dev/full") platform::PortSink::setDevice("COM1", "/dev/full");
        if (what == "FIFO kept full") {
            const QByteArray p = env->folder.path("fifo").toLocal8Bit();
            ::mkfifo(p.constData(), 0600);
            reader = ::open(p.constData(), O_RDONLY | O_NONBLOCK);
            filler = ::open(p.constData(), O_WRONLY | O_NONBLOCK);
            const QByteArray block(4096, 'f');
            while (::write(filler, block.constData(), block.size()) > 0) {
            }
            while (::write(filler, block.constData(), 1) > 0) {
            }
            platform::PortSink::setDevice("COM1", QString::fromLocal8Bit(p));
            platform::PortSink::setWriteTimeoutMs(100);
        }
        if (what == "database closed") out = env->plainPort("COM1");
        const DocCase c = docCase(doc);
        frmTM88II form;
        form.Load();
        if (what == "database closed") basADODB::CloseLocalDB();
        const int fds = openFds();
        QVERIFY(!c.call(form));
        QCOMPARE(env->folder.ui.boxes.size(), size_t(c.box ? 1 : 0));
        if (c.box) QVERIFY(env->folder.ui.boxes[0].text.contains(c.logName));
        QVERIFY2(env->folder.errText().contains(c.logName), qPrintable(env->folder.errText()));
        QCOMPARE(openFds(), fds);
        if (!out.isEmpty()) QVERIFY(!env->bytes(out).contains(QByteArray::fromHex("1b6901")));
        if (reader >= 0) ::close(reader);
        if (filler >= 0) ::close(filler);
    }
};

QTEST_MAIN(tst_portresults)
#include "tst_portresults.moc"
