// The seating page and the order-item window against the store simulator, on the pages alone with
// a link of the test's own: the areas and the table buttons, the refresh and its sharing of the
// link, the answers that do not come, and the window in bill and table mode with its marks and
// its closing.
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "base/NumText.h"
#include "base/basBase.h"
#include "console/basSOCKET.h"
#include "dialogs/DialogTest.h"
#include "pages/OrderItems.h"
#include "pages/SeatingPage.h"
#include "platform/AnsiCodec.h"
#include "platform/Grid.h"
#include "platform/StatusPanel.h"
#include "platform/TabStrip.h"
#include "platform/Twips.h"
#include "platform/Ui.h"
#include "support/BaseFixture.h"
#include "support/SimConsole.h"
#include "support/StorePages.h"
#include "support/StoreSim.h"
#include "support/TestLink.h"

using pages::SeatingPage;
using pages::TableButton;
using pages::TableButtonState;
using platform::Grid;
using platform::twipsToPx;
using storesim::Faults;

namespace {

enum Store { Store1, Store2, Store3, Seat, Empty, Big, kStores };
const char* const kPwd = "1234";

QByteArray select(const QString& sql) {
    return platform::AnsiCodec::encode("HX60SELECT00" + sql) + '\x03';
}

const char* const kOrderCols =
    "INSERT INTO ORDERH (OrderPID, OPDate, TblName, TblSeq, CheckNo, BillTime, CustTotal, OrderAmt, "
    "FileDate) "
    "VALUES ";
const char* const kItemCols =
    "INSERT INTO ORDERI (OrderPID, OPDate, OrderTime, ListNo, ItemName, ItemType, Price, Qty, Amt, DelMark, "
    "RefCheckNo, FileDate) VALUES ";

// Areas A1 and A2. Area 1: T1 with one open order (4 guests, 1234), the free T2, T3 with two
// open orders, M1 and M2 marked (with and without a note), N1 whose note is NULL and X1 taken out
// of use, T4 at a stored place. Area 2: twenty tables in automatic places. Bills C001 (three
// items, one cancelled), C000 (no items) and C5000 (5,000 items).
QStringList seatStore() {
    QStringList sql = {
        "INSERT INTO TBLAREA VALUES (1, 'A1'), (2, 'A2')",
        "INSERT INTO TBLINFO VALUES (1, 'T1', 0, 0, 1, 4, '', 1), (2, 'T2', 0, 0, 0, 4, '', 1), "
        "(3, 'T3', 0, 0, 3, 6, '', 1), (4, 'M1', 0, 0, -1, 2, '訂位 19:30', 1), (5, 'M2', 0, 0, -1, 2, '', "
        "1), "
        "(6, 'N1', 0, 0, 0, 2, NULL, 1), (7, 'X1', 0, 0, 0, 2, 'X', 1), (8, 'T4', 2000, 0, 0, 4, '', 1)",
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20) "
        "INSERT INTO TBLINFO SELECT 100 + i, printf('Z%02d', i), 0, 0, 0, 4, '', 2 FROM n",
        QString(kOrderCols) +
            "('T1-1', NULL, 'T1', 1, '', '', 4, 1234, '2024/01/31 18:05:40'), "
            "('T1-0', NULL, 'T1', 0, 'C9', '12:00:00', 9, 999, '2024/01/31 12:00:00'), "
            "('T1-9', '2024/01/30 00:00:00', 'T1', 9, '', '', 9, 999, '2024/01/30 12:00:00'), "
            "('T3-1', NULL, 'T3', 2, '', '', 2, 100, '2024/01/31 19:00:00'), "
            "('T3-2', NULL, 'T3', 1, '', '', 3, 200, 'abc')",
        QString(kItemCols) +
            "('T3-2', NULL, '18:00:00', 1, '套餐', 'S1', 150, 1, 150, '', '', ''), "
            "('T3-2', NULL, '18:00:00', 2, '湯', 'S2', 0, 1, 0, '', '', ''), "
            "('T3-2', NULL, '18:00:00', 3, '加辣', 'T1', 0, 1, 0, '', '', ''), "
            "('T3-2', NULL, '18:05:00', 4, '白飯', 'A1', 50, 1, 50, '', '', ''), "
            "('T3-1', NULL, '19:00:00', 1, '紅茶', 'N1', 100, 1, 100, '', '', ''), "
            "('T1-1', NULL, '18:05:40', 1, '牛排', 'N1', 1234, 1, 1234, '', '', ''), "
            "('B-1', '2024/01/30 00:00:00', '12:00:00', 1, '咖啡', 'N1', 50, 1, 50, '', 'C001', ''), "
            "('B-1', '2024/01/30 00:00:00', '12:00:00', 2, '蛋糕', 'N1', 49.5, 1, 49.5, 'Y', 'C001', ''), "
            "('B-1', '2024/01/30 00:00:00', '12:01:00', 3, '折扣', 'N1', 0, 1, 'abc', '', 'C001', '')",
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
        "INSERT INTO ORDERI (OrderPID, OrderTime, ListNo, ItemName, ItemType, Amt, RefCheckNo) "
        "SELECT 'B-5', '13:00:00', i, '小菜', 'N1', 1, 'C5000' FROM n",
    };
    return sql;
}

// 64 tables in area 1, 100 in area 2.
QStringList bigStore() {
    return {
        "INSERT INTO TBLAREA VALUES (1, '大廳'), (2, '宴會廳')",
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 164) "
        "INSERT INTO TBLINFO SELECT i, 'B' || i, 0, 0, 0, 4, '', CASE WHEN i <= 64 THEN 1 ELSE 2 END FROM n"};
}

// A Ui whose message boxes run a step while they are open (as the real box's loop runs timers).
struct BoxUi : platform::ScriptedUi {
    std::function<void()> whileOpen;
    int msgBox(const QString& text, int style, const QString& title) override {
        if (whileOpen) whileOpen();
        return ScriptedUi::msgBox(text, style, title);
    }
};

}  // namespace

class tst_Seating : public QObject {
    Q_OBJECT
    storesim::StoreSimulator m_sim;
    std::unique_ptr<testsupport::ProgramFolder> m_pf;
    BoxUi m_box;
    BoxUi* m_ui = &m_box;
    std::unique_ptr<testsupport::TestLink> m_link;
    std::unique_ptr<QWidget> m_window;  // the seating and checks pages side by side
    testsupport::StorePages* m_pages = nullptr;
    testsupport::SeatingPageWidgets* s = nullptr;
    pages::fmOrderI* w = nullptr;
    SeatingPage* seat = nullptr;
    int m_store = -1;  // the store the link is logged in to
    int m_loadInterval = -1;
    QPointer<QTimer> m_poll;  // the refresh interval the last load set (-1: not running)

    // Runs the seating page's load (again) for the store, logged in to it once while the link
    // stays up to it, the link held and the refresh stopped first as the page switch does; returns
    // what the load returns (false: it ended the switch itself).
    bool load(int store) {
        s->Timer1->stop();
        s->Timer1->setInterval(0);
        bool loaded = false;
        if (store != m_store || !m_link->loggedIn()) {
            m_store = -1;
            if (m_link->login(m_sim.address(store), m_sim.port(), kPwd)) m_store = store;
        }
        if (m_store == store) {
            basSOCKET::LinkHold hold("tabPage_Switch");
            loaded = seat->Load();
        }
        // The refresh is driven by the test: the timer stays running but never ticks by itself.
        m_loadInterval = s->Timer1->isActive() ? s->Timer1->interval() : -1;
        if (s->Timer1->isActive()) s->Timer1->start(3600 * 1000);
        return loaded;
    }
    QList<QByteArray> requests(int store) const { return m_sim.requests(store); }
    QPushButton* button(int k) const { return s->cmdTBL[static_cast<size_t>(k)]; }
    int shownButtons() const {
        int n = 0;
        for (QPushButton* b : s->cmdTBL) n += b->isHidden() ? 0 : 1;
        return n;
    }
    // The button showing table name (only the first line of its caption is the name).
    QPushButton* buttonOf(const QString& name) const {
        for (int k = 0; k < SeatingPage::kButtons; ++k)
            if (seat->fvTblName[static_cast<size_t>(k)] == name) return button(k);
        return nullptr;
    }
    // Ticks until the refresh is due, then one more.
    void tickToRedraw() {
        while (seat->fvTickCount < s->refreshTicks) seat->Timer1_Timer();
        seat->Timer1_Timer();
    }
    // Runs fn once the order window shows (the opener's requests let events run before it does).
    void whenShown(std::function<void()> fn) { testsupport::WhenShown(this, w, m_poll, std::move(fn)); }
    // The window's header as the user reads it: the box label, order or bill, guests, table,
    // order time, sum, date line, status panel.
    QStringList headerTexts() const {
        return {w->Label2->text(),     w->txtOrderPID->text(),  w->txtCustTotal->text(),
                w->lblTblName->text(), w->lblOrderTime->text(), w->txtOrderAmt->text(),
                w->lblHead[2]->text(), w->elaMsg->Caption()};
    }
    // The seat store, its frames cleared, answers each request 150 ms late, and the waits step in
    // 60 ms: a redraw is still waiting when what a test asked for 50 ms on runs.
    void answerSlowly() {
        m_sim.clearReceived(Seat);
        Faults slow;
        slow.delayMs = 150;
        m_sim.setFaults(Seat, slow);
        basSOCKET::SetStepMs(60);
    }
    int errRecords(const char* name) const { return m_pf->readFile("HX60KW.ERR").count(name); }

  private slots:
    void initTestCase() {
        m_sim.addFixtureStores(HX_FIXTURES_DIR "/stores", kPwd);
        m_sim.addStore({"seat", "", kPwd, "SQL", "", seatStore(), true});
        m_sim.addStore({"empty", "", kPwd, "SQL", "", {}, true});
        m_sim.addStore({"big", "", kPwd, "SQL", "", bigStore(), true});
        QVERIFY2(m_sim.start(), qPrintable(m_sim.lastError()));

        m_pf = testsupport::SimProgramFolder(
            m_sim, {"栗霧小館 汐鈴店", "嵐音歡唱 禾嵐館", "拾栗食堂 青汐店", "座位店", "空店", "大店"},
            [](int) { return QString(kPwd); }, m_ui);
        basSOCKET::giTimeout = 1;  // the folder's ConnectTimeOut, as the console's load reads it

        m_link = std::make_unique<testsupport::TestLink>(nullptr);
        m_window = std::make_unique<QWidget>();
        w = new pages::fmOrderI(m_window.get());
        w->Load();  // as the console's set-up loads it, hidden
        m_pages = new testsupport::StorePages(m_link->socket, &m_link->dbTypeExt, w);
        m_link->setPanel(m_pages->elaMsg);
        s = new testsupport::SeatingPageWidgets(m_pages->link(), w);
        seat = s->seat;
        auto* l = new QHBoxLayout(m_window.get());
        l->addWidget(s, 2);
        l->addWidget(m_pages, 1);
        m_window->resize(1600, 900);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanupTestCase() {
        m_window.reset();
        m_link.reset();
        m_sim.stop();
        platform::setUi(nullptr);
        m_pf.reset();
    }
    void init() {
        m_sim.resetStores();
        m_ui->boxes.clear();
        m_ui->answers.clear();
        m_ui->whileOpen = nullptr;
        m_pages->elaMsg->setCaption(QString());
    }
    void cleanup() {
        testsupport::VerifyNothingWritten(m_sim);
        QVERIFY(!w->isVisible());
        delete m_poll;
    }

    // ---- the button of one table row

    void tableButtons_data() {
        QTest::addColumn<QStringList>(
            "row");  // Tblno, TblName, DispTop, DispLeft, SeqCount, TblSeat, Remark, guests, amount
        QTest::addColumn<int>("k");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("picture");
        QTest::addColumn<QColor>("colour");  // invalid: kept
        QTest::addColumn<double>("font");
        QTest::addColumn<QPoint>("place");  // left, top in twips
        const QColor free(192, 255, 255), one(255, 192, 128), several(255, 192, 192), marked(192, 192, 255);
        auto row = [](const char* top, const char* left, const char* count, const char* remark,
                      const char* guests, const char* amount) {
            return QStringList{"1", "T1", top, left, count, "4", remark, guests, amount};
        };
        QTest::newRow("one order") << row("0", "0", "1", "", "4", "1234") << 0 << "T1\r\n$1,234\r\n4位" << 1
                                   << one << 11.0 << QPoint(480, 350);
        QTest::newRow("one order, no guests") << row("0", "0", "1", "", "0", "1234") << 0 << "T1\r\n$1,234"
                                              << 1 << one << 11.0 << QPoint(480, 350);
        QTest::newRow("three orders") << row("0", "0", "3", "", "4", "1234") << 0 << "T1(3)\r\n$1,234\r\n4位"
                                      << 2 << several << 11.0 << QPoint(480, 350);
        QTest::newRow("five orders") << row("0", "0", "5", "", "", "") << 0 << "T1(5)\r\n$0" << 2 << several
                                     << 11.0 << QPoint(480, 350);
        QTest::newRow("marked, no note")
            << row("0", "0", "-1", "", "", "") << 0 << "T1" << 3 << marked << 11.0 << QPoint(480, 350);
        QTest::newRow("marked with a note") << row("0", "0", "-1", "訂位", "2", "50") << 0 << "T1\r\n訂位"
                                            << 3 << marked << 11.0 << QPoint(480, 350);
        QTest::newRow("free") << row("0", "0", "0", "", "", "") << 0 << "T1" << 0 << free << 14.0
                              << QPoint(480, 350);
        QTest::newRow("count -2: colour and picture kept")
            << row("0", "0", "-2", "", "4", "10") << 0 << "T1" << -1 << QColor() << 11.0 << QPoint(480, 350);
        QTest::newRow("count abc: free")
            << row("0", "0", "abc", "", "", "") << 0 << "T1" << 0 << free << 14.0 << QPoint(480, 350);
        QTest::newRow("button 9") << row("0", "0", "0", "", "", "") << 9 << "T1" << 0 << free << 14.0
                                  << QPoint(480, 1690);
        QTest::newRow("button 17") << row("0", "0", "0", "", "", "") << 17 << "T1" << 0 << free << 14.0
                                   << QPoint(13280, 1690);
        QTest::newRow("top 0, left 5000: automatic")
            << row("0", "5000", "0", "", "", "") << 3 << "T1" << 0 << free << 14.0 << QPoint(5280, 350);
        QTest::newRow("top 2000, left 0")
            << row("2000", "0", "0", "", "", "") << 3 << "T1" << 0 << free << 14.0 << QPoint(0, 2000);
        QTest::newRow("amount and guests abc") << row("0", "0", "1", "", "abc", "abc") << 0 << "T1\r\n$0" << 1
                                               << one << 11.0 << QPoint(480, 350);
        QTest::newRow("negative amount and guests")
            << row("0", "0", "1", "", "-2", "-1234") << 0 << "T1\r\n$-1,234" << 1 << one << 11.0
            << QPoint(480, 350);
        QTest::newRow("short row") << QStringList{"1", "T1"} << 0 << "T1" << 0 << free << 14.0
                                   << QPoint(480, 350);
    }
    void tableButtons() {
        QFETCH(QStringList, row);
        QFETCH(int, k);
        QFETCH(QString, caption);
        QFETCH(int, picture);
        QFETCH(QColor, colour);
        QFETCH(double, font);
        QFETCH(QPoint, place);
        const TableButtonState s = TableButton(row, k, testsupport::SeatingPageWidgets::Look());
        QCOMPARE(s.tblName, QString("T1"));
        QCOMPARE(s.caption, caption);
        QCOMPARE(s.picture, picture);
        QCOMPARE(s.colour.has_value(), colour.isValid());
        if (colour.isValid()) QCOMPARE(*s.colour, colour);
        QCOMPARE(s.fontSize, font);
        QCOMPARE(QPoint(s.left, s.top), place);
    }

    // A stored place is a whole number of twips: one past that kind's range (or past a
    // double's) is the error Overflow naming the table and the field, never a button at
    // -2,147,483,648 twips. The edges of the range hold; a fraction is cut. A left that the
    // automatic place leaves unread raises nothing.
    void storedPlacePastItsKind_data() {
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("field");  // the field named, or "" for a place
        QTest::addColumn<QPoint>("place");
        QTest::newRow("top 1000000000000") << "1000000000000"
                                           << "100"
                                           << "DispTop" << QPoint();
        QTest::newRow("top -3000000000") << "-3000000000"
                                         << "100"
                                         << "DispTop" << QPoint();
        QTest::newRow("top 1e300") << "1e300"
                                   << "100"
                                   << "DispTop" << QPoint();
        QTest::newRow("top 2147483648") << "2147483648"
                                        << "100"
                                        << "DispTop" << QPoint();
        QTest::newRow("left 1000000000000") << "2000"
                                            << "1000000000000"
                                            << "DispLeft" << QPoint();
        QTest::newRow("left -3000000000") << "2000"
                                          << "-3000000000"
                                          << "DispLeft" << QPoint();
        QTest::newRow("left 1e300") << "2000"
                                    << "1e300"
                                    << "DispLeft" << QPoint();
        QTest::newRow("left 1.#INF") << "2000"
                                     << "1.#INF"
                                     << "DispLeft" << QPoint();
        QTest::newRow("the edges") << "2147483647"
                                   << "-2147483648"
                                   << "" << QPoint(-2147483647 - 1, 2147483647);
        QTest::newRow("fractions cut") << "2000.9"
                                       << "-15.9"
                                       << "" << QPoint(-15, 2000);
        QTest::newRow("exponent forms") << "1.5E+03"
                                        << "2e3"
                                        << "" << QPoint(2000, 1500);
        QTest::newRow("automatic place, left unread") << "0"
                                                      << "1e300"
                                                      << "" << QPoint(480, 350);
    }
    void storedPlacePastItsKind() {
        QFETCH(QString, top);
        QFETCH(QString, left);
        QFETCH(QString, field);
        QFETCH(QPoint, place);
        const QStringList row{"1", "T1", top, left, "0", "4", "", "", ""};
        try {
            const TableButtonState s = TableButton(row, 0, testsupport::SeatingPageWidgets::Look());
            QVERIFY2(field.isEmpty(), "no error");
            QCOMPARE(QPoint(s.left, s.top), place);
        } catch (const RunError& e) {
            QCOMPARE(e.number(), 6L);
            QCOMPARE(e.description(), "TblName T1 " + field + "：Overflow");
        }
    }

    void statements() {
        Grid g;
        g.setRows(0);
        g.setCols(2);
        g.AddItem("1\tA1");
        g.AddItem("2\tA2");
        QCOMPARE(pages::AreaCaption(g), QString("A1 | A2 "));
        g.AddItem("3\t左|右");
        QCOMPARE(pages::AreaCaption(g), QString("A1 | A2 | 左｜右 "));
        QVERIFY(pages::TablesSql(basBase::Val("abc")).contains("Where t.AreaNo = 0 and t.Remark <> 'X' "));
        QVERIFY(pages::TablesSql(12).contains("Where t.AreaNo = 12 and"));
        QCOMPARE(
            pages::OpenOrderSql("O'K"),
            QString(
                "Select OrderPID, CustTotal, OrderAmt, FileDate, CheckNo From OrderH Where OPdate is NULL "
                "and TblName = 'O''K' and BillTime = '' Order By TblSeq"));
        QCOMPARE(pages::OrderTimeText("2024/01/31 18:05:40"), QString("01/31 18:05"));
        QCOMPARE(pages::OrderTimeText("abc"), QString("abc"));
        QCOMPARE(pages::OrderTimeText(""), QString(""));
        // the two pictures of our own making exist and differ
        QVERIFY(!s->imgStatus[2]->pixmap().isNull() && !s->imgStatus[3]->pixmap().isNull());
        QVERIFY(s->imgStatus[2]->pixmap().toImage() != s->imgStatus[3]->pixmap().toImage());
        QVERIFY(s->imgStatus[0]->pixmap().isNull() && s->imgStatus[1]->pixmap().isNull());
        // the window as the set-up loads it: the running program's date, the version
        QVERIFY(w->lblHead[0]->toolTip().startsWith("檔案日期:"));
        QCOMPARE(w->lblHead[1]->toolTip(), QString("V%1").arg(QCoreApplication::applicationVersion().isEmpty()
                                                                  ? "0.0.0"
                                                                  : QCoreApplication::applicationVersion()));
        QVERIFY(!w->isVisible());
    }

    // ---- the load, the area tabs and the refresh

    void seatingPage() {
        QVERIFY(load(Seat));
        QCOMPARE(requests(Seat), (QList<QByteArray>{select(pages::AreasSql()), select(pages::TablesSql(1))}));
        QCOMPARE(s->tabArea->Caption(), QString("A1 | A2 "));
        QCOMPARE(s->tabArea->count(), 2);
        QCOMPARE(s->tabArea->CurrTab(), 0);
        QCOMPARE(m_pages->elaMsg->Caption(), QString());
        QVERIFY(m_ui->boxes.empty());
        QCOMPARE(m_loadInterval, 1000);

        // N1 (note NULL) and X1 are not shown
        QCOMPARE(shownButtons(), 6);
        QVERIFY(!buttonOf("N1") && !buttonOf("X1"));
        QCOMPARE(buttonOf("T1")->text(), QString("T1\r\n$1,234\r\n4位"));
        QCOMPARE(buttonOf("T1")->palette().color(QPalette::Button), QColor(255, 192, 128));
        QCOMPARE(buttonOf("T1")->font().pointSizeF(), 11.0);
        QCOMPARE(buttonOf("T3")->text(), QString("T3(3)\r\n$300\r\n5位"));
        QCOMPARE(buttonOf("T3")->icon().pixmap(24).toImage(), s->imgStatus[2]->pixmap().toImage());
        QCOMPARE(buttonOf("M1")->text(), QString("M1\r\n訂位 19:30"));
        QCOMPARE(buttonOf("M2")->text(), QString("M2"));
        QCOMPARE(buttonOf("T2")->font().pointSizeF(), 14.0);
        QVERIFY(buttonOf("T2")->icon().isNull());
        QCOMPARE(buttonOf("T4")->pos(), QPoint(twipsToPx(0), twipsToPx(2000)));
        QCOMPARE(button(0)->size(), QSize(twipsToPx(1100), twipsToPx(950)));
        QCOMPARE(seat->fvTblName[6], QString("X"));

        // the second tab draws the second area
        m_sim.clearReceived(Seat);
        QTabBar* bar = s->tabArea->findChild<QTabBar*>();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        QCOMPARE(s->tabArea->CurrTab(), 1);
        QCOMPARE(seat->fvAreaNo, 2.0);
        QCOMPARE(requests(Seat), QList<QByteArray>{select(pages::TablesSql(2))});
        QCOMPARE(shownButtons(), 20);
        QCOMPARE(button(9)->pos(), QPoint(twipsToPx(480), twipsToPx(1690)));
        QCOMPARE(button(17)->pos(), QPoint(twipsToPx(13280), twipsToPx(1690)));

        // twenty tables, then eleven: the refresh on the 31st tick hides 11 to 62
        QCOMPARE(m_sim.execSql(Seat, "DELETE FROM TBLINFO WHERE Tblno > 111"), QString());
        m_sim.clearReceived(Seat);
        seat->fvTickCount = 0;
        for (int i = 0; i < 30; ++i) seat->Timer1_Timer();
        QVERIFY(requests(Seat).isEmpty());
        QCOMPARE(seat->fvTickCount, 30);
        seat->Timer1_Timer();
        QCOMPARE(requests(Seat), QList<QByteArray>{select(pages::TablesSql(2))});
        QCOMPARE(seat->fvTickCount, 0);
        QCOMPARE(shownButtons(), 11);
        for (int k = 11; k < SeatingPage::kButtons; ++k) {
            QVERIFY(button(k)->isHidden());
            QCOMPARE(seat->fvTblName[static_cast<size_t>(k)], QString("X"));
        }
        QCOMPARE(seat->fvTblName[10], QString("Z11"));
        QCOMPARE(m_sim.execSql(Seat, "DELETE FROM TBLINFO WHERE Tblno > 100"), QString());
        QCOMPARE(m_sim.execSql(Seat, seatStore()[2]), QString());
    }

    // An area's number is a figure of the store as every other: past a double's range (or an
    // older runtime's text for infinity) it is the error Overflow naming the store and the area,
    // and no area's tables are asked for in its place.
    void areaNumberPastTheRange_data() {
        QTest::addColumn<QString>("areaNo");
        QTest::newRow("1e400") << "1e400";
        QTest::newRow("1.#INF") << "1.#INF";
    }
    void areaNumberPastTheRange() {
        QFETCH(QString, areaNo);
        m_sim.scriptPayload(Seat, "SELECT", pages::AreasSql(),
                            "AreaNo\tAreaName;" + areaNo + "\tA1;RECORD_1");
        m_sim.clearReceived(Seat);
        try {
            load(Seat);
            QFAIL("no error");
        } catch (const RunError& e) {
            QCOMPARE(e.number(), 6L);
            QVERIFY2(e.description().endsWith("AreaName A1 AreaNo：Overflow"), qPrintable(e.description()));
        }
        QCOMPARE(requests(Seat), QList<QByteArray>{select(pages::AreasSql())});
    }

    // No areas (also after a refused request): the box, then the page asks the exit question and
    // leaves without a refresh.
    void noAreas_data() {
        QTest::addColumn<int>("store");
        QTest::addColumn<bool>("refused");
        QTest::newRow("no areas") << int(Empty) << false;
        QTest::newRow("refused") << int(Seat) << true;
    }
    void noAreas() {
        QFETCH(int, store);
        QFETCH(bool, refused);
        if (refused) m_sim.scriptPayload(store, "SELECT", pages::AreasSql(), "", "01");
        const int questions = s->exitQuestions;
        QVERIFY(!load(store));
        QStringList texts;
        for (const auto& b : m_ui->boxes) texts << b.text;
        QCOMPARE(texts.size(), refused ? 2 : 1);  // a refusal shows the store's answer first
        QCOMPARE(texts.last(), QString("分區主檔無資料, 無法作業"));
        QCOMPARE(s->exitQuestions, questions + 1);
        QVERIFY(!s->Timer1->isActive());
        QCOMPARE(requests(store), QList<QByteArray>{select(pages::AreasSql())});
        m_link->close();
    }

    // The areas request unanswered or not sendable: "作業逾時" (the store's close said as such), no
    // box, strip and buttons kept.
    void unansweredAreas_data() {
        QTest::addColumn<QString>("fault");
        QTest::newRow("silent") << "silent";
        QTest::newRow("dropped") << "dropped";
    }
    void unansweredAreas() {
        QFETCH(QString, fault);
        QVERIFY(load(Seat));
        const int shown = shownButtons();
        const QString t1 = buttonOf("T1")->text();
        Faults faults;
        faults.silent = fault == "silent";
        faults.closeOnRequest = fault == "dropped";
        m_sim.setFaults(Seat, faults);
        QVERIFY(!load(Seat));
        QCOMPARE(m_pages->elaMsg->Caption(),
                 fault == "dropped" ? basSOCKET::DroppedText() : QString("作業逾時"));
        QVERIFY(m_ui->boxes.empty());
        QCOMPARE(m_ui->quitCode, -1);
        QCOMPARE(s->tabArea->Caption(), QString("A1 | A2 "));
        QCOMPARE(s->fgArea->Rows(), 2);  // the areas behind the tabs stay
        QCOMPARE(shownButtons(), shown);
        QCOMPARE(buttonOf("T1")->text(), t1);
        QVERIFY(!s->Timer1->isActive());
        QVERIFY(!m_link->loggedIn());
    }

    // A redraw without an answer keeps the buttons, shows "作業逾時" (the store's close said as such) and
    // stops the refresh: no later tick sends anything, also when the failed redraw was the load's first.
    void unansweredRedraw_data() {
        QTest::addColumn<QString>("when");
        QTest::newRow("refresh, silent") << "silent";
        QTest::newRow("refresh, dropped") << "dropped";
        QTest::newRow("the load's first") << "load";
    }
    void unansweredRedraw() {
        QFETCH(QString, when);
        if (when == "load") {
            m_sim.scriptRaw(Seat, "SELECT", pages::TablesSql(1), QByteArray());  // never answered
            QVERIFY(!load(Seat));
            QCOMPARE(requests(Seat).size(), 2);
        } else {
            QVERIFY(load(Seat));
            m_sim.clearReceived(Seat);
            Faults faults;
            faults.silent = when == "silent";
            faults.closeOnRequest = when == "dropped";
            m_sim.setFaults(Seat, faults);
            const QString t1 = buttonOf("T1")->text();
            tickToRedraw();
            QCOMPARE(requests(Seat).size(), 1);
            QCOMPARE(buttonOf("T1")->text(), t1);
            QCOMPARE(shownButtons(), 6);
        }
        QCOMPARE(m_pages->elaMsg->Caption(),
                 when == "dropped" ? basSOCKET::DroppedText() : QString("作業逾時"));
        QVERIFY(!s->Timer1->isActive());
        QVERIFY(m_ui->boxes.empty());
        m_sim.setFaults(Seat, Faults());
        m_sim.clearReceived(Seat);
        for (int i = 0; i < 70; ++i) seat->Timer1_Timer();
        QVERIFY(requests(Seat).isEmpty());
        QCOMPARE(errRecords("fmTblInfo_Tbldefin"), 0);
    }

    // A tick that finds the link held keeps its count and redraws at the next free tick; a tab
    // chosen while another operation holds the link is drawn at the next free tick.
    void sharingTheLink() {
        QVERIFY(load(Seat));
        m_sim.clearReceived(Seat);
        seat->fvTickCount = 30;
        {
            basSOCKET::LinkHold pass("GetDataFromStore");
            seat->Timer1_Timer();
            seat->Timer1_Timer();
            QCOMPARE(seat->fvTickCount, 30);
            // the tab is never refused
            QVERIFY(s->tabArea->setCurrTab(1));
            QCOMPARE(seat->fvAreaNo, 2.0);
        }
        QVERIFY(requests(Seat).isEmpty());
        seat->Timer1_Timer();
        QCOMPARE(requests(Seat), QList<QByteArray>{select(pages::TablesSql(2))});
        QCOMPARE(seat->fvTickCount, 0);
        QCOMPARE(shownButtons(), 20);

        // the tab alone, at a tick that is not due
        m_sim.clearReceived(Seat);
        seat->fvTickCount = 5;
        {
            basSOCKET::LinkHold pass("GetDataFromStore");
            QVERIFY(s->tabArea->setCurrTab(0));
            seat->Timer1_Timer();  // still held: nothing
        }
        QVERIFY(requests(Seat).isEmpty());
        seat->Timer1_Timer();
        QCOMPARE(requests(Seat), QList<QByteArray>{select(pages::TablesSql(1))});
        QCOMPARE(seat->fvTickCount, 7);
        QCOMPARE(shownButtons(), 6);
        seat->Timer1_Timer();
        QCOMPARE(requests(Seat).size(), 1);
    }

    // While a redraw waits: a table button is refused with the busy line, a tab is drawn by that
    // redraw once more, and a due tick does not nest another redraw.
    void clicksWhileRedrawWaits() {
        QVERIFY(load(Seat));
        answerSlowly();
        QString busyLine;
        int sentMeanwhile = -1;
        m_ui->after(50, [&] {  // in the first step of the wait, before the answer
            QTest::mouseClick(buttonOf("T1"), Qt::LeftButton);
            busyLine = m_pages->elaMsg->Caption();
            seat->fvTickCount = 30;
            seat->Timer1_Timer();
            QTabBar* bar = s->tabArea->findChild<QTabBar*>();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
            sentMeanwhile = requests(Seat).size();
        });
        seat->fvTickCount = 30;
        seat->Timer1_Timer();
        basSOCKET::SetStepMs(20);
        QCOMPARE(busyLine, basSOCKET::LinkBusyText());
        QCOMPARE(sentMeanwhile, 1);
        QCOMPARE(requests(Seat),
                 (QList<QByteArray>{select(pages::TablesSql(1)), select(pages::TablesSql(2))}));
        QCOMPARE(s->tabArea->CurrTab(), 1);
        QCOMPARE(shownButtons(), 20);
        QVERIFY(!w->isVisible());
        QCOMPARE(seat->fvTickCount, 30);  // the nested tick kept its count
    }

    // A second tab chosen while the first tab's redraw waits: the strip and the buttons end on it.
    void tabWhileTabRedraws() {
        QVERIFY(load(Seat));
        answerSlowly();
        m_ui->after(50, [&] { s->tabArea->setCurrTab(0); });  // in the first step of the wait
        s->tabArea->setCurrTab(1);
        basSOCKET::SetStepMs(20);
        QCOMPARE(requests(Seat),
                 (QList<QByteArray>{select(pages::TablesSql(2)), select(pages::TablesSql(1))}));
        QCOMPARE(s->tabArea->CurrTab(), 0);
        QCOMPARE(seat->fvAreaNo, 1.0);
        QCOMPARE(shownButtons(), 6);
    }

    // More than 63 tables: 63 drawn, one error record (and box) per load, none per refresh; ticks
    // while the box is open draw nothing.
    void moreThan63Tables() {
        const int before = errRecords("fmTblInfo_Tbldefin");
        int ticksInBox = 0;
        m_ui->whileOpen = [&] {
            seat->fvTickCount = 30;
            for (int i = 0; i < 40; ++i, ++ticksInBox) seat->Timer1_Timer();
        };
        QVERIFY(load(Big));
        m_ui->whileOpen = nullptr;
        QCOMPARE(ticksInBox, 40);
        QCOMPARE(requests(Big).size(), 2);
        QCOMPARE(int(m_ui->boxes.size()), 1);
        QVERIFY(m_ui->boxes[0].text.contains("fmTblInfo_Tbldefin"));
        QCOMPARE(errRecords("fmTblInfo_Tbldefin"), before + 1);
        QCOMPARE(shownButtons(), 63);
        QCOMPARE(seat->fvTblName[62], QString("B63"));
        QCOMPARE(m_loadInterval, 1000);

        // refreshes and the 100 tables of the second area: no further record
        seat->fvTickCount = 30;
        seat->Timer1_Timer();
        QVERIFY(s->tabArea->setCurrTab(1));
        QCOMPARE(seat->fvTblName[0], QString("B65"));
        QCOMPARE(shownButtons(), 63);
        QCOMPARE(requests(Big).size(), 4);
        QCOMPARE(errRecords("fmTblInfo_Tbldefin"), before + 1);
        QCOMPARE(int(m_ui->boxes.size()), 1);

        // the next load records it once more
        QVERIFY(load(Big));
        QCOMPARE(errRecords("fmTblInfo_Tbldefin"), before + 2);
        m_link->close();
    }

    // ---- the order-item window

    // Table mode: the open order with the lower TblSeq, its header and items; the close box hides
    // the window and the next table shows it again.
    void tableMode() {
        QVERIFY(load(Seat));
        m_sim.clearReceived(Seat);
        s->txtOPDate->setText("2024/01/31");
        QStringList head;
        bool cancelShown = false, exitShown = true, label3 = false, maximised = false;
        int rows = 0, gridWidth = 0;
        whenShown([&] {
            head = headerTexts();
            cancelShown = w->cmdCancel->isVisible();
            exitShown = w->cmdExit->isVisible();
            label3 = w->Label3->isVisible();
            maximised = w->isMaximized();
            rows = w->fgOrder->Rows();
            gridWidth = w->fgOrder->width();
            w->close();  // the close box
        });
        QTest::mouseClick(buttonOf("T3"), Qt::LeftButton);
        dlgtest::drain();
        QCOMPARE(requests(Seat),
                 (QList<QByteArray>{
                     select(pages::OpenOrderSql("T3")),
                     select(pages::ItemsSql("OPDate is NULL and OrderPID = 'T3-2'", "OrderTime, ListNo"))}));
        // a FileDate that is no date stays as it is
        QCOMPARE(head, QStringList({"桌次:", "T3-2", "3", "T3", "abc", "200", "營業日期:2024/01/31",
                                    "點單總項次數: 4"}));
        QCOMPARE(w->lblHead[2]->property("Tag").toString(), QString("2024/01/31"));
        QVERIFY(cancelShown && !exitShown && label3 && maximised);
        QCOMPARE(rows, 5);
        QVERIFY(gridWidth > twipsToPx(10650));  // the grid takes the room the window gains
        QCOMPARE(w->fgOrder->Cols(), 20);
        QCOMPARE(w->fgOrder->TextMatrix(0, 1), QString("項"));
        QCOMPARE(w->fgOrder->ColAlignment(1), int(Grid::flexAlignCenterCenter));
        QVERIFY(!w->fgOrder->ColHidden(15));
        QCOMPARE(w->elaMsg->Caption(), QString());  // the close box emptied it

        // the next opener shows it again
        whenShown([&] {
            head = headerTexts();
            w->cmdCancel->click();
        });
        QTest::mouseClick(buttonOf("T1"), Qt::LeftButton);
        dlgtest::drain();
        QCOMPARE(head.mid(4, 2), QStringList({"01/31 18:05", "1234"}));

        // a table without an open order
        m_sim.clearReceived(Seat);
        QTest::mouseClick(buttonOf("T2"), Qt::LeftButton);
        QCOMPARE(m_pages->elaMsg->Caption(), QString("No OrderH found.."));
        QCOMPARE(requests(Seat).size(), 1);
    }

    // Bill mode: the items of the chosen bill, their plain sum and count; no chosen bill does nothing.
    void billMode_data() {
        QTest::addColumn<QString>("checkNo");
        QTest::addColumn<QString>("sum");
        QTest::addColumn<int>("count");
        QTest::newRow("three items, one cancelled") << "C001"
                                                    << "99.5" << 3;
        QTest::newRow("no items") << "C000"
                                  << "0" << 0;
        QTest::newRow("5,000 items") << "C5000"
                                     << "5000" << 5000;
    }
    void billMode() {
        QFETCH(QString, checkNo);
        QFETCH(QString, sum);
        QFETCH(int, count);
        const testsupport::LongerRequestWait wait;  // a large answer
        QVERIFY(load(Seat));                        // logged in to the store
        Grid* g = m_pages->checks->fg1;
        g->setRows(1);
        g->setCols(21);
        g->AddItem("\t2024/01/30 00:00:00\t1-早班\t" + checkNo + "\t12:00:00\t2");
        m_sim.clearReceived(Seat);
        g->setRow(0);
        m_pages->checks->cmdOrderI->click();
        QVERIFY(requests(Seat).isEmpty());
        g->setRow(1);
        QStringList head;
        bool label3 = true;
        whenShown([&] {
            head = headerTexts();
            label3 = w->Label3->isVisible();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        m_pages->checks->cmdOrderI->click();
        dlgtest::drain();
        QCOMPARE(requests(Seat), QList<QByteArray>{select(pages::ItemsSql("refCheckNo = '" + checkNo + "'",
                                                                          "OrderPID, OrderTime, ListNo"))});
        QCOMPARE(head, QStringList({"帳單號:", checkNo, "2", "", "", sum, "營業日期:2024/01/30 00:00:00",
                                    QString("點單總項次數: %1").arg(count)}));
        QVERIFY(!label3);
        QCOMPARE(w->fgOrder->Rows(), count + 1);
    }

    // The item query without an answer opens nothing and shows "作業逾時"; a refusal opens the
    // empty list.
    void unansweredItems_data() {
        QTest::addColumn<bool>("bill");
        QTest::addColumn<QString>("fault");
        for (bool bill : {true, false})
            for (const char* fault : {"silent", "refused"})
                QTest::newRow(qPrintable(QString("%1 %2").arg(bill ? "bill" : "table", fault)))
                    << bill << QString(fault);
    }
    void unansweredItems() {
        QFETCH(bool, bill);
        QFETCH(QString, fault);
        QVERIFY(load(Seat));
        m_pages->checks->fg1->setRows(1);
        m_pages->checks->fg1->setCols(21);
        m_pages->checks->fg1->AddItem("\t2024/01/30\t\tC001\t\t2");
        m_pages->checks->fg1->setRow(1);
        const QString items =
            bill ? pages::ItemsSql("refCheckNo = 'C001'", "OrderPID, OrderTime, ListNo")
                 : pages::ItemsSql("OPDate is NULL and OrderPID = 'T1-1'", "OrderTime, ListNo");
        if (fault == "silent")
            m_sim.scriptRaw(Seat, "SELECT", items, QByteArray());
        else
            m_sim.scriptPayload(Seat, "SELECT", items, "", "01");
        bool shown = false;
        int rows = -1;
        QString amount;
        whenShown([&] {
            shown = true;
            rows = w->fgOrder->Rows();
            amount = w->txtOrderAmt->text();
            w->cmdCancel->click();
        });
        if (bill)
            m_pages->checks->cmdOrderI->click();
        else
            QTest::mouseClick(buttonOf("T1"), Qt::LeftButton);
        dlgtest::drain();
        if (fault == "silent") {
            QVERIFY(!shown);
            QCOMPARE(m_pages->elaMsg->Caption(), QString("作業逾時"));
            QVERIFY(!m_link->loggedIn());
        } else {
            QVERIFY(shown);
            QCOMPARE(rows, 1);
            QCOMPARE(amount, QString("0"));
        }
    }

    // An opener pressed while another operation holds the link is refused.
    void openersRefusedWhileHeld() {
        QVERIFY(load(Seat));
        m_pages->checks->fg1->setRows(1);
        m_pages->checks->fg1->setCols(21);
        m_pages->checks->fg1->AddItem("\t2024/01/30\t\tC001\t\t2");
        m_pages->checks->fg1->setRow(1);
        m_sim.clearReceived(Seat);
        {
            basSOCKET::LinkHold other("cmdQry_Click");
            for (QPushButton* b : {m_pages->checks->cmdOrderI, buttonOf("T1")}) {
                m_pages->elaMsg->setCaption(QString());
                QTest::mouseClick(b, Qt::LeftButton);
                QCOMPARE(m_pages->elaMsg->Caption(), basSOCKET::LinkBusyText());
            }
        }
        QVERIFY(requests(Seat).isEmpty());
    }

    // The marks: an S1 row carries the A1, T1 and S2 rows below it up to another type.
    void markGroups_data() {
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<int>("row");
        QTest::addColumn<QList<int>>("marked");
        const QStringList set = {"S1", "A1", "T1", "S2", "S1", "N1"};
        QTest::newRow("S1 and its members") << set << 1 << QList<int>{1, 2, 3, 4};
        QTest::newRow("S1 before another S1") << set << 5 << QList<int>{5};
        QTest::newRow("a member alone") << set << 2 << QList<int>{2};
        QTest::newRow("S1 in the last row") << QStringList{"N1", "S1"} << 2 << QList<int>{2};
        QTest::newRow("s1 is no set") << QStringList{"s1", "A1"} << 1 << QList<int>{1};
        QTest::newRow("empty type") << QStringList{"", "A1"} << 1 << QList<int>{1};
        QTest::newRow("S1, then an empty type") << QStringList{"S1", "S2", "", "A1"} << 1 << QList<int>{1, 2};
    }
    void markGroups() {
        QFETCH(QStringList, types);
        QFETCH(int, row);
        QFETCH(QList<int>, marked);
        Grid g;
        g.setFormatString("a|b|c|d|e|f|g|h|i|j|k|type");
        for (const QString& t : types) g.AddItem(QString(11, '\t') + t);
        const std::vector<int> rows = pages::MarkGroup(g, row);
        QCOMPARE(QList<int>(rows.begin(), rows.end()), marked);
    }

    // Clicking the S1 row marks its group and shows it selected; clicking it again clears it.
    void marksByClicks() {
        QVERIFY(load(Seat));
        QList<int> first, second, member;
        whenShown([&] {
            Grid* g = w->fgOrder;
            auto selected = [g] {
                const std::vector<int> r = g->SelectedRows();
                return QList<int>(r.begin(), r.end());
            };
            dlgtest::clickCell(g, 1, 2);
            first = selected();
            dlgtest::clickCell(g, 4, 2);  // the A1 row inside the group: that row alone
            member = selected();
            dlgtest::clickCell(g, 1, 2);
            second = selected();
            w->cmdCancel->click();
        });
        QTest::mouseClick(buttonOf("T3"), Qt::LeftButton);
        dlgtest::drain();
        QCOMPARE(first, (QList<int>{1, 2, 3, 4}));
        QCOMPARE(member, (QList<int>{1, 2, 3}));
        QCOMPARE(second, QList<int>{});
    }

    // The main form's timers run while the window is open: a refresh redraws over the free link.
    void refreshWhileWindowOpen() {
        QVERIFY(load(Seat));
        QList<QByteArray> during;
        whenShown([&] {
            m_sim.clearReceived(Seat);
            tickToRedraw();
            during = requests(Seat);
            w->cmdCancel->click();
        });
        QTest::mouseClick(buttonOf("T1"), Qt::LeftButton);
        dlgtest::drain();
        QCOMPARE(during, QList<QByteArray>{select(pages::TablesSql(1))});
    }
};

QTEST_MAIN(tst_Seating)
#include "tst_seating.moc"
