// The kitchen documents written to a port: the station's list and item tickets and the kitchen
// list against golden files written by hand; the ticket number (drawn, reprinted, failing), the
// sort by type, an item ticket that fails in the middle of a call, and the item line that keeps
// its quantity.
#include <QSignalSpy>

#include "PortTest.h"
#include "base/basADODB.h"
#include "platform/StatusPanel.h"
#include "receipt_printing/PortKitchen.h"

using namespace porttest;

namespace {

const QByteArray kOpening = QByteArray::fromHex("1b401b6100");

// The scripted Ui with a hook on the clock and on the beep.
struct HookUi : platform::ScriptedUi {
    std::function<void()> onNow, onBeep;
    QDateTime now() override {
        if (onNow) onNow();
        return ScriptedUi::now();
    }
    void beep() override {
        ScriptedUi::beep();
        if (onBeep) onBeep();
    }
};

}  // namespace

class tst_portkitchen : public QObject {
    Q_OBJECT
    std::unique_ptr<PortEnv> env;

    // Round 12:40 of A1-1 at station PK: three items, and items of another station and round.
    void stationRound() {
        env->db->header("A1-1", {{"ServID", "S09"}})
            .nextNo("PK", "A", 12)
            .item("A1-1", "12:30:00", "早一輪")
            .item("A1-1", "12:40:00", "牛肉麵", {{"Qty", 2}, {"Remark", "少辣"}})
            .item("A1-1", "12:40:00", "啤酒", {{"KPort", "PB"}})
            .item("A1-1", "12:40:00", "加麵", {{"ItemType", "A1"}})
            .item("A1-1", "12:40:00", "可樂", {{"Qty", -1}, {"Amt", -30}});
    }
    QString logFile() const { return platform::AnsiCodec::decode(env->folder.readFile("HX60KW.LOG")); }

  private slots:
    void init() { env = std::make_unique<PortEnv>(); }
    void cleanup() { env.reset(); }

    void tickets_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("withList");
        QTest::addColumn<bool>("withItems");
        QTest::newRow("both: four cuts") << "Y"
                                         << "Y" << true << true;
        QTest::newRow("list only") << "Y"
                                   << "N" << true << false;
        QTest::newRow("items only") << ""
                                    << "Y" << false << true;
        QTest::newRow("list y in lower case") << "y"
                                              << "Y" << false << true;
    }
    void tickets() {
        QFETCH(QString, list);
        QFETCH(QString, item);
        QFETCH(bool, withList);
        QFETCH(bool, withItems);
        stationRound();
        frmTM88II form;
        env->toMemory(form);
        QVERIFY(form.TM_LPTKPort("A1-1", "12:40:00", "PK", "COM1", list, item));
        QByteArray want = kOpening;
        if (withList) want += golden("kport_list.esc");
        if (withItems) want += golden("kport_items.esc");
        QCOMPARE_BYTES(env->sink.bytes(), want);
        QCOMPARE(form.KPortSlipNo.toInt(), 12);
        QCOMPARE(form.objectValues().fvSlipTitle.toString(), QString("PK出菜單-0012"));
        QCOMPARE(form.elaMsg->Caption(), withItems ? QString("項次[5/3]:可樂") : QString());
        QCOMPARE(env->db->scalar("SELECT COUNT(*) FROM ORDERI WHERE KPMark <> ''").toInt(),
                 0);  // marks not written
    }

    // The first row's mark makes the whole call a reprint: nothing drawn, the mark's number.
    void reprintOfMark0012() {
        env->db->header("E3-1")
            .item("E3-1", "19:00:00", "超級豪華海陸雙拼總匯套餐ABCDEFGHIJ附湯附飲料附甜點0123456789abcde",
                  {{"KPort", "PB"}, {"KPMark", " 0012 "}, {"Qty", 2}})
            .item("E3-1", "19:00:00", "綠茶", {{"KPort", "PB"}, {"Qty", QVariant()}});
        frmTM88II form;
        env->toMemory(form);
        QVERIFY(form.TM_LPTKPort("E3-1", "19:00:00", "PB", "COM1", "N", "Y"));
        QCOMPARE_BYTES(env->sink.bytes(), golden("kport_reprint.esc"));
        QCOMPARE(form.KPortSlipNo.toInt(), 12);
        QCOMPARE(form.objectValues().fvSlipTitle.toString(), QString("PB補印單-0012"));
        QCOMPARE(env->db->scalar("SELECT COUNT(*) FROM xxNO").toInt(), 0);
    }

    // Calls that print no ticket: a station without items draws nothing and keeps the number of
    // the call before; neither switch still draws.
    void withoutTickets_data() {
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("slipNo");
        QTest::addColumn<int>("next");
        QTest::newRow("no items") << "PX"
                                  << "Y" << 99 << 12;
        QTest::newRow("neither switch") << "PK"
                                        << "N" << 12 << 13;
    }
    void withoutTickets() {
        QFETCH(QString, station);
        QFETCH(QString, list);
        QFETCH(int, slipNo);
        QFETCH(int, next);
        stationRound();
        frmTM88II form;
        env->toMemory(form);
        form.KPortSlipNo = 99;
        QVERIFY(form.TM_LPTKPort("A1-1", "12:40:00", station, "COM1", list, list));
        QCOMPARE_BYTES(env->sink.bytes(), kOpening);
        QCOMPARE(form.KPortSlipNo.toInt(), slipNo);
        QCOMPARE(env->db->scalar("SELECT NoNext FROM xxNO WHERE NoCode = 'PK'").toInt(), next);
    }

    // KPSortByType (upper-cased): TypeNo, then ItemName, on both tickets; the ordinals follow.
    void sortByType() {
        env->db->param("KPSortByType", "y")
            .header("S1-1")
            .item("S1-1", "12:00:00", "Tea", {{"TypeNo", 2}})
            .item("S1-1", "12:00:00", "Bun", {{"TypeNo", 1}})
            .item("S1-1", "12:00:00", "Apple", {{"TypeNo", 1}});
        frmTM88II form;
        env->toMemory(form);
        QVERIFY(form.TM_LPTKPort("S1-1", "12:00:00", "PK", "COM1", "Y", "Y"));
        const QByteArray b = env->sink.bytes();
        const qsizetype apple = b.indexOf("Apple x1\r\n"), bun = b.indexOf("Bun x1\r\n"),
                        tea = b.indexOf("Tea x1\r\n");
        QVERIFY(apple > 0 && apple < bun && bun < tea);  // the list ticket
        const qsizetype first = b.indexOf(platform::AnsiCodec::encode("第1項"));
        QVERIFY(b.indexOf("Apple x1 ", first) > first &&
                b.indexOf("Apple x1 ", first) < b.indexOf("Bun x1 ", first));
        QVERIFY(b.indexOf("Bun x1 ", first) < b.indexOf("Tea x1 ", first));
    }

    // A numbering service that fails: the LOG line, number 0 on both tickets, True.
    void failingNumbering_data() {
        QTest::addColumn<QVariant>("noBy");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("prefix A") << QVariant("A") << "編號程序錯誤-KPort:PK/NoBy:A";
        QTest::newRow("no prefix") << QVariant() << "編號程序錯誤-KPort:PK/NoBy:\r\n";
    }
    void failingNumbering() {
        QFETCH(QVariant, noBy);
        QFETCH(QString, logLine);
        stationRound();
        fdHX6::settings().gvNoBy = noBy;
        env->db->exec("DROP TABLE xxNO");
        frmTM88II form;
        env->toMemory(form);
        QVERIFY(form.TM_LPTKPort("A1-1", "12:40:00", "PK", "COM1", "Y", "Y"));
        QCOMPARE(form.KPortSlipNo.toInt(), 0);
        QVERIFY2(logFile().contains(logLine), qPrintable(logFile()));
        QByteArray want = kOpening + golden("kport_list.esc") + golden("kport_items.esc");
        want.replace(platform::AnsiCodec::encode("PK出菜單-0012"),
                     platform::AnsiCodec::encode("PK出菜單-0000"));
        QCOMPARE_BYTES(env->sink.bytes(), want);
    }

    // The second item ticket fails (its port stays full past the write's time limit): the box of
    // its own logger, "列印錯誤-> " on the status panel and in the LOG, then the third ticket on the
    // same port; the call is still True.
    void failingItemTicket() {
        stationRound();
        const QByteArray fifo = env->folder.path("fifo").toLocal8Bit();
        ::mkfifo(fifo.constData(), 0600);
        const int reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
        const int filler = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
        platform::PortSink::setDevice("COM1", QString::fromLocal8Bit(fifo));
        platform::PortSink::setWriteTimeoutMs(100);
        QByteArray got;
        const auto drain = [&] {
            char buf[4096];
            ssize_t k;
            while ((k = ::read(reader, buf, sizeof buf)) > 0) got.append(buf, k);
        };
        bool filled = false;
        HookUi ui;
        ui.clock = env->folder.ui.clock;
        // when the second ticket asks for its print time, the first ticket is through: fill the port
        ui.onNow = [&] {
            drain();
            if (filled || got.count(QByteArray::fromHex("1b6901")) != 1) return;
            filled = true;
            const QByteArray block(4096, '\xff');
            while (::write(filler, block.constData(), block.size()) > 0) {
            }
            while (::write(filler, block.constData(), 1) > 0) {
            }
        };
        ui.onBeep = drain;  // the error's beep: the printer takes paper again
        platform::setUi(&ui);
        frmTM88II form;
        form.Load();
        QSignalSpy captions(form.elaMsg, &platform::StatusPanel::CaptionChanged);
        const bool ok = form.TM_LPTKPort("A1-1", "12:40:00", "PK", "COM1", "N", "Y");
        drain();
        platform::setUi(&env->folder.ui);
        ::close(reader);
        ::close(filler);
        QVERIFY(ok);
        QVERIFY(filled);
        QCOMPARE(ui.boxes.size(), size_t(1));
        QVERIFY(ui.boxes[0].text.contains("frmTM88II_TM_LPTKPortItem"));
        QVERIFY(env->folder.errText().contains("frmTM88II_TM_LPTKPortItem"));
        QStringList texts;
        for (const QList<QVariant>& c : captions) texts << c[0].toString();
        QVERIFY2(texts.contains("列印錯誤-> 項次[4/3]: (加麵) "), qPrintable(texts.join(" | ")));
        QCOMPARE(form.elaMsg->Caption(), QString("項次[5/3]:可樂"));
        QVERIFY(logFile().contains("列印錯誤-> 項次[4/3]: (加麵) "));
        got.replace(QByteArray(1, '\xff'), QByteArray());
        QCOMPARE(got.count(QByteArray::fromHex("1b6901")), 2);  // the first and the third ticket
        const QByteArray items = golden("kport_items.esc");
        const QByteArray third =
            items.mid(items.lastIndexOf(QByteArray::fromHex("1b6901"), items.size() - 4) + 3);
        QVERIFY(got.endsWith(third));
    }

    // The item lines of an item ticket in double size (21 columns): a text of up to 20 characters
    // on one line filled to 40 bytes; a longer one on lines of the printer's width, the name
    // going on and the quantity whole behind it; 40 characters at most, the name giving way.
    void kitchenItemLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("qty");
        QTest::addColumn<QStringList>("lines");
        const QString ten = "一二三四五六七八九十";
        const QString c37 = ten.repeated(3) + "ABCDEFG";
        const auto filled = [](const QString& t) { return QStringList{basBase::PadRightB(t, 40)}; };
        QTest::newRow("plain") << "牛肉麵" << QVariant(2) << filled("牛肉麵 x2");
        QTest::newRow("half") << "湯" << QVariant(0.5) << filled("湯 x0.5");
        QTest::newRow("Null quantity") << "綠茶" << QVariant() << filled("綠茶 x");
        QTest::newRow("returned") << "可樂" << QVariant(-1) << filled("[退] 可樂 -1份!");
        QTest::newRow("17 characters, x12")
            << ten + "一二三四五六七" << QVariant(12) << QStringList{ten, "一二三四五六七 x12"};
        QTest::newRow("17 letters, x12")
            << "ABCDEFGHIJKLMNOPQ" << QVariant(12) << QStringList{"ABCDEFGHIJKLMNOPQ", " x12"};
        QTest::newRow("16 letters, x1000")
            << "ABCDEFGHIJKLMNOP" << QVariant(1000) << QStringList{"ABCDEFGHIJKLMNOP", " x1000"};
        // the word of letters behind the Chinese goes whole to the next line, as paper breaks it
        QTest::newRow("40 characters") << c37 << QVariant(2) << QStringList{ten, ten, ten, "ABCDEFG x2"};
        QTest::newRow("41 characters")
            << c37 + "H" << QVariant(2) << QStringList{ten, ten, ten, "ABCDEFG x2"};
        QTest::newRow("45 characters, x12")
            << c37 + "HIJKLMNO" << QVariant(12) << QStringList{ten, ten, ten, "ABCDEF x12"};
        QTest::newRow("a word behind Chinese on the first line: whole on the second")
            << "台灣啤酒精釀招牌Premium" << QVariant(2) << QStringList{"台灣啤酒精釀招牌", "Premium x2"};
        QTest::newRow("a word that begins the first line and passes it: the first line filled")
            << "PremiumLagerBeerDraft" << QVariant(2) << QStringList{"PremiumLagerBeerDraf", "t x2"};
        QTest::newRow("a member's word behind its dash fills the first line too")
            << " -PremiumLagerBeerDra" << QVariant(2) << QStringList{" -PremiumLagerBeerDr", "a x2"};
        QTest::newRow("returned, long") << c37 << QVariant(-1)
                                        << QStringList{"[退] 一二三四五六七八", "九十一二三四五六七八",
                                                       "九十一二三四五六七八", "九十A -1份!"};
    }
    void kitchenItemLines() {
        QFETCH(QString, text);
        QFETCH(QVariant, qty);
        QFETCH(QStringList, lines);
        QCOMPARE(receipt::KitchenItemLines(text, qty, 21).texts(), lines);
    }

    // ---- kitchen list

    void listEveryItem() {
        env->db->header("A1-1")
            .item("A1-1", "12:30:00", "牛肉麵", {{"RefKPType", "K1"}, {"Remark", "少辣"}})
            .item("A1-1", "12:30:00", "紅茶", {{"ItemType", "S2"}, {"RefKPType", "B1"}, {"KPort", "PB"}})
            .item("A1-1", "12:40:00", "加麵", {{"ItemType", "A1"}, {"RefKPType", "K1"}, {"KPort", "補單"}})
            .item("A1-1", "12:40:00", "滷蛋", {{"RefKPType", QVariant()}, {"PriceCap", "大"}, {"Qty", 0.5}})
            .item("A1-1", "12:40:00", "昨日", {{"OPDate", "2025/03/09"}});
        frmTM88II form;
        env->toMemory(form);
        QVERIFY(form.TM_LptKLIST("A1-1", "", "COM1"));
        QCOMPARE_BYTES(env->sink.bytes(), golden("klist_all.esc"));
    }

    void listOfARound() {
        sliptest::Env::kp("chkPrintOrderTotal", "Y");
        env->db->header("A1-1")
            .item("A1-1", "12:30:00", "小菜", {{"RefKPType", "K1"}})
            .item("A1-1", "12:40:00", "牛排", {{"RefKPType", "K2"}, {"Amt", 100.5}})
            .item("A1-1", "12:40:00", "啤酒", {{"RefKPType", "B1"}})
            .item("A1-1", "12:40:00", "補湯", {{"RefKPType", "K1"}, {"KPort", "補單"}})
            .item("A1-1", "12:40:00", "甜點", {{"RefKPType", QVariant()}})
            .item("A1-1", "12:40:00", "沙拉", {{"RefKPType", "AK"}, {"Amt", 200}});
        frmTM88II form;
        env->toMemory(form);
        QVERIFY(form.TM_LptKLIST("A1-1", "12:40:00", "COM1"));
        QCOMPARE_BYTES(env->sink.bytes(), golden("klist_round.esc"));
        // the switch in lower case prints no subtotal
        sliptest::Env::kp("chkPrintOrderTotal", "y");
        env->sink.writes.clear();
        QVERIFY(form.TM_LptKLIST("A1-1", "12:40:00", "COM1"));
        QVERIFY(
            env->sink.bytes().endsWith(QByteArray::fromHex("1b33460d0a1b33641b64041b6901")));  // no subtotal
    }
};

QTEST_MAIN(tst_portkitchen)
#include "tst_portkitchen.moc"
