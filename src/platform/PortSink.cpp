#include "platform/PortSink.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/ErrInfo.h"
#include "platform/SettingsStore.h"

namespace platform {
namespace {
std::map<QString, QString>& table() {
    static std::map<QString, QString> t;
    return t;
}
int g_writeTimeoutMs = PortSink::kWriteTimeoutMs;
std::function<qint64()> g_clock;

qint64 nowMs() {
    if (g_clock) return g_clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A write is handed to the device in pieces no larger than a terminal or a pipe takes at once once
// it reports room.
constexpr qsizetype kPiece = 256;

QString reason(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

// Opens the device of a port as canOpen and open do: an existing path only (nothing is created),
// write-only, not as a controlling terminal, non-blocking, close-on-exec. -1 with errno set when
// it cannot.
int openDevice(const QString& name) {
    const QString path = PortSink::devicePath(name);
    if (path.isEmpty()) {
        errno = ENOENT;
        return -1;
    }
    const QByteArray p = path.toLocal8Bit();
    struct stat st {};
    if (::stat(p.constData(), &st) != 0) return -1;  // never created
    return ::open(p.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

// A device whose reader has gone (a pipe) answers a write with SIGPIPE, which would end the
// program. While one is blocked, the write fails with EPIPE instead, and a SIGPIPE it raised is
// taken off the thread before the old mask comes back.
class NoBrokenPipeSignal {
  public:
    NoBrokenPipeSignal() {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        sigset_t pending;
        sigemptyset(&pending);
        sigpending(&pending);
        m_wasPending = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_old);
    }
    ~NoBrokenPipeSignal() {
        if (m_raised && !m_wasPending) {
            const timespec none{0, 0};
            while (sigtimedwait(&m_pipe, nullptr, &none) < 0 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
    }
    void raised() { m_raised = true; }

  private:
    sigset_t m_pipe{}, m_old{};
    bool m_wasPending = false;
    bool m_raised = false;
};
}  // namespace

bool PortSink::isPortName(const QString& name) {
    static const QRegularExpression re("^(LPT[1-9]|COM[1-9][0-9]?)$",
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(name).hasMatch();
}

QString PortSink::devicePath(const QString& name) {
    if (!isPortName(name)) return {};
    const QString up = name.toUpper();
    auto it = table().find(up);
    if (it != table().end()) return it->second;
    const QString set = SettingsStore::get(QStringLiteral("PortSink"), QStringLiteral("Devices"), up);
    if (!set.isEmpty()) return set;
    const int n = up.mid(3).toInt();
    return up.startsWith("LPT") ? QString("/dev/lp%1").arg(n - 1) : QString("/dev/ttyS%1").arg(n - 1);
}

void PortSink::setDevice(const QString& name, const QString& path) {
    table()[name.toUpper()] = path;
}
void PortSink::clearDevices() {
    table().clear();
}

bool PortSink::canOpen(const QString& name) {
    const int fd = openDevice(name);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

int PortSink::writeTimeoutMs() {
    return g_writeTimeoutMs;
}
void PortSink::setWriteTimeoutMs(int ms) {
    g_writeTimeoutMs = ms;
}
void PortSink::setClock(std::function<qint64()> clock) {
    g_clock = std::move(clock);
}

PortSink::~PortSink() {
    close();
}

void PortSink::open(const QString& name) {
    close();
    const int fd = openDevice(name);
    if (fd < 0)
        throw RunError(75, QStringLiteral("Path/File access error (%1: %2)").arg(name, reason(errno)));
    // The device stays non-blocking: a port whose device has no reader is refused at once, and no
    // write can wait beyond its deadline.
    m_fd = fd;
}

void PortSink::write(const QByteArray& bytes) {
    if (m_fd < 0) throw RunError(52, QStringLiteral("Bad file name or number"));
    const qint64 deadline = nowMs() + g_writeTimeoutMs;
    NoBrokenPipeSignal noSignal;
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    // Waits for room in steps, the deadline checked between them. After a write the device
    // refused for want of room although it reported some, the next step waits out its length.
    bool refused = false;
    while (left > 0) {
        const qint64 remaining = deadline - nowMs();
        if (remaining <= 0) throw RunError(24, QStringLiteral("Device timeout"));
        const int step = static_cast<int>(std::min<qint64>(remaining, PortSink::kWaitStepMs));
        if (refused) {
            ::poll(nullptr, 0, step);
            refused = false;
        } else {
            pollfd pfd{m_fd, POLLOUT, 0};
            const int ready = ::poll(&pfd, 1, step);
            if (ready < 0) {
                if (errno == EINTR) continue;
                throw RunError(57, QStringLiteral("Device I/O error (%1)").arg(reason(errno)));
            }
            if (ready == 0) continue;
        }
        const ssize_t n = ::write(m_fd, data, static_cast<size_t>(std::min(left, kPiece)));
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                refused = true;
                continue;
            }
            if (errno == EPIPE) noSignal.raised();
            throw RunError(57, QStringLiteral("Device I/O error (%1)").arg(reason(errno)));
        }
        data += n;
        left -= n;
    }
}

void PortSink::close() noexcept {
    if (m_fd < 0) return;
    ::close(m_fd);  // an error of the close changes nothing for the document
    m_fd = -1;
}

}  // namespace platform
