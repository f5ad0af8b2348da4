#include "base/EditRecordset.h"

#include <QSqlRecord>

#include "base/Guard.h"
#include "platform/ErrInfo.h"

namespace basADODB {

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
}  // namespace

QString FieldText(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

EditRecordset::EditRecordset(const Connection& cn, Query query) : m_cn(cn), m_q(std::move(query)) {
    QSqlQuery rs = Exec(m_cn.Database(), Sql());
    const QSqlRecord rec = rs.record();
    for (int i = 0; i < rec.count(); ++i) m_fields << rec.fieldName(i);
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
    if (m_keyField < 0) return QStringLiteral("Insufficient key column information for updating or refreshing.");
    const QVariantList& asRead = m_rows[static_cast<size_t>(record)];
    const QString name = m_fields[field];
    QString sql = QStringLiteral("UPDATE ") + m_q.table + QStringLiteral(" SET ") + name + QStringLiteral(" = ?");
    QVariantList values{text};
    if (!m_q.stamp.isEmpty() && name.compare(m_q.stamp, Qt::CaseInsensitive) != 0) {
        sql += QStringLiteral(", ") + m_q.stamp + QStringLiteral(" = ?");
        values << NowValue(m_cn);
    }
    sql += QStringLiteral(" WHERE ") + m_q.key + QStringLiteral(" = ?");
    values << asRead[m_keyField];
    if (asRead[field].isNull()) {
        sql += QStringLiteral(" AND ") + name + QStringLiteral(" IS NULL");
    } else {
        sql += QStringLiteral(" AND ") + name + QStringLiteral(" = ?");
        values << asRead[field];
    }
    std::optional<QString> refused;
    try {
        const QSqlQuery q = Exec(m_cn.Database(), sql, values);
        if (q.numRowsAffected() == 0) refused = QString::fromLatin1(kConflict);
    } catch (const RunError& e) {
        refused = e.description();
    }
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
