#include "support/StatementPlans.h"

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "base/basADODB.h"
#include "base/basBase.h"
#include "support/LocalDb.h"
#include "support/StoreBlanks.h"

namespace testsupport {

namespace {

sqlite3* nativeHandle(const QSqlDatabase& db) {
    if (!db.isOpen() || !db.driver()) return nullptr;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}

// ---- the file's tables

struct Table {
    QString name, sql;
    QStringList columns;
    std::vector<bool> padded;  // a text column whose texts are padded (StoreBlanks.h)
    std::vector<bool> text;    // a column of a text type (dates kept as text among them)
    int rowid = -1;            // the INTEGER PRIMARY KEY column: numbered anew in a further row
    bool keyed = false;        // a key on texts: no further rows, which could break it
    std::vector<QVariantList> rows;
};

struct Schema {
    std::vector<Table> tables;
    QStringList views, indexes;
};

// A plain Qt connection to an SQLite file, removed with this object.
class FileConnection {
  public:
    FileConnection(const QString& name, const QString& path) : m_name(name) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) throw std::runtime_error(("cannot open " + path).toStdString());
    }
    ~FileConnection() {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlQuery exec(const QString& sql, const QVariantList& values = {}) const {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        q.setForwardOnly(true);
        // a statement without values is run as it is (a comment's "hh:mm" is no placeholder)
        bool ok = values.isEmpty() || q.prepare(sql);
        for (const QVariant& v : values) q.addBindValue(v);
        ok = ok && (values.isEmpty() ? q.exec(sql) : q.exec());
        if (!ok) throw std::runtime_error((sql + ": " + q.lastError().text()).toStdString());
        return q;
    }

  private:
    QString m_name;
};

QStringList column(const FileConnection& cn, const QString& sql) {
    QStringList out;
    QSqlQuery q = cn.exec(sql);
    while (q.next()) out << q.value(0).toString();
    return out;
}

Schema readSchema(const QString& path) {
    const FileConnection cn(QStringLiteral("plans_source"), path);
    Schema s;
    const QString objects = QStringLiteral(
        "SELECT %1 FROM sqlite_master WHERE type = '%2' AND sql IS NOT NULL AND name NOT LIKE "
        "'sqlite%' ORDER BY rowid");
    s.views = column(cn, objects.arg("sql", "view"));
    s.indexes = column(cn, objects.arg("sql", "index"));
    const QStringList names = column(cn, objects.arg("name", "table"));
    const QStringList sqls = column(cn, objects.arg("sql", "table"));
    for (qsizetype i = 0; i < names.size(); ++i) {
        Table t{names[i], sqls[i], {}, {}, {}, -1, false, {}};
        int keyColumns = 0;
        bool integerKey = false;
        QSqlQuery c = cn.exec(QStringLiteral("PRAGMA table_info(") + t.name + ')');
        while (c.next()) {
            t.columns << c.value(1).toString();
            t.padded.push_back(IsPaddedColumn(c.value(1).toString(), c.value(2).toString()));
            const QString type = c.value(2).toString().toUpper();
            t.text.push_back(type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("TEXT")));
            if (c.value(5).toInt() > 0) {
                ++keyColumns;
                integerKey = c.value(2).toString().compare("INTEGER", Qt::CaseInsensitive) == 0;
                t.rowid = static_cast<int>(t.columns.size() - 1);
            }
        }
        if (keyColumns != 1 || !integerKey) t.rowid = -1;
        // a key other than the row number: its table gets no further rows
        t.keyed = keyColumns > 0 && t.rowid < 0;
        QSqlQuery u = cn.exec(QStringLiteral("PRAGMA index_list(") + t.name + ')');
        while (u.next()) t.keyed = t.keyed || u.value(2).toInt() == 1;
        QSqlQuery r = cn.exec(QStringLiteral("SELECT * FROM ") + t.name + QStringLiteral(" ORDER BY rowid"));
        while (r.next()) {
            QVariantList row;
            for (qsizetype k = 0; k < t.columns.size(); ++k) row << r.value(static_cast<int>(k));
            t.rows.push_back(row);
        }
        s.tables.push_back(std::move(t));
    }
    return s;
}

// ---- the rows of the run: padded, and the same without the blanks

struct Rows {
    std::vector<std::vector<QVariantList>> padded, plain;  // by table
    int paddedTexts = 0, added = 0;
};

// The rows of the run. A table without a key on texts gets half as many rows again, each a row
// of its own with some of its texts taken from other rows, and some of those in other letter case
// ("ws01" beside "WS01": two texts to the program, one to a column declared COLLATE NOCASE). Then each padded
// column is padded as a CHAR column keeps it: every text to one width, the longest text of that name in any
// table and one to three blanks more, the tables of one name each a width of its own, so that a join meets
// other blanks on its other side; or else each text at random, one to three blanks in one case
// out of two. The seed tells how: 1, 4, ... every column as a CHAR column; 2, 5, ... every text at
// random; 3, 6, ... each column one way or the other, two in three as a CHAR column.
Rows drawRows(const Schema& s, quint32 seed) {
    QRandomGenerator rng(seed);
    Rows out;
    // the longest text of each column name in any table
    QHash<QString, int> longest;
    for (const Table& t : s.tables)
        for (qsizetype k = 0; k < t.columns.size(); ++k) {
            if (!t.padded[k]) continue;
            const QString name = t.columns[k].toLower();
            for (const QVariantList& row : t.rows)
                longest[name] = std::max(longest[name], int(basBase::StoreText(row[k]).size()));
        }
    QHash<QString, int> seen;  // the tables of each name met so far
    for (const Table& t : s.tables) {
        std::vector<QVariantList> rows = t.rows;
        if (!t.keyed && !rows.empty()) {
            const qsizetype n = qsizetype(t.rows.size()) / 2 + 1;
            for (qsizetype i = 0; i < n; ++i) {
                QVariantList row = t.rows[rng.bounded(quint32(t.rows.size()))];
                for (qsizetype k = 0; k < row.size(); ++k) {
                    if (t.padded[k] && rng.bounded(3) == 0)
                        row[k] = t.rows[rng.bounded(quint32(t.rows.size()))][k];
                    if (t.padded[k] && !row[k].isNull() && rng.bounded(4) == 0) {
                        const QString text = row[k].toString();
                        row[k] = text.toLower() != text ? text.toLower() : text.toUpper();
                    }
                }
                if (t.rowid >= 0) row[t.rowid] = QVariant();
                rows.push_back(row);
                ++out.added;
            }
        }
        std::vector<QVariantList> plain = rows;
        for (qsizetype k = 0; k < t.columns.size(); ++k) {
            if (!t.padded[k]) continue;
            const QString name = t.columns[k].toLower();
            const int width = longest[name] + 1 + int((seen[name]++ + seed) % 3);
            const bool asChar = seed % 3 == 1 || (seed % 3 == 0 && rng.bounded(3) != 0);
            for (std::size_t r = 0; r < rows.size(); ++r) {
                if (rows[r][k].isNull()) continue;
                const QString text = basBase::StoreText(rows[r][k]);
                plain[r][k] = text;
                const qsizetype blanks = asChar ? width - text.size() : rng.bounded(2) * (1 + rng.bounded(3));
                if (blanks <= 0) continue;
                rows[r][k] = text + QString(blanks, QLatin1Char(' '));
                ++out.paddedTexts;
            }
        }
        out.padded.push_back(std::move(rows));
        out.plain.push_back(std::move(plain));
    }
    return out;
}

// ---- the kinds of file

enum class Indexes { Own, None, Rtrim, Extra };
// The statistics a file keeps: none, ANALYZE's, or statistics that lie: every table of 10 rows,
// or every key of an index matching 1,000,000 rows (as a file whose statistics were written by
// another tool, or left from other rows).
enum class Stats { None, Analyzed, TenRows, MillionAKey };
// The collation the file's text columns declare: as the file declares them, or every one NOCASE
// (a copy from a case-blind server) or BINARY.
enum class Texts { AsDeclared, NoCase, Binary };

struct Kind {
    Indexes indexes;
    Stats stats;
    Texts texts = Texts::AsDeclared;
    QString name() const {
        const char* i = indexes == Indexes::Own    ? "its own indexes"
                        : indexes == Indexes::None ? "no indexes"
                        : indexes == Indexes::Rtrim
                            ? "RTRIM indexes"
                            : "its own indexes and one on each column of the large tables";
        const char* st = stats == Stats::None       ? ""
                         : stats == Stats::Analyzed ? ", ANALYZE"
                         : stats == Stats::TenRows  ? ", statistics of 10 rows a table"
                                                    : ", statistics of 1,000,000 rows a key";
        const char* t = texts == Texts::NoCase   ? ", texts COLLATE NOCASE"
                        : texts == Texts::Binary ? ", texts COLLATE BINARY"
                                                 : "";
        return QString::fromLatin1(i) + QString::fromLatin1(st) + QString::fromLatin1(t);
    }
    // The file holds the schema's indexes as the schema defines them (or with keys compared under
    // RTRIM): the program names them.
    bool ownIndexes() const { return indexes != Indexes::None; }
};

// The kinds of file every statement runs on: each kind of indexes and statistics as the file
// declares its texts; the schema's, no and RTRIM indexes, with and without ANALYZE, with every text
// NOCASE; with every text BINARY beside the file's own indexes, and without indexes after ANALYZE.
std::vector<Kind> fileKinds() {
    std::vector<Kind> kinds = {
        {Indexes::Own, Stats::None},       {Indexes::Own, Stats::Analyzed},
        {Indexes::Own, Stats::TenRows},    {Indexes::Own, Stats::MillionAKey},
        {Indexes::None, Stats::None},      {Indexes::None, Stats::Analyzed},
        {Indexes::Rtrim, Stats::None},     {Indexes::Rtrim, Stats::Analyzed},
        {Indexes::Extra, Stats::Analyzed}, {Indexes::Extra, Stats::MillionAKey},
    };
    for (const Indexes indexes : {Indexes::Own, Indexes::None, Indexes::Rtrim})
        for (const Stats stats : {Stats::None, Stats::Analyzed})
            kinds.push_back({indexes, stats, Texts::NoCase});
    kinds.push_back({Indexes::Own, Stats::None, Texts::Binary});
    kinds.push_back({Indexes::Own, Stats::Analyzed, Texts::Binary});
    kinds.push_back({Indexes::None, Stats::Analyzed, Texts::Binary});
    return kinds;
}

// The table statement with every text column declared under the collation of texts (its comments
// left out): the columns of a text type (TEXT, CHAR, VARCHAR, NVARCHAR and a length) that declare
// no collation of their own.
QString declaredTable(QString sql, Texts texts) {
    if (texts == Texts::AsDeclared) return sql;
    static const QRegularExpression comments(QStringLiteral("--[^\n]*"));
    static const QRegularExpression textType(
        QStringLiteral("\\b((?:N?VAR)?CHAR\\s*\\(\\s*\\d+\\s*\\)|TEXT)\\b(?![^,(]*\\bCOLLATE\\b)"),
        QRegularExpression::CaseInsensitiveOption);
    sql.remove(comments);
    return sql.replace(textType,
                       QStringLiteral("\\1 COLLATE ") +
                           (texts == Texts::NoCase ? QStringLiteral("NOCASE") : QStringLiteral("BINARY")));
}

// The store's large tables: a read of one of them must find its rows by an index, by the same
// plan whatever statistics the file keeps.
const QStringList kLargeTables = {"INVOICE", "ORDERH", "ORDERI", "OCHECK"};

// The index statement with every column of a text type in its list (dates kept as text among
// them) compared under RTRIM (expressions as they are), as on a store file that keeps CHAR
// columns.
QString rtrimIndex(const QString& sql, const Schema& s) {
    static const QRegularExpression parts(
        QStringLiteral("^\\s*CREATE\\s+(?:UNIQUE\\s+)?INDEX\\s+(\\S+)\\s+ON\\s+(\\w+)\\s*\\((.*)\\)\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = parts.match(sql);
    if (!m.hasMatch()) return sql;
    const auto table = std::find_if(s.tables.begin(), s.tables.end(), [&](const Table& t) {
        return t.name.compare(m.captured(2), Qt::CaseInsensitive) == 0;
    });
    QStringList keys;
    for (const QString& key : m.captured(3).split(',')) {
        QString k = key.trimmed();
        if (table != s.tables.end()) {
            const qsizetype c = table->columns.indexOf(k.section(' ', 0, 0), 0);
            if (c >= 0 && table->text[c] && !k.contains(QLatin1String("COLLATE"), Qt::CaseInsensitive))
                k += QStringLiteral(" COLLATE RTRIM");
        }
        keys << k;
    }
    return QStringLiteral("CREATE INDEX ") + m.captured(1) + QStringLiteral(" ON ") + m.captured(2) +
           QStringLiteral(" (") + keys.join(QStringLiteral(", ")) + ')';
}

void writeFile(const QString& path, const Schema& s, const std::vector<std::vector<QVariantList>>& rows,
               Kind kind) {
    const FileConnection cn(QStringLiteral("plans_build"), path);
    cn.exec(QStringLiteral("BEGIN"));
    for (std::size_t i = 0; i < s.tables.size(); ++i) {
        const Table& t = s.tables[i];
        cn.exec(declaredTable(t.sql, kind.texts));
        const QString insert = QStringLiteral("INSERT INTO ") + t.name + QStringLiteral(" VALUES (") +
                               QStringList(t.columns.size(), QStringLiteral("?")).join(',') + ')';
        for (const QVariantList& row : rows[i]) cn.exec(insert, row);
        // further indexes that a file of another tool may have: one on each column of a large table
        if (kind.indexes == Indexes::Extra && kLargeTables.contains(t.name, Qt::CaseInsensitive))
            for (const QString& c : t.columns)
                cn.exec(QStringLiteral("CREATE INDEX IX_EXTRA_%1_%2 ON %1 (%2)").arg(t.name, c));
    }
    for (const QString& view : s.views) cn.exec(view);
    for (const QString& index : s.indexes) {
        if (kind.indexes == Indexes::Own || kind.indexes == Indexes::Extra) cn.exec(index);
        if (kind.indexes == Indexes::Rtrim) cn.exec(rtrimIndex(index, s));
    }
    cn.exec(QStringLiteral("COMMIT"));
    if (kind.stats == Stats::None) return;
    cn.exec(QStringLiteral("ANALYZE"));
    if (kind.stats == Stats::Analyzed) return;
    // each row of statistics rewritten with the same number of figures, every one the lie
    const QString figure = kind.stats == Stats::TenRows ? QStringLiteral("10") : QStringLiteral("1000000");
    QList<std::pair<QString, int>> stats;  // rowid, figures
    QSqlQuery q = cn.exec(QStringLiteral("SELECT rowid, stat FROM sqlite_stat1"));
    while (q.next()) stats << std::pair{q.value(0).toString(), int(q.value(1).toString().split(' ').size())};
    for (const auto& [rowid, figures] : stats) {
        QStringList lie(figures, figure);
        if (kind.stats == Stats::TenRows)
            for (int k = 1; k < figures; ++k) lie[k] = QStringLiteral("1");
        cn.exec(QStringLiteral("UPDATE sqlite_stat1 SET stat = ? WHERE rowid = ") + rowid, {lie.join(' ')});
    }
}

// ---- answers

// A value as the program reads it: NULL, a text without its trailing blanks, a number to the
// cent (through ODBC a sum may come as text, and sums of fractions differ in their last bits).
QString valueText(const QVariant& v) {
    if (v.isNull()) return QStringLiteral("<NULL>");
    const QString t = basBase::StoreText(v);
    bool number = false;
    const double d = t.toDouble(&number);
    if (number && std::isfinite(d)) return QString::number(std::round(d * 100) / 100, 'f', 2);
    return t;
}

// The rows of an answer, each its values, in order of their texts: the order of rows that an
// ORDER BY leaves equal is SQLite's own.
QStringList answerOf(QSqlQuery& q) {
    QStringList rows;
    while (q.next()) {
        QStringList values;
        const int n = q.record().count();
        for (int i = 0; i < n; ++i) values << valueText(q.value(i));
        rows << values.join(QStringLiteral(" | "));
    }
    if (q.lastError().isValid()) throw RunError(0, q.lastError().text());
    rows.sort();
    return rows;
}

// The statement as the program built it: the names SQLite's own driver gave the functions it
// registered back to the program's (the run's driver translates it again).
QString asBuilt(QString sql) {
    static const QRegularExpression registered(QStringLiteral("\\bhx_(left|right|isnull)\\s*\\("),
                                               QRegularExpression::CaseInsensitiveOption);
    return sql.replace(registered, QStringLiteral("\\1("));
}

// The statement with its texts and numbers left out: statements of one shape differ only there.
QString shapeOf(QString sql) {
    static const QRegularExpression texts(QStringLiteral("'(?:[^']|'')*'"));
    static const QRegularExpression numbers(QStringLiteral("(?<![\\w.])\\d+(?:\\.\\d+)?"));
    return sql.replace(texts, QStringLiteral("'?'")).replace(numbers, QStringLiteral("0"));
}

QString differenceText(const QStringList& got, const QStringList& want) {
    qsizetype i = 0;
    while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
    return QStringLiteral("%1 rows, expected %2; first difference: got [%3], expected [%4]")
        .arg(got.size())
        .arg(want.size())
        .arg(got.value(i, QStringLiteral("none")), want.value(i, QStringLiteral("none")));
}

// The statement as the program builds it on a file without the schema's indexes, where it names
// none (basADODB::IndexedBy).
QString withoutIndexNames(QString sql) {
    static const QRegularExpression named(QStringLiteral("\\s+INDEXED\\s+BY\\s+\\w+"),
                                          QRegularExpression::CaseInsensitiveOption);
    return sql.remove(named);
}

// The names by which a statement's plan may name its large tables: each one's name, and the
// alias it is given.
QStringList largeNames(const QString& sql) {
    static const QRegularExpression table(
        QStringLiteral("\\b(INVOICE|ORDERH|ORDERI|OCHECK)\\b(?:\\s+(?:AS\\s+)?(\\w+))?"),
        QRegularExpression::CaseInsensitiveOption);
    static const QStringList keywords = {"WHERE", "INNER", "LEFT", "CROSS", "JOIN",  "ON",   "INDEXED",
                                         "ORDER", "GROUP", "NOT",  "WHERE", "LIMIT", "UNION"};
    QStringList names;
    for (auto it = table.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        names << m.captured(1).toUpper();
        if (m.hasCaptured(2) && !keywords.contains(m.captured(2), Qt::CaseInsensitive))
            names << m.captured(2).toUpper();
    }
    return names;
}

// SQLite's plan of a statement on gCNT: its steps, one line each.
QStringList planOf(const QString& sql) {
    QSqlQuery q = basADODB::Exec(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    QStringList steps;
    while (q.next()) steps << q.value(3).toString();
    return steps;
}

// The steps of a plan that read one of the named tables (by an index or whole): the plan a read of
// a large table must keep; how it reaches a small table beside it (a code look-up) is the planner's.
// A key's range and its equality are one search of the index, for the rows of one text with or
// without its trailing blanks: an index that compares the key every character finds them by the
// range, one that compares it under RTRIM by the equality.
QStringList largeSteps(const QStringList& plan, const QStringList& names) {
    static const QRegularExpression range(QStringLiteral("\\b(\\w+)>\\? AND \\1<\\?"));
    QStringList out;
    for (const QString& step : plan)
        if ((step.startsWith(QLatin1String("SCAN ")) || step.startsWith(QLatin1String("SEARCH "))) &&
            names.contains(step.section(' ', 1, 1).toUpper()))
            out << QString(step).replace(range, QStringLiteral("\\1=?"));
    return out;
}

// The steps of a plan that read one of the named tables whole ("SCAN name", by an index or not).
QStringList wholeReads(const QStringList& plan, const QStringList& names) {
    QStringList out;
    for (const QString& step : plan)
        if (step.startsWith(QLatin1String("SCAN ")) && names.contains(step.section(' ', 1, 1).toUpper()))
            out << step;
    return out;
}

// The index under RTRIM that the file is given while the reads are recorded.
const QString kRtrimMark = QStringLiteral("PLANS_RTRIM_MARK");

}  // namespace

struct StatementTrace::Impl {
    sqlite3* handle = nullptr;
    QStringList reads;
    QSet<QString> seen;

    void record(const QString& sql) {
        const QString head = sql.trimmed().left(6);
        if (head.compare(QLatin1String("SELECT"), Qt::CaseInsensitive) != 0) return;
        if (sql.contains(QLatin1String("sqlite_master"), Qt::CaseInsensitive)) return;
        if (seen.contains(sql)) return;
        seen.insert(sql);
        reads << sql;
    }
};

StatementTrace::StatementTrace() : m(std::make_unique<Impl>()) {
    m->handle = nativeHandle(basADODB::gCNT.Database());
    if (!m->handle) throw std::runtime_error("gCNT is no SQLite connection");
    // each statement as it starts, with the values bound to it written in
    const auto onStatement = [](unsigned type, void* context, void* statement, void*) -> int {
        if (type != SQLITE_TRACE_STMT) return 0;
        char* text = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
        if (!text) return 0;
        static_cast<Impl*>(context)->record(QString::fromUtf8(text));
        sqlite3_free(text);
        return 0;
    };
    sqlite3_trace_v2(m->handle, SQLITE_TRACE_STMT, onStatement, m.get());
}

StatementTrace::~StatementTrace() {
    stop();
}

void StatementTrace::stop() {
    if (m->handle) sqlite3_trace_v2(m->handle, 0, nullptr, nullptr);
    m->handle = nullptr;
}

QStringList StatementTrace::reads() const {
    return m->reads;
}

struct StatementPlans::Impl {
    QString file, folder;
    bool odbc = false;
    std::unique_ptr<StatementTrace> trace;

    void stop() {
        if (trace) trace->stop();
    }
    // the file as it was found, without the index given it while recording
    void dropRtrimMark() const {
        if (basADODB::gCNT.IsOpen()) basADODB::Exec(QStringLiteral("DROP INDEX IF EXISTS ") + kRtrimMark);
    }
    // gCNT on the file: through SQLite's own driver, or as the run opened it.
    void open(bool throughOdbc) const {
        const bool isDefault = QFileInfo(file).fileName() == QLatin1String("HX60KW.db");
        const QString setting = throughOdbc ? OdbcSetting(file) : isDefault ? QString() : file;
        if (!basADODB::OpenLocalDB(setting, QString(), folder))
            throw std::runtime_error(("cannot open " + file).toStdString());
    }
};

StatementPlans::StatementPlans() : m(std::make_unique<Impl>()) {
    using basADODB::gCNT;
    if (!gCNT.IsOpen()) throw std::runtime_error("gCNT is not open");
    m->odbc = gCNT.Kind() == basADODB::DbKind::Odbc;
    m->file = QFileInfo(gCNT.DataSource()).absoluteFilePath();
    m->folder = QFileInfo(m->file).absolutePath();
    // the reads as the program builds them on a file with an index under RTRIM: the file is
    // given one while recording, and opened again, as its indexes are read once an open
    basADODB::Exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ") + kRtrimMark +
                   QStringLiteral(" ON INVOICE (InvNo COLLATE RTRIM)"));
    m->open(false);
    m->trace = std::make_unique<StatementTrace>();
}

StatementPlans::~StatementPlans() {
    m->stop();
    try {
        m->dropRtrimMark();
        m->open(m->odbc);
    } catch (const std::exception&) {
        // the test that follows finds gCNT closed
    }
}

QStringList StatementPlans::reads() const {
    return m->trace->reads();
}

PlanCheck StatementPlans::check(quint32 seed, int perShape) {
    m->stop();
    m->dropRtrimMark();
    PlanCheck out;
    QStringList statements;
    QHash<QString, int> shapes;
    for (const QString& sql : m->trace->reads())
        if (++shapes[shapeOf(sql)] <= perShape) statements << asBuilt(sql);
    out.statements = int(statements.size());

    const Schema schema = readSchema(m->file);
    const Rows rows = drawRows(schema, seed);
    out.padded = rows.paddedTexts;
    out.added = rows.added;
    QTemporaryDir dir;

    // The answers on the rows without blanks, on a file without indexes or statistics, with no
    // automatic index either: every statement read as it stands, row by row.
    std::vector<QStringList> expected;
    {
        const QString path = dir.filePath(QStringLiteral("plain.db"));
        writeFile(path, schema, rows.plain, {Indexes::None, Stats::None});
        basADODB::CloseLocalDB();
        QSqlDatabase db = basADODB::OpenSQLite(QStringLiteral("plans_plain"), path);
        basADODB::Exec(db, QStringLiteral("PRAGMA automatic_index = OFF"));
        for (const QString& sql : statements) {
            try {
                QSqlQuery q = basADODB::Exec(db, withoutIndexNames(sql));
                expected.push_back(answerOf(q));
                if (!expected.back().isEmpty()) ++out.answered;
            } catch (const std::exception& e) {
                expected.emplace_back();
                out.faults << QStringLiteral("fails without blanks: ") + sql + ": " + e.what();
            }
        }
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("plans_plain"));
    }

    // Each statement's plan on the file with the schema's indexes and no statistics: the plan it
    // must keep on every file that holds those indexes, whatever statistics and further indexes.
    std::vector<QStringList> plans(size_t(statements.size()));
    const bool odbc = ThroughOdbc();
    for (const Kind& kind : fileKinds()) {
        const QString path = dir.filePath(QStringLiteral("padded-%1-%2-%3.db")
                                              .arg(int(kind.indexes))
                                              .arg(int(kind.stats))
                                              .arg(int(kind.texts)));
        writeFile(path, schema, rows.padded, kind);
        const QString setting = odbc ? OdbcSetting(path) : path;
        if (!basADODB::OpenLocalDB(setting, QString(), dir.path()))
            throw std::runtime_error(("cannot open " + path).toStdString());
        const QString where = kind.name() + (odbc ? ", through ODBC: " : ": ");
        // the plans are held on the files that declare their texts as the schema does: a column
        // declared NOCASE or BINARY changes which index serves a comparison, not the answer
        const bool plansHeld = kind.ownIndexes() && kind.texts == Texts::AsDeclared;
        const bool reference = plansHeld && kind.indexes == Indexes::Own && kind.stats == Stats::None;
        for (qsizetype i = 0; i < statements.size(); ++i) {
            const QString sql = kind.ownIndexes() ? statements[i] : withoutIndexNames(statements[i]);
            try {
                QSqlQuery q = basADODB::Exec(sql);
                const QStringList got = answerOf(q);
                if (got != expected[size_t(i)])
                    out.faults << where + sql + "\n    " + differenceText(got, expected[size_t(i)]);
                const QStringList large = largeNames(sql);
                if (!plansHeld || large.isEmpty()) continue;
                const QStringList plan = largeSteps(planOf(sql), large);
                if (reference) plans[size_t(i)] = plan;
                if (const QStringList whole = wholeReads(plan, large); !whole.isEmpty())
                    out.faults << where + sql +
                                      "\n    reads a large table whole: " + whole.join(QStringLiteral("; "));
                else if (plan != plans[size_t(i)])
                    out.faults << where + sql + "\n    plan [" + plan.join(QStringLiteral("; ")) +
                                      "], without statistics [" +
                                      plans[size_t(i)].join(QStringLiteral("; ")) + ']';
            } catch (const std::exception& e) {
                out.faults << where + sql + "\n    fails: " + e.what();
            }
        }
        basADODB::CloseLocalDB();
    }
    m->open(m->odbc);
    return out;
}

QStringList StatementPlans::faults(const QList<quint32>& seeds, int minStatements) {
    QStringList out;
    for (const quint32 seed : seeds) {
        PlanCheck c;
        try {
            c = check(seed);
        } catch (const std::exception& e) {
            out << QStringLiteral("seed %1: the check cannot run: ").arg(seed) + e.what();
            continue;
        }
        if (c.statements < minStatements || c.answered * 2 < c.statements || c.padded == 0 || c.added == 0)
            out << QStringLiteral("seed %1: %2 statements, %3 answering rows, %4 texts padded, %5 rows added")
                       .arg(seed)
                       .arg(c.statements)
                       .arg(c.answered)
                       .arg(c.padded)
                       .arg(c.added);
        for (const QString& f : c.faults) out << QStringLiteral("seed %1, ").arg(seed) + f;
    }
    if (out.size() > 30) out = out.mid(0, 30) << QStringLiteral("... and more");
    return out;
}

}  // namespace testsupport
