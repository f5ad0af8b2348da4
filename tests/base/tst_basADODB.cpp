// The local database: opening, the SQLite statement translation and functions, and the lookups
// on a small SQLite fixture in a temporary program folder.
#include <sqlite3.h>
#include <limits>

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include "base/basADODB.h"
#include "base/basBase.h"
#include "base/fdHX6.h"
#include "support/Actions.h"
#include "support/BaseFixture.h"
#include "support/DiskFaults.h"
#include "support/LocalDb.h"

using namespace basADODB;
using testsupport::WriterLock;

namespace {
QVariant scalar(const QString& sql) {
    QSqlQuery q = Exec(sql);
    return q.next() ? q.value(0) : QVariant();
}

// Each kind of use of the local database once, every one failing: a parameter, a code, the main
// payment types, a running number, an audit row, the two message look-ups.
void everyUseFails() {
    QString v, n1, n2, n3;
    long no = 0;
    QVERIFY(!basADODB::getParamValue("OPDate", v));
    QVERIFY(!basADODB::getCodeDscp("PayType", "1", v));
    QVERIFY(!fdHX6::getMainPayType(n1, n2, n3));
    QVERIFY(!DrawNo("O", "A", no));
    WriteAPLog("HX60KW", "x", "y");
    QCOMPARE(LocalMsg("FileExist"), QString());
    QCOMPARE(NVMSG("FileExist"), QString());
}

// A control whose key handler looks a parameter up.
class LookUpOnKey : public QWidget {
  public:
    int looked = 0;

  protected:
    void keyPressEvent(QKeyEvent*) override {
        QString v;
        basADODB::getParamValue("OPDate", v);
        ++looked;
    }
};
}  // namespace

class tst_basADODB : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::ProgramFolder> pf;

  private slots:
    void init() {
        pf = std::make_unique<testsupport::ProgramFolder>();
        pf->init();  // opens HX60KW.db in the program folder, created with the schema
        QVERIFY(gCNT.IsOpen());
        Exec("INSERT INTO xxPARAM VALUES ('OPDate', '2025/03/10'), ('Blank', ''), ('O''Neil', 'yes')");
        Exec("INSERT INTO xxPARAM (ParamID, ParamValue) VALUES ('Null', NULL)");
        Exec(
            "INSERT INTO Msg VALUES ('FileExist', '檔案已存在, 請更換檔名'), "
            "('Fill', '%%1/%%2/%%3 %%1'), ('Quote', 'O''Neil')");
    }
    void cleanup() {
        CloseLocalDB();
        pf.reset();
    }

    void startUpCreatesTheSchemaAndKeepsRows() {
        QVERIFY(QFileInfo::exists(pf->path("HX60KW.db")));
        QCOMPARE(gCNT.Sql(), SqlKind::SQLite);
        for (const char* t : {"xxPARAM", "xxCODE", "xxNO", "xxAPLOG", "Msg", "INVOICE", "VIEWOCHECK"})
            QCOMPARE(scalar(QString("SELECT count(*) FROM sqlite_master WHERE name = '%1'").arg(t)).toInt(),
                     1);
        // a second start finds the file and its rows as they were
        CloseLocalDB();
        QVERIFY(OpenLocalDB("", "", pf->dir.path()));
        QCOMPARE(scalar("SELECT ParamValue FROM xxPARAM WHERE ParamID = 'OPDate'").toString(), "2025/03/10");
        QCOMPARE(LocalMsg("FileExist"), "檔案已存在, 請更換檔名");
    }

    // Every text column of the schema is read in a buffer of its declared length, not of the
    // 65,536 characters an ODBC driver reports for an undeclared length (each value read through
    // ODBC used to clear 128 KB); a text longer than that length still reads whole, also a
    // character outside the basic plane that the pieces part, and trailing blanks.
    void textsReadInBuffersOfTheirLength() {
        QStringList tables;
        QSqlQuery t = Exec("SELECT name FROM sqlite_master WHERE type = 'table'");
        while (t.next()) tables << t.value(0).toString();
        t.finish();
        QVERIFY(tables.size() >= 10);
        int texts = 0;
        for (const QString& table : tables) {
            QSqlQuery q = Exec("SELECT * FROM " + table);
            const QSqlRecord rec = q.record();
            for (int i = 0; i < rec.count(); ++i) {
                if (rec.field(i).metaType().id() != QMetaType::QString) continue;
                ++texts;
                // SQLite's own driver reports no length; ODBC the declared one
                QVERIFY2(rec.field(i).length() <= 255, qPrintable(table + "." + rec.fieldName(i)));
            }
            QSqlQuery types = Exec("PRAGMA table_info(" + table + ")");
            while (types.next())
                QVERIFY2(types.value(2).toString() != "TEXT",
                         qPrintable(table + "." + types.value(1).toString()));
        }
        QVERIFY(texts > 0 || !testsupport::ThroughOdbc());
        QString text;
        for (int i = 0; i < 600; ++i) text += i % 3 ? QString("台a") : QString("😀");
        text += "  ";
        QVERIFY(text.size() > 255 * 4);
        Exec("INSERT INTO Msg VALUES ('Long', ?)", {text});
        QCOMPARE(scalar("SELECT MsgText FROM Msg WHERE MsgID = 'Long'").toString(), text);
        QCOMPARE(LocalMsg("Long"), text);
    }

    void translation_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("calls") << "select left(a, 2), RIGHT (b,1), IsNull(c, 0) from t"
                               << "select hx_left(a, 2), hx_right (b,1), hx_isnull(c, 0) from t";
        QTest::newRow("keywords") << "select * from a LEFT JOIN b on x RIGHT JOIN c where d ISNULL"
                                  << "select * from a LEFT JOIN b on x RIGHT JOIN c where d ISNULL";
        QTest::newRow("literals") << "select 'left(x)', 'O''Neil left(', \"left\"(y), [right](z)"
                                  << "select 'left(x)', 'O''Neil left(', \"left\"(y), [right](z)";
        QTest::newRow("after literal") << "where a = 'x''' and left(b,1) = 'y'"
                                       << "where a = 'x''' and hx_left(b,1) = 'y'";
        QTest::newRow("names") << "select t.left(1), leftover(2), my_right(3), 2right(4)"
                               << "select t.left(1), leftover(2), my_right(3), 2right(4)";
        QTest::newRow("comments") << "select -- left(a)\nleft(b, 1) /* right(c) */"
                                  << "select -- left(a)\nhx_left(b, 1) /* right(c) */";
        QTest::newRow("unterminated") << "select 'left("
                                      << "select 'left(";
        // a quote inside a backtick name or a parameter's suffix opens no literal, so the
        // literal after it keeps its text
        QTest::newRow("backtick name") << "select 1 as `it's`, 'left(1)', `left`(a)"
                                       << "select 1 as `it's`, 'left(1)', `left`(a)";
        QTest::newRow("parameters") << "select $a('), 'left(1)', @left(x), :right, $b::c(')"
                                    << "select $a('), 'left(1)', @left(x), :right, $b::c(')";
        QTest::newRow("comment before the bracket") << "select left /* n */ (a, 1), right\n(b, 1)"
                                                    << "select hx_left /* n */ (a, 1), hx_right\n(b, 1)";
        // "$" and every character beyond ASCII belong to the name they touch, and only ASCII
        // blanks part a name from its bracket
        QTest::newRow("name characters")
            << "select a$left(1), 、left(2), 名right(3), left　(4), left\t(5)"
            << "select a$left(1), 、left(2), 名right(3), left　(4), hx_left\t(5)";
    }
    void translation() {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QCOMPARE(TranslateForSQLite(sql), expected);
    }

    // An SQLite file reached through ODBC has no registered functions: the calls become SQLite's
    // own, arguments rewritten inside out; the same words elsewhere stay.
    void translationWithoutRegisteredFunctions_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("calls") << "select left(a, 2), RIGHT (b,1), IsNull(c, 0) from t"
                               << "select substr(a, 1,  2), substr(b, -(1), 1), ifnull(c, 0) from t";
        QTest::newRow("nested") << "where Left(Right(x, 3), 1) = 'K'"
                                << "where substr(substr(x, -( 3),  3), 1,  1) = 'K'";
        QTest::newRow("one-argument isnull") << "select IsNull(f(a, b))"
                                             << "select ((f(a, b)) IS NULL)";
        QTest::newRow("mid and len") << "select Mid(a, 2, 3), len(b)"
                                     << "select substr(a, 2, 3), length(b)";
        QTest::newRow("clock") << "values (getDate(), now ())"
                               << "values ('2026/12/13 21:05:07', '2026/12/13 21:05:07')";
        QTest::newRow("untouched") << "select 'left(x)', t.left(1), a LEFT JOIN b, [right](z), -- left(a)\n1"
                                   << "select 'left(x)', t.left(1), a LEFT JOIN b, [right](z), -- left(a)\n1";
        QTest::newRow("argument with a bracket in a literal") << "select left('a)b', 1)"
                                                              << "select substr('a)b', 1,  1)";
        QTest::newRow("not closed") << "select left(a, 2"
                                    << "select left(a, 2";
        QTest::newRow("other argument counts") << "select left(a), getdate(1)"
                                               << "select left(a), getdate(1)";
    }
    void translationWithoutRegisteredFunctions() {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QCOMPARE(TranslateForSQLite(sql, false), expected);
    }

    // The statements speak the database's SQL, as its driver reports the database: SQLite through
    // its own driver or through ODBC alike.
    void dialectFollowsTheDatabase() {
        QCOMPARE(gCNT.Kind(), testsupport::ThroughOdbc() ? DbKind::Odbc : DbKind::SQLite);
        QCOMPARE(gCNT.Sql(), SqlKind::SQLite);
        QCOMPARE(
            scalar("SELECT Left(ParamValue, 4) || Right('x' || ParamValue, 2) FROM xxPARAM WHERE "
                   "IsNull(ParamID, '') = 'OPDate' AND Year(ParamValue) = 2025 AND Month(ParamValue) = 3")
                .toString(),
            "202510");
    }

    void functions_data() {
        QTest::addColumn<QString>("expr");
        QTest::addColumn<QVariant>("expected");
        const QVariant null;
        QTest::newRow("left") << "Left('abcd', 2)" << QVariant("ab");
        QTest::newRow("left big5") << "LEFT('中文字', 2)" << QVariant("中文");
        QTest::newRow("left past end") << "left('ab', 9)" << QVariant("ab");
        QTest::newRow("left null") << "left(NULL, 2)" << null;
        QTest::newRow("left number") << "left(12345, 2)" << QVariant("12");
        QTest::newRow("right") << "Right('abcd', 3)" << QVariant("bcd");
        QTest::newRow("isnull null") << "IsNull(NULL, 'x')" << QVariant("x");
        QTest::newRow("isnull value") << "ISNULL('a', 'x')" << QVariant("a");
        QTest::newRow("isnull one") << "IsNull(NULL)" << QVariant(1);
        QTest::newRow("mid") << "Mid('abcdef', 2, 3)" << QVariant("bcd");
        QTest::newRow("mid rest") << "mid('abcdef', 4)" << QVariant("def");
        QTest::newRow("mid past end") << "Mid('abc', 5)" << QVariant("");
        QTest::newRow("len") << "Len('中文 ')" << QVariant(3);
        QTest::newRow("year") << "Year('2025/03/10 19:44:50')" << QVariant(2025);
        QTest::newRow("month") << "Month('2024/12/01 00:00:00')" << QVariant(12);
        QTest::newRow("month short") << "month('2025/3/9')" << QVariant(3);
        QTest::newRow("year null") << "year(NULL)" << null;
        QTest::newRow("year not a date") << "year('abc')" << null;
        // the clock of the scripted Ui, in the form of the date literals
        QTest::newRow("getDate") << "getDate()" << QVariant("2026/12/13 21:05:07");
        QTest::newRow("now") << "now()" << QVariant("2026/12/13 21:05:07");
        QTest::newRow("date compares") << "'2026/12/13 21:05:07' = getDate()" << QVariant(1);
    }
    void functions() {
        QFETCH(QString, expr);
        QFETCH(QVariant, expected);
        const QVariant v = scalar("SELECT " + expr);
        QCOMPARE(v.isNull(), expected.isNull());
        if (!expected.isNull()) QCOMPARE(v.toString(), expected.toString());
    }

    void functionErrorsAndFailedStatementsThrow() {
        QVERIFY_THROWS_EXCEPTION(RunError, Exec("SELECT * FROM NoSuchTable"));
        if (testsupport::ThroughOdbc()) return;  // SQLite's own substr takes these quietly
        QVERIFY_THROWS_EXCEPTION(RunError, Exec("SELECT Mid('abc', 0)"));
        QVERIFY_THROWS_EXCEPTION(RunError, Exec("SELECT left('abc', -1)"));
    }

    void getParamValue_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("value");
        QTest::newRow("found") << "OPDate" << true << "2025/03/10";
        QTest::newRow("empty value") << "Blank" << false << "";
        QTest::newRow("null value") << "Null" << false << "";
        QTest::newRow("missing") << "Nope" << false << "kept";
        QTest::newRow("quote and blanks") << " O'Neil " << true << "yes";
    }
    void getParamValue() {
        QFETCH(QString, id);
        QFETCH(bool, ok);
        QFETCH(QString, value);
        QString v = "kept";
        QCOMPARE(basADODB::getParamValue(id, v), ok);
        QCOMPARE(v, value);
    }

    void codesAndPayTypes() {
        QString d = "kept", n1, n2, n3, n4 = "kept";
        QVERIFY(fdHX6::getMainPayType(n1, n2, n3, &n4));
        QCOMPARE(QStringList({n1, n2, n3, n4}), QStringList({"信用卡", "簽帳", "", ""}));

        Exec(
            "INSERT INTO xxCODE VALUES ('PayType', '1', '信用卡'), ('PayType', '3', '公司招待'), "
            "('PayType', '4', '禮券'), ('KPTYPE', 'K1', '熱炒')");
        QVERIFY(basADODB::getCodeDscp("KPTYPE", "K1", d));
        QCOMPARE(d, "熱炒");
        QVERIFY(!basADODB::getCodeDscp("KPTYPE", "K'9", d));
        QCOMPARE(d, "熱炒");

        n4 = "kept";
        QVERIFY(fdHX6::getMainPayType(n1, n2, n3));
        QCOMPARE(QStringList({n1, n2, n3, n4}), QStringList({"信用卡", "簽帳", "公司招待", "kept"}));
        QVERIFY(fdHX6::getMainPayType(n1, n2, n3, &n4));
        QCOMPARE(n4, "禮券");
        QVERIFY(pf->ui.boxes.empty());
    }

    // Codes the store stored with trailing blanks: a look-up by a code read from a bill finds its
    // row whatever blanks either side carries, as the store's server compares; texts that only
    // begin with the code are other codes.
    void codesWithTrailingBlanks_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("dscp");  // "" not found
        QTest::newRow("blank on both sides") << "2 "
                                             << "簽帳";
        QTest::newRow("blank in the table only") << "2"
                                                 << "簽帳";
        QTest::newRow("blank on the bill only") << "K5 "
                                                << "冷盤";
        QTest::newRow("more blanks on the bill") << "K5   "
                                                 << "冷盤";
        QTest::newRow("a longer code") << "2 x"
                                       << "";
        QTest::newRow("a code after it") << "20"
                                         << "";
    }
    void codesWithTrailingBlanks() {
        QFETCH(QString, code);
        QFETCH(QString, dscp);
        Exec(
            "INSERT INTO xxCODE VALUES ('PayType', '2 ', '簽帳'), ('PayType', '2 y', '其他'), "
            "('PayType', '2!', '其他'), ('KPTYPE', 'K5', '冷盤')");
        const QString type = code.startsWith('K') ? "KPTYPE" : "PayType";
        QString d = "none";
        QCOMPARE(basADODB::getCodeDscp(type, code, d), !dscp.isEmpty());
        QCOMPARE(d, dscp.isEmpty() ? "none" : dscp);
        QVERIFY(pf->ui.boxes.empty());
    }

    // The comparisons of store texts hold whatever plan SQLite takes for a join: an automatic
    // index (a file without indexes), or an index under the RTRIM collation with a Bloom filter in
    // front of it (ANALYZE's statistics, many rows outside, few inside). Debian's SQLite 3.40
    // builds both filters by the texts as stored, so "T3" would miss "T3 ". Fifty orders, every
    // third kept with a blank; 5,000 items of a hundred orders, every seventh with two blanks.
    void comparisonsHoldInEveryPlan_data() {
        QTest::addColumn<QString>("index");  // "" none
        QTest::addColumn<bool>("analyzed");
        QTest::newRow("automatic index") << "" << false;
        QTest::newRow("automatic index, ANALYZE") << "" << true;
        QTest::newRow("index under RTRIM, ANALYZE") << "CREATE INDEX H_1 ON H (pid COLLATE RTRIM, d)" << true;
        QTest::newRow("index on the texts, ANALYZE") << "CREATE INDEX H_1 ON H (pid, d)" << true;
    }
    void comparisonsHoldInEveryPlan() {
        QFETCH(QString, index);
        QFETCH(bool, analyzed);
        Exec("CREATE TABLE H (pid TEXT, d TEXT)");
        Exec("CREATE TABLE I (pid TEXT, d TEXT)");
        // (a statement that begins with INSERT: the SQLite ODBC driver runs no other as a write)
        const QString numbers =
            "(WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
            "SELECT x FROM n)";
        Exec("INSERT INTO H SELECT 'T' || x || CASE WHEN x % 3 = 0 THEN ' ' ELSE '' END, '2024' FROM " +
             numbers.arg(50));
        Exec(
            "INSERT INTO I SELECT 'T' || (x % 100) || CASE WHEN x % 7 = 0 THEN '  ' ELSE '' END, '2024' "
            "FROM " +
            numbers.arg(5000));
        if (!index.isEmpty()) Exec(index);
        if (analyzed) Exec("ANALYZE");
        const QString on = " AND h.d = '2024'";
        for (const QString& join :
             {SameText("h.pid", "i.pid") + on, SameTextFound("h.pid", "i.pid") + on,
              SameTextBeside("h.pid", "i.pid") + on, "h.d = i.d AND " + SameText("i.pid", "h.pid")}) {
            const QString sql = "SELECT count(h.d) FROM I i INNER JOIN H h ON " + join;
            QCOMPARE(scalar(sql).toInt(), 2500);
        }
        QCOMPARE(scalar("SELECT count(*) FROM I i WHERE " + TextIn("i.pid", {"'T3 '", "'T6'"})).toInt(), 100);
    }

    // The shorter forms of the comparisons answer as the comparisons: a column sifted as stored
    // before it is compared (the voids), an equality under RTRIM in a read of one table, an expression that
    // ends in no blank compared as it is (the last two characters of a name without its blanks), and a text
    // read without its blanks and ordered by its name (the bills). Over texts with and without trailing
    // blanks, in either letter case, with characters that sort before a blank, and NULL; in columns declared
    // as the schema does, COLLATE NOCASE, BINARY or RTRIM. The answer the program's rule gives is worked out
    // from each expression's value as SQLite reads it: equal texts but for trailing blanks.
    void quickFormsAnswerAsTheComparisons() {
        const QStringList texts{"",     " ",   "X",  "X ",  "X  ", "x",    "x ",     "XA",   "X!",
                                "X\t",  "\tX", "W",  "Y",   "..",  "a..",  "a.. ",   "a. .", "A..  ",
                                "名..", "名 ", "名", "X X", " X",  "X\tX", "ab..  ", "."};
        const auto bare = [](QString t) {
            while (t.endsWith(' ')) t.chop(1);
            return t;
        };
        const auto ids = [](const QString& sql) {
            QSet<int> out;
            for (QSqlQuery q = Exec(sql); q.next();) out.insert(q.value(0).toInt());
            return out;
        };
        for (const QString collation : {"", " COLLATE NOCASE", " COLLATE BINARY", " COLLATE RTRIM"}) {
            Exec("DROP TABLE IF EXISTS T");
            Exec("CREATE TABLE T (id INTEGER PRIMARY KEY, t TEXT" + collation + ")");
            for (int i = 0; i < texts.size(); ++i)
                Exec(QString("INSERT INTO T VALUES (%1, %2)").arg(i).arg(basBase::QuotStoreText(texts[i])));
            Exec(QString("INSERT INTO T VALUES (%1, NULL)").arg(texts.size()));
            Exec("CREATE INDEX T_1 ON T (t)");
            for (const QString expr :
                 {"t", "rtrim(t)", "(rtrim(t))", "Right(RTrim(t), 2)", "rtrim(t, 'X')", "rtrim(t) || ' '"}) {
                // the expression's value of each row, as SQLite gives it
                QHash<int, QVariant> value;
                for (QSqlQuery q = Exec("SELECT id, " + expr + " FROM T"); q.next();)
                    value.insert(q.value(0).toInt(), q.value(1));
                for (const QString literal : {"'X'", "'X '", "''", "'x'", "'..'", "' '", "'名'"}) {
                    const QString b = bare(literal.mid(1, literal.size() - 2));
                    QSet<int> same, other;
                    for (auto v = value.cbegin(); v != value.cend(); ++v) {
                        if (v.value().isNull()) continue;
                        (bare(v.value().toString()) == b ? same : other).insert(v.key());
                    }
                    const QString where = "SELECT id FROM T WHERE ";
                    const QString at = collation + ", " + expr + " vs " + literal;
                    QVERIFY2(ids(where + SameText(expr, literal)) == same, qPrintable("= " + at));
                    QVERIFY2(ids(where + SameTextBeside(expr, literal)) == same, qPrintable("beside " + at));
                    QVERIFY2(ids(where + SameTextSifted(expr, literal)) == same, qPrintable("sifted " + at));
                    QVERIFY2(ids(where + SameTextInOneTable(expr, literal)) == same,
                             qPrintable("one table " + at));
                    QVERIFY2(ids(where + OtherText(expr, literal)) == other, qPrintable("<> " + at));
                }
            }
            // the texts read without their blanks, in the order of their characters
            QStringList expected;
            for (const QString& t : texts) expected << bare(t);
            std::sort(expected.begin(), expected.end(),
                      [](const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); });
            QStringList read;
            for (QSqlQuery q = Exec("SELECT " + TextRead("t") + " FROM T WHERE t IS NOT NULL ORDER BY t");
                 q.next();)
                read << q.value(0).toString();
            QVERIFY2(read == expected, qPrintable(collation + ": " + read.join('|')));
        }
        // an expression that ends in no blank is not trimmed again
        QVERIFY(!OtherText("Right(RTrim(ItemName), 2)", "'..'").contains("rtrim((", Qt::CaseInsensitive));
    }

    // A read in the order of text keys gives its rows in the order SQLite's RTRIM collation gives
    // them, each row once, whatever the file declares and indexes: over seeded rows of texts with
    // blanks, tabs and control characters before and after, letter case, Chinese, characters past
    // U+E000 and past U+FFFF, NULL, and (in untyped columns) numbers; with one key and two. Both
    // ways are taken: the rows as the file orders them, and the read run again in the program's
    // order where they are not.
    void readsInTheOrderOfTheComparisons() {
        const QStringList pieces{"A",
                                 "a",
                                 "B",
                                 " ",
                                 "\t",
                                 QString(QChar(1)),
                                 "中",
                                 QString(QChar(0xE000)),
                                 QString::fromUcs4(U"\U0001F600")};
        const auto keyText = [](const QVariant& v) {
            return v.isNull() ? QString("<NULL>") : basBase::StoreText(v) + "|" + v.typeName();
        };
        int once = 0, again = 0;
        for (const QString declared :
             {" TEXT", " TEXT COLLATE NOCASE", " TEXT COLLATE BINARY", " TEXT COLLATE RTRIM", ""}) {
            for (quint32 seed = 1; seed <= 20; ++seed) {
                QRandomGenerator rng(seed);
                Exec("DROP TABLE IF EXISTS T");
                Exec("CREATE TABLE T (id INTEGER PRIMARY KEY, a" + declared + ", b" + declared + ")");
                if (seed % 3 != 0) Exec("CREATE INDEX T_1 ON T (a, b)");
                const int rows = 5 + int(rng.bounded(30));
                const auto value = [&] {
                    if (rng.bounded(10) == 0) return QVariant(QMetaType::fromType<QString>());
                    if (declared.isEmpty() && rng.bounded(5) == 0) return QVariant(int(rng.bounded(20)));
                    QString t;
                    for (int n = int(rng.bounded(3)); n > 0; --n)
                        t += pieces[int(rng.bounded(pieces.size()))];
                    return QVariant(t + QString(int(rng.bounded(3)), ' '));
                };
                for (int i = 0; i < rows; ++i) Exec("INSERT INTO T VALUES (?, ?, ?)", {i, value(), value()});
                for (const QStringList& keys : {QStringList{"a", "b"}, QStringList{"b"}}) {
                    QStringList want;
                    for (QSqlQuery q = Exec("SELECT a, b FROM T ORDER BY " + TextKeys(keys)); q.next();) {
                        QStringList k;
                        for (const QString& key : keys) k << keyText(q.value(key));
                        want << k.join(" / ");
                    }
                    QStringList read;
                    QList<int> ids;
                    int runs = 0;
                    RunInTextOrder(
                        OrderedByText("SELECT id, a, b FROM T", keys),
                        [&] {
                            ++runs;
                            read.clear();
                            ids.clear();
                        },
                        [&](const QSqlQuery& q) {
                            QStringList k;
                            for (const QString& key : keys) k << keyText(q.value(key));
                            read << k.join(" / ");
                            ids << q.value(0).toInt();
                        });
                    const QString at = QString("%1, seed %2, %3").arg(declared).arg(seed).arg(keys.join(","));
                    QVERIFY2(read == want,
                             qPrintable(at + ":\n" + read.join("\n") + "\nwanted:\n" + want.join("\n")));
                    std::sort(ids.begin(), ids.end());
                    QCOMPARE(ids.size(), rows);
                    QVERIFY2(std::adjacent_find(ids.begin(), ids.end()) == ids.end(), qPrintable(at));
                    (runs == 1 ? once : again)++;
                }
            }
        }
        QVERIFY2(once >= 10 && again >= 10, qPrintable(QString("%1 once, %2 again").arg(once).arg(again)));
    }

    // Each kind of comparison of store texts keeps its column's index in use: SQLite's plan
    // searches the index by the range of texts that begin with the other side's text, also for
    // a value bound to "?", for the other table's column in a join, and for a range of numbers.
    void comparisonsKeepTheirIndexes() {
        const struct {
            QString sql;
            QStringList plan;  // a part of a line of the plan, each
        } cases[] = {
            {"SELECT * FROM OCHECK WHERE " + SameText("CheckNo", "'25030910001 '"),
             {"OCHECK USING INDEX IX_OCHECK_1 (CheckNo>? AND CheckNo<?)"}},
            {"SELECT * FROM Msg WHERE " + SameText("MsgID", "?"),
             {"Msg USING INDEX sqlite_autoindex_Msg_1 (MsgID>? AND MsgID<?)"}},
            {"SELECT * FROM ORDERH h INNER JOIN ORDERI i ON h.OrderDate = i.OrderDate AND " +
                 SameText("h.OrderPID", "i.OrderPID") + " WHERE " + SameText("h.CheckNo", "'C1'"),
             {"h USING INDEX IX_ORDERH_3 (CheckNo>? AND CheckNo<?)",
              "i USING INDEX IX_ORDERI_3 (OrderDate=? AND OrderPID>? AND OrderPID<?)"}},
            {"SELECT * FROM ORDERH h INNER JOIN ORDERI i ON h.OrderDate = i.OrderDate AND " +
                 SameTextFound("i.OrderPID", "h.OrderPID") + " WHERE " + SameText("h.CheckNo", "'C1'"),
             {"h USING INDEX IX_ORDERH_3 (CheckNo>? AND CheckNo<?)",
              "i USING INDEX IX_ORDERI_3 (OrderDate=? AND OrderPID>? AND OrderPID<?)"}},
            {"SELECT * FROM OCHECK WHERE " + SameTextInOneTable("CheckNo", "'25030910001 '"),
             {"OCHECK USING INDEX IX_OCHECK_1 (CheckNo>? AND CheckNo<?)"}},
            {"SELECT * FROM INVOICE WHERE " + TextBetween("InvNo", "'AB00000001'", "'AB00000250'"),
             {"INVOICE USING INDEX IX_INVOICE_3 (InvNo>? AND InvNo<?)"}},
        };
        for (const auto& c : cases) {
            QSqlQuery q = Exec("EXPLAIN QUERY PLAN " + c.sql,
                               c.sql.contains('?') ? QVariantList(3, "x") : QVariantList());
            QStringList plan;
            while (q.next()) plan << q.value(3).toString();
            for (const QString& part : c.plan)
                QVERIFY2(plan.join('\n').contains(part), qPrintable(c.sql + "\n" + plan.join('\n')));
        }
    }

    // A read names the index that finds its rows only where the file holds the schema's index of
    // that name as the schema defines it, or with its keys compared under RTRIM (a store file that
    // keeps CHAR columns, dates among them), which the program's comparisons of texts and dates
    // are served by; on a file that lacks it, or defines it otherwise, the statement names none and
    // runs as the file allows, natively and through ODBC; the program's default file holds every one.
    void indexNamedOnlyWhereTheFileHoldsIt() {
        // the comparisons that only an index under RTRIM needs, beside a date or a text compared
        // every character, are built where the file holds such an index, and nowhere else
        const auto underRtrim = [] {
            return QStringList{SameDate("InvDate", "'2025/03/10 00:00:00'"),
                               SameDate("i.OPDate", "h.OPDate"),
                               DateBetween("OPDate", "'2025/03/01 00:00:00'", "'2025/03/31 00:00:00'"),
                               SameText("POSID", "'WS01'"),
                               SameText("h.OrderPID", "i.OrderPID"),
                               SameTextFound("h.OrderPID", "i.OrderPID")}
                .filter("COLLATE RTRIM");
        };
        QVERIFY(!RtrimKeyed());
        QCOMPARE(underRtrim(), QStringList());
        QCOMPARE(SameDate("InvDate", "'2025/03/10 00:00:00'"), "InvDate = '2025/03/10 00:00:00'");
        for (const char* index :
             {"IX_INVOICE_1", "IX_INVOICE_3", "IX_INVOICE_9", "IX_ORDERI_5", "IX_OCHECK_1"})
            QCOMPARE(IndexedBy(index), QString(" INDEXED BY ") + index);
        QCOMPARE(IndexedBy("IX_INVOICE_99"), "");
        QCOMPARE(IndexedBy("sqlite_autoindex_xxPARAM_1"), "");

        Exec("DROP INDEX IX_INVOICE_1");
        Exec("DROP INDEX IX_INVOICE_3");
        Exec("DROP INDEX IX_INVOICE_4");
        Exec("DROP INDEX IX_INVOICE_9");
        Exec("CREATE INDEX IX_INVOICE_3 ON INVOICE (InvNo COLLATE RTRIM)");
        Exec("CREATE INDEX IX_INVOICE_4 ON INVOICE (CheckNo COLLATE NOCASE)");
        Exec(
            "CREATE INDEX IX_INVOICE_9 ON INVOICE (rtrim(POSID), OPDate COLLATE RTRIM, InvNo COLLATE RTRIM, "
            "POSID COLLATE RTRIM)");
        Exec(
            "INSERT INTO INVOICE (InvNo, InvDate, OPDate, POSID) VALUES ('AB00000001', '2025/03/10 "
            "00:00:00', "
            "'2025/03/10 00:00:00', 'WS01 ')");
        // the file named by the setting, as a store's own file: read, its indexes left as they are
        const QString file = pf->path("HX60KW.db");
        CloseLocalDB();
        QVERIFY(OpenLocalDB(testsupport::ThroughOdbc() ? testsupport::OdbcSetting(file) : file, "",
                            pf->dir.path()));
        QVERIFY(RtrimKeyed());
        QCOMPARE(underRtrim().size(), 6);
        QCOMPARE(IndexedBy("IX_INVOICE_1"), "");
        QCOMPARE(IndexedBy("IX_INVOICE_3"), " INDEXED BY IX_INVOICE_3");
        QCOMPARE(IndexedBy("IX_INVOICE_4"), "");
        QCOMPARE(IndexedBy("IX_INVOICE_9"), " INDEXED BY IX_INVOICE_9");
        const struct {
            QString sql, plan;  // the statement and how it finds the invoice
        } cases[] = {
            {"SELECT InvNo FROM INVOICE" + IndexedBy("IX_INVOICE_1") + " WHERE " +
                 SameDate("InvDate", "'2025/03/10 00:00:00'"),
             ""},
            {"SELECT InvNo FROM INVOICE" + IndexedBy("IX_INVOICE_3") + " WHERE " +
                 TextBetween("InvNo", "'AB00000001'", "'AB00000002'"),
             "INDEX IX_INVOICE_3 (InvNo>? AND InvNo<?)"},
            {"SELECT InvNo FROM INVOICE" + IndexedBy("IX_INVOICE_9") + " WHERE " +
                 SameDate("OPDate", "'2025/03/10 00:00:00'") + " AND " + SameTextBeside("POSID", "'WS01'"),
             "USING COVERING INDEX IX_INVOICE_9 (<expr>=? AND OPDate=?)"},
            {"SELECT InvNo FROM INVOICE" + IndexedBy("IX_INVOICE_9") + " WHERE " +
                 DateBetween("OPDate", "'2025/03/01 00:00:00'", "'2025/03/31 00:00:00'") + " AND " +
                 SameTextBeside("POSID", "'WS01'"),
             "USING COVERING INDEX IX_INVOICE_9 (<expr>=? AND OPDate>? AND OPDate<?)"},
        };
        for (const auto& c : cases) {
            QSqlQuery q = Exec(c.sql);
            QVERIFY2(q.next() && q.value(0).toString() == "AB00000001", qPrintable(c.sql));
            QSqlQuery p = Exec("EXPLAIN QUERY PLAN " + c.sql);
            QStringList plan;
            while (p.next()) plan << p.value(3).toString();
            QVERIFY2(plan.join('\n').contains(c.plan), qPrintable(c.sql + "\n" + plan.join('\n')));
        }
        QCOMPARE(scalar("SELECT count(*) FROM sqlite_master WHERE name = 'IX_INVOICE_1'").toInt(), 0);
    }

    // A read names an index of the file on its keys (one another program gave the file, on the
    // day and the mark) where that index serves the read's condition, and else the schema's: not a
    // partial index, one whose keys begin otherwise, one whose day compares otherwise than the
    // condition, nor one on another table. The answer is the same through each.
    void indexOfTheFileOnTheReadsKeys() {
        Exec(
            "INSERT INTO INVOICE (InvNo, InvDate, OPDate, POSID, DelMark) VALUES "
            "('AB1', '2025/03/10 00:00:00', '2025/03/10 00:00:00', 'WS01', 'X '), "
            "('AB2', '2025/03/10 00:00:00', '2025/03/10 00:00:00', 'WS01', ''), "
            "('AB3', '2025/03/11 00:00:00', '2025/03/11 00:00:00', 'WS01', 'X')");
        const QString file = pf->path("HX60KW.db");
        const struct {
            const char* index;
            QString named;
        } cases[] = {
            {"CREATE INDEX X_1 ON INVOICE (OPDate, DelMark)", " INDEXED BY X_1"},
            {"CREATE INDEX X_1 ON INVOICE (\"OPDate\" COLLATE BINARY, DelMark COLLATE NOCASE DESC, InvNo)",
             " INDEXED BY X_1"},
            {"CREATE INDEX X_1 ON INVOICE (OPDate, DelMark) WHERE DelMark <> ''", " INDEXED BY IX_INVOICE_7"},
            {"CREATE INDEX X_1 ON INVOICE (DelMark, OPDate)", " INDEXED BY IX_INVOICE_7"},
            {"CREATE INDEX X_1 ON INVOICE (OPDate COLLATE NOCASE, DelMark)", " INDEXED BY IX_INVOICE_7"},
            {"CREATE INDEX X_1 ON ORDERI (OPDate, DelMark)", " INDEXED BY IX_INVOICE_7"},
        };
        for (const auto& c : cases) {
            Exec("DROP INDEX IF EXISTS X_1");
            Exec(c.index);
            // the file named by the setting, as a store's own file: its indexes as they are
            CloseLocalDB();
            QVERIFY(OpenLocalDB(testsupport::ThroughOdbc() ? testsupport::OdbcSetting(file) : file, "",
                                pf->dir.path()));
            const QString where =
                SameDate("OPDate", "'2025/03/10 00:00:00'") + " AND " + SameTextSifted("DelMark", "'X'");
            const QString named = IndexedByKeys("INVOICE", {"OPDate", "DelMark"}, where, "IX_INVOICE_7");
            QVERIFY2(named == c.named, qPrintable(QString(c.index) + ": " + named));
            QSqlQuery q = Exec("SELECT InvNo FROM INVOICE" + named + " WHERE " + where);
            QVERIFY2(q.next() && q.value(0).toString() == "AB1" && !q.next(), c.index);
        }
    }

    void runningNumbers() {
        long no = -1;
        QString text;
        QVERIFY(getNoMDB("O", "A", no, &text));
        QCOMPARE(no, 1L);
        QCOMPARE(text, "A-001");
        QCOMPARE(scalar("SELECT NoNext FROM xxNO WHERE NoCode = 'O' AND NoBy = 'A'").toInt(), 2);
        QCOMPARE(scalar("SELECT FileDate || '|' || UpdDate FROM xxNO").toString(),
                 "2026/12/13 21:05:07|2026/12/13 21:05:07");
        QVERIFY(DrawNo("O", "A", no, &text));
        QCOMPARE(no, 2L);
        QCOMPARE(text, "A-002");
        QCOMPARE(scalar("SELECT NoNext FROM xxNO WHERE NoCode = 'O' AND NoBy = 'A'").toInt(), 3);

        Exec("UPDATE xxNO SET NoNext = 999");
        QVERIFY(getNoMDB("O", "A", no, &text));
        QCOMPARE(text, "A-999");
        QVERIFY(getNoMDB("O", "A", no, &text));
        QCOMPARE(text, "A1000");
        QCOMPARE(NoText("A", 10000), "A10000");
        QCOMPARE(NoText("", 5), "-005");
        // the least number of its kind has a magnitude too (no negation past the kind)
        QCOMPARE(NoText("A", std::numeric_limits<long>::min()), "A--9223372036854775808");

        // the empty prefix is a series of its own; the text is asked for only when wanted
        QVERIFY(getNoMDB("O", "", no));
        QCOMPARE(no, 1L);
        QCOMPARE(scalar("SELECT count(*) FROM xxNO").toInt(), 2);

        // a prefix with a quote or an outer Tab is stored as the lookup finds it again
        for (const QString& by : {QStringLiteral("O'N"), QStringLiteral("\tB ")}) {
            QVERIFY(getNoMDB("O", by, no, &text));
            QCOMPARE(no, 1L);
            QVERIFY(getNoMDB("O", by, no, &text));
            QCOMPARE(no, 2L);
        }
    }

    // A stored next number that is no whole number of its kind (past it, past a double's range,
    // or the last of its kind, which has no next number) is the error Overflow naming the file
    // and the field: nothing is drawn, the row keeps its number and the box says why. Never a
    // number wrapped or cut (1e300 drew -9223372036854775808). One inside the kind is drawn as
    // it is stored, however it is stored.
    void runningNumberPastItsKind_data() {
        QTest::addColumn<QString>("stored");  // NoNext's SQL value
        QTest::addColumn<bool>("drawn");
        QTest::addColumn<long>("number");
        QTest::newRow("1e300") << "1e300" << false << 0L;
        QTest::newRow("-1e300") << "-1e300" << false << 0L;
        QTest::newRow("the text 1e400") << "'1e400'" << false << 0L;
        QTest::newRow("the text 1.#INF") << "'1.#INF'" << false << 0L;
        QTest::newRow("the largest whole number: no next") << "9223372036854775807" << false << 0L;
        QTest::newRow("2^63 as a float") << "9223372036854775808.0" << false << 0L;
        QTest::newRow("past 32 bits") << "2147483648" << true << 2147483648L;
        QTest::newRow("the text 1000000000000") << "'1000000000000'" << true << 1000000000000L;
        QTest::newRow("the smallest whole number")
            << "-9223372036854775808" << true << std::numeric_limits<long>::min();
    }
    void runningNumberPastItsKind() {
        QFETCH(QString, stored);
        QFETCH(bool, drawn);
        QFETCH(long, number);
        long first = 0;
        QVERIFY(getNoMDB("O", "A", first));
        Exec("UPDATE xxNO SET NoNext = " + stored);
        const QVariant before = scalar("SELECT NoNext FROM xxNO");
        long no = 7;
        QString text = "kept";
        QCOMPARE(getNoMDB("O", "A", no, &text), drawn);
        if (drawn) {
            QCOMPARE(no, number);
            QCOMPARE(text, NoText("A", number));
            // (as text: through the SQLite ODBC driver an INTEGER column comes cut to 32 bits)
            QCOMPARE(scalar("SELECT CAST(NoNext AS TEXT) FROM xxNO").toString(),
                     QString::number(number + 1L));
            QVERIFY(pf->ui.boxes.empty());
            return;
        }
        QCOMPARE(no, 7L);
        QCOMPARE(text, QString("kept"));
        QCOMPARE(scalar("SELECT NoNext FROM xxNO"), before);
        QCOMPARE(pf->ui.boxes.size(), size_t(1));
        QVERIFY2(pf->ui.boxes[0].text.contains("xxNO NoNext：Overflow") &&
                     pf->ui.boxes[0].text.contains("(getNoMDB)"),
                 qPrintable(pf->ui.boxes[0].text));
    }

    void procedureDrawIsRefusedOnSQLite() {
        QString text = "kept";
        long no = 7;
        QVERIFY(!getNoNext("O", "", text, &no));
        QCOMPARE(text, "kept");
        QCOMPARE(no, 7L);
        QCOMPARE(pf->ui.boxes.size(), size_t(1));  // reported through LogErr
        QVERIFY(pf->errText().contains("getNoNext"));
    }

    void auditRows_data() {
        QTest::addColumn<bool>("withRemark");
        QTest::newRow("six columns") << false;
        QTest::newRow("seven columns") << true;
    }
    void auditRows() {
        QFETCH(bool, withRemark);
        basBase::gsNowFunc.clear();  // no store has logged in yet
        basBase::gsUserID = "M01";
        basBase::gsWorkStation = "HQ-PC";
        if (withRemark)
            WriteAPLog("HX60KW", "發票修改", " O'Neil ", QString("重開"));
        else
            WriteAPLog("HX60KW", "發票修改", " O'Neil ");
        const QString sql = basBase::gvSQL;
        const QString cols = sql.section('(', 1, 1).section(')', 0, 0);
        QCOMPARE(cols.count(','), withRemark ? 6 : 5);
        QVERIFY(sql.contains("'O''Neil'"));
        QSqlQuery q = Exec("SELECT UserID, LoginWS, ProgID, ActionID, LogMsg, Remark, FileDate FROM xxAPLOG");
        QVERIFY(q.next());
        QStringList row;
        for (int i = 0; i < 7; ++i) row << q.value(i).toString();
        QCOMPARE(row, QStringList({"M01", "HQ-PC", "HX60KW", "發票修改", "O'Neil", withRemark ? "重開" : "",
                                   "2026/12/13 21:05:07"}));
    }

    void messages_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("params");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing key") << "NoSuchKey" << QStringList{} << "NoSuchKey";
        QTest::newRow("no params") << "Fill" << QStringList{} << "%%1/%%2/%%3 %%1";
        QTest::newRow("p1 only") << "Fill" << QStringList{"a"} << "a/%%2/%%3 a";
        QTest::newRow("p1 p2 p3") << "Fill" << QStringList{"a", "b", "c"} << "a/b/c a";
        QTest::newRow("key with quote") << "O'Neil" << QStringList{} << "O'Neil";
        QTest::newRow("text with quote") << "Quote" << QStringList{"x"} << "O'Neil";
    }
    void messages() {
        QFETCH(QString, key);
        QFETCH(QStringList, params);
        QFETCH(QString, expected);
        auto p = [&](int i) { return i < params.size() ? std::optional<QString>(params[i]) : std::nullopt; };
        QCOMPARE(NVMSG(key, p(0), p(1), p(2)), expected);
        QCOMPARE(LocalMsg(key, p(0), p(1), p(2)), expected);
    }
    void p3IsIgnoredWithoutP2() {
        QCOMPARE(NVMSG("Fill", QString("a"), std::nullopt, QString("c")), "a/%%2/%%3 a");
    }

    void separateMessageDatabase() {
        CloseLocalDB();
        // a message file without the Msg table: lookups fail silently, gCNT works
        QSqlDatabase other = OpenSQLite("scratch", pf->path("other.db"));
        Exec(other, "CREATE TABLE t (a)");
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("scratch");
        QVERIFY(OpenLocalDB("", "other.db", pf->dir.path()));
        QCOMPARE(NVMSG("FileExist"), QString());
        QCOMPARE(LocalMsg("FileExist", QString("x")), QString());
        QVERIFY(pf->ui.boxes.empty());
        QVERIFY(pf->errText().contains("NVMSG") && pf->errText().contains("LocalMsg"));
        QString v;
        QVERIFY(basADODB::getParamValue("OPDate", v));

        // the message file with its table
        Exec(gCNT.Database(), "ATTACH DATABASE ? AS m", {pf->path("other.db")});
        Exec("CREATE TABLE m.Msg (MsgID TEXT, MsgText TEXT)");
        Exec("INSERT INTO m.Msg VALUES ('Only', 'in other')");
        QVERIFY(OpenLocalDB("", "other.db", pf->dir.path()));
        QCOMPARE(NVMSG("Only"), "in other");
        QCOMPARE(NVMSG("FileExist"), "FileExist");
    }

    void closedDatabaseTakesEveryFailurePath() {
        CloseLocalDB();
        // a named file that does not exist, in a folder that does not exist
        QVERIFY(!OpenLocalDB("nofolder/store.db", "", pf->dir.path()));
        QVERIFY(!gCNT.IsOpen());
        QVERIFY(!QFileInfo::exists(pf->path("nofolder")));
        QString v = "kept", t = "kept", n1, n2, n3;
        long no = 7;
        QVERIFY(!basADODB::getParamValue("OPDate", v));
        QVERIFY(!basADODB::getCodeDscp("PayType", "1", v));
        QVERIFY(!fdHX6::getMainPayType(n1, n2, n3));
        QVERIFY(!getNoMDB("O", "", no, &t));
        QVERIFY(!getNoNext("O", "", t, &no));
        QVERIFY(!DrawNo("O", "", no, &t));
        WriteAPLog("HX60KW", "x", "y");
        QCOMPARE(NVMSG("FileExist"), QString());
        QCOMPARE(LocalMsg("FileExist"), QString());
        QCOMPARE(v, "kept");
        QCOMPARE(t, "kept");
        QCOMPARE(no, 7L);
        QCOMPARE(QStringList({n1, n2, n3}), QStringList({"信用卡", "簽帳", ""}));
        // LogErr for codes, pay types and numbers; silent for the rest
        QCOMPARE(pf->ui.boxes.size(), size_t(5));
        for (const char* name : {"getParamValue", "WriteAPLog", "NVMSG", "LocalMsg", "basADODB_OpenLocalDB"})
            QVERIFY2(pf->errText().contains(name), name);
    }

    // The data source a form shows: the SQLite file, or of an ODBC connection text its DSN or
    // server and nothing else (never a password, also one in braces holding ";" or "DSN=").
    void dataSource_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("bare DSN") << " HX6STORE "
                                  << "HX6STORE";
        QTest::newRow("DSN first") << "DSN=HX6STORE;UID=sa;PWD=secret"
                                   << "HX6STORE";
        QTest::newRow("DSN after server") << "Server=10.1.2.3;dsn = HX6STORE ;PWD=x"
                                          << "HX6STORE";
        QTest::newRow("server") << "Driver={FreeTDS};SERVER=10.1.2.3;PWD={a;DSN=evil}}x}"
                                << "10.1.2.3";
        QTest::newRow("data source") << "PWD={p;w};Data Source={store,1433}"
                                     << "store,1433";
        QTest::newRow("password only") << "UID=sa;PWD=secret"
                                       << "";
        QTest::newRow("database file") << "Driver=SQLite3;Database=/srv/hx/store.db;PWD=x"
                                       << "/srv/hx/store.db";
    }
    void dataSource() {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QCOMPARE(OdbcDataSourceName(text), name);
    }
    void dataSourceOfTheLocalFile() {
        QCOMPARE(gCNT.DataSource(), pf->path("HX60KW.db"));
        CloseLocalDB();
        QVERIFY_THROWS_EXCEPTION(RunError, gCNT.DataSource());
    }

    // ---------------------------------------------------------------- the schema at start

    // Another program holds a write lock on the file: a start that finds the schema complete
    // writes nothing, so it opens at once and its lookups work.
    void startWithTheSchemaThereWritesNothing() {
        if (testsupport::ThroughOdbc()) QSKIP("the start-up's own SQLite file");
        CloseLocalDB();
        WriterLock lock(pf->path("HX60KW.db"));
        QElapsedTimer t;
        t.start();
        QVERIFY(OpenLocalDB("", "", pf->dir.path()));
        QVERIFY2(t.elapsed() < kBusyTimeoutMs / 2, qPrintable(QString::number(t.elapsed())));
        QString v;
        QVERIFY(basADODB::getParamValue("OPDate", v));
        QCOMPARE(v, "2025/03/10");
        QCOMPARE(LocalMsg("FileExist"), "檔案已存在, 請更換檔名");
        QVERIFY(!pf->errText().contains("basADODB_OpenLocalDB"));
    }

    // A part of the schema missing (an index, a seed row): it is added, after waiting for a lock
    // another program holds for a moment; a lock held past the busy time-out gives up.
    void startAddsWhatIsMissingWithinTheBusyTimeOut() {
        if (testsupport::ThroughOdbc()) QSKIP("the start-up's own SQLite file");
        Exec("DROP INDEX IX_INVOICE_6");
        Exec("DELETE FROM Msg WHERE MsgID = 'ErrorDate'");
        CloseLocalDB();
        {
            WriterLock lock(pf->path("HX60KW.db"));
            QSqlDatabase db = OpenSQLite("impatient", pf->path("HX60KW.db"), 100);
            QVERIFY_THROWS_EXCEPTION(RunError, ApplyLocalSchema(db));
            db.close();
        }
        QSqlDatabase::removeDatabase("impatient");
        {
            WriterLock lock(pf->path("HX60KW.db"), 300);  // let go after 0.3 s
            QVERIFY(OpenLocalDB("", "", pf->dir.path()));
        }
        QCOMPARE(scalar("SELECT count(*) FROM sqlite_master WHERE name = 'IX_INVOICE_6'").toInt(), 1);
        QCOMPARE(LocalMsg("ErrorDate"), "日期格式錯誤, 請重新輸入");
    }

    // A file made by an earlier start keeps the view and the indexes of its time: the start makes
    // them again as the schema has them, so a pay type kept as "1 " is named by the code "1" (and
    // "2 " by "2 "), a pay type of blanks is cash, and the register's index is that of the
    // register without its blanks.
    void anEarlierViewIsMadeAgain() {
        if (testsupport::ThroughOdbc()) QSKIP("the start-up's own SQLite file");
        const auto indexText = [] {
            return scalar("SELECT sql FROM sqlite_master WHERE name = 'IX_INVOICE_9'").toString();
        };
        const QString index = indexText();
        Exec("DROP VIEW VIEWOCHECK");
        Exec(
            "CREATE VIEW VIEWOCHECK AS SELECT o.CheckNo, o.PayType, CASE WHEN o.PayType = '' THEN '現金' "
            "ELSE COALESCE(c.Dscp, '') END AS Dscp FROM OCHECK o LEFT JOIN xxCODE c ON c.CodeType = "
            "'PayType' AND c.Code = o.PayType");
        Exec("DROP INDEX IX_INVOICE_9");
        Exec("CREATE INDEX IX_INVOICE_9 ON INVOICE (POSID COLLATE RTRIM, OPDate, InvNo)");
        Exec("INSERT INTO xxCODE VALUES ('PayType', '1', '信用卡'), ('PayType', '2 ', '簽帳')");
        Exec(
            "INSERT INTO OCHECK (CheckNo, PayType) VALUES ('C1', '1 '), ('C2', '2'), ('C3', '  '), ('C4', 'X "
            "')");
        CloseLocalDB();
        QVERIFY(OpenLocalDB("", "", pf->dir.path()));
        QStringList captions;
        QSqlQuery q = Exec("SELECT CheckNo, Dscp FROM VIEWOCHECK ORDER BY CheckNo");
        while (q.next()) captions << q.value(0).toString() + "=" + q.value(1).toString();
        QCOMPARE(captions, (QStringList{"C1=信用卡", "C2=簽帳", "C3=現金", "C4=複式"}));
        QCOMPARE(indexText(), index);
        QVERIFY(index.contains("rtrim(POSID)"));
        // and the next start finds it as it is
        CloseLocalDB();
        WriterLock lock(pf->path("HX60KW.db"));
        QVERIFY(OpenLocalDB("", "", pf->dir.path(), 200));
    }

    // Every view the schema declares is read by the program's own definition, which gives the
    // rows of the schema's view, also where the file holds a view of its own under that name (an
    // earlier program's, which finds no caption for a pay type kept as "1 "); a name the schema
    // declares no view of is an error.
    void everyViewByTheProgramsDefinition() {
        Exec("INSERT INTO xxCODE VALUES ('PayType', '1', '信用卡'), ('PayType', '2', '簽帳')");
        Exec(
            "INSERT INTO OCHECK (CheckNo, PayType, CustNo) VALUES ('C1', '1 ', 'a'), ('C2', '', 'b'), "
            "('C3', '2', 'c'), ('C4', 'X', 'd'), ('C5', '9', 'e')");
        const auto rows = [](const QString& from) {
            QStringList out;
            QSqlQuery q = Exec("SELECT * FROM " + from);
            while (q.next()) {
                QStringList values;
                for (int i = 0; i < q.record().count(); ++i) values << q.value(i).toString();
                out << values.join('|');
            }
            out.sort();
            return out;
        };
        QStringList views;
        QSqlQuery q = Exec("SELECT name FROM sqlite_master WHERE type = 'view'");
        while (q.next()) views << q.value(0).toString();
        q.finish();
        QCOMPARE(views, QStringList{"VIEWOCHECK"});
        QStringList schemaRows;
        for (const QString& view : views) {
            const QStringList own = rows(ViewSql(view));
            QCOMPARE(own.size(), 5);
            QCOMPARE(own, rows(view));
            schemaRows << own;
        }
        Exec("DROP VIEW VIEWOCHECK");
        Exec(
            "CREATE VIEW VIEWOCHECK AS SELECT o.CheckNo, o.OPDate, o.CheckDate, o.POSID, o.PayType, CASE "
            "WHEN "
            "o.PayType = '' THEN '現金' ELSE COALESCE(c.Dscp, '') END AS Dscp, o.CustNo, o.CheckAmt, "
            "o.BillTime "
            "FROM OCHECK o LEFT JOIN xxCODE c ON c.CodeType = 'PayType' AND c.Code = o.PayType");
        QVERIFY(rows("VIEWOCHECK") != schemaRows);
        QCOMPARE(rows(ViewSql("VIEWOCHECK")), schemaRows);
        QVERIFY(rows(ViewSql("VIEWOCHECK")).join(';').contains("|信用卡|a|"));
        QVERIFY_THROWS_EXCEPTION(RunError, ViewSql("OCHECK"));
    }

    // A file marked read-only opens read-only: the lookups work, a write fails with the
    // database's clear error, what the schema lacks is recorded and left out.
    void readOnlyFile() {
        if (testsupport::ThroughOdbc()) QSKIP("the start-up's own SQLite file");
        Exec("DROP INDEX IX_INVOICE_6");
        CloseLocalDB();
        QFile::setPermissions(pf->path("HX60KW.db"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        QVERIFY(OpenLocalDB("", "", pf->dir.path()));
        QString v;
        QVERIFY(basADODB::getParamValue("OPDate", v));
        QCOMPARE(NVMSG("FileExist"), "檔案已存在, 請更換檔名");
        QVERIFY(pf->errText().contains("IX_INVOICE_6"));
        try {
            Exec("INSERT INTO xxPARAM VALUES ('New', 'x')");
            QFAIL("the write went through");
        } catch (const RunError& e) {
            QVERIFY2(e.description().contains("readonly"), qPrintable(e.description()));
        }
        long no = 0;
        QVERIFY(!getNoMDB("O", "A", no));
        QVERIFY(pf->errText().contains("getNoMDB"));
        // the next start finds the same left out: recorded once is enough
        CloseLocalDB();
        QVERIFY(OpenLocalDB("", "", pf->dir.path()));
        QCOMPARE(pf->errText().count("not added"), 1);
        CloseLocalDB();
        QFile::setPermissions(pf->path("HX60KW.db"), QFile::ReadOwner | QFile::WriteOwner);
    }

    // A file made before IX_INVOICE_9/10, with the view of its time, on a disk that is full: the
    // start cannot make them, and the open goes on: look-ups work and a read of the view finds
    // the program's answer (a pay type kept as "1 " is 信用卡). The failure is recorded once, a
    // second start on the full disk records nothing more, and a start with room makes them.
    void aRebuildThatFailsLeavesTheFileOpen() {
        if (testsupport::ThroughOdbc()) QSKIP("the start-up's own SQLite file");
        Exec("DROP INDEX IX_INVOICE_9");
        Exec("DROP INDEX IX_INVOICE_10");
        Exec("DROP VIEW VIEWOCHECK");
        Exec(
            "CREATE VIEW VIEWOCHECK AS SELECT o.CheckNo, o.PayType, CASE WHEN o.PayType = '' THEN '現金' "
            "ELSE COALESCE(c.Dscp, '') END AS Dscp FROM OCHECK o LEFT JOIN xxCODE c ON c.CodeType = "
            "'PayType' AND c.Code = o.PayType");
        Exec("INSERT INTO xxCODE VALUES ('PayType', '1', '信用卡')");
        Exec("INSERT INTO OCHECK (CheckNo, PayType) VALUES ('C1', '1 ')");
        Exec("VACUUM");
        CloseLocalDB();
        const auto made = [] {
            return scalar(
                       "SELECT count(*) FROM sqlite_master WHERE name IN ('IX_INVOICE_9', 'IX_INVOICE_10')")
                .toInt();
        };
        const qint64 size = QFileInfo(pf->path("HX60KW.db")).size();
        for (int start = 0; start < 2; ++start) {
            testsupport::FileSizeLimit full(size);
            QVERIFY(OpenLocalDB("", "", pf->dir.path()));
            QString v;
            QVERIFY(basADODB::getParamValue("OPDate", v));
            QCOMPARE(scalar("SELECT Dscp FROM " + ViewSql("VIEWOCHECK") + " WHERE CheckNo = 'C1'").toString(),
                     "信用卡");
            QCOMPARE(made(), 0);
            CloseLocalDB();
        }
        const QString err = pf->errText();
        QCOMPARE(err.count("未能更新"), 1);
        QVERIFY2(err.contains("IX_INVOICE_10") && err.contains("VIEWOCHECK"), qPrintable(err));
        QVERIFY(!err.contains("basADODB_OpenLocalDB"));
        QCOMPARE(QFileInfo(pf->path("HX60KW.db")).size(), size);
        QVERIFY(OpenLocalDB("", "", pf->dir.path()));
        QCOMPARE(made(), 2);
    }

    // Indexes made over many rows hold the window for a while: the start says so before it makes
    // them, naming the rows and the file, and clears it after; over fewer rows it says nothing.
    void aLongRebuildIsSaidFirst_data() {
        QTest::addColumn<qint64>("rows");
        QTest::addColumn<bool>("said");
        QTest::newRow("many rows") << kLongIndexRows << true;
        QTest::newRow("fewer rows") << kLongIndexRows - 1 << false;
    }
    void aLongRebuildIsSaidFirst() {
        QFETCH(qint64, rows);
        QFETCH(bool, said);
        if (testsupport::ThroughOdbc()) QSKIP("the start-up's own SQLite file");
        Exec(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO INVOICE (RNo, InvNo, POSID) SELECT i, 'AA' || i, 'WS01' FROM n",
            {rows});
        Exec("DROP INDEX IX_INVOICE_9");
        CloseLocalDB();
        QStringList notes;
        QVERIFY(OpenLocalDB("", "", pf->dir.path(), kBusyTimeoutMs, [&](const QString& t) { notes << t; }));
        if (said) {
            QCOMPARE(notes.size(), 2);
            QVERIFY2(notes[0].contains("100,000 筆") && notes[0].contains(pf->path("HX60KW.db")),
                     qPrintable(notes[0]));
            QCOMPARE(notes[1], QString());
        } else {
            QCOMPARE(notes, QStringList());
        }
        QCOMPARE(scalar("SELECT count(*) FROM sqlite_master WHERE name = 'IX_INVOICE_9'").toInt(), 1);
    }

    // Another program holds the file locked past the busy time-out as the console starts, or the
    // file is no database: the open fails and its ERR record names the file, and so does each
    // look-up's while the fault lasts. Once the lock is let go (the file is a database again),
    // the next look-up opens the database and prepares the message command: parameters, codes,
    // messages, running numbers and audit rows work for the rest of the session.
    void openTriedAgainWhenNeeded_data() {
        QTest::addColumn<QString>("file");  // HX60KW.db: the default LocalDB; else named
        QTest::addColumn<bool>("locked");   // else the file is no database
        QTest::newRow("default file locked") << "HX60KW.db" << true;
        QTest::newRow("named file locked") << "store.db" << true;
        QTest::newRow("default file no database") << "HX60KW.db" << false;
        QTest::newRow("named file no database") << "store.db" << false;
    }
    void openTriedAgainWhenNeeded() {
        QFETCH(QString, file);
        QFETCH(bool, locked);
        CloseLocalDB();
        const QString path = pf->path(file);
        if (file != "HX60KW.db") QVERIFY(QFile::copy(pf->path("HX60KW.db"), path));
        const QString setting = testsupport::ThroughOdbc() ? testsupport::OdbcSetting(path)
                                : file == "HX60KW.db"      ? QString()
                                                           : file;
        const QString reason = locked ? "database is locked" : "file is not a database";
        QByteArray database;
        std::unique_ptr<WriterLock> lock;
        if (locked) {
            lock = std::make_unique<WriterLock>(path, -1, true);
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            database = f.readAll();
            f.resize(0);
            f.write(QByteArray(4096, 'x'));
        }
        QVERIFY(!OpenLocalDB(setting, "", pf->dir.path(), 200));
        const auto errNames = [&](const char* logName) {
            for (const QString& record : pf->errText().split("\r\n\r\n"))
                if (record.contains(logName) && record.contains(reason) && record.contains(file)) return true;
            return false;
        };
        QVERIFY2(errNames("basADODB_OpenLocalDB"), qPrintable(pf->errText()));
        QString v;
        QVERIFY(!basADODB::getParamValue("OPDate", v));
        QVERIFY2(errNames("getParamValue"), qPrintable(pf->errText()));
        QCOMPARE(LocalMsg("FileExist"), QString());

        if (locked) {
            lock.reset();
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(database);
        }
        QVERIFY(basADODB::getParamValue("OPDate", v));
        QCOMPARE(v, "2025/03/10");
        QCOMPARE(LocalMsg("FileExist"), "檔案已存在, 請更換檔名");
        QCOMPARE(NVMSG("Fill", QString("a"), QString("b"), QString("c")), "a/b/c a");
        long no = 0;
        QString text;
        QVERIFY(DrawNo("O", "A", no, &text));
        QCOMPARE(text, "A-001");
        const int rows = scalar("SELECT count(*) FROM xxAPLOG").toInt();
        WriteAPLog("HX60KW", "x", "y");
        QCOMPARE(scalar("SELECT count(*) FROM xxAPLOG").toInt(), rows + 1);
        QVERIFY(gCNT.IsOpen());
        QCOMPARE(gCNT.DataSource(), path);
        QVERIFY(pf->ui.boxes.empty());
    }

    // Another program holds the file locked past the busy time-out: an action (one event's
    // handlers) tries the open once, however many look-ups it makes, and its other look-ups fail
    // at once with the open's reason, which names the file; the lock let go in the middle of an
    // action changes nothing for that action. The next action tries again, and once the lock is
    // gone it opens the database and its look-ups work.
    void oneOpenAnAction() {
        CloseLocalDB();
        const QString path = pf->path("HX60KW.db");
        const QString setting = testsupport::ThroughOdbc() ? testsupport::OdbcSetting(path) : QString();
        auto lock = std::make_unique<WriterLock>(path, -1, true);
        testsupport::AsAction([&] {
            QVERIFY(!OpenLocalDB(setting, "", pf->dir.path(), 200));
            everyUseFails();
        });
        QCOMPARE(gCNT.OpensTried(), 1);
        const QStringList records = pf->errText().split("\r\n\r\n", Qt::SkipEmptyParts);
        QCOMPARE(records.size(), 8);  // the open and each look-up
        for (const QString& record : records)
            QVERIFY2(record.contains("database is locked") && record.contains(path), qPrintable(record));

        testsupport::AsAction([&] {
            QString v;
            QVERIFY(!basADODB::getParamValue("OPDate", v));
            lock.reset();
            QVERIFY(!basADODB::getParamValue("OPDate", v));
            QCOMPARE(LocalMsg("FileExist"), QString());
        });
        QCOMPARE(gCNT.OpensTried(), 2);

        testsupport::AsAction([&] {
            QString v;
            QVERIFY(basADODB::getParamValue("OPDate", v));
            QCOMPARE(v, "2025/03/10");
            QCOMPARE(LocalMsg("FileExist"), "檔案已存在, 請更換檔名");
        });
        QCOMPARE(gCNT.OpensTried(), 3);
    }

    // Inside an action whose open failed, a user's key pressed in what the action shows (a box, a
    // modal form) is an action of its own and tries the open again; what the program itself runs
    // there (a posted call, a key it sends) belongs to the failed action, and so does the rest of
    // that action once the user's key is handled.
    void usersKeyInsideAFailedActionTriesAgain() {
        CloseLocalDB();
        const QString path = pf->path("HX60KW.db");
        const QString setting = testsupport::ThroughOdbc() ? testsupport::OdbcSetting(path) : QString();
        WriterLock lock(path, -1, true);
        LookUpOnKey box;
        testsupport::AsAction([&] {
            QVERIFY(!OpenLocalDB(setting, "", pf->dir.path(), 200));
            QString v;
            QVERIFY(!basADODB::getParamValue("OPDate", v));
            QCOMPARE(gCNT.OpensTried(), 1);

            testsupport::AsAction([&] { QVERIFY(!basADODB::getParamValue("OPDate", v)); });
            QKeyEvent sent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(&box, &sent);
            QCOMPARE(box.looked, 1);
            QCOMPARE(gCNT.OpensTried(), 1);

            QTest::keyClick(&box, Qt::Key_Return);
            QCOMPARE(box.looked, 2);
            QCOMPARE(gCNT.OpensTried(), 2);

            QVERIFY(!basADODB::getParamValue("OPDate", v));
            QCOMPARE(gCNT.OpensTried(), 2);
        });
        QVERIFY(pf->errText().contains("database is locked"));
    }

    // A lock another program lets go within the busy time-out is waited for, by the open and by a
    // statement, natively and through ODBC.
    void briefLockIsWaitedFor() {
        CloseLocalDB();
        const QString path = pf->path("HX60KW.db");
        const QString setting = testsupport::ThroughOdbc() ? testsupport::OdbcSetting(path) : QString();
        {
            WriterLock lock(path, 300, true);
            QVERIFY(OpenLocalDB(setting, "", pf->dir.path()));
        }
        QCOMPARE(gCNT.Kind(), testsupport::ThroughOdbc() ? DbKind::Odbc : DbKind::SQLite);
        WriterLock lock(path, 300, true);
        QString v;
        QVERIFY(basADODB::getParamValue("OPDate", v));
        QCOMPARE(v, "2025/03/10");
        QCOMPARE(pf->errText(), QString());
    }

    // Another program takes its lock after the file is open: the first statement that meets it
    // waits the busy time-out and fails; every later statement of the action (look-ups, codes,
    // running numbers, audit rows, message texts, a statement of its own) fails at once with the
    // same error, which names the file, also once the lock is gone. A user's key pressed inside
    // the action is an action of its own and tries again; so does the next action, whose
    // statements work. An exclusive lock keeps the first read out; a writer's lock the first write,
    // after which the action's reads fail too.
    void oneLockWaitAnAction_data() {
        QTest::addColumn<bool>("exclusive");
        QTest::newRow("readers kept out") << true;
        QTest::newRow("writers kept out") << false;
    }
    void oneLockWaitAnAction() {
        QFETCH(bool, exclusive);
        CloseLocalDB();
        const QString path = pf->path("HX60KW.db");
        const QString setting = testsupport::ThroughOdbc() ? testsupport::OdbcSetting(path) : QString();
        QVERIFY(OpenLocalDB(setting, "", pf->dir.path(), 200));
        const int auditRows = scalar("SELECT count(*) FROM xxAPLOG").toInt();
        auto lock = std::make_unique<WriterLock>(path, -1, exclusive);
        LookUpOnKey box;
        testsupport::AsAction([&] {
            QString v;
            if (exclusive)
                QVERIFY(!basADODB::getParamValue("OPDate", v));
            else
                WriteAPLog("HX60KW", "x", "kept out");
            lock.reset();
            everyUseFails();
            QVERIFY_THROWS_EXCEPTION(LockError, Exec("SELECT count(*) FROM xxPARAM"));
            QTest::keyClick(&box, Qt::Key_Return);
            QVERIFY(!basADODB::getParamValue("OPDate", v));
        });
        const QStringList records = pf->errText().split("\r\n\r\n", Qt::SkipEmptyParts);
        QCOMPARE(records.size(), 9);  // the first statement and each use after it but the user's key
        const QString reason = exclusive ? "getParamValue" : "WriteAPLog";
        QVERIFY2(records[0].contains(reason), qPrintable(records[0]));
        const QString message = records[0].mid(records[0].indexOf("訊息: "));
        QVERIFY2(message.contains("database is locked") && message.contains(": " + path),
                 qPrintable(message));
        for (const QString& record : records) QVERIFY2(record.endsWith(message), qPrintable(record));
        QCOMPARE(box.looked, 1);

        testsupport::AsAction([&] {
            QString v;
            long no = 0;
            QVERIFY(basADODB::getParamValue("OPDate", v));
            QCOMPARE(v, "2025/03/10");
            QVERIFY(DrawNo("O", "A", no));
            QCOMPARE(no, 1L);
            WriteAPLog("HX60KW", "x", "y");
            QCOMPARE(LocalMsg("FileExist"), "檔案已存在, 請更換檔名");
        });
        QCOMPARE(scalar("SELECT count(*) FROM xxAPLOG").toInt(), auditRows + 1);
        QCOMPARE(pf->errText().split("\r\n\r\n", Qt::SkipEmptyParts).size(), 9);
    }

    // Through ODBC as natively, a statement waits for another program's lock once, the busy
    // time-out (here 0.6 s) long, whichever runs the SQLite ODBC driver makes of it (it runs a
    // write that meets a lock twice, a read once, and the open's first read meets the lock as it
    // reads the file's schema): a lock let go within the wait is waited for, by a read, a write and
    // the open; one held past it fails them before it goes.
    void aStatementWaitsTheBusyTimeOutOnce_data() {
        QTest::addColumn<QString>("use");
        QTest::addColumn<int>("heldMs");
        QTest::addColumn<bool>("done");
        for (const char* use : {"read", "write", "open"}) {
            QTest::addRow("%s, lock let go within the wait", use) << use << 420 << true;
            QTest::addRow("%s, lock held past the wait", use) << use << 900 << false;
        }
    }
    void aStatementWaitsTheBusyTimeOutOnce() {
        QFETCH(QString, use);
        QFETCH(int, heldMs);
        QFETCH(bool, done);
        constexpr int kWait = 600;
        CloseLocalDB();
        const QString path = pf->path("HX60KW.db");
        const QString setting = testsupport::ThroughOdbc() ? testsupport::OdbcSetting(path) : QString();
        if (use == "open") {
            WriterLock lock(path, heldMs, true);
            QCOMPARE(OpenLocalDB(setting, "", pf->dir.path(), kWait), done);
            return;
        }
        QVERIFY(OpenLocalDB(setting, "", pf->dir.path(), kWait));
        WriterLock lock(path, heldMs, true);
        bool ran = true;
        try {
            if (use == "write")
                Exec("INSERT INTO xxPARAM VALUES ('Written', 'x')");
            else
                QCOMPARE(scalar("SELECT ParamValue FROM xxPARAM WHERE ParamID = 'OPDate'").toString(),
                         "2025/03/10");
        } catch (const LockError& e) {
            QVERIFY2(e.description().contains("database is locked"), qPrintable(e.description()));
            ran = false;
        }
        QCOMPARE(ran, done);
    }

    // A seeded sweep of actions, each drawing running numbers, writing audit rows and looking a
    // parameter up while another program's lock comes and goes: none, a writer's, an exclusive
    // one, or a reader's that keeps out the end of every write; let go before one of the
    // action's uses or after the action. Once a use of an action has failed, every later use of
    // it fails too. The numbers the program reports drawn run on from 1 without gap or repeat and
    // the file's next number follows the last of them; every audit row it reports written (no ERR
    // record) is in the file, and no other.
    void drawsAndAuditRowsUnderComingLocks() {
        CloseLocalDB();
        const QString path = pf->path("HX60KW.db");
        const QString setting = testsupport::ThroughOdbc() ? testsupport::OdbcSetting(path) : QString();
        QVERIFY(OpenLocalDB(setting, "", pf->dir.path(), 40));
        const auto auditErrors = [&] { return int(pf->errText().count("(WriteAPLog)")); };
        QRandomGenerator rng(64);
        std::vector<long> drawn;
        QStringList written;
        int failedDraws = 0, failedRows = 0;
        for (int round = 0; round < 40; ++round) {
            const int kind = rng.bounded(4);  // 0: no lock
            std::unique_ptr<WriterLock> lock;
            if (kind > 0) lock = std::make_unique<WriterLock>(path, -1, WriterLock::Kind(kind - 1));
            const int letGoAt = rng.bounded(5);  // before that use; 4: after the action
            testsupport::AsAction([&] {
                bool failed = false;
                for (int use = 0; use < 4; ++use) {
                    if (use == letGoAt) lock.reset();
                    const int what = rng.bounded(3);
                    bool done = false;
                    if (what == 0) {
                        long no = 0;
                        done = DrawNo("O", "A", no);
                        if (done)
                            drawn.push_back(no);
                        else
                            ++failedDraws;
                    } else if (what == 1) {
                        const int before = auditErrors();
                        const QString msg = QString("row %1.%2").arg(round).arg(use);
                        WriteAPLog("HX60KW", "sweep", msg);
                        done = auditErrors() == before;
                        if (done)
                            written << msg;
                        else
                            ++failedRows;
                    } else {
                        QString v;
                        done = basADODB::getParamValue("OPDate", v);
                    }
                    QVERIFY2(!(failed && done), qPrintable(QString("round %1, use %2").arg(round).arg(use)));
                    failed = failed || !done;
                }
            });
        }
        QVERIFY(failedDraws > 0 && failedRows > 0 && !drawn.empty() && !written.isEmpty());
        for (size_t i = 0; i < drawn.size(); ++i) QCOMPARE(drawn[i], long(i + 1));
        QCOMPARE(scalar("SELECT NoNext FROM xxNO WHERE NoCode = 'O' AND NoBy = 'A'").toLongLong(),
                 qlonglong(drawn.size() + 1));
        QStringList inFile;
        QSqlQuery q = Exec("SELECT LogMsg FROM xxAPLOG WHERE ActionID = 'sweep' ORDER BY LogMsg");
        while (q.next()) inFile << q.value(0).toString();
        written.sort();
        QCOMPARE(inFile, written);
    }

    void defaultFileInAFolderThatDoesNotExist() {
        CloseLocalDB();
        QVERIFY(!OpenLocalDB("", "", pf->path("gone/away")));
        QVERIFY(!gCNT.IsOpen());
        QCOMPARE(NVMSG("FileExist"), QString());
    }
};

HX_TEST_MAIN(tst_basADODB)
#include "tst_basADODB.moc"
