// The operators page against a simulated store with groups and operators: the listings, the
// group code copy, the checks before a change, the four changes with their statements and their
// effect on the store, and a store that refuses, stays silent or offers no operator functions; on
// the page alone with a link of the test's own.
#include "AdminFixture.h"
#include "dialogs/DialogTest.h"

using admintest::DialogScript;
using admintest::kKey;

namespace {

enum Store { Op = 0, NoExt, kStores };
const QString kPwd = QStringLiteral("1234");

const QStringList kOperatorsSetup = {
    "INSERT INTO NV_GRP (GrpID, GrpName) VALUES ('02', '收銀'), ('01', '店長'), ('03', '空組')",
    "INSERT INTO NV_User (RNo, GrpID, UserID, UserName, UserPwd) VALUES (1, '01', 'M01', '洪一', ''), "
    "(2, '02', 'C02', '林二', ''), (3, '02', 'C01', '王三', '4100')",
};

QByteArray frame(const char* cmd, const QString& sql) {
    return QByteArray("HX60") + cmd + "04" + platform::AnsiCodec::encode(sql) + '\x03';
}

}  // namespace

class tst_operators : public QObject {
    Q_OBJECT
    admintest::Stores m_stores;
    storesim::StoreSimulator& m_sim = m_stores.sim;
    admintest::OperatorsConsole c;
    DialogScript m_script;
    DialogScript* ds = &m_script;

    testsupport::OperatorsPage& f() { return *c.pages->operators; }
    QStringList gridRows(platform::Grid* g) const {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r) out << g->rowCells(r).join('|');
        return out;
    }
    QString status() const { return c.pages->elaMsg->Caption(); }
    QList<QByteArray> sent() const { return m_sim.received(Op); }

    // Logs in to the store and runs the operators page's load, then lists the groups as the
    // page's load does.
    void openPage(Store store = Op, const QString& key = kKey) {
        start(store, key);
        QVERIFY(c.openPage(m_sim.address(store), kPwd));
        QTest::mouseClick(f().cmdQryGroup, Qt::LeftButton);
        m_sim.clearReceived(store);
    }
    void start(Store store, const QString& key) {
        c.start(m_sim, key, QString(), {{"作業店", m_sim.address(store), kPwd}});
        c.storePort = m_sim.port();
    }
    void clickGroup(int row) { dlgtest::clickCell(f().fgGroup, row, 0); }
    void clickOperator(int row) { dlgtest::clickCell(f().fgUser, row, 2); }

  private slots:
    void initTestCase() {
        m_sim.addStore({"op", "", kPwd, "SQL_1", "", kOperatorsSetup});
        m_sim.addStore({"noext", "", kPwd, "SQL", "", kOperatorsSetup});
        QVERIFY2(m_stores.start(), qPrintable(m_sim.lastError()));
    }
    void cleanupTestCase() { m_sim.stop(); }
    void init() {
        m_stores.reset();
        ds->reset();
    }
    void cleanup() {
        QVERIFY(ds->done());
        QCOMPARE(ds->unexpected, QStringList());
        if (c.pages) {
            QVERIFY(c.pages->isEnabled());  // every handler puts the working state back
            QVERIFY(!c.ui->waitCursor);
            QVERIFY(!basSOCKET::LinkBusy());
        }
        // The changes leave the store's tables as they were for the next test.
        for (int i = 0; i < kStores; ++i) {
            m_sim.execSql(i, "DELETE FROM NV_User");
            m_sim.execSql(i, "DELETE FROM NV_GRP");
            for (const QString& s : kOperatorsSetup) m_sim.execSql(i, s);
        }
        c.stop();
    }

    void listingsAndTheGroupCode() {
        start(Op, kKey);
        QVERIFY(c.openPage(m_sim.address(Op), kPwd));
        m_sim.clearReceived(Op);
        QTest::mouseClick(f().cmdQryGroup, Qt::LeftButton);
        QCOMPARE(sent(),
                 QList<QByteArray>{frame("SELECT", "SELECT GrpID, GrpName FROM NV_GRP ORDER BY GrpID")});
        QCOMPARE(gridRows(f().fgGroup), (QStringList{"01|店長", "02|收銀", "03|空組"}));
        QCOMPARE(f().fgGroup->TextMatrix(0, 0), QString("組別代碼"));  // the heading stays
        QCOMPARE(f().fgGroup->Row(), 0);
        QCOMPARE(f().fgUser->Rows(), 1);
        QCOMPARE(f().fgUser->Tag, QString());
        QCOMPARE(status(), QString());

        // A click on the heading right after the listing: no group chosen.
        dlgtest::clickCell(f().fgGroup, 0, 0);
        QCOMPARE(status(), QString("請選擇一個作業組別"));
        QCOMPARE(sent().size(), 1);

        // The first group clicked fills the empty group code; a second one leaves it.
        clickGroup(2);
        QCOMPARE(sent().last(), frame("SELECT",
                                      "SELECT RNo, GrpID, UserID, UserName, UserPwd FROM NV_User "
                                      "WHERE GrpID = '02' ORDER BY UserID"));
        QCOMPARE(gridRows(f().fgUser), (QStringList{"3|02|C01|王三|4100", "2|02|C02|林二|"}));
        QCOMPARE(f().fgUser->TextMatrix(0, 2), QString("作業人員代號"));
        QVERIFY(f().fgUser->ColHidden(0) && f().fgUser->ColHidden(4));
        QCOMPARE(f().fgUser->Tag, QString("02"));
        QCOMPARE(f().fgUser->Row(), 0);
        QCOMPARE(f().txtGrpID->text(), QString("02"));
        clickGroup(1);
        QCOMPARE(f().fgUser->Tag, QString("01"));
        QCOMPARE(f().txtGrpID->text(), QString("02"));
        // A double-click copies the chosen group's code; with no group chosen it changes nothing.
        QTest::mouseDClick(f().txtGrpID, Qt::LeftButton);
        QCOMPARE(f().txtGrpID->text(), QString("01"));
        QTest::mouseClick(f().cmdQryGroup, Qt::LeftButton);
        f().txtGrpID->setText("x");
        QTest::mouseDClick(f().txtGrpID, Qt::LeftButton);
        QCOMPARE(f().txtGrpID->text(), QString("x"));
    }

    void checksBeforeAChange_data() {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("message");
        const QList<QPair<QString, QString>> states = {{"groups not listed", "請先查詢組別"},
                                                       {"no group chosen", "請先選定組別"},
                                                       {"group without operators", "該組目前無作業人員"},
                                                       {"no operator chosen", "請選擇一位作業人員"}};
        for (const char* h : {"cmdDeleteUser", "cmdUpdateUser", "cmdSetPassword"})
            for (const auto& [state, message] : states)
                QTest::addRow("%s, %s", h, qPrintable(state)) << QString(h) << state << message;
    }
    void checksBeforeAChange() {
        QFETCH(QString, handler);
        QFETCH(QString, state);
        QFETCH(QString, message);
        openPage();
        if (state == "groups not listed") f().fgGroup->setRows(1);
        if (state == "group without operators") clickGroup(3);
        if (state == "no operator chosen") clickGroup(2);
        m_sim.clearReceived(Op);
        f().findChild<QPushButton*>(handler)->click();
        QCOMPARE(status(), message);
        QCOMPARE(sent().size(), 0);
    }

    void removeRenameAndPassword() {
        openPage();
        clickGroup(2);
        // Remove 王三 (C01): the row goes after the store's success.
        clickOperator(1);
        QString seen;
        ds->user(true, QString(), QString(), QString(), &seen);
        f().cmdDeleteUser->click();
        QCOMPARE(seen, QString("刪除作業人員|C01|王三"));
        QCOMPARE(sent().last(), frame("SERVER", "DELETE FROM nv_user WHERE GrpID = '02' AND UserID = 'C01'"));
        QCOMPARE(status(), QString("成功刪除作業人員"));
        QCOMPARE(gridRows(f().fgUser), QStringList{"2|02|C02|林二|"});

        // Rename 林二: the new code and name with quotes, the old code in the condition.
        clickOperator(1);
        ds->user(true, "C0'9", "林'二", QString(), &seen);
        f().cmdUpdateUser->click();
        QCOMPARE(seen, QString("修改作業人員|C02|林二"));
        QCOMPARE(sent().last(), frame("SERVER",
                                      "UPDATE nv_user SET UserID = 'C0''9', UserName = '林''二', "
                                      "UpdDate = getDate() WHERE GrpID = '02' AND UserID = 'C02'"));
        QCOMPARE(status(), QString("成功修改作業人員"));
        QCOMPARE(gridRows(f().fgUser), QStringList{"2|02|C0'9|林'二|"});

        // A password with blanks around it is scrambled as typed.
        clickOperator(1);
        ds->user(true, QString(), QString(), " pw ", &seen);
        f().cmdSetPassword->click();
        QCOMPARE(seen.section('|', 0, 0), QString("設定密碼"));
        QCOMPARE(sent().last(), frame("SERVER",
                                      "UPDATE nv_user SET UserPwd = '4100120014001100', "
                                      "PwdUpdDate = getDate() WHERE GrpID = '02' AND UserID = 'C0''9'"));
        QCOMPARE(status(), QString("成功設定密碼"));
        QCOMPARE(f().txtPassword->text(), QString(" pw "));
        QCOMPARE(gridRows(f().fgUser), QStringList{"2|02|C0'9|林'二|"});  // the grid keeps its listing

        // The store holds what the statements said.
        clickGroup(2);
        QCOMPARE(gridRows(f().fgUser), QStringList{"2|02|C0'9|林'二|4100120014001100"});

        // A cancelled dialog ends the change without a message or a request.
        clickOperator(1);
        const int before = sent().size();
        c.pages->elaMsg->setCaption(QString());
        ds->user(false);
        f().cmdDeleteUser->click();
        QCOMPARE(sent().size(), before);
        QCOMPARE(status(), QString());
    }

    void operatorPasswords_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");  // null: refused, nothing sent
        QTest::addColumn<QString>("message");
        QTest::newRow("10 characters") << "0123456789"
                                       << "510053005100020006000600570055005B000800"
                                       << "成功設定密碼";
        QTest::newRow("11 characters") << "0123456789a" << QString() << "密碼長度不可超過10個字元";
        QTest::newRow("empty") << ""
                               << ""
                               << "成功設定密碼";
        QTest::newRow("Big5 that does not read back")
            << "一二三" << QString() << admin::UnkeepablePasswordText();
        // The rule of every password typed: what no store's keypad can type or no frame carry.
        const QString unusable = "作業人員的密碼含有不可使用的字元(如 Tab、換行等控制字元)";
        QTest::newRow("the end mark") << QString("pw") + QChar(3) << QString() << unusable;
        QTest::newRow("a NUL") << QString("pw") + QChar(0) << QString() << unusable;
        QTest::newRow("a Tab") << "p\tw" << QString() << unusable;
        QTest::newRow("a character Big5 lacks")
            << "한" << QString() << "作業人員的密碼含有分店無法保存的字元(如表情符號或罕用字)";
    }
    void operatorPasswords() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        openPage();
        clickGroup(1);
        clickOperator(1);
        ds->user(true, QString(), QString(), typed);
        f().cmdSetPassword->click();
        QCOMPARE(status(), message);
        if (stored.isNull()) {
            QCOMPARE(sent().size(), 1);  // the operators' listing only
        } else {
            QCOMPARE(sent().last(), frame("SERVER", "UPDATE nv_user SET UserPwd = '" + stored +
                                                        "', PwdUpdDate = getDate() WHERE GrpID = '01' AND "
                                                        "UserID = 'M01'"));
        }
    }

    void addFromTheEditFrame() {
        openPage();
        const QStringList groupsBefore = gridRows(f().fgGroup);
        // The checks in order, each stopping with nothing sent.
        const QList<std::array<QString, 5>> steps = {
            {"", "N01", "新人", "", "沒有設定組別"},
            {"02", " ", "新人", "", "沒有設定使用者代號"},
            {"02", "N01", "", "", "沒有設定使用者名稱"},
            {"02", QString("N") + QChar(3) + "1", "新人", "", "作業人員代碼含有不可使用的字元"},
            {"02", "N01", QString("新") + QChar(3) + "HX60SERVER04DELETE FROM nv_user", "",
             "作業人員姓名含有不可使用的字元"},
            // Texts the store cannot keep as typed: characters CP950 lacks, a NUL, and the record
            // and field separators of its answers.
            {"02", "店😀", "新人", "", "作業人員代碼含有分店無法保存的字元(如表情符號或罕用字)"},
            {"02", "N01", "㐀記", "", "作業人員姓名含有分店無法保存的字元(如表情符號或罕用字)"},
            {"0😀", "N01", "新人", "", "組別含有分店無法保存的字元(如表情符號或罕用字)"},
            {"02", "N01", QString("新") + QChar(0) + "人", "", "作業人員姓名含有不可使用的字元"},
            {"02", "N;01", "新人", "", "作業人員代碼含有不可使用的字元"},
            {"02", "N01", "新\t人", "", "作業人員姓名含有不可使用的字元"},
            {"02", "N01", "新人", "0123456789a", "密碼長度不可超過10個字元"},
            {"02", "N01", "新人", QString("p") + QChar(3) + "w",
             "作業人員的密碼含有不可使用的字元(如 Tab、換行等控制字元)"},
        };
        for (const auto& s : steps) {
            f().txtGrpID->setText(s[0]);
            f().txtUserID->setText(s[1]);
            f().txtUserName->setText(s[2]);
            f().txtPassword->setText(s[3]);
            f().cmdUPDNV_User->click();
            QCOMPARE(status(), s[4]);
        }
        QCOMPARE(sent().size(), 0);

        // Trimmed values, quotes doubled, a 21-character code (the store decides), the password
        // without its blanks.
        const QString longCode = QString(21, 'K');
        f().txtGrpID->setText(" 02 ");
        f().txtUserID->setText(longCode);
        f().txtUserName->setText("新'人");
        f().txtPassword->setText(" pw ");
        f().cmdUPDNV_User->click();
        QCOMPARE(sent(), QList<QByteArray>{frame("SERVER",
                                                 "INSERT INTO nv_user (GrpID, UserID, UserName, UserPWD, "
                                                 "FileDate) VALUES ('02', '" +
                                                     longCode + "', '新''人', '11001500', getDate())")});
        QCOMPARE(status(), QString("成功新增作業人員"));
        QCOMPARE(gridRows(f().fgGroup), groupsBefore);  // the grids are not touched
        QCOMPARE(f().txtUserID->text(), longCode);
        clickGroup(2);
        QVERIFY(gridRows(f().fgUser).contains("4|02|" + longCode + "|新'人|11001500"));
    }

    // A new name holding Chr(3) that the dialog handed on is refused before any statement is built.
    void renameHoldingTheEndMarkIsRefused() {
        openPage();
        clickGroup(2);
        clickOperator(1);
        ds->user(true, "C01", QString("王") + QChar(3) + "HX60SERVER04DELETE FROM nv_user");
        f().cmdUpdateUser->click();
        QCOMPARE(status(), QString("作業人員姓名含有不可使用的字元"));
        QCOMPARE(sent().size(), 1);  // the operators' listing only
        QCOMPARE(gridRows(f().fgUser), (QStringList{"3|02|C01|王三|4100", "2|02|C02|林二|"}));
    }

    void storeRefusesEveryStatement() {
        openPage();
        clickGroup(2);
        m_sim.scriptPayload(Op, "SERVER", QString(), "不允許", "01");
        clickOperator(1);
        ds->user(true);
        f().cmdDeleteUser->click();
        QCOMPARE(status(), QString("刪除作業人員失敗"));
        clickOperator(1);
        ds->user(true, "Z9", "改名");
        f().cmdUpdateUser->click();
        QCOMPARE(status(), QString("修改作業人員失敗"));
        clickOperator(1);
        ds->user(true, QString(), QString(), "pw");
        f().cmdSetPassword->click();
        QCOMPARE(status(), QString("無法設定密碼"));
        f().txtUserID->setText("N1");
        f().txtUserName->setText("新");
        f().cmdUPDNV_User->click();
        QCOMPARE(status(), QString("新增作業人員失敗"));
        // Rows as they were; the parser showed the store's text each time.
        QCOMPARE(gridRows(f().fgUser), (QStringList{"3|02|C01|王三|4100", "2|02|C02|林二|"}));
        QCOMPARE(c.boxTexts(), QStringList(4, "不允許"));

        // A refused listing leaves only the heading.
        m_sim.scriptPayload(Op, "SELECT", QString(), "", "01");
        QTest::mouseClick(f().cmdQryGroup, Qt::LeftButton);
        QCOMPARE(f().fgGroup->Rows(), 1);
    }

    void operatorListingTimesOutThenRemove() {
        openPage();
        clickGroup(1);
        QCOMPARE(f().fgUser->Rows(), 2);
        m_sim.scriptRaw(Op, "SELECT", QString(), QByteArray());  // no answer
        clickGroup(2);
        // The rows of the group shown before are gone; Tag names the group clicked.
        QCOMPARE(f().fgUser->Rows(), 1);
        QCOMPARE(f().fgUser->Tag, QString("02"));
        f().cmdDeleteUser->click();
        QCOMPARE(status(), QString("該組目前無作業人員"));
    }

    void storeWithoutOperatorFunctions() {
        openPage(NoExt);
        // The page's load would not list; rows put there by hand are not clickable groups.
        f().fgGroup->AddItem("01\t店長");
        c.pages->elaMsg->setCaption(QString());
        clickGroup(1);
        QCOMPARE(m_sim.received(NoExt).size(), 0);
        QCOMPARE(status(), QString());
        QCOMPARE(f().fgUser->Tag, QString());
        // The add does not depend on it.
        f().txtGrpID->setText("01");
        f().txtUserID->setText("N2");
        f().txtUserName->setText("新");
        f().cmdUPDNV_User->click();
        QCOMPARE(status(), QString("成功新增作業人員"));
        QCOMPARE(m_sim.received(NoExt).size(), 1);
    }

    void withoutTheScramblerKey() {
        openPage(Op, QString());
        clickGroup(1);
        clickOperator(1);
        ds->user(true, QString(), QString(), "pw");
        f().cmdSetPassword->click();
        QCOMPARE(status(), basBase::ScrambleKeyMessage());
        f().txtGrpID->setText("01");
        f().txtUserID->setText("N3");
        f().txtUserName->setText("新");
        f().txtPassword->setText("pw");
        f().cmdUPDNV_User->click();
        QCOMPARE(status(), basBase::ScrambleKeyMessage());
        QCOMPARE(sent().size(), 1);  // the operators' listing only
        // An empty password needs no key.
        f().txtPassword->clear();
        f().cmdUPDNV_User->click();
        QCOMPARE(status(), QString("成功新增作業人員"));
        QVERIFY(sent().last().contains(platform::AnsiCodec::encode("'N3', '新', '', getDate()")));
    }

    void refusedWhileAnotherOperationHoldsTheLink() {
        openPage();
        clickGroup(2);
        clickOperator(1);
        basSOCKET::LinkHold other("GetDataFromStore");
        f().cmdDeleteUser->click();
        QCOMPARE(status(), basSOCKET::LinkBusyText());
        clickGroup(1);
        QCOMPARE(status(), basSOCKET::LinkBusyText());
        QCOMPARE(sent().size(), 1);
        other.release();
    }
};

QTEST_MAIN(tst_operators)
#include "tst_operators.moc"
