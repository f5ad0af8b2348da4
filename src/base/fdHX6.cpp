/*
 * Holds the program's single StoreSettings, made on first use, and reads the names of payment
 * types 1 to 4 from the code table. The defaults are set before the query, so they stand when rows
 * are missing or the query fails.
 */
#include "base/fdHX6.h"

#include "base/Guard.h"
#include "base/basADODB.h"
#include "base/basBase.h"

namespace fdHX6 {
StoreSettings& settings() {
    // A function-local static, built on the first call and shared by every later caller.
    static StoreSettings s;
    return s;
}

bool getMainPayType(QString& name1, QString& name2, QString& name3, QString* name4) {
    name1 = QStringLiteral("信用卡");
    name2 = QStringLiteral("簽帳");
    name3.clear();
    QString fourth;
    // read is false when the guarded query throws.
    const bool read = basBase::Guard("fdHX6_getMainPayType", [&] {
        // type and codes compared as the store's server compares them: a code "1 " is code 1
        QSqlQuery rs = basADODB::RunSQL(
            QStringLiteral("SELECT Code, Dscp") + QStringLiteral(" From XXCODE") + QStringLiteral(" WHERE ") +
            basADODB::SameText(QStringLiteral("CodeType"), QStringLiteral("'PayType'")) +
            QStringLiteral("   AND ") +
            basADODB::TextIn(QStringLiteral("Code"), {"'1'", "'2'", "'3'", "'4'"}) +
            QStringLiteral(" ORDER BY ") + basADODB::TextKey(QStringLiteral("Code")));
        while (rs.next()) {
            // StoreText drops trailing blanks, so a stored code "1 " matches "1" here.
            const QString code = basBase::StoreText(rs.value(0));
            const QString dscp = basBase::StoreText(rs.value(1));
            // When a code appears twice, the later row in Code order wins.
            if (code == QLatin1String("1"))
                name1 = dscp;
            else if (code == QLatin1String("2"))
                name2 = dscp;
            else if (code == QLatin1String("3"))
                name3 = dscp;
            else if (code == QLatin1String("4"))
                fourth = dscp;
        }
    });
    // On failure, name1 to name3 hold their defaults or whatever rows were read before the error,
    // and name4 is left untouched.
    if (!read) return false;
    if (name4) *name4 = fourth;
    return true;
}

}  // namespace fdHX6
