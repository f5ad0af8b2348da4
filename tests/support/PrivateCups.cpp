/*
 * Runs a cupsd of the test's own and reads back what its CUPS-PDF queues print. start() checks for
 * root, cupsd and the backend's files, writes a configuration into a new temporary folder whose
 * socket only root can reach, starts the server, points CUPS_SERVER at the socket and polls until
 * a connection succeeds. addPdfQueue and run drive the command-line tools against that server,
 * while jobCount and waitForPdf ask it for jobs through libcups, which reads the same CUPS_SERVER.
 * stop() ends the server and removes what the backend left under the token, along with each
 * queue's log. start must run first, since waitForPdf and logTail read the temporary folder.
 */
#include "support/PrivateCups.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <cups/cups.h>
#include <sys/prctl.h>
#include <unistd.h>
#include <csignal>

namespace testsupport {
namespace {

const char* const kBackend = "/usr/lib/cups/backend/cups-pdf";
const char* const kPpd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
const char* const kBackendLogs = "/var/log/cups";
// Bounds the server's start, its first answer, and each tool run in run().
constexpr int kStartMs = 20000;

// The backend's built-in output folder for the jobs of this process's user.
QString backendOutFolder() {
    // cupsUser gives the user name libcups sends with requests, so the folder is the one the
    // backend writes this process's jobs to.
    return QStringLiteral("/var/spool/cups-pdf/") + QString::fromLocal8Bit(cupsUser());
}

QString backendLog(const QString& queue) {
    // For the queue "hxq4321a" this gives "/var/log/cups/cups-pdf-hxq4321a_log".
    return QStringLiteral("%1/cups-pdf-%2_log").arg(QLatin1String(kBackendLogs), queue);
}

bool writeFile(const QString& path, const QString& text) {
    QFile f(path);
    // Truncate replaces what an earlier run left in the file; write returns -1 on failure, so only
    // that counts as an error.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0;
}

QString jobStateName(int state) {
    // Indexed from IPP_JSTATE_PENDING (3): processing (5) gives names[2], "processing"; any value
    // outside 3..9 is printed as its number.
    static const char* const names[] = {"pending",  "held",    "processing", "stopped",
                                        "canceled", "aborted", "completed"};
    if (state < IPP_JSTATE_PENDING || state > IPP_JSTATE_COMPLETED) return QString::number(state);
    return QString::fromLatin1(names[state - IPP_JSTATE_PENDING]);
}

struct JobInfo {
    // 0 stands for no job; waitForPdf relies on this to tell an empty queue.
    int id = 0;
    int state = 0;
};

// The jobs of a queue on the server CUPS_SERVER names; every job, or the unfinished ones.
std::vector<JobInfo> jobsOf(const QString& queue, bool unfinishedOnly) {
    cups_job_t* jobs = nullptr;
    const QByteArray name = queue.toLocal8Bit();
    // Asks for the jobs of every user (myjobs is 0); when n is not positive the loop adds nothing.
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, name.constData(), 0,
                               unfinishedOnly ? CUPS_WHICHJOBS_ACTIVE : CUPS_WHICHJOBS_ALL);
    std::vector<JobInfo> out;
    for (int i = 0; i < n; ++i) out.push_back({jobs[i].id, int(jobs[i].state)});
    // The ids and states are copied out before the array libcups allocated is freed.
    cupsFreeJobs(n, jobs);
    return out;
}

}  // namespace

// For pid 4321 the token is "hxq4321"; two runs alive at the same time have different pids, so
// their tokens differ.
PrivateCups::PrivateCups() : m_token(QStringLiteral("hxq%1").arg(QCoreApplication::applicationPid())) {
    // Merged channels let the failure message in start() carry both the server's stdout and its
    // stderr.
    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
}

PrivateCups::~PrivateCups() {
    // Stopping here also covers a test that failed or returned early.
    stop();
}

QString PrivateCups::start() {
    if (geteuid() != 0)
        return QStringLiteral(
                   "the CUPS-PDF backend runs only under a cupsd started as root; this "
                   "test runs as uid %1 (run it as root, as CI does)")
            .arg(geteuid());
    // With paths given, findExecutable looks only in /usr/sbin and /sbin.
    const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {"/usr/sbin", "/sbin"});
    if (cupsd.isEmpty())
        return QStringLiteral("cupsd not found: the package cups is missing (scripts/setup.sh)");
    if (!QFileInfo::exists(kBackend) || !QFileInfo::exists(kPpd))
        return QStringLiteral(
                   "%1 or %2 is missing: the package printer-driver-cups-pdf is missing "
                   "(scripts/setup.sh)")
            .arg(kBackend, kPpd);

    // The socket's path must stay short (a Unix socket path holds at most 107 bytes).
    m_dir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/hxcups-XXXXXX"));
    if (!m_dir->isValid()) return QStringLiteral("no private folder for cupsd: ") + m_dir->errorString();
    const QString root = m_dir->path();
    // The filters run as the server's user lp: they pass through the folder to the spool; only
    // root reaches the socket, so only this test (and root) talks to the server.
    QFile::setPermissions(
        root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    QDir(root).mkpath(QStringLiteral("log"));
    QDir(root).mkpath(QStringLiteral("sock"));
    // The socket folder is owner-only (root), so no other user can reach the server through it.
    QFile::setPermissions(root + QStringLiteral("/sock"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Under "/tmp/hxcups-XXXXXX" this path is about 33 bytes, well within the socket limit.
    m_socket = root + QStringLiteral("/sock/cups.sock");

    // The server listens only on the private socket. Job history keeps completed jobs listed, so
    // jobsOf can see IPP_JSTATE_COMPLETED, and kept job files leave the spool copy that waitForPdf
    // copies to sent.
    const QString conf = QStringLiteral(
                             "Listen %1\n"
                             "LogLevel info\n"
                             "Browsing No\n"
                             "BrowseLocalProtocols none\n"
                             "WebInterface No\n"
                             "DefaultShared No\n"
                             "PreserveJobHistory Yes\n"
                             "PreserveJobFiles Yes\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                             .arg(m_socket);
    // Every server folder lies under the temporary root; logTail reads log/error_log from here.
    const QString files = QStringLiteral(
                              "ServerRoot %1\n"
                              "RequestRoot %1/spool\n"
                              "CacheDir %1/cache\n"
                              "StateDir %1/state\n"
                              "ErrorLog %1/log/error_log\n"
                              "AccessLog %1/log/access_log\n"
                              "PageLog %1/log/page_log\n"
                              "User lp\n"
                              "Group lp\n"
                              "SystemGroup root\n")
                              .arg(root);
    if (!writeFile(root + QStringLiteral("/cupsd.conf"), conf) ||
        !writeFile(root + QStringLiteral("/cups-files.conf"), files))
        return QStringLiteral("the configuration of cupsd cannot be written in ") + root;

    m_cupsd.setProgram(cupsd);
    // -f keeps cupsd in the foreground, so QProcess holds its pid and stop() can end it.
    m_cupsd.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/cupsd.conf"),
                          QStringLiteral("-s"), root + QStringLiteral("/cups-files.conf")});
    // The server ends with the test process, should the test die before it stops the server.
    m_cupsd.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_cupsd.start();
    if (!m_cupsd.waitForStarted(kStartMs))
        return QStringLiteral("cupsd could not be started: ") + m_cupsd.errorString();

    // Set only once the process runs; libcups calls and tools started afterwards inherit it.
    qputenv("CUPS_SERVER", m_socket.toLocal8Bit());
    // The user's own choice of printer must not take the place of the server's default.
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");

    // Each round checks whether cupsd has already exited, then tries to connect once the socket
    // file exists, and pauses 50 ms between tries.
    const QDeadlineTimer deadline(kStartMs);
    while (!deadline.hasExpired()) {
        if (m_cupsd.state() == QProcess::NotRunning)
            return QStringLiteral("cupsd ended at its start (exit code %1): %2\n%3")
                .arg(m_cupsd.exitCode())
                .arg(QString::fromLocal8Bit(m_cupsd.readAll()), logTail());
        if (QFileInfo::exists(m_socket)) {
            QLocalSocket probe;
            probe.connectToServer(m_socket);
            // An empty result means the server answered.
            if (probe.waitForConnected(500)) return {};
        }
        QThread::msleep(50);
    }
    return QStringLiteral("cupsd did not answer on %1 within %2 ms\n%3")
        .arg(m_socket)
        .arg(kStartMs)
        .arg(logTail());
}

void PrivateCups::stop() {
    // terminate sends SIGTERM; kill follows only if the server has not ended within 10 s.
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(10000)) {
            m_cupsd.kill();
            m_cupsd.waitForFinished(5000);
        }
    }
    // What the backend wrote for this server: a PDF never collected and the log of each queue.
    const QDir out(backendOutFolder());
    // Job titles begin with the token, so the backend's file names do too: "hxq4321*" matches only
    // this server's leftovers.
    for (const QString& f : out.entryList({m_token + QStringLiteral("*")}, QDir::Files))
        QFile::remove(out.filePath(f));
    for (const QString& q : std::as_const(m_queues)) QFile::remove(backendLog(q));
    m_queues.clear();
    // Dropping the QTemporaryDir deletes the configuration, spool and logs with it.
    m_dir.reset();
}

// The tool inherits this process's environment, including the CUPS_SERVER set by start().
QString PrivateCups::run(const QString& tool, const QStringList& args) const {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(tool, args);
    // waitForFinished also returns false when the tool could not be started at all.
    if (!p.waitForFinished(kStartMs)) return tool + QStringLiteral(" did not finish: ") + p.errorString();
    // A crash counts as a failure even if its exit code reads 0.
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return {};
    return QStringLiteral("%1 %2 failed (exit code %3): %4")
        .arg(tool, args.join(QLatin1Char(' ')))
        .arg(p.exitCode())
        .arg(QString::fromLocal8Bit(p.readAll()));
}

QString PrivateCups::addPdfQueue(const QString& name, bool makeDefault) {
    // The queue's PostScript step goes through pdftocairo: through ghostscript, the glyphs of the
    // PDF the backend makes lose their characters and pdftotext reads nothing from it.
    QString why =
        run(QStringLiteral("lpadmin"), {"-p", name, "-E", "-v", "cups-pdf:/" + name, "-P", kPpd, "-o",
                                        "pdftops-renderer-default=pdftocairo", "-o", "LogType=1"});
    // The queue is recorded only once it exists, so stop() removes only logs of queues that were
    // added.
    if (why.isEmpty()) m_queues << name;
    // The default is set only after the queue was added.
    if (why.isEmpty() && makeDefault) why = run(QStringLiteral("lpadmin"), {"-d", name});
    return why;
}

int PrivateCups::jobCount(const QString& queue, bool unfinishedOnly) const {
    return static_cast<int>(jobsOf(queue, unfinishedOnly).size());
}

QString PrivateCups::waitForPdf(const QString& queue, const QString& titleToken, const QString& printed,
                                const QString& sent, int timeoutMs) const {
    const QDeadlineTimer deadline(timeoutMs);
    JobInfo last;
    while (!deadline.hasExpired()) {
        // Reset on every round, so last is the job with the highest id in this poll, which is the
        // newest.
        last = JobInfo();
        for (const JobInfo& j : jobsOf(queue, false))
            if (j.id > last.id) last = j;
        // An empty queue fails at once, without waiting out the timeout.
        if (last.id == 0) return QStringLiteral("no job reached the queue ") + queue;
        // Stopped, canceled and aborted jobs will not produce a PDF, so waiting further is
        // pointless.
        if (last.state == IPP_JSTATE_STOPPED || last.state == IPP_JSTATE_CANCELED ||
            last.state == IPP_JSTATE_ABORTED)
            return QStringLiteral("job %1 of %2 ended %3\n%4")
                .arg(last.id)
                .arg(queue, jobStateName(last.state), logTail());
        // Leaving the loop keeps last as the completed job.
        if (last.state == IPP_JSTATE_COMPLETED) break;
        QThread::msleep(50);
    }
    if (last.state != IPP_JSTATE_COMPLETED)
        return QStringLiteral("job %1 of %2 still %3 after %4 ms\n%5")
            .arg(last.id)
            .arg(queue, jobStateName(last.state))
            .arg(timeoutMs)
            .arg(logTail());
    // The backend names the file after the title (lower case, blanks to "_", cut to 64
    // characters) and ends it with the job's number.
    const QDir out(backendOutFolder());
    // For job 7 the pattern becomes "hxq4321*-job_7.pdf"; only the first match is used.
    const QString suffix = QStringLiteral("-job_%1.pdf").arg(last.id);
    for (const QString& f :
         out.entryList({titleToken.toLower() + QStringLiteral("*") + suffix}, QDir::Files)) {
        // QFile::rename does not overwrite, so an older file at printed is removed first.
        QFile::remove(printed);
        if (!QFile::rename(out.filePath(f), printed))
            return QStringLiteral("%1 cannot be moved to %2").arg(out.filePath(f), printed);
        const QString jobFile =
            m_dir->filePath(QStringLiteral("spool/d%1-001").arg(last.id, 5, 10, QLatin1Char('0')));
        // QFile::copy does not overwrite either.
        QFile::remove(sent);
        if (!QFile::copy(jobFile, sent))
            return QStringLiteral("%1 cannot be copied to %2").arg(jobFile, sent);
        return {};
    }
    return QStringLiteral("job %1 of %2 completed, but %3 holds no %4*%5\n%6")
        .arg(last.id)
        .arg(queue, out.path(), titleToken.toLower(), suffix, logTail());
}

QString PrivateCups::logTail(int lines) const {
    // Before start() or after stop() there is no folder, so there is nothing to read.
    if (!m_dir) return {};
    QFile f(m_dir->filePath(QStringLiteral("log/error_log")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    // SkipEmptyParts drops the empty piece after the trailing newline.
    const QStringList all = QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // With 100 lines and lines = 20 the slice starts at 80; with 5 lines it starts at 0 and keeps
    // all of them.
    return QStringLiteral("cupsd's error log:\n") +
           all.mid(std::max<qsizetype>(0, all.size() - lines)).join('\n');
}

}  // namespace testsupport
