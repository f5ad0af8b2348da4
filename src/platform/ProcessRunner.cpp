/*
 * Runs other programs through QProcess. runAndWait merges stdout and stderr, waits up to five
 * seconds for the start, then alternates slices of the UI event loop with state checks until the
 * process ends, passing output to onOutput as it arrives. startDetached and findProgram wrap
 * QProcess and QStandardPaths.
 */
#include "platform/ProcessRunner.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "platform/Ui.h"

namespace platform {

ProcessRunner::Result ProcessRunner::runAndWait(const QString& program, const QStringList& args,
                                                const std::function<void(const QByteArray&)>& onOutput,
                                                int stepMs) {
    Result r;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setInputChannelMode(QProcess::ManagedInputChannel);
    if (onOutput) QObject::connect(&p, &QProcess::readyRead, [&] { onOutput(p.readAll()); });
    p.start(program, args, QIODevice::ReadOnly);
    if (!p.waitForStarted(5000)) {
        r.error = p.errorString();
        return r;
    }
    r.started = true;
    while (p.state() != QProcess::NotRunning) {
        ui().runEventsFor(stepMs, [&] { return p.state() == QProcess::NotRunning; });
        // A zero-timeout wait lets QProcess notice an exit without blocking, when the event slice
        // did not.
        if (p.state() != QProcess::NotRunning) p.waitForFinished(0);
    }
    if (onOutput) {
        // Bytes still buffered after the loop are handed over here, so the last output is not
        // lost.
        QByteArray rest = p.readAll();
        if (!rest.isEmpty()) onOutput(rest);
    }
    r.finished = p.exitStatus() == QProcess::NormalExit;
    r.exitCode = p.exitCode();
    // A crash leaves finished false and puts QProcess's error text in error.
    if (!r.finished) r.error = p.errorString();
    return r;
}

bool ProcessRunner::startDetached(const QString& program, const QStringList& args, qint64* pid) {
    return QProcess::startDetached(program, args, QString(), pid);
}

QString ProcessRunner::findProgram(const QString& program) {
    // A name with a slash is a path: it is checked as it stands, not searched for on PATH.
    if (program.contains('/')) {
        QFileInfo fi(program);
        return fi.isFile() && fi.isExecutable() ? fi.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

}  // namespace platform
