/*
 * Builds a store database for tests and draws the values of seeded sweeps. Each fixture copies a
 * schema file, made once per program, into its folder and opens gCNT on it with SQLite's waits for
 * the disk turned off. Rows go in through row(); each table's helper merges its defaults with the
 * caller's columns first and returns the fixture, so calls chain. SweepValues draws every figure
 * and text from one seeded generator, so the order of its calls within a case fixes the values a
 * test gets.
 */
#include "support/OrderFixture.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <cmath>
#include <stdexcept>

#include "base/TextForms.h"
#include "base/basADODB.h"
#include "platform/AnsiCodec.h"
#include "support/LocalDb.h"

namespace testsupport {

namespace {
// Keys of more replace those of base, which is taken by value so a helper's defaults are never
// touched: {"Qty",1} merged with {"Qty",2} gives Qty 2, and {"OPDate",QVariant()} keeps a NULL.
QVariantMap merged(QVariantMap base, const QVariantMap& more) {
    for (auto it = more.cbegin(); it != more.cend(); ++it) base.insert(it.key(), it.value());
    return base;
}
}  // namespace

namespace {
// A database file with the local schema, made once per test program: each fixture starts from a
// copy, and its own writes skip the waits for the disk, so a test's rows cost next to nothing.
QString schemaFile() {
    // The static folder outlives every fixture and is removed at program end; if making the file
    // throws, the static stays uninitialized and the next call tries again.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("HX60KW.db"));
        // Opening and then closing gCNT on the temporary folder leaves HX60KW.db there with the
        // local schema, ready to be copied.
        if (!basADODB::OpenLocalDB(QString(), QString(), dir.path()))
            throw std::runtime_error("the fixture database cannot be made");
        basADODB::CloseLocalDB();
        return file;
    }();
    return path;
}
}  // namespace

OrderFixture::OrderFixture(const QString& folder) : m_folder(folder) {
    const QString file = QDir(folder).filePath(QStringLiteral("HX60KW.db"));
    // A folder that already holds HX60KW.db keeps its rows, so a second fixture on it sees the
    // first one's data; the short-circuit also means schemaFile() is only reached when a copy is
    // needed.
    if (!QFile::exists(file) && !QFile::copy(schemaFile(), file))
        throw std::runtime_error("the fixture database cannot be made");
    open();
}

void OrderFixture::open() {
    OpenFixtureDb(m_folder);
    basADODB::Exec(QStringLiteral("PRAGMA synchronous = OFF"));
    basADODB::Exec(QStringLiteral("PRAGMA journal_mode = MEMORY"));
}

OrderFixture::~OrderFixture() {
    // gCNT is closed here, so nothing in the test may use it once the fixture is gone.
    basADODB::CloseLocalDB();
}

OrderFixture& OrderFixture::row(const QString& table, const QVariantMap& cols) {
    QStringList names, marks;
    QVariantList values;
    // QVariantMap iterates in key order and one loop fills all three lists, so names, marks and
    // values line up: {{"B",2},{"A",1}} gives INSERT INTO T (A, B) VALUES (?, ?) bound with 1, 2.
    // Table and column names enter the SQL text as given; only values are bound.
    for (auto it = cols.cbegin(); it != cols.cend(); ++it) {
        names << it.key();
        marks << QStringLiteral("?");
        values << it.value();
    }
    basADODB::Exec(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(", "), marks.join(", ")),
        values);
    return *this;
}

OrderFixture& OrderFixture::header(const QString& orderPID, const QVariantMap& cols) {
    // TblName is the part of orderPID before its first '-': "A1-1" gives "A1", and an id without a
    // dash is used whole.
    return row(QStringLiteral("ORDERH"), merged({{"OrderPID", orderPID},
                                                 {"OrderDate", kOrderDate},
                                                 {"OPDate", QVariant()},
                                                 {"AreaNo", "1"},
                                                 {"TblNo", 1},
                                                 {"TblName", orderPID.section('-', 0, 0)},
                                                 {"TblSeq", 1},
                                                 {"CheckNo", ""},
                                                 {"CustTotal", 2},
                                                 {"OrderAmt", 0},
                                                 {"UserID", "U01"},
                                                 {"ServID", "S01"},
                                                 {"POSID", "WS01"},
                                                 {"FileDate", "2025/03/10 12:00:00"}},
                                                cols));
}

int OrderFixture::nextListNo(const QString& orderPID) const {
    QSqlQuery q = basADODB::Exec(
        QStringLiteral("SELECT COALESCE(MAX(ListNo), 0) + 1 FROM ORDERI WHERE OrderPID = ?"), {orderPID});
    return q.next() ? q.value(0).toInt() : 1;
}

OrderFixture& OrderFixture::item(const QString& orderPID, const QString& orderTime, const QString& name,
                                 const QVariantMap& cols) {
    // nextListNo is queried even when cols gives ListNo; the merge then keeps the caller's value.
    // FileDate joins the fixed day to orderTime.
    return row(QStringLiteral("ORDERI"), merged({{"OrderPID", orderPID},
                                                 {"OrderDate", kOrderDate},
                                                 {"OPDate", QVariant()},
                                                 {"OrderTime", orderTime},
                                                 {"ListNo", nextListNo(orderPID)},
                                                 {"TypeNo", 1},
                                                 {"ItemName", name},
                                                 {"ItemType", "S1"},
                                                 {"PriceType", "1"},
                                                 {"PriceCap", ""},
                                                 {"Price", 100},
                                                 {"Qty", 1},
                                                 {"Amt", 100},
                                                 {"Remark", ""},
                                                 {"DelMark", ""},
                                                 {"KPort", "PK"},
                                                 {"OrderUserID", "U01"},
                                                 {"ServType", ""},
                                                 {"TblName", orderPID.section('-', 0, 0)},
                                                 {"FileDate", "2025/03/10 " + orderTime}},
                                                cols));
}

OrderFixture& OrderFixture::batch(const QString& orderPID, const QString& orderTime, int n,
                                  const QVariantMap& cols) {
    // Each line gets the next ListNo in turn, and n of zero or less adds nothing.
    for (int i = 1; i <= n; ++i) item(orderPID, orderTime, QStringLiteral("品項%1").arg(i), cols);
    return *this;
}

OrderFixture& OrderFixture::check(const QString& checkNo, const QVariantMap& cols) {
    return row(QStringLiteral("OCHECK"), merged({{"CheckNo", checkNo},
                                                 {"OPDate", QVariant()},
                                                 {"CheckDate", kOrderDate},
                                                 {"BillTime", ""},
                                                 {"CustTotal", 2},
                                                 {"OrderAmt", 0},
                                                 {"CheckAmt", 0},
                                                 {"ServID", "S01"},
                                                 {"UserID", "U01"}},
                                                cols));
}

OrderFixture& OrderFixture::customer(const QString& custName, const QVariantMap& cols) {
    return row(QStringLiteral("CUST"), merged({{"CustNo", ""}, {"CustName", custName}}, cols));
}

OrderFixture& OrderFixture::param(const QString& paramID, const QVariant& value) {
    return row(QStringLiteral("xxPARAM"), {{"ParamID", paramID}, {"ParamValue", value}});
}

OrderFixture& OrderFixture::msg(const QString& msgID, const QString& text) {
    return row(QStringLiteral("Msg"), {{"MsgID", msgID}, {"MsgText", text}});
}

OrderFixture& OrderFixture::code(const QString& codeType, const QString& code, const QString& dscp) {
    return row(QStringLiteral("xxCODE"), {{"CodeType", codeType}, {"Code", code}, {"Dscp", dscp}});
}

OrderFixture& OrderFixture::nextNo(const QString& noCode, const QString& noBy, long next) {
    return row(QStringLiteral("xxNO"), {{"NoCode", noCode},
                                        {"NoBy", noBy},
                                        {"NoNext", qlonglong(next)},
                                        {"FileDate", "2025/03/01 08:00:00"},
                                        {"UpdDate", "2025/03/01 08:00:00"}});
}

QVariant OrderFixture::scalar(const QString& sql) const {
    QSqlQuery q = basADODB::Exec(sql);
    // Only the first row is read; a statement that yields no row gives a null QVariant.
    return q.next() ? q.value(0) : QVariant();
}

void OrderFixture::exec(const QString& sql) const {
    basADODB::Exec(sql);
}

// ---- the values of a sweep

SweepValues::SweepValues(quint32 seed, int sweepCase)
    : m_case(sweepCase), m_random(seed ^ (0x9e3779b9u * static_cast<quint32>(sweepCase + 1))) {}

double SweepValues::amount() {
    // At an edge the case picks one amount of busy::kEndCents, in cents, turned into whole units
    // by the division.
    if (atEdge()) return static_cast<double>(busy::kEndCents[static_cast<size_t>(m_case)]) / 100;
    const int digits = 1 + below(9);
    const double low = std::pow(10.0, digits - 1);
    // low is the smallest number of that many digits; for 3 digits low is 100 and v runs from 100
    // to 999, since bounded(double) stays below its bound.
    double v = std::floor(low + m_random.bounded(9 * low));
    if (below(2)) v += below(100) / 100.0;
    // below(4) is zero one time in four, giving the negative quarter; below(2) above adds cents
    // from .00 to .99 half the time.
    return below(4) ? v : -v;
}

double SweepValues::quantity() {
    static const double edges[] = {0.001, 99999, -12.5, 0.5, 9999, -1.5, 999, 12.5, 1000};
    constexpr int n = static_cast<int>(std::size(edges));
    // Edge cases walk the list in turn and wrap after its last entry.
    if (atEdge()) return edges[m_case % n];
    switch (below(4)) {
        case 0:
            return edges[below(n)];
        case 1:
            // Halves from 0.5 to 9999.5; case 2 gives -1 to -9 and the default whole numbers 1 to
            // 9999.
            return (1 + below(19999)) / 2.0;
        case 2:
            return -(1 + below(9));
        default:
            return 1 + below(9999);
    }
}

int SweepValues::count(int most) {
    return atEdge() ? most : 1 + below(most);
}

QString SweepValues::checkNo() {
    static const int lengths[] = {15, 9, 14, 10, 13, 11, 12};
    // Edge cases cycle the lengths; others draw 9 to 15.
    const int n = atEdge() ? lengths[m_case % std::size(lengths)] : 9 + below(7);
    // The first digit is 1 to 9, so a number never starts with a zero.
    QString out = QString::number(1 + below(9));
    while (out.size() < n) out += QChar('0' + below(10));
    return out;
}

QString SweepValues::text(int longest) {
    static const QString wide =
        QStringLiteral("紅燒牛肉麵宮保雞丁麻婆豆腐清蒸鱸魚招牌特製大碗加蛋少辣不要香菜王林陳美華明");
    const int n = atEdge() ? longest : 1 + below(longest);
    // Only texts of the longest kinds may be figure texts, one time in four; the figure text gets
    // the same room n.
    if (longest >= kItemName && below(4) == 0) return figureText(n);
    QString out;
    // Seven characters in eight are wide; the rest are a capital letter or a digit, evenly.
    for (int i = 0; i < n; ++i)
        out += below(8) ? wide.at(below(static_cast<int>(wide.size())))
                        : QChar(below(2) ? 'A' + below(26) : '0' + below(10));
    return out;
}

QString SweepValues::figureText(int chars) {
    static const QString wide = QStringLiteral("請於出餐時間之前送達加點不要冰塊去辣少糖");
    static const QStringList units = {"", "g", "ml", "x", "%"};
    // The room is counted in bytes: 10 characters give 20 bytes.
    const int bytes = 2 * chars;  // a Chinese character is two bytes of the store's code page
    const auto letters = [&](int most) {
        QString w;
        // The first letter is a capital and the rest small: "Kmqz".
        for (int i = 1 + below(most); i > 0; --i) w += QChar((w.isEmpty() ? 'A' : 'a') + below(26));
        return w;
    };
    const auto digits = [&](int most) {
        return QString::number(1 + below(static_cast<int>(std::pow(10, most)) - 1));
    };
    QString out;
    int used = 0;
    switch (below(4)) {
        case 0:  // a name of letters and digits without a blank: Heineken330mlx24Can(PromoPack)
            while (true) {
                QString piece = below(2) ? letters(8) : digits(4) + units.at(below(units.size()));
                if (below(5) == 0) piece = "(" + letters(9) + ")";
                // Pieces are letters, digits and ASCII units only, so their size equals their
                // bytes; with 4 bytes "Abc" fits and a following "12g" would make 6, which ends
                // the loop.
                if (used + piece.size() > bytes) break;
                out += piece;
                used += static_cast<int>(piece.size());
            }
            // When even the first piece was too long, a word of letters at most the room, and at
            // least one, stands in.
            return out.isEmpty() ? letters(std::max(1, std::min(8, bytes))) : out;
        case 1: {  // a remark holding a time: 請於出餐時間之前12:30送達
            const QString time = QStringLiteral("%1:%2").arg(below(24)).arg(below(60), 2, 10, QChar('0'));
            // The wide characters around the time take what bytes remain, two each: 20 bytes and
            // "12:30" leave 7 characters, 14 bytes, split at random before and after it.
            const int around = std::max(0, (bytes - static_cast<int>(time.size())) / 2);
            const int before = below(around + 1);
            for (int i = 0; i < before; ++i) out += wide.at(below(static_cast<int>(wide.size())));
            out += time;
            for (int i = before; i < around; ++i) out += wide.at(below(static_cast<int>(wide.size())));
            return out;
        }
        case 3: {  // figures chained by their units: a date, an address, floors, portions; a remark
                   // of a date, a time and a phone with its extension
            const QString chains[] = {QStringLiteral("年菜預購%1年%2月%3日取貨")
                                          .arg(2026 + below(3))
                                          .arg(1 + below(12))
                                          .arg(1 + below(31)),
                                      QStringLiteral("中山北路%1段%2號%3樓之%4")
                                          .arg(1 + below(9))
                                          .arg(1 + below(999))
                                          .arg(1 + below(99))
                                          .arg(1 + below(9)),
                                      QStringLiteral("1樓2樓3樓4樓5樓6樓"), QStringLiteral("辣1份2份3份"),
                                      QStringLiteral("2026/12/31 23:59前送達02-2345-6789#1234")};
            QString chain = chains[below(static_cast<int>(std::size(chains)))];
            while (chain.size() > 1 && platform::AnsiCodec::byteWidth(chain) > bytes) chain.chop(1);
            return chain;
        }
        default: {  // a remark holding an amount or a count: 加點1,234.5元, No Ice 2杯
            const QString amount =
                basBase::FormatAmt(1 + below(99999)) + QStringLiteral("元杯份").at(below(3));
            const QString caption = below(2) ? QStringLiteral("No Ice ") : QStringLiteral("加點");
            out = caption + amount;
            while (out.size() + 1 < bytes / 2) out = wide.at(below(static_cast<int>(wide.size()))) + out;
            return out;
        }
    }
}

QString SweepValues::pick(const QStringList& texts) {
    // Draws one index, so each pick advances the generator once.
    return texts.at(below(static_cast<int>(texts.size())));
}

}  // namespace testsupport
