#include "base/fdHX6.h"

#include "base/Guard.h"
#include "base/basADODB.h"
#include "base/basBase.h"

namespace fdHX6 {
StoreSettings& settings() {
    static StoreSettings s;
    return s;
}

bool getMainPayType(QString& name1, QString& name2, QString& name3, QString* name4) {
    name1 = QStringLiteral("信用卡");
    name2 = QStringLiteral("簽帳");
    name3.clear();
    QString fourth;
    const bool read = basBase::Guard("fdHX6_getMainPayType", [&] {
        QSqlQuery rs = basADODB::RunSQL(QStringLiteral("SELECT Code, Dscp") + QStringLiteral(" From XXCODE") +
                                        QStringLiteral(" WHERE CodeType = 'PayType'") +
                                        QStringLiteral("   AND Code in ('1', '2', '3', '4')") +
                                        QStringLiteral(" ORDER BY Code"));
        while (rs.next()) {
            const QString code = rs.value(0).toString();
            const QString dscp = rs.value(1).toString();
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
    if (!read) return false;
    if (name4) *name4 = fourth;
    return true;
}

}  // namespace fdHX6
