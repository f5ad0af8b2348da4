/*
 * Fills a grid from query results and writes a grid out as a comma file or through the grid's own
 * save. FGLoadRST and FGLoadRow share recordCells, which turns the current record into one row's
 * cells, and both mark each added row with user value 9 while redraw is off. Redraw comes back on
 * after the guarded body returns. SaveFG2CSV builds the whole file text in memory, checks every
 * cell with CommaCellRefusal (whose message uses CellName), and writes only after all cells have
 * passed.
 */
#include "base/basADOFG.h"

#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QSqlField>
#include <QSqlRecord>

#include "base/Guard.h"
#include "base/TextForms.h"
#include "base/UserText.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "platform/AnsiCodec.h"
#include "platform/Grid.h"
#include "platform/Ui.h"
#include "platform/WholeFile.h"

using platform::Grid;

namespace basADOFG {
namespace {

// The data-type code a recordset reports for a field of this kind.
int fieldTypeCode(const QSqlField& f) {
    // Signed and unsigned integer kinds share one code. Any type not listed here, including an
    // invalid one, gets the variant code.
    switch (f.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
            return 3;  // integer
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return 20;  // big integer
        case QMetaType::Double:
        case QMetaType::Float:
            return 5;  // double
        case QMetaType::Bool:
            return 11;
        case QMetaType::QDateTime:
            return 7;  // date
        case QMetaType::QDate:
            return 133;
        case QMetaType::QTime:
            return 134;
        case QMetaType::QByteArray:
            return 205;  // long binary
        case QMetaType::QString:
            return 202;  // variable-length text
        default:
            return 12;  // variant
    }
}

// Every field of the current record as the cells of one row. The cells are set one by one, so a
// value holding the grid's column separator stays in its own cell. A value that has no text (no
// finite number) is Overflow naming the recordset's database and the field.
QStringList recordCells(const QSqlQuery& rs, int fields) {
    QStringList cells;
    cells.reserve(fields);
    for (int i = 0; i < fields; ++i) cells << basADODB::ValueTextOf(rs, i);
    return cells;
}

void setProperty(QObject* o, const char* name, const QVariant& v) {
    // Only declared properties count. Without this check QObject::setProperty would quietly add a
    // dynamic property instead of failing.
    if (o->metaObject()->indexOfProperty(name) < 0)
        throw RunError(438, QStringLiteral("Object doesn't support this property or method"));
    o->setProperty(name, v);
}

bool isTextType(int code) {
    return code == Grid::flexDTString || code == Grid::flexDTStringC || code == Grid::flexDTStringW;
}
}  // namespace

bool FGLoadRST(Grid& fg, QSqlQuery& rs, long* recCount) {
    bool ok = false;
    const bool ran = basBase::Guard("FGLoadRST", [&] {
        // A freshly executed query sits before its first row, so one step makes the first record
        // current. A query already on a record keeps that record as the first one loaded.
        if (rs.isActive() && rs.at() == QSql::BeforeFirstRow) rs.next();
        if (rs.isActive() && rs.isValid()) {
            fg.setRedraw(false);
            const QSqlRecord rec = rs.record();
            const int fields = rec.count();
            // setRows(1) drops all earlier rows and keeps only the heading row, which the loop
            // below fills with field names.
            fg.setRows(1);
            fg.setCols(fields);
            for (int i = 0; i < fields; ++i) {
                fg.setColDataType(i, fieldTypeCode(rec.field(i)));
                fg.setColFormat(i, QString());
                fg.setTextMatrix(0, i, rec.fieldName(i));
            }
            long n = 0;
            // The loop is do/while because the current record is already valid. Each record is
            // appended at the bottom, so Rows() - 1 is the row just added.
            do {
                fg.AddItemCells(recordCells(rs, fields));
                fg.setRowData(fg.Rows() - 1, 9);
                ++n;
            } while (rs.next());
            if (recCount) *recCount = n;
            ok = true;
        }
    });
    // Redraw is restored even when nothing was loaded, as long as Guard returns.
    fg.setRedraw(true);
    return ran && ok;
}

bool FGLoadRow(Grid& fg, const QString& sql, long* recCount) {
    bool ok = false;
    QSqlQuery rs;
    const bool ran = basBase::Guard("basADOFG_FGLoadRow", [&] {
        // A negative Row() means there is no current row, so nothing runs and the result is false.
        if (fg.Row() >= 0) {
            rs = basADODB::Exec(sql);
            fg.setRedraw(false);
            if (rs.next()) {
                const int fields = rs.record().count();
                int r = fg.Row();
                // When the statement gives no record, the current row stays as it is. Otherwise
                // the row is removed and the records are inserted at its index in order. For
                // example, current row 4 and three records give rows 4, 5 and 6, and row 6 becomes
                // current.
                fg.RemoveItem(r);
                long n = 0;
                do {
                    fg.AddItemCells(recordCells(rs, fields), r);
                    fg.setRowData(r, 9);
                    ++r;
                    ++n;
                } while (rs.next());
                if (recCount) *recCount = n;
                fg.setRow(r - 1);
                ok = true;
            }
        }
    });
    // rs lives outside the lambda so that its result is released even when the body stopped early.
    rs.finish();
    fg.setRedraw(true);
    return ran && ok;
}

void DispElaMsg(QObject* panel, const QString& msg, int beeps) {
    basBase::Guard("DispElaMsg", [&] {
        if (!panel) throw RunError(91, QStringLiteral("Object variable or With block variable not set"));
        setProperty(panel, "Caption", msg);
        setProperty(panel, "FloodPercent", 100);
        platform::ui().doEvents();
        for (int i = 0; i < beeps; ++i) platform::ui().beep();
        basBase::Wait(0.2f);
        setProperty(panel, "FloodPercent", 0);
    });
}

bool SaveFG2CSV(Grid& fg, const QString& fileName) {
    return basBase::GuardValue("SaveFG2CSV", false, [&] {
        // An empty grid writes nothing and returns false without a message.
        if (fg.Rows() <= 0) return false;
        if (!fileName.isEmpty() && QFileInfo::exists(fileName)) {
            basBase::gvMsg = basADODB::LocalMsg(QStringLiteral("FileExist"));
            platform::ui().msgBox(basBase::gvMsg, platform::vbOKOnly, basBase::gsAppTitle);
            return false;
        }
        // A column 0 headed "RNo" is left out of every row, so writing starts at column 1.
        const int first = fg.TextMatrix(0, 0) == QLatin1String("RNo") ? 1 : 0;
        const int cols = fg.Cols();
        QString text;
        for (int r = 0; r < fg.Rows(); ++r) {
            const QStringList& row = fg.rowCells(r);
            for (int c = first; c < cols; ++c) {
                if (c > first) text += ',';
                // A row shorter than the column count gives empty cells.
                QString cell = c < row.size() ? row[c] : QString();
                // Only data rows of text columns are quoted; the heading row is written as it is.
                if (r > 0 && isTextType(fg.ColDataType(c))) cell = basBase::QuotStrVar(cell).toString();
                // The file has no quoting: a cell that would not read back the same stops the save.
                if (const QString why = CommaCellRefusal(fg, r, c, cell); !why.isEmpty()) {
                    basBase::gvMsg = why + QStringLiteral(", 無法存檔");
                    platform::ui().msgBox(basBase::gvMsg, platform::vbOKOnly | platform::vbExclamation,
                                          basBase::gsAppTitle);
                    return false;
                }
                text += cell;
            }
            text += QStringLiteral("\r\n");
        }
        // A new file only, whole or not at all: an existing one is never overwritten.
        const platform::FileWrite written =
            platform::WholeFile::create(fileName, platform::AnsiCodec::encode(text));
        // A failed create becomes run-time error 75, carrying the writer's message for Guard to
        // handle.
        if (!written) throw RunError(75, written.error);
        return true;
    });
}

QString CellName(const Grid& fg, int r, int c) {
    const QString heading = fg.TextMatrix(0, c).trimmed();
    // The row part uses r itself because row 0 is the heading row, and the column part counts from
    // 1. The heading is appended only for a data row whose column has a non-blank heading. For
    // example, r=2, c=0 with heading "Name" gives "第 2 列第 1 欄(Name)".
    return (r == 0 ? QStringLiteral("標題列") : QStringLiteral("第 %1 列").arg(r)) +
           QStringLiteral("第 %1 欄").arg(c + 1) +
           (heading.isEmpty() || r == 0 ? QString() : "(" + heading + ")");
}

QString CommaCellRefusal(const Grid& fg, int r, int c, const QString& text, platform::TextForm form) {
    // An empty result means the cell is usable, and callers test it with isEmpty().
    if (!basBase::TextUsable(text, basBase::TextUse::CommaCell, form))
        return basBase::TextRefusal(CellName(fg, r, c), text, basBase::TextUse::CommaCell, form);
    return QString();
}

void SaveGridWithHeading(Grid& fg, const QString& fileName, int kind) {
    // With no fixed rows the heading becomes an ordinary row, so SaveGrid writes it.
    fg.setFixedRows(0);
    try {
        fg.SaveGrid(fileName, kind);
    } catch (...) {
        // The heading is made fixed again before the error goes on, so a failed save leaves the
        // grid as it was.
        fg.setFixedRows(1);
        throw;
    }
    fg.setFixedRows(1);
}

}  // namespace basADOFG
