#include <QFile>
#include <QFileInfo>
#include <QtGlobal>
#include <cerrno>

#include "base/basBase.h"
#include "platform/AnsiCodec.h"
#include "platform/Ui.h"
#include "platform/WholeFile.h"

namespace basBase {
namespace {
// True when the file of size bytes ends with a line end (an empty file counts as ending one).
bool endsLine(QFile& f, qint64 size) {
    if (size <= 0) return true;
    char last = 0;
    return f.seek(size - 1) && f.getChar(&last) && last == '\n';
}

// Appends one record (a LOG line or an ERR record) whole or not at all, on a line of its own.
// Unbuffered, so a write that fails is known at once and nothing is left in a buffer for the
// close to write later. A write cut short (a disk that fills during it) is taken back: the file is
// cut back to its old length, so no part of a record stays. A file that ends inside a line (a
// record of another writer, or one cut by a kill) gets a line end first, so the record is never
// glued to it.
void appendAnsi(const QString& path, const QString& text) {
    if (path.isEmpty()) return;
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered))
        throw RunError(75, platform::WriteFailureText(path, errno));
    const qint64 before = f.size();
    QByteArray b = platform::AnsiCodec::encode(text);
    if (!endsLine(f, before)) b.prepend("\r\n");
    if (f.write(b) != b.size()) {
        const int err = errno;
        f.resize(before);
        throw RunError(57, platform::WriteFailureText(path, err));
    }
}

void trim(const QString& path, int limitKB) {
    if (path.isEmpty()) return;
    QFileInfo fi(path);
    if (fi.exists() && fi.size() > static_cast<qint64>(limitKB) * 1024) QFile::remove(path);
}

int report(const QString& logName, const ErrInfo& err, bool showBox) {
    auto& u = platform::ui();
    if (showBox) u.beep();
    QString text = ErrReportText(logName, err);
    try {
        appendAnsi(gsErrFile, ErrRecord(logName, err, u.now()));
    } catch (const RunError& e) {
        // The ERR file cannot take the record: it goes to the standard error stream, and the box
        // says that it is not in the ERR file, and why, so no one looks for it there.
        qWarning("%s: the error record of %s could not be written to %s", qPrintable(gsAppTitle),
                 qPrintable(logName), qPrintable(gsErrFile));
        text += QStringLiteral("此錯誤未記入錯誤記錄檔: ") + e.description() + QStringLiteral("\r\n");
    }
    int answer = platform::vbOK;
    if (showBox) {
        answer = u.msgBox(text, platform::vbOKOnly | platform::vbExclamation, gsAppTitle);
        u.setWaitCursor(false);
    }
    return answer;
}
}  // namespace

QString LogLine(const QString& msg, const QDateTime& when) {
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" => ") + msg +
           QStringLiteral("\r\n");
}

QString ErrReportText(const QString& logName, const ErrInfo& err) {
    return QStringLiteral("處理程序: (") + logName + QStringLiteral(")\r\n") +
           QStringLiteral("執行錯誤, 代碼: ") + QString::number(err.Number) + QStringLiteral("\r\n") +
           QStringLiteral("訊息: \r\n") + QStringLiteral("     ") + err.Description + QStringLiteral("\r\n") +
           QStringLiteral("\r\n");
}

QString ErrRecord(const QString& logName, const ErrInfo& err, const QDateTime& when) {
    return when.toString(QStringLiteral("'**記錄時間 - 'yy/MM/dd, HH:mm:ss' '")) + QStringLiteral("\r\n") +
           ErrReportText(logName, err);
}

void WriteLog(const QString& msg) {
    try {
        appendAnsi(gsLogFile, LogLine(msg, platform::ui().now()));
    } catch (...) {
        LogErrSilent("WriteLog");
    }
}

void LogErr(const QString& logName, const ErrInfo& err) {
    report(logName, err, true);
}
int LogErrAsk(const QString& logName, const ErrInfo& err) {
    return report(logName, err, true);
}
void LogErrSilent(const QString& logName, const ErrInfo& err) {
    report(logName, err, false);
}
void TrimLogFile(int limitKB) {
    trim(gsLogFile, limitKB);
}
void TrimErrFile(int limitKB) {
    trim(gsErrFile, limitKB);
}

}  // namespace basBase
