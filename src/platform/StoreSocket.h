#pragma once
// The TCP client control of the store link: remote host and port, connect (returns at once; the
// opening is reported by Connect), send, take what has arrived, close; the events Connect,
// DataArrival, Close and Error, and its state.
//
// A non-blocking socket of the system watched by the event loop: the console starts without the
// toolkit's network library and the libraries it loads. A host given by name is looked up on a
// thread of the application's pool; the addresses found are tried in turn. The errors keep the
// toolkit's socket error numbers and texts (10000 + the number; "Connection refused", "Host not
// found", ...).
#include <QByteArray>
#include <QObject>
#include <QString>
#include <vector>

class QSocketNotifier;

namespace platform {

class StoreSocket : public QObject {
    Q_OBJECT
  public:
    enum State { sckClosed = 0, sckConnecting = 6, sckConnected = 7, sckClosing = 8, sckError = 9 };

    explicit StoreSocket(QObject* parent = nullptr);
    ~StoreSocket() override;

    QString RemoteHost;
    int RemotePort = 0;

    void Connect();
    void Close();
    // Writes the bytes of one frame; false when the socket is not open.
    bool SendData(const QByteArray& bytes);
    // Everything received since the last call.
    QByteArray GetData();
    int State() const;

  signals:
    void ConnectEvent();
    void DataArrival(qint64 bytesTotal);
    void CloseEvent();
    void Error(int number, const QString& description);

  public:
    struct Address;  // one address of the host, as the system's look-up gives it

  private:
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
    bool m_announcing = false;  // DataArrival is being handled: new bytes wait for its end
    quint64 m_attempt = 0;      // the Connect a look-up or a queued event belongs to
    std::vector<Address> m_addresses;
    size_t m_next = 0;
    QByteArray m_in, m_out;
    QSocketNotifier* m_reader;
    QSocketNotifier* m_writer;
};

}  // namespace platform
