#pragma once
// Whatever plan SQLite takes for a statement, its answer on a store file must be the store's
// server's, which ignores trailing blanks in every comparison of texts. SQLite's plan follows the
// indexes a file has and the statistics ANALYZE left in it: it may build an automatic index for a
// join, or a Bloom filter in front of an index, and the program's comparisons must hold in each.
//
// StatementPlans records the statements the program runs on gCNT while it lives; check() then runs
// each statement on copies of the file's rows, every text padded at random with trailing blanks and
// further rows drawn from the file's own texts (some in other letter case), under every kind of
// file: the file's own indexes, none beside its tables' keys, those indexes with their keys of a
// text type under the RTRIM collation (as a store keeping CHAR columns may have them), or the
// file's own and one more on each column of the large tables; without statistics, with ANALYZE's,
// or with statistics that lie (every table of 10 rows, every key matching 1,000,000 rows); with the
// text columns as the file declares them, every one declared COLLATE NOCASE (a copy from a
// case-blind server), and some with every one declared COLLATE BINARY; through the driver of the
// run (SQLite's own, or the SQLite ODBC driver in the "_odbc" runs). Each answer must be the answer
// on the same rows without their trailing blanks, as the file declares its texts and without any
// index or statistics, where nothing but the statement itself decides it. On a file without the
// file's own indexes a statement runs without the indexes it names (INDEXED BY), as the program
// builds it there (basADODB::IndexedBy); on a file with them, also with their keys of a text type
// (dates kept as text among them) compared under RTRIM, it names them. The statements are recorded
// as the program builds them on a file that holds an index under RTRIM (basADODB::RtrimKeyed: the
// file is given one while recording), with the comparisons beside that such an index needs; on a
// file without, the program leaves those out, which changes no answer.
//
// The plan of a read of a large table (INVOICE, ORDERH, ORDERI, OCHECK) must hold without the
// file's statistics: on every kind of file that holds the file's own indexes (as they are, or with
// those keys compared under RTRIM) and declares its texts as the schema does, it reads no large
// table whole, and it reads its large tables as it does on the file with the indexes as they are
// and without statistics, whatever statistics and further indexes the file has (a small table
// beside them, such as the code table, is reached as the planner finds best).
//
//   testsupport::StatementPlans plans;   // gCNT open on the store's file
//   ...run the documents...
//   const QStringList faults = plans.faults({1, 2}, 40);
//   QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace testsupport {

struct PlanCheck {
    QStringList faults;  // one line per statement and kind of file whose answer differs
    int statements = 0;  // statements run on each kind of file
    int answered = 0;    // those whose answer holds rows
    int padded = 0;      // texts padded with blanks
    int added = 0;       // further rows
};

// Records the reads (SELECT) the program runs on gCNT, open on an SQLite file through SQLite's
// own driver, while it lives: each once, in the order run, with the values bound to them written
// in, as the program builds them on that file. Nothing is written to the file.
class StatementTrace {
  public:
    StatementTrace();
    ~StatementTrace();
    StatementTrace(const StatementTrace&) = delete;
    StatementTrace& operator=(const StatementTrace&) = delete;
    QStringList reads() const;
    // Ends the recording.
    void stop();

  private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

class StatementPlans {
  public:
    // Starts recording on gCNT, open on an SQLite file. SQLite reports the statements of its own
    // connections only: a run that opened the file through ODBC has it opened again through
    // SQLite's own driver while recording.
    StatementPlans();
    // gCNT opened again as it was found.
    ~StatementPlans();
    StatementPlans(const StatementPlans&) = delete;
    StatementPlans& operator=(const StatementPlans&) = delete;

    // The reads recorded so far (SELECT), each once, in the order run, with the values bound to
    // them written in.
    QStringList reads() const;
    // Ends the recording and runs the reads, at most perShape of those that differ only in their
    // literals, as above; blanks and further rows are drawn from seed.
    PlanCheck check(quint32 seed, int perShape = 3);
    // check() for each seed: the faults found (at most the first 30 lines), and a line for a check
    // that ran too little to tell (fewer than minStatements statements, fewer than half of them
    // answering rows, or no text padded or row added).
    QStringList faults(const QList<quint32>& seeds, int minStatements);

  private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace testsupport
