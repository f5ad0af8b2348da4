#pragma once
// The TCP client control of the store link: remote host and port, connect (returns at once; the
// opening is reported by Connect), send, take what has arrived, close; the events Connect,
// DataArrival, Close and Error, and its state.
#include <QByteArray>
#include <QObject>
#include <QString>

class QTcpSocket;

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

  private:
    QTcpSocket* m_sock;
    bool m_closing = false;
};

}  // namespace platform
