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

const char* const kTypeRefused = "Multiple-step operation generated errors. Check each status value.";

namespace {
// What the recordset says when the row it read is no longer there as it was read.
const char* const kConflict =
    "Row cannot be located for updating. Some values may have been changed since it was last read.";

QVariantList readRow(const QSqlQuery& rs, int fields) {
    QVariantList row;
    row.reserve(fields);
    for (int i = 0; i < fields; ++i) row << rs.value(i);
    return row;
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

// The typed text as the field's type takes it: nullopt when it cannot. An emptied cell of a
// number or date field is NULL; numbers may carry thousands separators ("1,050"). A whole number
// is taken exactly, as a 64-bit whole number (12345678901234567 stays itself, in a whole-number
// column and in a decimal one); a whole number only a double can hold, from 2^53 on, where a
// double no longer holds every whole number, is refused in a whole-number column.
std::optional<QVariant> typedValue(EditRecordset::FieldKind kind, const QString& text, const Connection& cn) {
    using Kind = EditRecordset::FieldKind;
    if (kind == Kind::Text) return QVariant(text);
    const QString t = text.trimmed();
    if (t.isEmpty()) return QVariant();
    if (kind == Kind::Date) {
        const std::optional<QDateTime> d = basBase::ReadDate(t);
        if (!d) return std::nullopt;
        return DateValue(cn, *d);
    }
    bool ok = false;
    const qlonglong whole = QLocale::c().toLongLong(t, &ok);
    if (ok) return QVariant(whole);
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    if (kind == Kind::Number) return QVariant(v);
    constexpr double kExactWholes = 9007199254740992.0;  // 2^53
    if (v != std::trunc(v) || std::fabs(v) >= kExactWholes) return std::nullopt;
    return QVariant(static_cast<qlonglong>(v));
}
}  // namespace

namespace {
// Two values of one field read by the same driver: both NULL, or equal values.
bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    return a == b;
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
    QSqlQuery rs = Exec(m_cn.Database(), Sql());
    const QSqlRecord rec = rs.record();
    const QHash<QString, QString> declared = declaredTypes(m_cn, m_q.table);
    for (int i = 0; i < rec.count(); ++i) {
        m_fields << rec.fieldName(i);
        m_kinds.push_back(kindOf(rec.field(i), m_q.dates, declared));
    }
    for (int i = 0; i < m_fields.size() && m_keyField < 0; ++i)
        if (m_fields[i].compare(m_q.key, Qt::CaseInsensitive) == 0) m_keyField = i;
    while (rs.next()) m_rows.push_back(readRow(rs, static_cast<int>(m_fields.size())));
}

QString EditRecordset::SqlOf(const Query& q) {
    QString sql = QStringLiteral("SELECT ") + q.select + QStringLiteral(" FROM ") + q.table;
    if (!q.where.isEmpty()) sql += QStringLiteral(" WHERE ") + q.where;
    if (!q.orderBy.isEmpty()) sql += QStringLiteral(" ORDER BY ") + q.orderBy;
    return sql;
}

QStringList EditRecordset::RecordTexts(int record) const {
    QStringList out;
    for (const QVariant& v : m_rows.at(static_cast<size_t>(record))) out << FieldText(v);
    return out;
}

std::optional<QString> EditRecordset::Write(int record, int field, const QString& text) {
    if (record < 0 || record >= RecordCount() || field < 0 || field >= m_fields.size()) return std::nullopt;
    if (!m_cn.IsOpen()) return QStringLiteral("Operation is not allowed when the object is closed.");
    if (m_keyField < 0)
        return QStringLiteral("Insufficient key column information for updating or refreshing.");
    const std::optional<QVariant> value = typedValue(m_kinds[static_cast<size_t>(field)], text, m_cn);
    // A row without its key could never be found again.
    if (!value || (field == m_keyField && value->isNull())) return QString::fromLatin1(kTypeRefused);
    QVariantList& asRead = m_rows[static_cast<size_t>(record)];
    const QString name = m_fields[field];
    QString sql =
        QStringLiteral("UPDATE ") + m_q.table + QStringLiteral(" SET ") + name + QStringLiteral(" = ?");
    QVariantList values{*value};
    if (!m_q.stamp.isEmpty() && name.compare(m_q.stamp, Qt::CaseInsensitive) != 0) {
        sql += QStringLiteral(", ") + m_q.stamp + QStringLiteral(" = ?");
        values << NowValue(m_cn);
    }
    const QString byKey = QStringLiteral(" WHERE ") + m_q.key + QStringLiteral(" = ?");
    values << asRead[m_keyField];
    std::optional<QString> refused;
    try {
        // The row is located by its key, and the field's value as it stands now is compared with
        // the value read, both as the driver hands them over: a date a driver reads as a date
        // value (never equal to the stored text it would bind back) is the same date. Inside one
        // transaction, so that no other writer comes between the two.
        const QSqlDatabase db = m_cn.Database();
        Transaction tr(db);
        QSqlQuery now =
            Exec(db, QStringLiteral("SELECT ") + name + QStringLiteral(" FROM ") + m_q.table + byKey,
                 {asRead[m_keyField]});
        const bool found = now.next();
        const QVariant standing = found ? now.value(0) : QVariant();
        now.finish();
        if (!found || !sameValue(standing, asRead[field])) {
            refused = QString::fromLatin1(kConflict);
        } else {
            const QSqlQuery q = Exec(db, sql + byKey, values);
            if (q.numRowsAffected() == 0)
                refused = QString::fromLatin1(kConflict);
            else
                tr.commit();
        }
    } catch (const RunError& e) {
        refused = e.description();
    }
    // The row now stands under the key written: it is read back by that key.
    if (!refused && field == m_keyField) asRead[m_keyField] = *value;
    readBack(record);
    return refused;
}

// The record as the database now has it (the update's resync); a row gone keeps what was read.
void EditRecordset::readBack(int record) {
    const QString sql = QStringLiteral("SELECT ") + m_q.select + QStringLiteral(" FROM ") + m_q.table +
                        QStringLiteral(" WHERE ") + m_q.key + QStringLiteral(" = ?");
    basBase::GuardSilent(QStringLiteral("EditRecordset_Resync"), [&] {
        QSqlQuery rs = Exec(m_cn.Database(), sql, {m_rows[static_cast<size_t>(record)][m_keyField]});
        if (rs.next()) m_rows[static_cast<size_t>(record)] = readRow(rs, static_cast<int>(m_fields.size()));
    });
}

}  // namespace basADODB
