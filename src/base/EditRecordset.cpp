#include "base/EditRecordset.h"

#include <QHash>
#include <QLocale>
#include <QSqlField>
#include <QSqlRecord>
#include <cmath>

#include "base/Guard.h"
#include "base/TextForms.h"
#include "platform/ErrInfo.h"

namespace basADODB {

QString FieldRefusal(const QString& field, const QString& why) {
    return QStringLiteral("欄位 ") + field + QLatin1Char(' ') + why;
}

namespace {
// The recordset's own texts, which its refusals give beside their words.
const char* const kConflict =
    "Row cannot be located for updating. Some values may have been changed since it was last read.";
const char* const kNoKey = "Insufficient key column information for updating or refreshing.";

// What the recordset says of a write of field into the file that did not go through: the cause in
// the user's words, then the system's own text beside it.
QString notWritten(const QString& field, const QString& file, const QString& cause,
                   const QString& systemText) {
    QString text = QStringLiteral("欄位 ") + field + QStringLiteral(" 未寫入");
    if (!file.isEmpty()) text += QLatin1Char(' ') + file;
    return text + QStringLiteral(": ") + cause + QStringLiteral(" (") + systemText + QLatin1Char(')');
}

QVariantList readRow(const QSqlQuery& rs) {
    const int n = rs.record().count();
    QVariantList row;
    row.reserve(n);
    for (int i = 0; i < n; ++i) row << rs.value(i);
    return row;
}

// The items of a select list, split at its commas outside brackets and quotes, each trimmed.
QStringList selectItems(const QString& select) {
    QStringList items;
    int depth = 0;
    QChar quote;
    qsizetype from = 0;
    for (qsizetype i = 0; i < select.size(); ++i) {
        const QChar c = select[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == '\'' || c == '"' || c == '[' || c == '`') {
            quote = c == '[' ? QChar(']') : c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c == ',' && depth == 0) {
            items << select.mid(from, i - from).trimmed();
            from = i + 1;
        }
    }
    items << select.mid(from).trimmed();
    return items;
}

// A select item that is a column's plain name.
bool isPlainName(const QString& item) {
    if (item.isEmpty() || item[0].isDigit()) return false;
    for (QChar c : item)
        if (!(c.isLetterOrNumber() || c == '_') || c.unicode() > 0x7F) return false;
    return true;
}

// The kind a column's declared type gives on SQLite, by SQLite's affinity rules: a type naming
// INT is a whole number; CHAR, CLOB or TEXT a text; REAL, FLOA or DOUB, or any other name (DECIMAL,
// MONEY, NUMERIC) a number. A declaration without a type, a BLOB, and a date or time type (kept as
// text by the local schema) give none: the driver's type holds.
std::optional<EditRecordset::FieldKind> declaredKind(const QString& declared) {
    using Kind = EditRecordset::FieldKind;
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("INT"))) return Kind::Integer;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) ||
        t.contains(QLatin1String("TEXT")))
        return Kind::Text;
    if (t.trimmed().isEmpty() || t.contains(QLatin1String("BLOB")) || t.contains(QLatin1String("DATE")) ||
        t.contains(QLatin1String("TIME")))
        return std::nullopt;
    return Kind::Number;
}

// The declared types of a table's columns on an SQLite file (its own driver or ODBC), by column
// name in capitals; none elsewhere, where the driver reports each column's type from the
// database's own (through ODBC, its SQL type).
QHash<QString, QString> declaredTypes(const Connection& cn, const QString& table) {
    QHash<QString, QString> types;
    if (cn.Sql() != SqlKind::SQLite) return types;
    QSqlQuery rs = Exec(cn.Database(), QStringLiteral("PRAGMA table_info(") + table + QStringLiteral(")"));
    while (rs.next()) types.insert(rs.value(1).toString().toUpper(), rs.value(2).toString());
    return types;
}

// The kind of a field: a date when the query names it so, else by the column's declared type,
// else by the type its driver reports for it.
EditRecordset::FieldKind kindOf(const QSqlField& field, const QStringList& dates,
                                const QHash<QString, QString>& declared) {
    if (dates.contains(field.name(), Qt::CaseInsensitive)) return EditRecordset::FieldKind::Date;
    const auto type = declared.constFind(field.name().toUpper());
    if (type != declared.cend())
        if (const std::optional<EditRecordset::FieldKind> kind = declaredKind(*type)) return *kind;
    switch (field.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            return EditRecordset::FieldKind::Integer;
        case QMetaType::Double:
        case QMetaType::Float:
            return EditRecordset::FieldKind::Number;
        case QMetaType::QDate:
        case QMetaType::QDateTime:
            return EditRecordset::FieldKind::Date;
        default:
            return EditRecordset::FieldKind::Text;
    }
}

// The typed text as the field's type takes it, into value; otherwise why it cannot. An emptied
// cell of a number or date field is NULL; numbers may carry thousands separators ("1,050"). A
// whole number is taken exactly, as a 64-bit whole number (12345678901234567 stays itself, in a
// whole-number column and in a decimal one); a whole number only a double can hold, from 2^53
// on, where a double no longer holds every whole number, is refused in a whole-number column.
QString typedValue(EditRecordset::FieldKind kind, const QString& text, const Connection& cn,
                   QVariant& value) {
    using Kind = EditRecordset::FieldKind;
    if (kind == Kind::Text) {
        value = text;
        return {};
    }
    const QString t = text.trimmed();
    value = QVariant();
    if (t.isEmpty()) return {};
    if (kind == Kind::Date) {
        const std::optional<QDateTime> d = basBase::ReadDate(t);
        if (!d) return QStringLiteral("須為日期 (YYYY/MM/DD 或 YYYY/MM/DD hh:mm:ss)");
        value = DateValue(cn, *d);
        return {};
    }
    const QString notNumber = kind == Kind::Number ? QStringLiteral("須為數字") : QStringLiteral("須為整數");
    bool ok = false;
    const qlonglong whole = QLocale::c().toLongLong(t, &ok);
    if (ok) {
        value = whole;
        return {};
    }
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v)) return notNumber;
    if (kind == Kind::Number) {
        value = v;
        return {};
    }
    constexpr double kExactWholes = 9007199254740992.0;  // 2^53
    if (v != std::trunc(v)) return notNumber;
    if (std::fabs(v) >= kExactWholes) return QStringLiteral("超出可存的整數範圍");
    value = static_cast<qlonglong>(v);
    return {};
}
}  // namespace

QString FieldText(const QVariant& v) {
    if (v.isNull()) return QString();
    switch (v.metaType().id()) {
        case QMetaType::QDate:
        case QMetaType::QDateTime:
            if (const std::optional<QDateTime> d = basBase::ReadDate(v))
                return basBase::FormatDate(*d, QStringLiteral("YYYY/MM/DD HH:NN:SS"));
            return QString();
        default:
            return basBase::ValueText(v);
    }
}

EditRecordset::EditRecordset(const Connection& cn, Query query) : m_cn(cn), m_q(std::move(query)) {
    m_cn.Need();
    const QHash<QString, QString> declared = declaredTypes(m_cn, m_q.table);
    // On SQLite each field that is a column of the table as the select list names it is read a
    // second time as its stored value.
    const QStringList items = selectItems(m_q.select);
    for (const QString& item : items) {
        const bool column = isPlainName(item) && declared.contains(item.toUpper());
        m_stored.push_back(column ? static_cast<int>(items.size() + m_storedColumns.size()) : -1);
        if (column) m_storedColumns << item;
    }
    QSqlQuery rs = read(m_q.where, {}, m_q.orderBy);
    if (rs.record().count() != items.size() + m_storedColumns.size()) {
        // a list the split does not read field for field ("*"): no field compared by its stored value
        m_storedColumns.clear();
        rs = read(m_q.where, {}, m_q.orderBy);
        m_stored.assign(static_cast<size_t>(rs.record().count()), -1);
    }
    const QSqlRecord rec = rs.record();
    for (int i = 0; i < rec.count() - m_storedColumns.size(); ++i) {
        m_fields << rec.fieldName(i);
        m_kinds.push_back(kindOf(rec.field(i), m_q.dates, declared));
    }
    for (int i = 0; i < m_fields.size() && m_keyField < 0; ++i)
        if (m_fields[i].compare(m_q.key, Qt::CaseInsensitive) == 0) m_keyField = i;
    while (rs.next()) m_rows.push_back(readRow(rs));
}

QString EditRecordset::SqlOf(const Query& q) {
    QString sql = QStringLiteral("SELECT ") + q.select + QStringLiteral(" FROM ") + q.table;
    if (!q.where.isEmpty()) sql += QStringLiteral(" WHERE ") + q.where;
    if (!q.orderBy.isEmpty()) sql += QStringLiteral(" ORDER BY ") + q.orderBy;
    return sql;
}

QSqlQuery EditRecordset::read(const QString& where, const QVariantList& values,
                              const QString& orderBy) const {
    QString select = m_q.select;
    for (const QString& c : m_storedColumns) select += QStringLiteral(", quote(") + c + QLatin1Char(')');
    m_cn.Need();
    return Exec(m_cn.Database(), SqlOf({select, m_q.table, where, orderBy, {}, {}}), values);
}

QStringList EditRecordset::RecordTexts(int record) const {
    QStringList out;
    const QVariantList& row = m_rows.at(static_cast<size_t>(record));
    for (int i = 0; i < m_fields.size(); ++i) out << FieldText(row[i]);
    return out;
}

QString EditRecordset::asRead(int record, int field, QVariantList& values) const {
    const QVariantList& row = m_rows[static_cast<size_t>(record)];
    const QString& name = m_fields[field];
    const FieldKind kind = m_kinds[static_cast<size_t>(field)];
    if (const int stored = m_stored[static_cast<size_t>(field)]; stored >= 0 && kind != FieldKind::Text) {
        values << row[stored];
        return QStringLiteral("quote(") + name + QStringLiteral(") = ?");
    }
    if (row[field].isNull()) return name + QStringLiteral(" IS NULL");
    values << row[field];
    if (kind == FieldKind::Text) return SameTextBeside(name, QStringLiteral("?"), m_cn);
    return name + QStringLiteral(" = ?");
}

std::optional<QString> EditRecordset::Write(int record, int field, const QString& text) {
    if (record < 0 || record >= RecordCount() || field < 0 || field >= m_fields.size()) return std::nullopt;
    const QString name = m_fields[field];
    if (m_keyField < 0)
        return notWritten(name, m_cn.DataSourceNow(), QStringLiteral("查詢沒有這個表的鍵欄位, 找不回這一列"),
                          QString::fromLatin1(kNoKey));
    QVariant value;
    if (const QString why = typedValue(m_kinds[static_cast<size_t>(field)], text, m_cn, value);
        !why.isEmpty())
        return FieldRefusal(name, why);
    // A row without its key could never be found again.
    if (field == m_keyField && value.isNull()) return FieldRefusal(name, QStringLiteral("不可空白"));
    QVariantList& row = m_rows[static_cast<size_t>(record)];
    QString sql =
        QStringLiteral("UPDATE ") + m_q.table + QStringLiteral(" SET ") + name + QStringLiteral(" = ?");
    QVariantList values{value};
    if (!m_q.stamp.isEmpty() && name.compare(m_q.stamp, Qt::CaseInsensitive) != 0) {
        sql += QStringLiteral(", ") + m_q.stamp + QStringLiteral(" = ?");
        values << NowValue(m_cn);
    }
    // The row by its key as read, and only while the field holds what was read: the check and
    // the write are one statement, so no other writer comes between them.
    sql += QStringLiteral(" WHERE ") + m_q.key + QStringLiteral(" = ?");
    values << row[m_keyField];
    sql += QStringLiteral(" AND ") + asRead(record, field, values);
    std::optional<QString> refused;
    bool conflict = false;
    try {
        m_cn.Need();
        conflict = Exec(m_cn.Database(), sql, values).numRowsAffected() == 0;
    } catch (const LockError& e) {
        refused = notWritten(name, e.where(),
                             QStringLiteral("檔案正被其他程式鎖住, 等候逾時, 請稍後再輸入一次"), e.reason());
    } catch (const RunError& e) {
        // a database that cannot be opened: its error says why and names the file
        const QString file = m_cn.DataSourceNow();
        refused = file.isEmpty()
                      ? notWritten(name, QString(), QStringLiteral("無法開啟資料庫"), e.description())
                      : notWritten(name, file, QStringLiteral("資料庫拒絕寫入"), e.description());
    }
    // The row now stands under the key written: it is read back by that key.
    if (!refused && !conflict && field == m_keyField) row[m_keyField] = value;
    const std::optional<bool> there = readBack(record);
    if (conflict) {
        const QString cause = !there ? QStringLiteral("這一列讀出後已被其他程式修改或刪除")
                              : *there
                                  ? QStringLiteral("這一列讀出後已被其他程式修改, 畫面已換成檔案中現在的內容")
                                  : QStringLiteral("這一列讀出後已被其他程式刪除");
        refused = notWritten(name, m_cn.DataSourceNow(), cause, QString::fromLatin1(kConflict));
    }
    return refused;
}

// The record as the database now has it (the update's resync); a row gone keeps what was read.
// Whether the row is still there; nullopt when it could not be read.
std::optional<bool> EditRecordset::readBack(int record) {
    std::optional<bool> there;
    basBase::GuardSilent(QStringLiteral("EditRecordset_Resync"), [&] {
        QVariantList& row = m_rows[static_cast<size_t>(record)];
        QSqlQuery rs = read(m_q.key + QStringLiteral(" = ?"), {row[m_keyField]}, QString());
        there = rs.next();
        if (*there) row = readRow(rs);
    });
    return there;
}

}  // namespace basADODB
