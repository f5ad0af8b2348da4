/*
 * Pads the text columns of every user table with trailing blanks, so that stored texts look as a
 * fixed-width CHAR column keeps them. IsPaddedColumn picks the columns by declared type and name.
 * PadStoreTexts lists the tables, reads each table's columns, measures each chosen column's
 * longest text and appends blanks up to a width a little beyond it.
 */
#include "support/StoreBlanks.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QStringList>

#include "base/basADODB.h"

namespace testsupport {

bool IsPaddedColumn(const QString& name, const QString& declaredType) {
    // Upper-casing lets declared types such as "varchar(20)" or "Text" match.
    const QString type = declaredType.toUpper();
    return (type.contains(QLatin1String("TEXT")) || type.contains(QLatin1String("CHAR"))) &&
           !name.endsWith(QLatin1String("Date"), Qt::CaseInsensitive);
}

int PadStoreTexts(quint32 seed) {
    // The same seed draws the same widths, because the tables come in name order.
    QRandomGenerator rng(seed);
    QStringList tables;
    QSqlQuery t = basADODB::Exec(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
                       "ORDER BY name"));
    while (t.next()) tables << t.value(0).toString();
    int padded = 0;
    for (const QString& table : tables) {
        QStringList columns;
        // Each row describes one column: value 1 is its name and value 2 its declared type.
        QSqlQuery c = basADODB::Exec(QStringLiteral("PRAGMA table_info(") + table + QLatin1Char(')'));
        while (c.next()) {
            if (IsPaddedColumn(c.value(1).toString(), c.value(2).toString()))
                columns << c.value(1).toString();
        }
        for (const QString& column : columns) {
            QSqlQuery w = basADODB::Exec(QStringLiteral("SELECT max(length(") + column +
                                         QStringLiteral(")) FROM ") + table);
            // bounded(3) gives 0 to 2, so the width is 1 to 3 beyond the longest text. For
            // example, a longest text of 5 and a draw of 2 give 8. An empty table's max is NULL,
            // which reads as 0.
            const int width = (w.next() ? w.value(0).toInt() : 0) + 1 + static_cast<int>(rng.bounded(3));
            // Releases the reading statement before the UPDATE writes to the same table.
            w.finish();
            // substr takes just the blanks still missing: "abc" at width 8 gets 5 blanks, and an
            // empty text gets all 8. NULL rows are left out by the WHERE.
            basADODB::Exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + column +
                               QStringLiteral(" = ") + column +
                               QStringLiteral(" || substr(?, 1, ? - length(") + column +
                               QStringLiteral(")) WHERE ") + column + QStringLiteral(" IS NOT NULL"),
                           {QString(width, QLatin1Char(' ')), width});
            // The count is of columns, not rows.
            ++padded;
        }
    }
    return padded;
}

}  // namespace testsupport
