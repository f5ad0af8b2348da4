// The store link's pieces without a network: frames, the byte-level assembler, the reply parser,
// the login answer, the SELECT answer loader, the wait limits and the one-holder rule.
#include <QtTest>

#include "base/basADODB.h"
#include "base/basBase.h"
#include "console/basSOCKET.h"
#include "platform/AnsiCodec.h"
#include "platform/Grid.h"

using namespace basSOCKET;

namespace {
// Turns text into the bytes the store link carries, using the platform ANSI codec; the tests use
// it to build the expected bytes of frames whose text holds Big5 characters.
QByteArray big5(const QString& s) {
    return platform::AnsiCodec::encode(s);
}

// Flattens a grid to one string: the cells of a row are joined by "|" and the rows by "/",
// starting at row 0 so fixed rows are included. A heading row plus one record reads "h0|h1/1|2".
QString gridText(const platform::Grid& g) {
    QStringList rows;
    for (int r = 0; r < g.Rows(); ++r) rows << g.rowCells(r).join('|');
    return rows.join('/');
}
}  // namespace

class tst_basSOCKET : public QObject {
    Q_OBJECT
  private slots:
    // A request frame is its four parts joined with no separators, then the 0x03 end mark: "HX60"
    // + "TCPCNT" + "00" + "pw" gives "HX60TCPCNT00pw\x03". The text goes through the codec, so the
    // SQL part is compared as encoded bytes.
    void requestFrameBytes() {
        QCOMPARE(*RequestFrame("HX60", "TCPCNT", "00", "pw"), QByteArray("HX60TCPCNT00pw\x03"));
        const QByteArray sql = big5("SELECT * FROM ORDERH WHERE TblName = '外帶'");
        QCOMPARE(*RequestFrame("HX60", "SELECT", "04", "SELECT * FROM ORDERH WHERE TblName = '外帶'"),
                 QByteArray("HX60SELECT04") + sql + '\x03');
        // An end mark anywhere in the text would end the frame early and make the rest a request
        // of its own: no frame at all.
        const QString etx(QChar(3));
        // The end mark is refused in any part: in the text (here, and on its own on the next
        // check) and in the first part. In each case RequestFrame returns an empty optional rather
        // than a frame.
        QVERIFY(!RequestFrame("HX60", "SERVER", "04",
                              "INSERT INTO nv_user VALUES ('王" + etx + "HX60SERVER04DELETE FROM nv_user')"));
        QVERIFY(!RequestFrame("HX60", "TCPCNT", "00", "pw" + etx));
        QVERIFY(!RequestFrame("HX" + etx, "SELECT", "00", "SELECT 1"));
    }

    // The names a statement asks for, as the store names its answer's columns.
    void statementNames_data() {
        // told says whether StatementNames can name the columns at all; names has one entry per
        // selected column, with "" where the store picks the name itself.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("told");
        QTest::addColumn<QStringList>("names");
        // Letter case and the spaces around the statement do not matter, and the column name is
        // kept as written.
        QTest::newRow("business date") << "SELECT paramvalue from xxParam   Where ParamID = 'OPDate' " << true
                                       << QStringList{"paramvalue"};
        QTest::newRow("sum with alias") << "SELECT Sum(h.CustTotal) as SumCustTotal   FROM ORDERH h" << true
                                        << QStringList{"SumCustTotal"};
        // A table prefix is dropped (t.Tblno gives Tblno) and brackets are stripped. An alias
        // after "as" or "AS" wins, and an expression without an alias, such as Count(*), gives "".
        QTest::newRow("tables, aliases, expressions")
            << "Select t.Tblno, [Tbl Name], ShiftID + '-' + ShiftName as Shift, sum(oh.CustTotal) AS "
               "CustTotal, Count(*), Code From TBLINFO as t"
            << true << QStringList{"Tblno", "Tbl Name", "Shift", "CustTotal", "", "Code"};
        // Commas and FROM inside parentheses or quotes must be skipped when splitting; otherwise
        // "'a, from b'" would end the column list early.
        QTest::newRow("commas and FROM inside brackets and quotes")
            << "SELECT Left(ItemName, 2) as Head, 'a, from b' as Txt, (SELECT max(x) FROM y) as M FROM z"
            << true << QStringList{"Head", "Txt", "M"};
        // DISTINCT and TOP 5 are passed over. With no FROM the list runs to the end, and the bare
        // literal 1 gives "".
        QTest::newRow("DISTINCT, TOP, no FROM")
            << "select distinct top 5 a.b, 1" << true << QStringList{"b", ""};
        // Where the statement does not name its columns (a star, a table's star, another
        // statement, or a word that only begins with SELECT), no list is given.
        QTest::newRow("all columns") << "SELECT * FROM ORDERH" << false << QStringList{};
        QTest::newRow("a table's columns") << "SELECT h.* FROM ORDERH h" << false << QStringList{};
        QTest::newRow("not a SELECT") << "UPDATE x SET a = 1" << false << QStringList{};
        QTest::newRow("a word that begins SELECT") << "SELECTED a FROM b" << false << QStringList{};
    }
    void statementNames() {
        QFETCH(QString, sql);
        QFETCH(bool, told);
        const std::optional<QStringList> names = StatementNames(sql);
        QCOMPARE(names.has_value(), told);
        // The list is compared only when told, because dereferencing an empty optional is
        // undefined.
        if (told) QTEST(*names, "names");
    }

    void namesFit_data() {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<bool>("fits");
        // A received record is a tab-separated list of names, checked against the asked names.
        QTest::newRow("same") << "SumAmt" << QStringList{"SumAmt"} << true;
        // Names match regardless of letter case, and a record name with a table prefix matches the
        // bare asked name.
        QTest::newRow("letter case") << "ParamValue" << QStringList{"paramvalue"} << true;
        QTest::newRow("with its table") << "t.Tblno\tTblName" << QStringList{"Tblno", "TblName"} << true;
        // An asked "" accepts whatever name the store chose, such as Expr1.
        QTest::newRow("a name the store chooses") << "Expr1\tCode" << QStringList{"", "Code"} << true;
        // A different name, or a different count of names, does not fit.
        QTest::newRow("another request's") << "paramvalue" << QStringList{"SumCustTotal"} << false;
        QTest::newRow("one column more") << "SumAmt\tx" << QStringList{"SumAmt"} << false;
        // A record starting with DBType_ fits whatever was asked.
        QTest::newRow("a DBType_ record names nothing") << "DBType_SQL" << QStringList{"SumAmt"} << true;
    }
    void namesFit() {
        QFETCH(QString, record);
        QFETCH(QStringList, asked);
        QTEST(NamesFit(record, asked), "fits");
    }

    void assembler_data() {
        QTest::addColumn<QList<QByteArray>>("arrivals");
        // Counts are cumulative, because feed appends finished frames to got; it does not replace
        // them.
        QTest::addColumn<QList<int>>("framesAfterEach");  // frames completed after each arrival
        QTest::addColumn<QList<QByteArray>>("frames");
        QTest::addColumn<qsizetype>("left");

        // A frame is finished only when the 0x03 arrives, and the mark itself is stripped from the
        // frame.
        QTest::newRow("three pieces, mark in the last")
            << QList<QByteArray>{"HX60SEL", "ECT0000", "0001a\x03"} << QList<int>{0, 0, 1}
            << QList<QByteArray>{"HX60SELECT00000001a"} << qsizetype(0);
        QTest::newRow("two frames in one arrival, both kept in order")
            << QList<QByteArray>{"A\x03" "B\x03"} << QList<int>{2} << QList<QByteArray>{"A", "B"} << qsizetype(0);
        // Bytes after a mark stay pending and lead the next frame: "B1" waits, and "B2\x03" then
        // completes "B1B2".
        QTest::newRow("start of the next frame after the mark completes it later")
            << QList<QByteArray>{"A\x03" "B1", "B2\x03"} << QList<int>{1, 2} << QList<QByteArray>{"A", "B1B2"}
            << qsizetype(0);
        QTest::newRow("a lone mark completes the partial frame unchanged")
            << QList<QByteArray>{"partial", "\x03"} << QList<int>{0, 1} << QList<QByteArray>{"partial"}
            << qsizetype(0);
        QTest::newRow("empty frame") << QList<QByteArray>{"\x03"} << QList<int>{1} << QList<QByteArray>{""}
                                     << qsizetype(0);
        // The assembler works on bytes, not characters, so a two-byte character cut between
        // arrivals comes out rejoined in one frame.
        const QByteArray ch = big5("栗");
        QTest::newRow("Big5 character split over two arrivals")
            << QList<QByteArray>{"X" + ch.left(1), ch.mid(1) + "\x03"} << QList<int>{0, 1}
            << QList<QByteArray>{"X" + ch} << qsizetype(0);
        // The four bytes of "tail" wait for a mark, so pendingBytes is 4.
        QTest::newRow("tail kept") << QList<QByteArray>{"A\x03tail"} << QList<int>{1}
                                   << QList<QByteArray>{"A"} << qsizetype(4);
    }
    void assembler() {
        QFETCH(QList<QByteArray>, arrivals);
        QFETCH(QList<int>, framesAfterEach);
        QFETCH(QList<QByteArray>, frames);
        QFETCH(qsizetype, left);
        ReplyAssembler a;
        std::vector<QByteArray> got;
        for (int i = 0; i < arrivals.size(); ++i) {
            // Each arrival here stays within the default limit, so feed returns true every time.
            QVERIFY(a.feed(arrivals[i], got));
            QCOMPARE(int(got.size()), framesAfterEach[i]);
        }
        QCOMPARE(QList<QByteArray>(got.begin(), got.end()), frames);
        QCOMPARE(a.pendingBytes(), left);
    }

    void assemblerIsBoundedAndResets() {
        ReplyAssembler a;
        // With setLimit(10), 5 + 6 = 11 bytes without a mark exceed the bound. feed returns false
        // and drops what was pending, so the next arrival begins a fresh frame.
        a.setLimit(10);
        std::vector<QByteArray> got;
        QVERIFY(a.feed("12345", got));
        QVERIFY(!a.feed("678901", got));  // 11 bytes without an end mark
        QCOMPARE(a.pendingBytes(), qsizetype(0));
        QVERIFY(a.feed("ok\x03", got));  // what follows starts afresh
        QCOMPARE(got.back(), QByteArray("ok"));
        QVERIFY(a.feed("stale", got));
        // reset discards the pending "stale" without producing a frame, so "new" is not prefixed
        // by it.
        a.reset();
        QVERIFY(a.feed("new\x03", got));
        QCOMPARE(got.back(), QByteArray("new"));
        // The bound holds for a whole frame, in one arrival or over two.
        got.clear();
        // The bound counts a frame's bytes up to its mark. 6 + 5 = 11 over two arrivals and 11 in
        // one arrival are both refused with no frame emitted, while exactly 10 is accepted.
        QVERIFY(a.feed("123456", got));
        QVERIFY(!a.feed("78901\x03", got));
        QVERIFY(!a.feed("12345678901\x03", got));
        QVERIFY(got.empty());
        QCOMPARE(a.pendingBytes(), qsizetype(0));
        QVERIFY(a.feed("1234567890\x03", got));  // at the bound: taken
        QCOMPARE(got.back(), QByteArray("1234567890"));
    }

    // A reply, without its mark, is read by position: 4 characters of head, 6 of command, 2 of
    // status, 6 of number, then the body. "HX60SELECT00000012a\tb;1\t2" gives SELECT, 00, 12 and
    // "a\tb;1\t2".
    void parseReply_data() {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("cmd");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("no");
        QTest::addColumn<QString>("body");
        QTest::newRow("full") << "HX60SELECT00000012a\tb;1\t2"
                              << "SELECT"
                              << "00" << 12 << "a\tb;1\t2";
        // Fields cut off at the end come back empty or 0 rather than failing, even when the frame
        // stops inside the command.
        QTest::newRow("18 characters, no payload") << "HX60TCPCNT01000000"
                                                   << "TCPCNT"
                                                   << "01" << 0 << "";
        QTest::newRow("10 characters: no status") << "HX60TCPCNT"
                                                  << "TCPCNT"
                                                  << "" << 0 << "";
        QTest::newRow("cut inside the command") << "HX60TC"
                                                << "TC"
                                                << "" << 0 << "";
        // The number field is trimmed and rounded. "  12.6" gives 13, "002.50" gives 2 (half to
        // even), and a non-numeric field gives 0.
        QTest::newRow("number rounded") << "HX60SELECT00  12.6x"
                                        << "SELECT"
                                        << "00" << 13 << "x";
        QTest::newRow("number half to even") << "HX60SELECT00002.50"
                                             << "SELECT"
                                             << "00" << 2 << "";
        QTest::newRow("number not numeric") << "HX60SELECT00abcdefZ"
                                            << "SELECT"
                                            << "00" << 0 << "Z";
        // Positions count characters of the decoded text, so a multi-byte body is returned whole.
        QTest::newRow("Big5 payload") << QString("HX60SELECT00000001栗霧小館") << "SELECT"
                                      << "00" << 1 << QString("栗霧小館");
    }
    void parseReply() {
        QFETCH(QString, frame);
        const TcpReply r = ParseReply(frame);
        QTEST(r.cmd, "cmd");
        QTEST(r.status, "status");
        QTEST(int(r.no), "no");
        QTEST(r.body, "body");
    }

    // The login payload splits at its first underscore: the database type before it and the
    // extension after it. So "SQL_A_B" gives "SQL" and "A_B", and "JET_" gives an empty extension.
    void loginAnswer_data() {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("dbType");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("nowFunc");
        QTest::addColumn<QString>("dateQuote");
        QTest::newRow("JET") << "JET"
                             << "JET"
                             << ""
                             << "now()"
                             << "#";
        QTest::newRow("JET_") << "JET_"
                              << "JET"
                              << ""
                              << "now()"
                              << "#";
        QTest::newRow("JET_1") << "JET_1"
                               << "JET"
                               << "1"
                               << "now()"
                               << "#";
        // Only the upper-case "JET" selects now() and # date quoting. Every other type, including
        // "jet" and the empty one, gets getDate() and single quotes.
        QTest::newRow("lower-case jet is SQL Server") << "jet_1"
                                                      << "jet"
                                                      << "1"
                                                      << "getDate()"
                                                      << "'";
        QTest::newRow("SQL") << "SQL"
                             << "SQL"
                             << ""
                             << "getDate()"
                             << "'";
        QTest::newRow("further underscore kept") << "SQL_A_B"
                                                 << "SQL"
                                                 << "A_B"
                                                 << "getDate()"
                                                 << "'";
        QTest::newRow("empty") << ""
                               << ""
                               << ""
                               << "getDate()"
                               << "'";
    }
    void loginAnswer() {
        QFETCH(QString, payload);
        const LoginAnswer a = ParseLoginAnswer(payload);
        QTEST(a.dbType, "dbType");
        QTEST(a.dbTypeExt, "ext");
        // SetDialect writes globals in basBase and basADODB; the LIKE wildcard stays "%" for every
        // type tested.
        SetDialect(a.dbType);
        QTEST(basBase::gsNowFunc, "nowFunc");
        QTEST(basBase::gsDateQuote, "dateQuote");
        QCOMPARE(basADODB::gsLikeChar, QString("%"));
    }

    // The SELECT answer cases: how a payload lands in the caller's grid.
    void selectResult_data() {
        // Records are separated by ";" and cells by tabs, and the first record holds the column
        // names. fixedRows heading rows must survive the load, and withHeader decides whether the
        // names become a row.
        QTest::addColumn<QString>("payload");
        QTest::addColumn<int>("fixedRows");
        QTest::addColumn<bool>("withHeader");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("cols");
        QTest::addColumn<QString>("rows");  // rows joined by "/", cells by "|"

        // The names record only sets the column count. Rows below the fixed rows are cleared, so
        // the "old" leftovers disappear.
        QTest::newRow("names only, no fixed rows") << "A\tB" << 0 << false << true << 2 << "";
        QTest::newRow("names only, heading kept") << "A\tB" << 1 << false << true << 2 << "h0|h1";
        // A RECORD_ record is left out when it comes last; anywhere else it loads as data.
        QTest::newRow("one record and RECORD_ last")
            << "A\tB;1\t2;RECORD_1" << 1 << false << true << 2 << "h0|h1/1|2";
        QTest::newRow("RECORD_ not last is data")
            << "A\tB;RECORD_x\t9;3\t4" << 1 << false << true << 2 << "h0|h1/RECORD_x|9/3|4";
        // A DBType_ record is skipped wherever it stands. As the first record under withHeader, it
        // still sets three columns but is not shown as a row.
        QTest::newRow("DBType_ in the middle skipped")
            << "A\tB;1\t2;DBType_SQL;3\t4" << 1 << false << true << 2 << "h0|h1/1|2/3|4";
        QTest::newRow("withHeader adds the names") << "A\tB;1\t2" << 0 << true << true << 2 << "A|B/1|2";
        QTest::newRow("withHeader, DBType_ names set columns only")
            << "DBType_x\ty\tz;1\t2\t3" << 0 << true << true << 3 << "1|2|3";
        // A trailing ";" leaves an empty record, which becomes a row of empty cells.
        QTest::newRow("trailing ; adds an empty row")
            << "A\tB;1\t2;" << 1 << false << true << 2 << "h0|h1/1|2/|";
        // Cells fill from the left: missing ones stay empty and surplus ones are dropped, since
        // the column count comes from the names.
        QTest::newRow("short record fills the first columns")
            << "A\tB\tC;1" << 1 << false << true << 3 << "h0|h1|/1||";
        QTest::newRow("long record cut to the columns") << "A;1\t2\t3" << 0 << false << true << 1 << "1";
        // An empty payload makes the loader return false and keep the fixed rows; the column count
        // stays at the 2 set beforehand.
        QTest::newRow("empty payload: fixed rows only") << "" << 1 << false << false << 2 << "h0|h1";
        // The markers are matched with letter case, so lower-case forms load as ordinary data.
        QTest::newRow("case matters: dbtype_ is data")
            << "A;dbtype_x;record_y" << 0 << false << true << 1 << "dbtype_x/record_y";
        QTest::newRow("Big5 and fixed row text kept") << QString("名稱\t金額;栗霧小館\t1,050") << 1 << false
                                                      << true << 2 << QString("h0|h1/栗霧小館|1,050");
    }
    void selectResult() {
        QFETCH(QString, payload);
        QFETCH(int, fixedRows);
        QFETCH(bool, withHeader);
        platform::Grid g;
        g.setCols(2);
        g.setFixedRows(0);
        // The grid starts with fixedRows + 3 rows, each below the heading marked "old", to check
        // that the loader clears an earlier answer.
        g.setRows(fixedRows + 3);  // leftovers of an earlier answer
        g.setFixedRows(fixedRows);
        if (fixedRows) {
            g.setTextMatrix(0, 0, "h0");
            g.setTextMatrix(0, 1, "h1");
        }
        for (int r = fixedRows; r < g.Rows(); ++r) g.setTextMatrix(r, 0, "old");
        QTEST(LoadSelectResult(payload, &g, withHeader), "result");
        QTEST(g.Cols(), "cols");
        QTEST(gridText(g), "rows");
        // The loader must leave the fixed row count as it was.
        QCOMPARE(g.FixedRows(), fixedRows);
    }

    void limits_data() {
        QTest::addColumn<QString>("iniTimeout");
        QTest::addColumn<int>("seconds");
        // The timeout setting is in seconds. Zero, empty, non-numeric and negative values fall
        // back to 60, and decimals round (2.6 gives 3).
        QTest::newRow("0") << "0" << 60;
        QTest::newRow("empty") << "" << 60;
        QTest::newRow("abc") << "abc" << 60;
        QTest::newRow("30") << "30" << 30;
        QTest::newRow("2.6") << "2.6" << 3;
        QTest::newRow("3276") << "3276" << 3276;
        // 3276 seconds (32760 steps) is the largest value kept; 3277 would need 32770 steps and
        // falls back to 60.
        QTest::newRow("3277 overflows the steps") << "3277" << 60;
        QTest::newRow("negative") << "-5" << 60;
    }
    void limits() {
        QFETCH(QString, iniTimeout);
        QFETCH(int, seconds);
        QCOMPARE(TimeoutFromIni(iniTimeout), seconds);
        // ReplyStepLimit reads the global giTimeout, so the global is set here; it allows ten
        // steps per second, so 30 gives 300.
        giTimeout = TimeoutFromIni(iniTimeout);
        QCOMPARE(ReplyStepLimit(), seconds * 10);
    }

    void loginLimits() {
        // LoginStepLimit takes the setting text at ten steps per second: 12 gives 120 and 0.5
        // gives 5. Zero and empty fall back to 70.
        QCOMPARE(LoginStepLimit("7"), 70);
        QCOMPARE(LoginStepLimit("0"), 70);
        QCOMPARE(LoginStepLimit(""), 70);
        QCOMPARE(LoginStepLimit("0.5"), 5);
        QCOMPARE(LoginStepLimit("12"), 120);
        // ReplyStepLimit re-checks giTimeout itself, so an out-of-range 40000 gives 600, the
        // 60-second default.
        giTimeout = 40000;  // out of range as the set-up might leave it
        QCOMPARE(ReplyStepLimit(), 600);
    }

    void oneHolder() {
        QVERIFY(!LinkBusy());
        QVERIFY(!RefuseUserStart());
        {
            // LinkHold claims the link for a named operation. The first claimant gets it, a later
            // one does not, and leaving the scope releases it.
            LinkHold page("page");
            QVERIFY(page.held());
            LinkHold cycle("cycle");
            QVERIFY(!cycle.held());  // a second operation does not get the link
            QVERIFY(LinkBusy());
            QCOMPARE(LinkHolderName(), QString("page"));
            basBase::gvMsg.clear();
            // While the link is held, a user-started action is refused and gvMsg is set to the
            // busy text.
            QVERIFY(RefuseUserStart());
            QCOMPARE(basBase::gvMsg, LinkBusyText());
            bool ran = false;
            // Inside page.act the holder's own step is let through; once act returns, refusal
            // applies again.
            page.act([&] {
                QVERIFY(!RefuseUserStart());  // the holder's own step goes through
                ran = true;
            });
            QVERIFY(ran);
            QVERIFY(RefuseUserStart());
        }
        QVERIFY(!LinkBusy());  // released at the end of the operation
        LinkHold again("live");
        QVERIFY(again.held());
        // release frees the link before the holder goes out of scope.
        again.release();
        QVERIFY(!LinkBusy());
    }

    void takeReplyOnlyWhenPending() {
        // TakeReply stores a reply only while a request is pending and the reply answers it.
        // Taking it sets gsReplyBody and gbReplyDone, clears the pending flag and adds one to
        // ReplySerial.
        ResetLink();
        gbReplyDone = false;
        gsReplyBody = "before";
        TcpReply r = ParseReply("HX60SELECT00000000late");
        // With nothing pending, the reply is dropped and the globals keep their earlier values.
        QVERIFY(!TakeReply(r));  // nobody asked: dropped
        QCOMPARE(gsReplyBody, QString("before"));
        QVERIFY(!gbReplyDone);
        SetRequestPending(true);
        const quint64 serial = ReplySerial();
        QVERIFY(TakeReply(r));
        QCOMPARE(gsReplyBody, QString("late"));
        QVERIFY(gbReplyDone);
        QVERIFY(!RequestPending());
        QCOMPARE(ReplySerial(), serial + 1);
        // A login answer answers only a login: while a SELECT waits it is not taken.
        SetRequestPending(true, "SELECT");
        QVERIFY(StrayLoginAnswer(ParseReply("HX60tcpcnt00000000SQL")));
        QVERIFY(!TakeReply(ParseReply("HX60TCPCNT00000000SQL")));
        QVERIFY(RequestPending());
        QCOMPARE(PendingCommand(), QString("SELECT"));
        QVERIFY(TakeReply(r));
        SetRequestPending(true, "TCPCNT");
        QVERIFY(TakeReply(ParseReply("HX60TCPCNT00000000SQL")));
        // An answer with another command word answers no request of the link: not taken.
        SetRequestPending(true, "SELECT");
        // A reply whose command is none of the link's, such as UPDPWD, is foreign while a request
        // is pending and is not taken. Commands compare without case.
        QVERIFY(ForeignAnswer(ParseReply("HX60UPDPWD00000000")));
        QVERIFY(!TakeReply(ParseReply("HX60UPDPWD00000000")));
        QVERIFY(!ForeignAnswer(ParseReply("HX60select00000000a")));  // case does not matter
        QVERIFY(TakeReply(ParseReply("HX60select00000000a")));
        QVERIFY(!ForeignAnswer(ParseReply("HX60UPDPWD00000000")));  // nothing pending: just late
        // A close notice is recognised regardless of letter case.
        QVERIFY(IsCloseNotice("Tcpcls"));
        QVERIFY(!IsCloseNotice("TCPCNT"));
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_basSOCKET)
#include "tst_basSOCKET.moc"
