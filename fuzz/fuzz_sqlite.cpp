// Fuzz target: the statement rewrite for SQLite (LEFT, RIGHT and ISNULL calls renamed outside
// literals, quoted names, parameters and comments). SQLite itself judges the result: on a database
// where both spellings of the three functions exist and do the same, every statement that
// compiles as written must compile after the rewrite into the same program, literals included,
// so no text inside a string literal (or a quoted name, or a parameter name) has changed.
// The first byte puts the rest of the input in a statement or leaves it whole.
#include <sqlite3.h>

#include <QFile>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "FuzzSupport.h"
#include "base/basADODB.h"

namespace {
sqlite3* g_db = nullptr;

void nullFunction(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3_result_null(ctx);
}

bool isFunctionOp(const QByteArray& op) {
    return op == "Function" || op == "PureFunc" || op.startsWith("Agg");
}

// The compiled program of each statement of the text, one line an instruction, with the "hx_"
// of a function name dropped. nullopt when a statement does not compile or changes the schema
// (a CREATE keeps its own text, which the rewrite rightly changes).
std::optional<std::vector<QByteArray>> programs(const QByteArray& sql) {
    std::vector<QByteArray> out;
    QByteArray rest = sql;
    while (!rest.isEmpty()) {
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(g_db, rest.constData(), static_cast<int>(rest.size()), &st, &tail) !=
            SQLITE_OK)
            return std::nullopt;
        const qsizetype used = tail ? tail - rest.constData() : rest.size();
        if (st) {
            const QByteArray text = QByteArray("EXPLAIN ") + sqlite3_sql(st);
            sqlite3_finalize(st);
            sqlite3_stmt* ex = nullptr;
            if (sqlite3_prepare_v2(g_db, text.constData(), static_cast<int>(text.size()), &ex, nullptr) !=
                    SQLITE_OK ||
                !ex)
                return std::nullopt;
            bool schema = false;
            while (sqlite3_step(ex) == SQLITE_ROW) {
                const QByteArray op(reinterpret_cast<const char*>(sqlite3_column_text(ex, 1)));
                QByteArray p4(reinterpret_cast<const char*>(sqlite3_column_text(ex, 5)));
                if (op == "ParseSchema") schema = true;
                if (op == "Init") p4.clear();  // the statement's own text
                if (isFunctionOp(op) && p4.startsWith("hx_")) p4.remove(0, 3);
                QByteArray line = op;
                for (int c : {2, 3, 4, 6}) line += ' ' + QByteArray::number(sqlite3_column_int64(ex, c));
                out.push_back(line + " [" + p4 + "]");
            }
            sqlite3_finalize(ex);
            if (schema) return std::nullopt;
        }
        if (used <= 0) break;
        rest = rest.mid(used);
    }
    return out;
}

// Text put before and after the input.
const char* const kFrames[][2] = {
    {"", ""},
    {"SELECT ", " FROM t"},
    {"SELECT * FROM t WHERE ", ""},
    {"UPDATE t SET a = ", " WHERE b = 'left(b, 1)'"},
};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The program's statements are under two thousand characters.
    hxfuzz::defaultFlags(argc, argv, {"-max_len=2048", "-dict=" HX_FUZZ_DIR "/dict/sql.dict"});
    hxfuzz::installUi();  // a box the program gives never waits for a click
    if (sqlite3_open(":memory:", &g_db) != SQLITE_OK) std::abort();
    for (const char* name : {"left", "right", "isnull", "hx_left", "hx_right", "hx_isnull"})
        sqlite3_create_function_v2(g_db, name, -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullFunction,
                                   nullptr, nullptr, nullptr);
    QFile schema(QStringLiteral(HX_SOURCE_DIR "/src/base/LocalSchema.sql"));
    if (!schema.open(QIODevice::ReadOnly)) std::abort();
    const QByteArray ddl = schema.readAll() + "\nCREATE TABLE t(a, b, c);";
    if (sqlite3_exec(g_db, ddl.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto& frame = kFrames[data[0] % std::size(kFrames)];
    const QString sql =
        QString::fromLatin1(frame[0]) +
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)) +
        QString::fromLatin1(frame[1]);
    // The rewrite for an SQLite file reached through ODBC walks arguments inside out: it must
    // end on every text.
    (void)basADODB::TranslateForSQLite(sql, false);
    const QString rewritten = basADODB::TranslateForSQLite(sql);
    HX_FUZZ_CHECK(basADODB::TranslateForSQLite(rewritten) == rewritten,
                  "a rewritten statement stays as it is");
    const std::optional<std::vector<QByteArray>> before = programs(sql.toUtf8());
    if (!before) return 0;
    const std::optional<std::vector<QByteArray>> after = programs(rewritten.toUtf8());
    if (!after || *after != *before) {
        std::fprintf(stderr, "statement:  %s\nrewritten:  %s\n", sql.toUtf8().constData(),
                     rewritten.toUtf8().constData());
        HX_FUZZ_CHECK(after.has_value(), "the rewritten statement compiles");
        HX_FUZZ_CHECK(*after == *before, "the rewritten statement compiles the same");
    }
    return 0;
}
