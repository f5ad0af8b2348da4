// The checks and invoice grids' local edit mode on a small local database (binding, writes with
// their stamp, refusals, the closed database, the reload that unbinds) and the result exports
// (names, status texts, bytes, failures), on the result pages alone.
#include <sqlite3.h>

#include <QDir>
#include <QPushButton>
#include <QSqlDriver>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>
#include <tuple>

#include "base/EditRecordset.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "base/fdHX6.h"
#include "pages/ResultTools.h"
#include "pages/StorePageLoads.h"
#include "platform/AnsiCodec.h"
#include "platform/ErrInfo.h"
#include "platform/StatusPanel.h"
#include "support/Actions.h"
#include "support/InvoiceFixture.h"
#include "support/LocalDb.h"
#include "support/Shots.h"
#include "support/StorePages.h"

using platform::Grid;

namespace {

const QString kDay = QStringLiteral("2024/03/01");
const QString kOpDate = QStringLiteral("2024/03/02");
const QColor kYellow(255, 255, 128);

QStringList dump(const QString& sql) {
    QStringList out;
    QSqlQuery q = basADODB::Exec(sql);
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString();
        out << cells.join('|');
    }
    return out;
}

// Another writer whose statement runs on the local file as the statement of the edit's write
// begins, before it reads anything: what a writer between a check and its write would do.
struct WriterAsTheWriteBegins {
    QByteArray statement;
    bool ran = false;
    static int onStatement(unsigned type, void* self, void* stmt, void*) {
        auto* w = static_cast<WriterAsTheWriteBegins*>(self);
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt));
        if (type != SQLITE_TRACE_STMT || w->ran || !sql || !QByteArray(sql).startsWith("UPDATE ")) return 0;
        w->ran = true;
        sqlite3_exec(sqlite3_db_handle(static_cast<sqlite3_stmt*>(stmt)), w->statement.constData(), nullptr,
                     nullptr, nullptr);
        return 0;
    }
};

sqlite3* sqliteHandleOf(const QSqlDatabase& db) {
    const QVariant h = db.driver()->handle();
    return *static_cast<sqlite3* const*>(h.constData());
}

}  // namespace

class tst_ResultTools : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::InvoiceFixture> m_fx;
    std::unique_ptr<testsupport::StorePages> f;

    platform::ScriptedUi& ui() { return m_fx->folder.ui; }
    QString errFile() { return platform::AnsiCodec::decode(m_fx->folder.readFile("HX60KW.ERR")); }
    Grid* gridNamed(const QString& name) { return name == "fg1" ? f->checks->fg1 : f->invoices->fgINV; }
    void ctrlF5(Grid* g) {
        int key = 116;
        emit g->KeyDown(key, 2);
    }
    // The invoice page of the fixture's day in edit mode (Ctrl+F5), as a user opens it to correct a cell.
    void editInvoicesOfTheDay() {
        f->txtProcDate->setText(kDay);
        ctrlF5(f->invoices->fgINV);
    }
    // The body of a grid, where the user's keys and edits go.
    static QTableView* bodyOf(Grid* g) {
        QTableView* body = nullptr;
        for (QTableView* v : g->findChildren<QTableView*>())
            if (v->focusPolicy() != Qt::NoFocus) body = v;
        return body;
    }
    // A user's edit of one cell, as the cell editor hands it to the grid.
    void edit(Grid* g, int row, int col, const QString& text) {
        QTableView* body = bodyOf(g);
        QVERIFY(body);
        QVERIFY(body->model()->setData(body->model()->index(row - g->FixedRows(), col), text, Qt::EditRole));
    }
    // The export button of that name.
    QPushButton* exportButton(const QString& name) {
        return name == "cmdSaveOCheck" ? f->checks->cmdSaveOCheck
               : name == "cmdSaveInv"  ? f->invoices->cmdSaveInv
               : name == "cmdSaveSlip" ? f->invoices->cmdSaveSlip
                                       : f->month->cmdSaveMCheck;
    }
    QString stamp() { return ui().clock.toString("yyyy/MM/dd hh:mm:ss"); }

  private slots:
    void init() {
        m_fx = std::make_unique<testsupport::InvoiceFixture>();
        m_fx->planted();
        ui().clock = QDateTime(QDate(2024, 3, 2), QTime(10, 0));
        // Two checks of kDay (out of number order) and one of another day.
        for (const auto& [no, day] : std::vector<std::pair<QString, QString>>{
                 {"2403010002", kDay}, {"2403010001", kDay}, {"2402290001", "2024/02/29"}})
            m_fx->exec(
                "INSERT INTO OCHECK (CheckNo, OPDate, CheckAmt, Remark, UpdDate) VALUES (?, ?, 100, '', "
                "'2024/01/01 00:00:00')",
                {no, day + " 00:00:00"});
        f = std::make_unique<testsupport::StorePages>();
        f->resize(1200, 700);
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        QCoreApplication::processEvents();
        ui().boxes.clear();
        f->elaMsg->setCaption(QString());
    }
    void cleanup() {
        f.reset();
        m_fx.reset();
    }

    // ---------------------------------------------------------------- edit mode

    void editOpens_data() {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("procDate");
        QTest::addColumn<QStringList>("keys");  // the bound rows' key column, in order; "refused"
        QTest::newRow("checks of a past day") << "fg1" << kDay << QStringList{"2403010001", "2403010002"};
        // (the planted day's own bills, C001 on, follow; only the first two are compared)
        QTest::newRow("invoices of a past day")
            << "fgINV" << kDay << QStringList{"AA00000001", "AA00000002", "AA00000003", "AA00000004",
                                              "AA00000005", "AA00000005", "AA00000008"};
        QTest::newRow("Text1 binds an empty table") << "fgINV"
                                                    << "Text1" << QStringList{};
        QTest::newRow("empty binds an empty table") << "fg1"
                                                    << "" << QStringList{};
        QTest::newRow("operating date refused") << "fg1" << kOpDate << QStringList{"refused"};
        QTest::newRow("operating date refused (invoices)") << "fgINV" << kOpDate << QStringList{"refused"};
    }
    void editOpens() {
        QFETCH(QString, grid);
        QFETCH(QString, procDate);
        QFETCH(QStringList, keys);
        Grid* g = gridNamed(grid);
        f->txtProcDate->setText(procDate);
        g->setRows(1);
        g->setCols(3);
        g->setTextMatrix(0, 0, "result");
        ctrlF5(g);
        if (keys == QStringList{"refused"}) {
            QCOMPARE(f->elaMsg->Caption(), "當日資料無法修訂");
            QVERIFY(!g->DataSource());
            QCOMPARE(g->TextMatrix(0, 0), "result");
            QVERIFY(!g->Editable());
            return;
        }
        QVERIFY(g->DataSource());
        const int keyCol = grid == "fg1" ? 3 : 2;
        QCOMPARE(g->Cols(), grid == "fg1" ? 20 : 16);
        QCOMPARE(g->TextMatrix(0, keyCol), grid == "fg1" ? "CheckNo" : "InvNo");
        QStringList got;
        for (int r = 1; r < g->Rows(); ++r) got << g->TextMatrix(r, keyCol);
        if (grid == "fg1" && !keys.isEmpty()) {
            QVERIFY(got.size() > 2 && got[2].startsWith("C"));
            got = got.mid(0, 2);
        }
        QCOMPARE(got, keys);
        QVERIFY(g->Editable());
        QCOMPARE(g->SelectionMode(), int(Grid::flexSelectionFree));
        QCOMPARE(g->palette().color(QPalette::Base), kYellow);
        QVERIFY(basBase::gvSQL.contains("OPDate = "));
    }

    // Only Ctrl alone with F5 opens the edit mode.
    void otherKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("shift");
        QTest::newRow("F5 alone") << 116 << 0;
        QTest::newRow("Ctrl+Shift+F5") << 116 << 3;
        QTest::newRow("Ctrl+Alt+F5") << 116 << 6;
        QTest::newRow("Ctrl+F4") << 115 << 2;
    }
    void otherKeys() {
        QFETCH(int, key);
        QFETCH(int, shift);
        f->txtProcDate->setText(kDay);
        for (Grid* g : {f->checks->fg1, f->invoices->fgINV}) {
            emit g->KeyDown(key, shift);
            QVERIFY(!g->DataSource());
        }
        QCOMPARE(f->elaMsg->Caption(), "");
    }

    // With both grids bound, an edit writes its cell and stamps UpdDate of its row only, in its
    // table only; the grid shows the row as read back.
    void editWritesAndStamps() {
        editInvoicesOfTheDay();
        ctrlF5(f->checks->fg1);
        const QStringList checksBefore = dump("SELECT CheckNo, Remark, UpdDate FROM OCHECK ORDER BY RNo");
        const QStringList invoicesBefore = dump("SELECT InvNo, Remark, UpdDate FROM INVOICE ORDER BY RNo");

        edit(f->invoices->fgINV, 2, 12, "改正");  // AA00000002's remark
        QStringList invoicesAfter = invoicesBefore;
        invoicesAfter[1] = "AA00000002|改正|" + stamp();
        QCOMPARE(dump("SELECT InvNo, Remark, UpdDate FROM INVOICE ORDER BY RNo"), invoicesAfter);
        QCOMPARE(dump("SELECT CheckNo, Remark, UpdDate FROM OCHECK ORDER BY RNo"), checksBefore);
        QCOMPARE(f->invoices->fgINV->TextMatrix(2, 15), stamp());
        QCOMPARE(f->invoices->fgINV->TextMatrix(2, 12), "改正");

        ui().clock = ui().clock.addSecs(61);
        edit(f->checks->fg1, 2, 15, "checked");  // 2403010002's remark
        QStringList checksAfter = checksBefore;
        for (QString& c : checksAfter)
            if (c.startsWith("2403010002|")) c = "2403010002|checked|" + stamp();
        QCOMPARE(dump("SELECT CheckNo, Remark, UpdDate FROM OCHECK ORDER BY RNo"), checksAfter);
        QCOMPARE(dump("SELECT InvNo, Remark, UpdDate FROM INVOICE ORDER BY RNo"), invoicesAfter);
        QVERIFY(ui().boxes.empty());
    }

    // A write the database refuses, or a row another writer changed since it was read: the
    // reason in a warning box, nothing written, the cell showing what the table holds.
    void editRefused_data() {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("otherWriter");  // a statement run between reading and writing
        QTest::addColumn<QString>("shown");        // the cell afterwards
        QTest::addColumn<QString>("reason");       // a part of the box's text
        QTest::newRow("computed Amt") << 8 << "999"
                                      << ""
                                      << "1050"
                                      << "Amt";
        QTest::newRow("wrong key value") << 0 << "abc"
                                         << ""
                                         << "2"
                                         << "欄位 RNo 須為整數";
        QTest::newRow("changed by another writer")
            << 12 << "mine"
            << "UPDATE INVOICE SET Remark = 'theirs' WHERE InvNo = 'AA00000002'"
            << "theirs"
            << "changed since it was last read";
    }
    void editRefused() {
        QFETCH(int, col);
        QFETCH(QString, text);
        QFETCH(QString, otherWriter);
        QFETCH(QString, shown);
        QFETCH(QString, reason);
        editInvoicesOfTheDay();
        if (!otherWriter.isEmpty()) m_fx->exec(otherWriter);
        const QStringList before = dump("SELECT * FROM INVOICE ORDER BY RNo");
        edit(f->invoices->fgINV, 2, col, text);
        QCOMPARE(dump("SELECT * FROM INVOICE ORDER BY RNo"), before);
        QCOMPARE(ui().boxes.size(), size_t(1));
        QVERIFY2(ui().boxes[0].text.contains(reason), qPrintable(ui().boxes[0].text));
        QCOMPARE(ui().boxes[0].style & 0x70, int(platform::vbExclamation));
        QCOMPARE(f->invoices->fgINV->TextMatrix(2, col), shown);
    }

    // Typed text goes in as its column's type: a number or a date, NULL when a number or date
    // cell is emptied; a text the column cannot take is refused before anything is written, the
    // box naming the column and why, the cell put back. Text columns keep the text as typed.
    void editTypedValues_data() {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");  // quote() of the column; else the refusal shown
        QTest::addColumn<QString>("shown");   // the cell afterwards
        QTest::newRow("amount") << 10 << "2100"
                                << "2100"
                                << "2100";
        QTest::newRow("amount with separator") << 10 << " 2,100 "
                                               << "2100"
                                               << "2100";
        QTest::newRow("fraction") << 9 << "10.5"
                                  << "10.5"
                                  << "10.5";
        QTest::newRow("emptied amount") << 10 << ""
                                        << "NULL"
                                        << "";
        QTest::newRow("amount as letters") << 10 << "abc"
                                           << "欄位 InvAmt 須為數字"
                                           << "1050";
        QTest::newRow("amount, misplaced separator") << 10 << "1,05"
                                                     << "欄位 InvAmt 須為數字"
                                                     << "1050";
        QTest::newRow("date") << 6 << "2024-3-5"
                              << "'2024/03/05 00:00:00'"
                              << "2024/03/05 00:00:00";
        QTest::newRow("date and time") << 6 << "2024/03/05 13:04"
                                       << "'2024/03/05 13:04:00'"
                                       << "2024/03/05 13:04:00";
        QTest::newRow("emptied date") << 6 << " "
                                      << "NULL"
                                      << "";
        QTest::newRow("no such day") << 6 << "2024/02/30"
                                     << "欄位 InvDate 須為日期 (YYYY/MM/DD 或 YYYY/MM/DD hh:mm:ss)"
                                     << "2024/03/01 00:00:00";
        QTest::newRow("whole number column") << 0 << "2.5"
                                             << "欄位 RNo 須為整數"
                                             << "2";
        QTest::newRow("emptied key") << 0 << ""
                                     << "欄位 RNo 不可空白"
                                     << "2";
        QTest::newRow("emptied text") << 12 << ""
                                      << "''"
                                      << "";
        QTest::newRow("text as typed") << 12 << " 1,05 "
                                       << "' 1,05 '"
                                       << " 1,05 ";
    }
    void editTypedValues() {
        QFETCH(int, col);
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        editInvoicesOfTheDay();
        const QString name = f->invoices->fgINV->TextMatrix(0, col);
        const QString row =
            "SELECT quote(" + name + ") || '|' || UpdDate FROM INVOICE WHERE InvNo = 'AA00000002'";
        const QStringList before = dump(row);
        edit(f->invoices->fgINV, 2, col, text);
        if (stored.startsWith(QStringLiteral("欄位"))) {
            QCOMPARE(dump(row), before);
            QCOMPARE(ui().boxes.size(), size_t(1));
            QCOMPARE(ui().boxes[0].text, stored);
        } else {
            QCOMPARE(dump(row), QStringList{stored + "|" + stamp()});
            QVERIFY(ui().boxes.empty());
        }
        QCOMPARE(f->invoices->fgINV->TextMatrix(2, col), shown);
    }

    // The write checks the cell's value as read in its own statement: a change another writer
    // makes at any moment before the write, also as the write begins, is a conflict and stays;
    // the check compares a store text as the store does (blanks added meanwhile change nothing),
    // NULL as NULL, an amount by its stored value.
    void editCheckedInItsWrite_data() {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("before");            // run before the edit mode reads the row
        QTest::addColumn<QString>("other");             // run after it read the row
        QTest::addColumn<QString>("asTheWriteBegins");  // run as the write's statement begins
        QTest::addColumn<QString>("stored");            // quote() of the cell's column afterwards
        QTest::addColumn<bool>("conflict");
        const QString row = " WHERE InvNo = 'AA00000002'";
        QTest::newRow("changed as the write begins")
            << 12 << "mine"
            << ""
            << ""
            << "UPDATE INVOICE SET Remark = 'theirs'" + row << "'theirs'" << true;
        QTest::newRow("blanks added meanwhile") << 12 << "mine"
                                                << ""
                                                << "UPDATE INVOICE SET Remark = Remark || '  '" + row << ""
                                                << "'mine'" << false;
        QTest::newRow("NULL, still NULL") << 12 << "mine"
                                          << "UPDATE INVOICE SET Remark = NULL" + row << ""
                                          << ""
                                          << "'mine'" << false;
        QTest::newRow("NULL, filled meanwhile")
            << 12 << "mine"
            << "UPDATE INVOICE SET Remark = NULL" + row << "UPDATE INVOICE SET Remark = ''" + row << ""
            << "''" << true;
        QTest::newRow("amount changed meanwhile") << 10 << "2000"
                                                  << ""
                                                  << "UPDATE INVOICE SET InvAmt = 1060" + row << ""
                                                  << "1060" << true;
    }
    void editCheckedInItsWrite() {
        QFETCH(int, col);
        QFETCH(QString, text);
        QFETCH(QString, before);
        QFETCH(QString, other);
        QFETCH(QString, asTheWriteBegins);
        QFETCH(QString, stored);
        QFETCH(bool, conflict);
        if (!asTheWriteBegins.isEmpty() && testsupport::ThroughOdbc())
            QSKIP("the statement hook is SQLite's own driver's");
        if (!before.isEmpty()) m_fx->exec(before);
        editInvoicesOfTheDay();
        if (!other.isEmpty()) m_fx->exec(other);
        WriterAsTheWriteBegins writer{asTheWriteBegins.toUtf8()};
        sqlite3* h = nullptr;
        if (!asTheWriteBegins.isEmpty()) {
            h = sqliteHandleOf(basADODB::gCNT.Database());
            sqlite3_trace_v2(h, SQLITE_TRACE_STMT, &WriterAsTheWriteBegins::onStatement, &writer);
        }
        edit(f->invoices->fgINV, 2, col, text);
        if (h) sqlite3_trace_v2(h, 0, nullptr, nullptr);
        QVERIFY(writer.ran == !asTheWriteBegins.isEmpty());
        const QString name = f->invoices->fgINV->TextMatrix(0, col);
        QCOMPARE(dump("SELECT quote(" + name + ") FROM INVOICE WHERE InvNo = 'AA00000002'"),
                 QStringList{stored});
        if (conflict) {
            QCOMPARE(ui().boxes.size(), size_t(1));
            QVERIFY2(ui().boxes[0].text.contains("changed since it was last read"),
                     qPrintable(ui().boxes[0].text));
        } else {
            QVERIFY2(ui().boxes.empty(), ui().boxes.empty() ? "" : qPrintable(ui().boxes[0].text));
            QCOMPARE(dump("SELECT UpdDate FROM INVOICE WHERE InvNo = 'AA00000002'"), QStringList{stamp()});
        }
    }

    // A write that does not go through says why in the user's words, naming the column and the
    // file, with the system's own text beside: a row another writer changed (the grid then shows
    // the row as the file has it) or deleted, another program's lock, natively and through ODBC.
    // Under a lock the action's later writes fail at once with the same words, also once the lock
    // is gone; the next action's write goes through.
    void editRefusalsNameTheCause_data() {
        QTest::addColumn<QString>("other");  // another writer's statement once the row is read
        QTest::addColumn<int>("lock");       // another program's lock: 0 none, 1 a writer's, 2 exclusive
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("system");
        const QString row = " WHERE InvNo = 'AA00000002'";
        const QString conflict =
            "Row cannot be located for updating. Some values may have been changed since it was last read.";
        const QString locked = "檔案正被其他程式鎖住, 等候逾時, 請稍後再輸入一次";
        QTest::newRow("changed meanwhile")
            << "UPDATE INVOICE SET Remark = 'theirs'" + row << 0
            << "這一列讀出後已被其他程式修改, 畫面已換成檔案中現在的內容" << conflict;
        QTest::newRow("deleted meanwhile")
            << "DELETE FROM INVOICE" + row << 0 << "這一列讀出後已被其他程式刪除" << conflict;
        QTest::newRow("a writer's lock") << "" << 1 << locked << "database is locked";
        QTest::newRow("an exclusive lock") << "" << 2 << locked << "database is locked";
    }
    void editRefusalsNameTheCause() {
        QFETCH(QString, other);
        QFETCH(int, lock);
        QFETCH(QString, cause);
        QFETCH(QString, system);
        const QString path = m_fx->folder.path("HX60KW.db");
        if (lock) {
            basADODB::CloseLocalDB();
            QVERIFY(
                basADODB::OpenLocalDB(testsupport::ThroughOdbc() ? testsupport::OdbcSetting(path) : QString(),
                                      "", m_fx->folder.dir.path(), 200));
        }
        editInvoicesOfTheDay();
        Grid* g = f->invoices->fgINV;
        const QString before = g->TextMatrix(2, 12);
        const QStringList file = dump("SELECT * FROM INVOICE");
        if (!other.isEmpty()) m_fx->exec(other);
        const QStringList changed = dump("SELECT * FROM INVOICE");
        auto held = lock ? std::make_unique<testsupport::WriterLock>(path, -1, lock == 2) : nullptr;
        const auto refusal = [&](int box, const QString& column) {
            QVERIFY(ui().boxes.size() > size_t(box));
            const QString text = ui().boxes[size_t(box)].text;
            QVERIFY2(text.startsWith("欄位 " + column + " 未寫入 " + path + ": " + cause + " (") &&
                         text.contains(system) && text.endsWith(")"),
                     qPrintable(text));
        };
        testsupport::AsAction([&] {
            edit(g, 2, 12, "mine");
            refusal(0, "Remark");
            if (!lock) return;
            held.reset();
            edit(g, 2, 11, "U99");
            refusal(1, "UserID");
        });
        QCOMPARE(ui().boxes.size(), size_t(lock ? 2 : 1));
        QCOMPARE(dump("SELECT * FROM INVOICE"), changed);
        QCOMPARE(g->TextMatrix(2, 12), other.startsWith("UPDATE") ? "theirs" : before);
        if (!lock) return;
        QCOMPARE(changed, file);
        testsupport::AsAction([&] { edit(g, 2, 12, "mine"); });
        QCOMPARE(ui().boxes.size(), size_t(2));
        QCOMPARE(dump("SELECT Remark FROM INVOICE WHERE InvNo = 'AA00000002'"), QStringList{"mine"});
    }

    // The local database could not be opened at start (another program held it locked): each
    // Ctrl+F5 the user presses is an action that tries the open once, and its box names the
    // handler and the locked file; once the lock is gone, the next Ctrl+F5 opens the edit mode.
    void editOpenTriedByEachKey() {
        const QString path = m_fx->folder.path("HX60KW.db");
        const QString setting = testsupport::ThroughOdbc() ? testsupport::OdbcSetting(path) : QString();
        basADODB::CloseLocalDB();
        auto lock = std::make_unique<testsupport::WriterLock>(path, -1, true);
        QVERIFY(!basADODB::OpenLocalDB(setting, "", m_fx->folder.dir.path(), 200));
        f->txtProcDate->setText(kDay);
        Grid* g = f->invoices->fgINV;
        for (int key = 1; key <= 2; ++key) {
            ui().boxes.clear();
            QTest::keyClick(bodyOf(g), Qt::Key_F5, Qt::ControlModifier);
            QCOMPARE(basADODB::gCNT.OpensTried(), 1 + key);
            QCOMPARE(ui().boxes.size(), size_t(1));
            const QString box = ui().boxes[0].text;
            QVERIFY2(box.contains("fmHX0220_fgINV_KeyDown") && box.contains("database is locked") &&
                         box.contains(path),
                     qPrintable(box));
            QVERIFY(!g->DataSource());
        }
        lock.reset();
        ui().boxes.clear();
        QTest::keyClick(bodyOf(g), Qt::Key_F5, Qt::ControlModifier);
        QVERIFY(g->DataSource());
        QCOMPARE(g->TextMatrix(1, 2), "AA00000001");
        QVERIFY(ui().boxes.empty());
    }

    // An edit of the key: the row is read back by its new key, and later edits of it go through.
    void editOfTheKey() {
        editInvoicesOfTheDay();
        QCOMPARE(f->invoices->fgINV->TextMatrix(2, 2), "AA00000002");
        edit(f->invoices->fgINV, 2, 0, "99");
        QVERIFY(ui().boxes.empty());
        QCOMPARE(f->invoices->fgINV->TextMatrix(2, 0), "99");
        QCOMPARE(f->invoices->fgINV->TextMatrix(2, 15), stamp());
        ui().clock = ui().clock.addSecs(60);
        edit(f->invoices->fgINV, 2, 12, "after the key");
        QVERIFY2(ui().boxes.empty(), ui().boxes.empty() ? "" : qPrintable(ui().boxes[0].text));
        QCOMPARE(dump("SELECT RNo, Remark, UpdDate FROM INVOICE WHERE InvNo = 'AA00000002'"),
                 QStringList{"99|after the key|" + stamp()});
        QCOMPARE(f->invoices->fgINV->TextMatrix(2, 12), "after the key");
    }

    // A store file declares its columns in its server's types, which the drivers report as text:
    // each column still takes typed text as its declared type does (SMALLINT whole numbers,
    // DECIMAL and MONEY numbers, VARCHAR text), and a round amount read back shows plainly.
    void editByDeclaredType_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");  // quote() of the column; else the refusal
        QTest::addColumn<QString>("shown");   // the field's text afterwards
        QTest::newRow("letters, whole number") << "Guests"
                                               << "abc"
                                               << "欄位 Guests 須為整數"
                                               << "2";
        QTest::newRow("separator, whole number") << "Guests"
                                                 << "1,234"
                                                 << "1234"
                                                 << "1234";
        QTest::newRow("wide digits, whole number") << "Guests"
                                                   << "１２３"
                                                   << "欄位 Guests 須為整數"
                                                   << "2";
        QTest::newRow("fraction, whole number") << "Guests"
                                                << "2.5"
                                                << "欄位 Guests 須為整數"
                                                << "2";
        QTest::newRow("emptied decimal") << "Amt"
                                         << ""
                                         << "NULL"
                                         << "";
        QTest::newRow("fraction, decimal") << "Amt"
                                           << "2.5"
                                           << "2.5"
                                           << "2.5";
        QTest::newRow("round decimal") << "Amt"
                                       << "100000"
                                       << "100000"
                                       << "100000";
        QTest::newRow("separator, money") << "Fee"
                                          << "1,234"
                                          << "1234"
                                          << "1234";
        QTest::newRow("letters, money") << "Fee"
                                        << "abc"
                                        << "欄位 Fee 須為數字"
                                        << "50";
        QTest::newRow("round real") << "Price"
                                    << "100000"
                                    << "100000.0"
                                    << "100000";
        QTest::newRow("separator, varchar") << "Name"
                                            << "1,234"
                                            << "'1,234'"
                                            << "1,234";
    }
    void editByDeclaredType() {
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        m_fx->exec(
            "CREATE TABLE tStoreBill (RNo INTEGER PRIMARY KEY, Guests SMALLINT, Amt DECIMAL(12,2), "
            "Fee MONEY, Price REAL, Name VARCHAR(10), UpdDate TEXT)");
        m_fx->exec("INSERT INTO tStoreBill VALUES (1, 2, 100, 50, 10, 'a', '')");
        basADODB::EditRecordset rs(basADODB::gCNT, {"RNo, Guests, Amt, Fee, Price, Name, UpdDate",
                                                    "tStoreBill", "", "RNo", "RNo", "UpdDate"});
        const int field = static_cast<int>(rs.Fields().indexOf(column));
        const QString row = "SELECT quote(" + column + ") FROM tStoreBill";
        const QStringList before = dump(row);
        const std::optional<QString> refused = rs.Write(0, field, text);
        if (stored.startsWith(QStringLiteral("欄位"))) {
            QCOMPARE(refused.value_or("written"), stored);
            QCOMPARE(dump(row), before);
        } else {
            QVERIFY2(!refused, qPrintable(refused.value_or("")));
            QCOMPARE(dump(row), QStringList{stored});
        }
        QCOMPARE(rs.RecordTexts(0).at(field), shown);
    }

    // A store file declaring its dates DATETIME and DATE (which a driver may read as date values,
    // never equal to the stored text bound back) and its counters BIGINT: an edit of a filled date
    // is stored, as natively; a whole number beyond 2^53 is stored exactly, one beyond 64 bits
    // refused; a date another writer changed in between is still a conflict.
    void editDatesAndLargeWholeNumbers_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("otherWriter");  // a statement run between reading and writing
        QTest::addColumn<QString>("stored");       // quote() of the column; "conflict"; else the refusal
        QTest::newRow("date and time") << "Closed"
                                       << "2024/03/05 13:04"
                                       << ""
                                       << "'2024/03/05 13:04:00'";
        QTest::newRow("date") << "Day"
                              << "2024-3-6"
                              << ""
                              << "'2024/03/06 00:00:00'";
        QTest::newRow("emptied date") << "Day"
                                      << ""
                                      << ""
                                      << "NULL";
        QTest::newRow("date changed by another writer") << "Day"
                                                        << "2024/03/06"
                                                        << "UPDATE tStoreDay SET Day = '2024/02/29 00:00:00'"
                                                        << "conflict";
        QTest::newRow("beyond 2^53") << "Counter"
                                     << "12345678901234567"
                                     << ""
                                     << "12345678901234567";
        QTest::newRow("beyond 2^53, negative, with separators") << "Counter"
                                                                << "-9,007,199,254,740,993"
                                                                << ""
                                                                << "-9007199254740993";
        QTest::newRow("beyond 64 bits") << "Counter"
                                        << "99999999999999999999"
                                        << ""
                                        << "欄位 Counter 超出可存的整數範圍";
        QTest::newRow("beyond 2^53 as a double") << "Counter"
                                                 << "1.2345678901234567e16"
                                                 << ""
                                                 << "欄位 Counter 超出可存的整數範圍";
        QTest::newRow("beyond 2^53, decimal") << "Amount"
                                              << "12345678901234567"
                                              << ""
                                              << "12345678901234567";
    }
    void editDatesAndLargeWholeNumbers() {
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(QString, otherWriter);
        QFETCH(QString, stored);
        m_fx->exec(
            "CREATE TABLE tStoreDay (RNo INTEGER PRIMARY KEY, Day DATE, Closed DATETIME, Counter BIGINT, "
            "Amount DECIMAL(20,2), UpdDate TEXT)");
        m_fx->exec(
            "INSERT INTO tStoreDay VALUES (1, '2024/03/01 00:00:00', '2024/03/01 23:10:00', 7, 1, '')");
        basADODB::EditRecordset rs(basADODB::gCNT, {"RNo, Day, Closed, Counter, Amount, UpdDate",
                                                    "tStoreDay",
                                                    "",
                                                    "RNo",
                                                    "RNo",
                                                    "UpdDate",
                                                    {"Day", "Closed"}});
        if (!otherWriter.isEmpty()) m_fx->exec(otherWriter);
        const int field = static_cast<int>(rs.Fields().indexOf(column));
        const QString row = "SELECT quote(" + column + ") FROM tStoreDay";
        const QStringList before = dump(row);
        const std::optional<QString> refused = rs.Write(0, field, text);
        if (stored.startsWith(QStringLiteral("欄位")) || stored == "conflict") {
            if (stored == "conflict")
                QVERIFY2(refused && refused->startsWith("欄位 " + column + " 未寫入 ") &&
                             refused->endsWith("(Row cannot be located for updating. Some values may have "
                                               "been changed since it was last read.)"),
                         qPrintable(refused.value_or("written")));
            else
                QCOMPARE(refused.value_or("written"), stored);
            QCOMPARE(dump(row), before);
        } else {
            QVERIFY2(!refused, qPrintable(refused.value_or("")));
            QCOMPARE(dump(row), QStringList{stored});
            QCOMPARE(dump("SELECT UpdDate FROM tStoreDay"), QStringList{stamp()});
        }
    }

    // The local database closed: the box under the handler's name; the grid as it was.
    void editClosedDatabase() {
        f->txtProcDate->setText(kDay);
        f->checks->fg1->setRows(1);
        f->checks->fg1->setCols(2);
        f->checks->fg1->AddItem("a\tb");
        const QColor base = f->checks->fg1->palette().color(QPalette::Base);
        basADODB::gCNT.Close();
        ctrlF5(f->checks->fg1);
        QVERIFY(errFile().contains("fmHX0220_fg1_KeyDown"));
        QCOMPARE(ui().boxes.size(), size_t(1));
        QVERIFY(!f->checks->fg1->DataSource());
        QCOMPARE(f->checks->fg1->Rows(), 2);
        QCOMPARE(f->checks->fg1->TextMatrix(1, 1), "b");
        QCOMPARE(f->checks->fg1->palette().color(QPalette::Base), base);
    }

    // A load of page 3 or 6 first returns its grid to the result view: its refill reaches no
    // local table.
    void reloadUnbinds_data() {
        QTest::addColumn<QString>("grid");
        QTest::newRow("checks") << "fg1";
        QTest::newRow("invoices") << "fgINV";
    }
    void reloadUnbinds() {
        QFETCH(QString, grid);
        Grid* g = gridNamed(grid);
        f->txtProcDate->setText(kDay);
        ctrlF5(g);
        QVERIFY(g->DataSource());
        const QStringList checks = dump("SELECT * FROM OCHECK ORDER BY RNo");
        const QStringList invoices = dump("SELECT * FROM INVOICE ORDER BY RNo");
        (grid == "fg1" ? pages::LoadChecks : pages::LoadInvoices)(
            grid == "fg1" ? f->checks->view : f->invoices->view, "no date");
        QVERIFY(!g->DataSource());
        QVERIFY(!g->Editable());
        QCOMPARE(g->SelectionMode(), int(Grid::flexSelectionListBox));
        QVERIFY(g->palette().color(QPalette::Base) != kYellow);
        QCOMPARE(dump("SELECT * FROM OCHECK ORDER BY RNo"), checks);
        QCOMPARE(dump("SELECT * FROM INVOICE ORDER BY RNo"), invoices);
    }

    // ---------------------------------------------------------------- exports

    void exportNames_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("procDate");
        QTest::addColumn<QString>("file");    // under the test's folder; the program folder is prog/
        QTest::addColumn<QString>("status");  // {prog}: the program folder
        QTest::newRow("bills: today") << "cmdSaveOCheck"
                                      << "2024/03/15"
                                      << "prog/HXKW_20240316帳單.CSV"
                                      << "存入{prog}/HXKW_20240316帳單.CSV - EXCEL資料檔";
        QTest::newRow("invoices: today") << "cmdSaveInv"
                                         << "2024/03/15"
                                         << "prog/HXKW_20240316發票.CSV"
                                         << "存入{prog}/HXKW_20240316發票.CSV - EXCEL資料檔";
        QTest::newRow("month") << "cmdSaveMCheck"
                               << "2024/03/15"
                               << "DAT/日結記錄檔_202403.CSV"
                               << "存入DAT目錄下日結記錄檔_202403.csv - EXCEL資料檔";
        QTest::newRow("slip") << "cmdSaveSlip"
                              << "2024/03/15"
                              << "DAT/收支檔_20240315.CSV"
                              << "存入DAT目錄下收支檔_20240315.csv - EXCEL資料檔";
        QTest::newRow("month before any load") << "cmdSaveMCheck"
                                               << "Text1"
                                               << "DAT/日結記錄檔_Text1.CSV"
                                               << "存入DAT目錄下日結記錄檔_Text1.csv - EXCEL資料檔";
        QTest::newRow("slip, no date") << "cmdSaveSlip"
                                       << ""
                                       << "DAT/收支檔_.CSV"
                                       << "存入DAT目錄下收支檔_.csv - EXCEL資料檔";
    }
    void exportNames() {
        QFETCH(QString, button);
        QFETCH(QString, procDate);
        QFETCH(QString, file);
        QFETCH(QString, status);
        QDir(m_fx->folder.path("")).mkpath("prog");
        QDir(m_fx->folder.path("")).mkpath("DAT");
        const QString ini = basBase::gsIniFile;
        basBase::gsIniFile = m_fx->folder.path("prog/HX60KW.INI");
        ui().clock = QDateTime(QDate(2024, 3, 16), QTime(0, 5));  // after midnight
        f->txtProcDate->setText(procDate);
        exportButton(button)->click();
        basBase::gsIniFile = ini;
        QVERIFY2(QFileInfo::exists(m_fx->folder.path(file)), qPrintable(file));
        QCOMPARE(f->elaMsg->Caption(), QString(status).replace("{prog}", m_fx->folder.path("prog")));
    }

    // The heading row first, every column (hidden ones too), a cell holding a comma quoted; the
    // heading fixed again after a success and after a failure; a failure logged under the save's
    // name with no status text, the old file kept.
    void exportBytesAndFailures() {
        const QString ini = basBase::gsIniFile;
        QDir(m_fx->folder.path("")).mkpath("prog");
        basBase::gsIniFile = m_fx->folder.path("prog/HX60KW.INI");
        Grid* g = f->invoices->fgINV;
        g->setFormatString("發票號碼|金額|備註");
        g->setColHidden(2, true);
        g->AddItemCells({"AA00000002", "1,050", "say \"hi\""});
        f->txtProcDate->setText(kDay);
        f->invoices->cmdSaveInv->click();
        QFile out(m_fx->folder.path("prog/HXKW_20240302發票.CSV"));
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(out.readAll(),
                 platform::AnsiCodec::encode("發票號碼,金額,備註\r\nAA00000002,\"1,050\",say \"hi\"\r\n"));
        QCOMPARE(g->FixedRows(), 1);

        // No DAT folder: the slip save fails.
        f->elaMsg->setCaption("before");
        f->invoices->cmdSaveSlip->click();
        QVERIFY(errFile().contains("fmHX0220_cmdSaveSlip_Click"));
        QCOMPARE(f->elaMsg->Caption(), "before");
        QCOMPARE(g->FixedRows(), 1);
        QCOMPARE(g->TextMatrix(0, 0), "發票號碼");

        // The bills' file cannot be replaced (a folder holds its name): logged, kept.
        QDir(m_fx->folder.path("prog")).mkpath("HXKW_20240302帳單.CSV");
        f->checks->cmdSaveOCheck->click();
        basBase::gsIniFile = ini;
        QVERIFY(errFile().contains("cmdSaveOCheck_Click"));
        QVERIFY(QFileInfo(m_fx->folder.path("prog/HXKW_20240302帳單.CSV")).isDir());
        QCOMPARE(f->elaMsg->Caption(), "before");
        QCOMPARE(f->checks->fg1->FixedRows(), 1);
    }

    // With HX_SHOTS set to a folder: both grids in edit mode, an edit just made.
    void pictures() {
        if (!testsupport::ShotsWanted()) QSKIP("pictures are made only with HX_SHOTS set");
        m_fx->exec("UPDATE INVOICE SET Remark = '統編補開 松林小館' WHERE InvNo = 'AA00000001'");
        m_fx->exec("UPDATE OCHECK SET Remark = '會員折扣 九折' WHERE CheckNo = '2403010001'");
        f->resize(1400, 800);
        f->txtProcDate->setText(kDay);
        for (const auto& [page, grid, name] :
             {std::tuple<QWidget*, Grid*, const char*>{f->invoices, f->invoices->fgINV, "edit_invoices"},
              std::tuple<QWidget*, Grid*, const char*>{f->checks, f->checks->fg1, "edit_checks"}}) {
            ctrlF5(grid);
            if (grid == f->invoices->fgINV) edit(grid, 3, 12, "客人退回 重開");
            QTest::qWait(200);
            QVERIFY(page->grab().save(testsupport::ShotFile(QString(name) + ".png")));
        }
        // The boxes of two refused edits as the user sees them: a row another writer changed, and
        // another program's lock on the file.
        platform::QtUi shown;
        platform::setUi(&shown);
        const auto refused = [&](const QString& name, const std::function<void()>& editing) {
            QTimer::singleShot(300, [name] {
                QWidget* box = QApplication::activeModalWidget();
                QVERIFY(box);
                QVERIFY(box->grab().save(testsupport::ShotFile(name + ".png")));
                box->close();
            });
            editing();
        };
        Grid* g = f->invoices->fgINV;
        m_fx->exec("UPDATE INVOICE SET Remark = '另一台收銀機改過' WHERE InvNo = 'AA00000002'");
        refused("edit_refused_changed", [&] { edit(g, 2, 12, "客人退回 重開"); });
        const QString path = m_fx->folder.path("HX60KW.db");
        basADODB::CloseLocalDB();
        QVERIFY(basADODB::OpenLocalDB(testsupport::ThroughOdbc() ? testsupport::OdbcSetting(path) : QString(),
                                      "", m_fx->folder.dir.path(), 200));
        ctrlF5(g);
        testsupport::WriterLock lock(path, -1, true);
        refused("edit_refused_locked", [&] { edit(g, 2, 12, "客人退回 重開"); });
        platform::setUi(&ui());
    }
};

HX_TEST_MAIN(tst_ResultTools)
#include "tst_resulttools.moc"
