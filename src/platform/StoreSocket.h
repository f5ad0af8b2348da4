#pragma once
// The TCP client control of the store link: remote host and port, connect (returns at once; the
// opening is reported by Connect), send, take what has arrived, close; the events Connect,
// DataArrival, Close and Error, and its state.
//
// A non-blocking socket of the system watched by the event loop: the console starts without the
// toolkit's network library and the libraries it loads. A host given by name is looked up on a
// thread of its own (see Connect); the addresses found are tried in turn. The errors keep the
// toolkit's socket error numbers and texts (10000 + the number; "Connection refused", "Host not
// found", ...).
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QSocketNotifier;
struct addrinfo;

namespace platform {

class StoreSocket : public QObject {
    Q_OBJECT
  public:
    enum State { sckClosed = 0, sckConnecting = 6, sckConnected = 7, sckClosing = 8, sckError = 9 };

    explicit StoreSocket(QObject* parent = nullptr);
    ~StoreSocket() override;

    QString RemoteHost;
    int RemotePort = 0;

    // Starts a connection to RemoteHost and RemotePort; the opening, or its failure, is reported
    // after it returns. A host name is looked up on a thread of the look-ups' own, never one that
    // other work shares: a look-up that finds no such thread free starts one more, up to
    // kMaxLookUpThreads, so a look-up that hangs holds up no other look-up and no other work until
    // that many hang at once (a thread free again serves the next look-up, and one left without
    // work ends after a while). Past the bound a look-up waits for a thread (LookUpWait::Queued).
    // A control that gives up on a look-up (Close, a new Connect, its end) leaves it behind, and
    // the program ends without waiting for it; a look-up left by every control before a thread
    // took it is dropped. A name whose look-up is still under way is not looked up again: the
    // control waits for that look-up's answer, so look-ups of one name that hang never pile up.
    void Connect();
    static constexpr int kMaxLookUpThreads = 16;
    // What the control waits for while it connects to a host name: nothing (no look-up, or its
    // answer is in), a look-up that waits for a thread, or one under way.
    enum class LookUpWait { None, Queued, Running };
    LookUpWait lookUpWait() const;
    void Close();
    // Writes the bytes of one frame; false when the socket is not open.
    bool SendData(const QByteArray& bytes);
    // Everything received since the last call.
    QByteArray GetData();
    int State() const;

    // The system's look-up of a host name, in getaddrinfo's form; the list it gives is freed with
    // freeaddrinfo. Tests put one of their own in place (one that hangs, one that knows names of
    // its own); an empty one puts the system's back. A look-up uses the one in place at its start.
    using LookUpFunction =
        std::function<int(const char* host, const char* service, const addrinfo* hints, addrinfo** list)>;
    static void setLookUpFunction(LookUpFunction lookUp);

  signals:
    void ConnectEvent();
    void DataArrival(qint64 bytesTotal);
    void CloseEvent();
    void Error(int number, const QString& description);

  public:
    struct Address;  // one address of the host, as the system's look-up gives it
    struct LookUp;   // one look-up of a host name, shared by its thread and the controls waiting

  private:
    void lookUpName(const QByteArray& host);
    static void lookUpThread();
    void lookedUp(quint64 attempt, std::vector<Address> found);
    void leaveLookUp();
    void tryAddresses();
    void watch(QSocketNotifier* n);  // enabled on the current socket
    void opening();
    void connected();
    void readable();
    bool announce();
    void writable();
    void flush();
    void ended();
    void peerClosed();
    void fail(int socketError, const QString& text);
    void drop();  // the socket closed and its watchers stopped, the buffers kept

    int m_fd = -1;
    int m_state = sckClosed;
    bool m_announcing = false;         // DataArrival is being handled: new bytes wait for its end
    quint64 m_attempt = 0;             // the Connect a look-up or a queued event belongs to
    std::shared_ptr<LookUp> m_lookUp;  // the look-up this control waits for, if any
    quint16 m_port = 0;                // the port of the connection being made
    std::vector<Address> m_addresses;
    size_t m_next = 0;
    QByteArray m_in, m_out;
    QSocketNotifier* m_reader;
    QSocketNotifier* m_writer;
};

}  // namespace platform
