/*
 * Runs a statement through basADODB and copies its records into a grid, and writes a text into any
 * Qt object that declares a text property. The grid load keeps only the heading row and turns
 * drawing off only while rows are added. Its result is true only when a record arrived and the
 * guard let the body finish.
 */
#include "dialogs/PickLoad.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include "base/Guard.h"
#include "base/TextForms.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "platform/Grid.h"

namespace dialogs {

bool FGLoad_NoRedraw(platform::Grid& pFG, const QString& pvSQL, long* pvRecCount) {
    bool ok = false;
    const auto redraw = [&] { pFG.setRedraw(true); };
    const bool ran = basBase::GuardUndo(QStringLiteral("FGLoad_NoRedraw\r\npvSQL:") + pvSQL, redraw, [&] {
        QSqlQuery rs = basADODB::Exec(pvSQL);
        pFG.setRows(1);
        if (rs.next()) {
            pFG.setRedraw(false);
            const int fields = rs.record().count();
            long n = 0;
            do {
                QStringList cells;
                for (int i = 0; i < fields && i < pFG.Cols(); ++i) {
                    cells << basADODB::ValueTextOf(rs, i);
                }
                pFG.AddItemCells(cells);
                pFG.setRowData(pFG.Rows() - 1, 9);
                ++n;
            } while (rs.next());
            // For example, three records give n = 3 and a count of 4, the heading row included.
            if (pvRecCount) *pvRecCount = n + 1;
            pFG.setRedraw(true);
            ok = true;
        }
    });
    return ran && ok;
}

void setControlText(QObject* control, const QString& text) {
    // Qt's property lookup returns -1 for an undeclared property, so run error 438 is raised
    // instead of setProperty quietly adding a dynamic one.
    if (!control || control->metaObject()->indexOfProperty("text") < 0)
        throw RunError(438, QStringLiteral("Object doesn't support this property or method"));
    control->setProperty("text", text);
}

}  // namespace dialogs
