#include "platform/StoreSocket.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QMetaObject>
#include <QSocketNotifier>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace platform {

struct StoreSocket::Address {
    sockaddr_storage addr{};
    socklen_t length = 0;
};

// One look-up of a host name. The thread that runs it holds the look-up and its copy of the name
// and touches nothing else until the answer is in; then, under lookUpMutex(), it hands the answer
// to each control still waiting, through that control's own event loop. A control takes itself off
// the list under the same lock, so the answer never reaches a control that is gone.
struct StoreSocket::LookUp {
    QByteArray host;
    LookUpFunction function;                                // the look-up function in place at its start
    std::vector<std::pair<StoreSocket*, quint64>> waiting;  // each with its Connect
    bool started = false;                                   // a thread has taken it
};

namespace {

// The toolkit's socket error numbers, which the link reports as 10000 + the number.
enum SocketError {
    ConnectionRefusedError = 0,
    HostNotFoundError = 2,
    SocketAccessError = 3,
    SocketResourceError = 4,
    NetworkError = 7,
    AddressInUseError = 8,
    UnsupportedSocketOperationError = 10,
    UnknownSocketError = -1,
};

struct Failure {
    int error;
    QString text;
};

// What a connection that did not open says, as the toolkit words it.
Failure connectFailure(int err) {
    switch (err) {
        case ECONNREFUSED:
        case EINVAL:
            return {ConnectionRefusedError, QStringLiteral("Connection refused")};
        case ETIMEDOUT:
            return {NetworkError, QStringLiteral("Connection timed out")};
        case EHOSTUNREACH:
            return {NetworkError, QStringLiteral("Host unreachable")};
        case ENETUNREACH:
            return {NetworkError, QStringLiteral("Network unreachable")};
        case EADDRINUSE:
            return {NetworkError, QStringLiteral("Address in use")};
        case EADDRNOTAVAIL:
            return {AddressInUseError, QStringLiteral("The address is not available")};
        case EACCES:
        case EPERM:
            return {SocketAccessError, QStringLiteral("Permission denied")};
        case EMFILE:
        case ENFILE:
        case ENOBUFS:
        case ENOMEM:
            return {SocketResourceError, QStringLiteral("Out of resources")};
        case EAFNOSUPPORT:
        case EPROTONOSUPPORT:
            return {UnsupportedSocketOperationError, QStringLiteral("The protocol type is not supported")};
        default:
            return {UnknownSocketError, QStringLiteral("Unknown error")};
    }
}

// The address of a host given as a number (IPv4 or IPv6), with the port.
std::optional<StoreSocket::Address> numericAddress(const QByteArray& host, quint16 port) {
    StoreSocket::Address a;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&a.addr);
    if (inet_pton(AF_INET, host.constData(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        a.length = sizeof(sockaddr_in);
        return a;
    }
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&a.addr);
    if (inet_pton(AF_INET6, host.constData(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        a.length = sizeof(sockaddr_in6);
        return a;
    }
    return std::nullopt;
}

// The addresses of a host name, without a port, in the order the system gives them (IPv4 first
// where the system's order puts it first). Runs on the look-up's own thread.
std::vector<StoreSocket::Address> lookUp(const StoreSocket::LookUpFunction& function,
                                         const QByteArray& host) {
    std::vector<StoreSocket::Address> found;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_ADDRCONFIG;
    addrinfo* list = nullptr;
    const int rc = function ? function(host.constData(), nullptr, &hints, &list)
                            : ::getaddrinfo(host.constData(), nullptr, &hints, &list);
    if (rc != 0) return found;
    for (addrinfo* i = list; i; i = i->ai_next) {
        if (i->ai_family != AF_INET && i->ai_family != AF_INET6) continue;
        StoreSocket::Address a;
        std::memcpy(&a.addr, i->ai_addr, i->ai_addrlen);
        a.length = i->ai_addrlen;
        found.push_back(a);
    }
    freeaddrinfo(list);
    return found;
}

void setPort(StoreSocket::Address& a, quint16 port) {
    if (a.addr.ss_family == AF_INET) reinterpret_cast<sockaddr_in*>(&a.addr)->sin_port = htons(port);
    if (a.addr.ss_family == AF_INET6) reinterpret_cast<sockaddr_in6*>(&a.addr)->sin6_port = htons(port);
}

// The lock of the look-ups' shared state, the names being looked up and the look-up function in
// place. Never destroyed: a look-up's thread may still end after the program's static objects.
std::mutex& lookUpMutex() {
    static auto* m = new std::mutex;
    return *m;
}
std::map<QByteArray, std::shared_ptr<StoreSocket::LookUp>>& lookUpsRunning() {
    static auto* m = new std::map<QByteArray, std::shared_ptr<StoreSocket::LookUp>>;
    return *m;
}
StoreSocket::LookUpFunction& lookUpFunction() {
    static auto* f = new StoreSocket::LookUpFunction;
    return *f;
}

// The look-ups waiting for a thread, how many threads there are and how many of them wait for a
// look-up; under lookUpMutex().
struct LookUpThreads {
    std::condition_variable work;
    std::deque<std::shared_ptr<StoreSocket::LookUp>> queue;
    int idle = 0;
    int alive = 0;
};
LookUpThreads& lookUpThreads() {
    static auto* t = new LookUpThreads;
    return *t;
}
// How long a look-up thread without work waits for another before it ends.
constexpr std::chrono::seconds kLookUpThreadIdle{30};

}  // namespace

void StoreSocket::setLookUpFunction(LookUpFunction lookUp) {
    const std::lock_guard<std::mutex> lock(lookUpMutex());
    lookUpFunction() = std::move(lookUp);
}

// The two watchers of the socket, made once and pointed at each new socket: a watcher stopped
// in its own event stays, where one deleted later would wait for the outermost event loop.
StoreSocket::StoreSocket(QObject* parent)
    : QObject(parent),
      m_reader(new QSocketNotifier(QSocketNotifier::Read, this)),
      m_writer(new QSocketNotifier(QSocketNotifier::Write, this)) {
    connect(m_reader, &QSocketNotifier::activated, this, [this] { readable(); });
    connect(m_writer, &QSocketNotifier::activated, this, [this] { writable(); });
}

StoreSocket::~StoreSocket() {
    ++m_attempt;
    leaveLookUp();
    drop();
}

void StoreSocket::watch(QSocketNotifier* n) {
    if (n->isEnabled()) return;
    n->setSocket(m_fd);
    n->setEnabled(true);
}

void StoreSocket::drop() {
    m_reader->setEnabled(false);
    m_writer->setEnabled(false);
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

void StoreSocket::Connect() {
    // Dropping an earlier connection is this side's own close, not one from the store.
    Close();
    const quint64 attempt = m_attempt;
    const QByteArray host = RemoteHost.trimmed().toUtf8();
    m_port = static_cast<quint16>(RemotePort);
    m_state = sckConnecting;
    m_next = 0;
    if (const std::optional<Address> a = numericAddress(host, m_port)) {
        m_addresses.push_back(*a);
    } else if (!host.isEmpty()) {
        return lookUpName(host);
    }
    // The opening, or its failure, is reported from the event loop, after Connect returns.
    QMetaObject::invokeMethod(
        this,
        [this, attempt] {
            if (attempt != m_attempt) return;
            if (m_addresses.empty()) return fail(HostNotFoundError, QStringLiteral("Host not found"));
            tryAddresses();
        },
        Qt::QueuedConnection);
}

// Waits for the look-up of host: the one under way for that name, else a new one handed to a
// look-up thread. The answer comes back through this control's event loop.
void StoreSocket::lookUpName(const QByteArray& host) {
    const quint64 attempt = m_attempt;
    const std::lock_guard<std::mutex> lock(lookUpMutex());
    std::shared_ptr<LookUp>& running = lookUpsRunning()[host];
    const bool start = !running;
    if (start) {
        running = std::make_shared<LookUp>();
        running->host = host;
    }
    running->waiting.emplace_back(this, attempt);
    m_lookUp = running;
    if (!start) return;
    running->function = lookUpFunction();
    // A look-up thread waiting for work takes it; else one more is started, up to the bound; past
    // it the look-up waits for the first thread that is free again.
    LookUpThreads& threads = lookUpThreads();
    threads.queue.push_back(running);
    if (threads.idle >= static_cast<int>(threads.queue.size())) return threads.work.notify_one();
    if (threads.alive >= kMaxLookUpThreads) return;
    try {
        std::thread(&StoreSocket::lookUpThread).detach();
        ++threads.alive;
    } catch (const std::system_error&) {
        // No thread to be had: the system is out of resources, said after Connect returns.
        threads.queue.pop_back();
        lookUpsRunning().erase(host);
        m_lookUp.reset();
        QMetaObject::invokeMethod(
            this,
            [this, attempt] {
                if (attempt == m_attempt) fail(SocketResourceError, QStringLiteral("Out of resources"));
            },
            Qt::QueuedConnection);
    }
}

// A look-up thread: runs the look-ups handed to it one after the other, and ends once it has
// waited kLookUpThreadIdle for another in vain. A look-up that hangs holds its own thread only;
// the threads of those that answered serve the next without being made again. It touches only
// the look-ups' shared state, never destroyed, so it may outlive every other object of the program.
void StoreSocket::lookUpThread() {
    LookUpThreads& threads = lookUpThreads();
    std::unique_lock<std::mutex> lock(lookUpMutex());
    for (;;) {
        ++threads.idle;
        const bool handed =
            threads.work.wait_for(lock, kLookUpThreadIdle, [&] { return !threads.queue.empty(); });
        --threads.idle;
        if (!handed) {
            --threads.alive;
            return;
        }
        const std::shared_ptr<LookUp> l = std::move(threads.queue.front());
        threads.queue.pop_front();
        l->started = true;
        lock.unlock();
        const std::vector<Address> found = lookUp(l->function, l->host);
        lock.lock();
        auto& all = lookUpsRunning();
        if (auto it = all.find(l->host); it != all.end() && it->second == l) all.erase(it);
        for (const auto& w : l->waiting)
            QMetaObject::invokeMethod(
                w.first, [socket = w.first, at = w.second, found] { socket->lookedUp(at, found); },
                Qt::QueuedConnection);
        l->waiting.clear();
    }
}

void StoreSocket::lookedUp(quint64 attempt, std::vector<Address> found) {
    if (attempt != m_attempt) return;
    m_lookUp.reset();
    if (found.empty()) return fail(HostNotFoundError, QStringLiteral("Host not found"));
    for (Address& a : found) setPort(a, m_port);
    m_addresses = std::move(found);
    tryAddresses();
}

// This control no longer waits for its look-up: the answer, whenever it comes, is not handed to it.
// A look-up that no control waits for any more and that no thread has taken is dropped.
void StoreSocket::leaveLookUp() {
    if (!m_lookUp) return;
    const std::lock_guard<std::mutex> lock(lookUpMutex());
    auto& w = m_lookUp->waiting;
    w.erase(std::remove_if(w.begin(), w.end(), [this](const auto& e) { return e.first == this; }), w.end());
    if (w.empty() && !m_lookUp->started) {
        auto& queue = lookUpThreads().queue;
        queue.erase(std::remove(queue.begin(), queue.end(), m_lookUp), queue.end());
        auto& all = lookUpsRunning();
        if (auto it = all.find(m_lookUp->host); it != all.end() && it->second == m_lookUp) all.erase(it);
    }
    m_lookUp.reset();
}

StoreSocket::LookUpWait StoreSocket::lookUpWait() const {
    if (!m_lookUp) return LookUpWait::None;
    const std::lock_guard<std::mutex> lock(lookUpMutex());
    return m_lookUp->started ? LookUpWait::Running : LookUpWait::Queued;
}

// Connects to the next address; the last address's failure is the one reported.
void StoreSocket::tryAddresses() {
    int lastError = ECONNREFUSED;
    while (m_next < m_addresses.size()) {
        const Address& a = m_addresses[m_next++];
        drop();
        m_fd = ::socket(a.addr.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (m_fd < 0) {
            lastError = errno;
            continue;
        }
        if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&a.addr), a.length) == 0) return connected();
        if (errno == EINPROGRESS || errno == EINTR) return watch(m_writer);  // the opening, or its failure
        lastError = errno;
    }
    const Failure f = connectFailure(lastError);
    fail(f.error, f.text);
}

// The socket being opened can be written to: opened, or refused.
void StoreSocket::opening() {
    m_writer->setEnabled(false);
    int err = 0;
    socklen_t len = sizeof err;
    if (::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
    if (err == 0) return connected();
    if (m_next < m_addresses.size()) return tryAddresses();
    const Failure f = connectFailure(err);
    fail(f.error, f.text);
}

void StoreSocket::connected() {
    m_writer->setEnabled(false);
    m_state = sckConnected;
    watch(m_reader);
    emit ConnectEvent();
    if (m_state == sckConnected && !m_out.isEmpty()) flush();
}

// Takes what has arrived; a handler of DataArrival that waits in the event loop while bytes come
// sees them all at its next GetData, and what is left when it returns is announced again.
void StoreSocket::readable() {
    bool closed = false;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(m_fd, buf, sizeof buf);
        if (n > 0) {
            m_in.append(buf, n);
            if (static_cast<size_t>(n) < sizeof buf) break;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        closed = true;  // end of the stream, or the connection reset by the store
        break;
    }
    const quint64 attempt = m_attempt;
    if (announce() && attempt == m_attempt && !m_in.isEmpty() && !closed)
        QMetaObject::invokeMethod(
            this,
            [this, attempt] {
                if (attempt == m_attempt) announce();
            },
            Qt::QueuedConnection);
    if (closed && attempt == m_attempt && m_fd >= 0) peerClosed();
}

// DataArrival for the bytes not taken yet, unless a handler of it is still running (it takes
// them at its next GetData); true when it was emitted.
bool StoreSocket::announce() {
    if (m_in.isEmpty() || m_announcing) return false;
    m_announcing = true;
    emit DataArrival(m_in.size());
    m_announcing = false;
    return true;
}

// The connection over, from the other side or by an error: nothing more is sent, and what a
// look-up or a queued event of it would still do is dropped.
void StoreSocket::ended() {
    leaveLookUp();
    drop();
    m_out.clear();
    m_state = sckClosed;
    ++m_attempt;
}

void StoreSocket::peerClosed() {
    ended();
    emit CloseEvent();
}

bool StoreSocket::SendData(const QByteArray& bytes) {
    if (m_state != sckConnected) return false;
    m_out.append(bytes);
    flush();
    return true;
}

void StoreSocket::flush() {
    while (!m_out.isEmpty() && m_fd >= 0) {
        const ssize_t n = ::send(m_fd, m_out.constData(), static_cast<size_t>(m_out.size()), MSG_NOSIGNAL);
        if (n > 0) {
            m_out.remove(0, n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return watch(m_writer);
        return peerClosed();  // the store closed or reset the connection
    }
    m_writer->setEnabled(false);
}

void StoreSocket::writable() {
    if (m_state == sckConnecting) return opening();
    flush();
}

void StoreSocket::fail(int socketError, const QString& text) {
    ended();
    emit Error(10000 + socketError, text);
}

// This side's close: no event, and nothing left to take.
void StoreSocket::Close() {
    ended();
    m_in.clear();
    m_addresses.clear();
}

QByteArray StoreSocket::GetData() {
    QByteArray all;
    all.swap(m_in);
    return all;
}

int StoreSocket::State() const {
    return m_state;
}

}  // namespace platform
