// The frame of the port documents, seen through the number slip: the bytes through a plain file
// and a pseudo-terminal, the port test with its box, the pause, failing devices, and what is left
// behind (no file created, nothing left open, the line settings of the port untouched). And every
// port document over the domain of its figures, read as the roll printer prints it.
#include <QRandomGenerator>

#include "PortTest.h"
#include "base/FigureText.h"
#include "base/basBase.h"
#include "platform/Figures.h"
#include "support/Shots.h"

using namespace porttest;

namespace {

// A seeded spread of the port documents' data: item names of any length up to 60 characters
// (the store files declare the names as text of no bound; the documents print 40 at most) and
// table names up to 10, Chinese and Latin mixed, never a digit (so that every digit on the paper
// is a figure's);
// quantities of the documents' domain; amounts from -999,999,999.99 to 999,999,999.99, whole
// and with cents, their extremes included.
class Spread {
  public:
    explicit Spread(quint32 seed) : m_rng(seed) {}

    int below(int n) { return static_cast<int>(m_rng.bounded(n)); }
    bool coin() { return below(2) == 1; }

    QString name() {
        static const int lengths[] = {1, 8, 15, 16, 20, 21, 30, 31, 40, 41, 60};
        if (below(3) == 0) return figureName();
        if (below(4) == 0) return wordName();
        return text(coin() ? lengths[below(int(std::size(lengths)))] : below(61), true);
    }
    // A name holding a figure: a size or a count with its unit, glued to letters or not.
    QString figureName() {
        static const QString figures[] = {"200g",           "330ml",     "12x24",       "2杯",
                                          "0.5kg",          "100%",      "330mlx24Can", "2026年1月28日取貨",
                                          "2段100號5樓之3", "1樓2樓3樓", "1份2份3份"};
        const QString figure = figures[below(int(std::size(figures)))];
        // behind a Chinese character: not at the start, where a member's dash would take it for
        // its sign
        return text(below(30), false) + "牛" + (coin() ? " " : "") + figure + text(below(20), true);
    }
    // A name holding a word of letters behind Chinese, so that a line's end falls on every part
    // of the word.
    QString wordName() {
        static const QString words[] = {"台灣啤酒Premium", "王大明先生Mr.Wang", "精釀Lager"};
        return text(below(16), false) + words[below(int(std::size(words)))] + text(below(10), false);
    }
    // A remark holding a word of letters and marks: 客人e-mail:wang.da-ming@收.
    QString wordRemark() {
        return text(below(20), false) + "客人e-mail:wang.da-ming@收" + text(below(8), false);
    }
    // A table's or a customer's name of 1 to 10 characters.
    QString tableName() { return text(1 + below(10), false); }
    QString text(int n, bool blanks) {
        static const QString cjk =
            QStringLiteral("紅燒牛肉麵宮保雞丁麻婆豆腐清蒸鱸魚炒青菜酸辣湯白飯珍珠奶茶招牌套餐");
        static const QString latin = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        QString out = QStringLiteral("");  // an empty name, never Null
        for (int i = 0; i < n; ++i) {
            const int k = below(blanks ? 20 : 19);
            out += k < 11 ? cjk[below(cjk.size())] : k < 19 ? latin[below(latin.size())] : QChar(' ');
        }
        return out;
    }
    double quantity() {
        static const double qty[] = {0.5, 12.5, -1.5, 999, 1000, 9999, 0.001, 99999, -12.5};
        return qty[below(int(std::size(qty)))];
    }
    double amount() {
        const double sign = coin() ? -1 : 1;
        switch (below(5)) {
            case 0:
                return sign * 999999999.99;
            case 1:
                return sign * 999999999;
            default: {
                double whole = 0;
                for (int d = below(9) + 1; d > 0; --d) whole = whole * 10 + below(10);
                const double v = coin() ? whole : whole + below(100) / 100.0;
                return v == 0 ? sign : sign * v;  // never 0: an item of no amount is a treat
            }
        }
    }
    double positive() { return std::abs(amount()); }

    // A figure of the kinds a store writes into a remark, a footer or an address: a time, an
    // amount with its unit, a count, a telephone number.
    QString writtenFigure() {
        static const QString figures[] = {"12:30",
                                          "1,200元",
                                          "999,999,999.99",
                                          "-12.5",
                                          "99,999",
                                          "0800-123-456",
                                          "2026/12/31 23:59前送達02-2345-6789#1234"};
        return figures[below(int(std::size(figures)))];
    }
    // A text of up to n characters (Chinese and Latin, no digit) holding the figure at a spread
    // place, so that a line's end falls on every part of it.
    QString around(const QString& figure, int n) {
        const int room = std::max(0, n - int(figure.size()));
        const int before = below(room + 1);
        return text(before, false) + figure + text(below(room - before + 1), false);
    }
    // Guests of a table: up to 99,999.
    int guests() {
        static const int g[] = {1, 9, 12, 999, 1000, 9999, 99999};
        return g[below(int(std::size(g)))];
    }
    // A telephone number, some with an extension.
    QString phone() {
        static const QString p[] = {"(02)2345-6789#123", "(02)2345-6789", "0912-345-678",
                                    "(049)234-5678#12345"};
        return p[below(int(std::size(p)))];
    }

  private:
    QRandomGenerator m_rng;
};

// Counts each figure of a text the document prints, by what the paper and the port take for one,
// and each word of letters (two to `longest` narrow characters: 19, the shortest line's columns,
// or 20 for a remark, which prints on lines of 21 columns or more) that stands apart from letters
// and figures: the port breaks such a word no more than paper does. A document that lays its first
// line by a count of characters (firstRoom, less what it puts before the name) fills that line
// with a word that begins the text and passes it.
void AddFigures(QMap<QString, int>& figures, const QString& text, int times = 1, int firstRoom = 0,
                int longest = 19) {
    const auto apart = [&](qsizetype i) {
        if (i < 0 || i >= text.size()) return true;
        const QChar c = text[i];
        return !(c.isDigit() || c == '.' || c == ',' || c == '-' || (c.isLetter() && c.unicode() < 0x80));
    };
    for (const platform::TextSpan& span : platform::textSpans(text)) {
        const QString piece = text.mid(span.from, span.to - span.from);
        if (span.kind == platform::TextSpan::Figure)
            figures[piece] += times;
        else if (span.kind == platform::TextSpan::Text && piece.size() >= 2 && piece.size() <= longest &&
                 platform::AnsiCodec::byteWidth(piece) == piece.size() && apart(span.from - 1) &&
                 apart(span.to) && !(firstRoom > 0 && span.from == 0 && piece.size() > firstRoom))
            figures[piece] += times;
    }
}

// Faults of one document: its rows as RowFaults finds them (a row that goes on with the rest of
// an item's name aside: a name may begin with a figure, whose wholeness its count shows), and
// each figure of its data that does not stand whole in the rows as often as the document prints
// it.
QStringList DocumentFaults(const QByteArray& bytes, const QMap<QString, int>& figures,
                           const QStringList& names) {
    const std::vector<PrintedRow> rows = PrintedRows(bytes);
    // a row that begins with a figure of a name
    QStringList faults = RowFaults(rows, [&](const QString& row) {
        QMap<QString, int> figures;
        for (const QString& n : names) AddFigures(figures, n);
        const auto keys = figures.keys();
        return std::any_of(keys.begin(), keys.end(), [&](const QString& f) { return row.startsWith(f); });
    });
    for (auto it = figures.cbegin(); it != figures.cend(); ++it)
        if (WholeCount(rows, it.key()) < it.value())
            faults << QStringLiteral("figure or word %1 not whole %2 times").arg(it.key()).arg(it.value());
    return faults;
}

QString RowsText(const QByteArray& bytes) {
    QString out;
    for (const PrintedRow& r : PrintedRows(bytes)) out += r.text + QLatin1Char('\n');
    return out;
}

}  // namespace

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

    // Every port document of a seeded spread of orders and checks, read as the roll printer
    // prints it: no line passes the paper, no quantity and no amount is cut or broken over two
    // lines (the item lines, the totals, the invoice numbers of a check, one to twenty of them).
    void everyDocumentKeepsItsFiguresWhole() {
        Spread spread(20260050);
        QStringList faults;
        QString shown, firstFaulty;
        auto& db = *env->db;
        db.code("PayType", "1", "信用卡").code("KPTYPE", "K1", "熱炒部");
        QStringList tables;
        for (int k = 0; k < 60; ++k) {
            // some tables are named for the customer: 王大明先生Mr.Wang behind a Chinese prefix
            QString table = spread.below(4) == 0 ? spread.text(spread.below(3), false) + "王大明先生Mr.Wang"
                                                 : spread.tableName();
            while (tables.contains(table)) table = spread.tableName();
            tables << table;
            const int seq = 1 + spread.below(999);
            const QString pid = table + "-" + QString::number(seq);
            // check numbers of 10 and of 15 digits
            const QString checkNo = QStringLiteral("%1%2")
                                        .arg(spread.coin() ? "250310" : "25031012345")
                                        .arg(k, 4, 10, QChar('0'));
            // the store's and the user's switches of this case
            const bool hideAmt = spread.coin(), grouped = spread.coin(), invoices = spread.coin();
            const bool noSeqNo = spread.coin(), seated = spread.coin();
            fdHX6::settings().gvHideOrderAmt = hideAmt ? "Y" : "";
            fdHX6::settings().gvGroupCheckItems = grouped ? "Y" : "";
            fdHX6::settings().gvUseCardType = spread.coin() ? "Y" : "";
            for (const char* key : {"chkPrintOrderListAll", "chkPrintOrderTotal", "chkPrintSalesTotal"})
                sliptest::Env::kp(key, spread.coin() ? "Y" : "");
            sliptest::Env::kp("chkNoSeqNo", noSeqNo ? "Y" : "");
            sliptest::Env::kp("chkCheckInvNo", invoices ? "Y" : "");
            db.exec(
                "DELETE FROM xxPARAM WHERE ParamID IN ('PackSumKPTYPE', 'PrintPackAddr', "
                "'PrintCheckEnterTime', 'SlipRemark1', 'SlipRemark3')");
            db.param("PackSumKPTYPE", spread.coin() ? "Y" : "N");
            db.param("PrintCheckEnterTime", seated ? "Y" : "N");

            QMap<QString, int> order, kitchen, list, pack, check;
            // the store's footer and two of its check remarks, each holding a figure
            const QString footer = spread.around(spread.writtenFigure(), 1 + spread.below(60));
            fdHX6::settings().gsSlipFooter = footer;
            AddFigures(order, footer);
            AddFigures(check, footer);
            for (const char* key : {"SlipRemark1", "SlipRemark3"}) {
                const QString remark = spread.around(spread.writtenFigure(), 1 + spread.below(60));
                db.param(key, remark);
                AddFigures(check, remark);
            }

            // an order of one round, take-away so that the pack slip lists it whole, whose items
            // are also the check's; guests to 99,999; a delivery (area 92) prints the customer's
            // telephone, some with an extension, and an address of 40 characters
            const int guests = spread.guests();
            const bool delivery = spread.coin();
            db.header(pid, {{"AreaNo", delivery ? "92" : "90"},
                            {"TblSeq", seq},
                            {"CheckNo", checkNo},
                            {"CustTotal", guests},
                            {"FileDate", "2026/12/13 18:42:00"}});
            order[QString::number(guests)] += 1;
            if (!noSeqNo) order["12:00"] += 1;
            if (delivery) {
                db.param("PrintPackAddr", "Y");
                const QString phone = spread.phone(),
                              address = spread.around(spread.coin() ? "1234" : "中山北路2段100號5樓之3", 40);
                db.customer(table, {{"Tel1", phone}, {"BillAddr1", address}, {"BillAddr2", ""}});
                AddFigures(pack, phone);
                AddFigures(pack, address);
                AddFigures(pack, table);  // the customer's name
            }
            QStringList names;
            const int n = 1 + spread.below(6);
            // one item of some orders has no name and a market price of up to 15 digits
            const int unnamed = spread.coin() ? spread.below(n) : -1;
            for (int i = 0; i < n; ++i) {
                QString name = i == unnamed ? QString("") : spread.name();
                while (i != unnamed && names.contains(name)) name = spread.name();
                names << name;
                const double qty = spread.quantity();
                const bool treat = i != unnamed && grouped && spread.below(4) == 0;
                const double amt = treat ? 0 : spread.amount();
                const double price =
                    i == unnamed ? (spread.coin() ? 123456789012345.0 : 999999999.99) : spread.positive();
                const bool market = i == unnamed || spread.below(3) == 0;
                // a remark holding a time or an amount
                const QString remark = !spread.coin() ? QString()
                                       : spread.below(4) == 0
                                           ? spread.wordRemark()
                                           : spread.around(spread.writtenFigure(), 1 + spread.below(40));
                static const char* types[] = {"S1", "S2", "A1", "T1"};
                db.item(pid, "12:00:00", name,
                        {{"TblSeq", seq},
                         {"Qty", qty},
                         {"Amt", amt},
                         {"Price", price},
                         {"TypeNo", i + 1},
                         {"ItemType", types[spread.below(4)]},
                         {"PriceCap", market          ? "時價"
                                      : spread.coin() ? "大"
                                                      : ""},
                         {"Remark", remark},
                         {"RefKPType", "K1"},
                         {"RefCheckNo", checkNo}});
                const QString q = basBase::PlainNumber(qty);
                order[q] += 1;
                if (!hideAmt) order[basBase::PlainNumber(amt)] += 1;
                kitchen[q] += 2;  // the list ticket and the item's own
                list[q] += 1;
                pack[q] += 1;
                check[q] += 1;
                // the figures of the name where a document prints it whole: the check's line and the
                // item ticket print only so many characters
                QString checkFigures = " x" + q;
                if (treat) {
                    checkFigures += "(" + basBase::PlainNumber(price * qty) + ")";
                    check[basBase::PlainNumber(price * qty)] += 1;
                } else {
                    if (market) checkFigures.prepend("(" + basBase::PlainNumber(price) + ")");
                    check[basBase::PlainNumber(amt)] += 1;
                    if (market) check[basBase::PlainNumber(price)] += 1;
                }
                // the first lines of the pack slip (8 characters), the check (15) and the item ticket
                // (20), less the blank and the mark a set member or an add-on puts before the name
                for (QMap<QString, int>* doc : {&order, &kitchen, &list}) AddFigures(*doc, name);
                AddFigures(pack, name, 1, 6);
                if (name.size() <= 20) AddFigures(kitchen, name, 1, 18);
                if (name.size() + 5 + checkFigures.size() <= 30) AddFigures(check, name, 1, 13);
                for (QMap<QString, int>* doc : {&order, &list, &pack}) AddFigures(*doc, remark, 1, 0, 20);
                AddFigures(kitchen, remark, 2, 0, 20);
            }

            // the check's bill: every amount of its domain, paid in parts, with its invoices, a
            // discount note holding a figure, the guests
            const auto grouped0 = [](double v) { return basBase::FormatNum(v, QStringLiteral("#,##0")); };
            const QString note = spread.around(spread.writtenFigure(), 1 + spread.below(30));
            // a mixed payment asks the customer's signature under his number, in full-width digits
            const bool mixed = spread.coin();
            const QString custNo =
                QStringLiteral("１２３４５６７８９０１２３４５６７８").left(4 + spread.below(15));
            if (mixed) check[custNo] += 1;
            QVariantMap bill{{"BillTime", "20:00:00"},
                             {"PayType", mixed ? "X" : "1"},
                             {"CustNo", custNo},
                             {"CustTotal", guests},
                             {"Remark", note}};
            for (const char* col : {"OrderAmt", "CheckAmt", "Service", "Tax", "Discount", "DeductAmt",
                                    "CashAmt", "PayAmt1", "PayAmt2", "PayAmt3", "PayAmt4"})
                bill.insert(col, spread.coin() ? spread.amount() : spread.positive());
            db.check(checkNo, bill);
            const auto amt = [&](const char* col) { return bill.value(col).toDouble(); };
            check[checkNo] += 1;
            check[QString::number(guests)] += 1;
            if (seated) check["18:42"] += 1;
            check[basBase::FormatAmt(amt("OrderAmt"))] += 1;
            check[basBase::FormatAmt(amt("CheckAmt"))] += 1;
            if (amt("Service") > 0) check[grouped0(amt("Service"))] += 1;
            if (amt("Tax") > 0) check[grouped0(amt("Tax"))] += 1;
            if (amt("Discount") > 0) {
                check["-" + grouped0(amt("Discount"))] += 1;
                AddFigures(check, note);
            }
            if (amt("DeductAmt") != 0) check[grouped0(amt("DeductAmt"))] += 1;
            if (bill.value("PayType") == "X" || amt("CashAmt") > 0)
                for (const char* col : {"CashAmt", "PayAmt1", "PayAmt2", "PayAmt3", "PayAmt4"})
                    if (amt(col) > 0) check[grouped0(amt(col))] += 1;
            const int invoiceCount = 1 + spread.below(20);
            for (int i = 0; i < invoiceCount; ++i) {
                const QString invNo = QStringLiteral("AB%1").arg(10000000 + k * 100 + i);
                db.row("INVOICE", {{"CheckNo", checkNo},
                                   {"InvNo", invNo},
                                   {"CardType", i % 2 ? "VISA" : "銀聯卡"},
                                   {"DelMark", ""}});
                if (invoices) check[invNo] += 1;
            }

            const auto print = [&](const QString& what, const QMap<QString, int>& figures,
                                   const std::function<bool(frmTM88II&)>& doc) {
                env->sink.writes.clear();
                frmTM88II form;
                env->toMemory(form);
                if (!doc(form)) {
                    faults << QStringLiteral("case %1, %2: not printed").arg(k).arg(what);
                    return;
                }
                const QStringList found = DocumentFaults(env->sink.bytes(), figures, names);
                for (const QString& f : found)
                    faults << QStringLiteral("case %1, %2: %3").arg(k).arg(what, f);
                // the first three cases and the first faulty document, as printed
                if (k < 3 || (!found.isEmpty() && firstFaulty.isEmpty()))
                    (k < 3 ? shown : firstFaulty) +=
                        QStringLiteral("==== case %1, %2\n").arg(k).arg(what) + RowsText(env->sink.bytes());
            };
            print("order slip", order, [&](frmTM88II& f) { return f.TM_LPTorder(pid, "12:00:00", "COM1"); });
            print("kitchen tickets", kitchen,
                  [&](frmTM88II& f) { return f.TM_LPTKPort(pid, "12:00:00", "PK", "COM1", "Y", "Y"); });
            print("kitchen list", list, [&](frmTM88II& f) { return f.TM_LptKLIST(pid, "12:00:00", "COM1"); });
            print("pack slip", pack,
                  [&](frmTM88II& f) { return f.TM_LPTpack(table, seq, "12:00:00", "COM1"); });
            // the time of printing, behind the pause after the initialise
            check[env->folder.ui.clock.addMSecs(500).toString("HH:mm")] += 1;
            print("check", check, [&](frmTM88II& f) { return f.TM_LPTCheck("COM1", checkNo); });
            const int number = spread.below(1000000);
            print("number slip", {{QString::number(number), 1}},
                  [&](frmTM88II& f) { return f.TM_LPTtogo(table, number, "12:00:00", "COM1"); });
        }
        if (testsupport::ShotsWanted()) {
            QFile f(testsupport::ShotFile("port_documents.txt"));
            if (f.open(QIODevice::WriteOnly)) f.write(shown.toUtf8());
        }
        for (const QString& f : faults.mid(0, 40)) qWarning("%s", qPrintable(f));
        if (!faults.isEmpty()) qWarning("%s", qPrintable(firstFaulty));
        QVERIFY2(faults.isEmpty(), qPrintable(QString::number(faults.size()) + " faults"));
    }
};

QTEST_MAIN(tst_portdocs)
#include "tst_portdocs.moc"
