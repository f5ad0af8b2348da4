#pragma once
// An updatable result on a local connection for a grid in bound mode: the rows of one table read
// once, each cell the user edits written back at once with the row's change stamp, and the row
// read back from the database afterwards (by its new key when the key itself was written).
//
// The write is one UPDATE that finds the row by its key as read and only while the field still
// holds the value read: a row another writer changed or deleted in between, at any moment before
// the UPDATE, is a conflict, and nothing is written. The field's value is compared as the store
// compares it: a text by the one rule of the texts the store stored (trailing blanks ignored,
// basADODB::SameText), NULL as NULL; on an SQLite file a number or a date by its stored value
// itself, read with the row, whatever form the driver hands it over in (a date read as a date
// value is never the stored text bound back).
//
// A field takes the typed text as its column's type does: a number column takes a number (an
// emptied cell is NULL; a whole number exactly, one beyond 2^53 that only a double could hold
// refused in a whole-number column), a date column a date (stored as the database keeps dates:
// the local form "YYYY/MM/DD hh:mm:ss" on SQLite, a date value elsewhere; an emptied cell is
// NULL), any other column the text as typed. A text the column cannot take is refused, naming the
// column and why, before anything is written. On an SQLite file the type is the column's declared
// one by SQLite's affinity rules (SMALLINT a whole number, DECIMAL(12,2), MONEY or NUMERIC a
// number), whatever the driver reports for it; elsewhere it is the type the driver reports.
//
// A write that does not go through is refused in the user's words, naming the column, the file and
// the cause (a row another writer changed, one it deleted, another program's lock on the file, the
// database's refusal, a database that cannot be opened), with the system's own text beside them.
//
// The connection is needed as every use of the local database needs it (Connection::Need): a
// failed open is tried again, and its reason is what a refusal says.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "base/basADODB.h"
#include "platform/Grid.h"

namespace basADODB {

class EditRecordset : public platform::GridSource {
  public:
    struct Query {
        QString select;  // the select list (a computed column is read, and refused when written)
        QString table;
        QString where;
        QString orderBy;
        QString key;    // the table's key column, one of the select list's fields
        QString stamp;  // the column set to the current time with every write ("" none)
        // The date columns among the fields. A database with date types reports its own; SQLite
        // keeps dates as text, so the query names them.
        QStringList dates = {};
    };
    // The type a field takes typed text as.
    enum class FieldKind { Text, Integer, Number, Date };

    // Opens the query on cn: a run-time error when cn cannot be opened or refuses the statement.
    EditRecordset(const Connection& cn, Query query);

    QStringList Fields() const override { return m_fields; }
    int RecordCount() const override { return static_cast<int>(m_rows.size()); }
    QStringList RecordTexts(int record) const override;
    std::optional<QString> Write(int record, int field, const QString& text) override;

    FieldKind Kind(int field) const { return m_kinds.at(field); }
    // The statement of the query.
    QString Sql() const { return SqlOf(m_q); }
    static QString SqlOf(const Query& q);

  private:
    // The rows of the query that match where (with its values), read with the stored values.
    QSqlQuery read(const QString& where, const QVariantList& values, const QString& orderBy) const;
    // The condition that the field of the record still holds the value read, its values added.
    QString asRead(int record, int field, QVariantList& values) const;
    std::optional<bool> readBack(int record);

    const Connection& m_cn;
    Query m_q;
    QStringList m_fields;
    std::vector<FieldKind> m_kinds;
    int m_keyField = -1;
    // On SQLite: for each field that is a column of the table, the place in a row read where its
    // stored value follows the fields, as quote() gives it; -1 for the others.
    std::vector<int> m_stored;
    QStringList m_storedColumns;
    std::vector<QVariantList> m_rows;
};

// The text a grid shows of a value read from the database: NULL as "", a date value in the
// local form "YYYY/MM/DD hh:mm:ss", anything else as every grid load shows it (ValueText).
QString FieldText(const QVariant& v);

// What the recordset says of a text its field cannot take: the column and why.
QString FieldRefusal(const QString& field, const QString& why);

}  // namespace basADODB
