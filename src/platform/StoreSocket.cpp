#include "platform/StoreSocket.h"

#include <QTcpSocket>

namespace platform {

StoreSocket::StoreSocket(QObject* parent) : QObject(parent), m_sock(new QTcpSocket(this)) {
    connect(m_sock, &QTcpSocket::connected, this, &StoreSocket::ConnectEvent);
    connect(m_sock, &QTcpSocket::readyRead, this, [this] { emit DataArrival(m_sock->bytesAvailable()); });
    connect(m_sock, &QTcpSocket::disconnected, this, [this] {
        if (!m_closing) emit CloseEvent();
    });
    connect(m_sock, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        if (m_closing || e == QAbstractSocket::RemoteHostClosedError) return;  // a close, not an error
        emit Error(10000 + static_cast<int>(e), m_sock->errorString());
    });
}

StoreSocket::~StoreSocket() = default;

void StoreSocket::Connect() {
    // Dropping an earlier connection is this side's own close, not one from the store.
    m_closing = true;
    m_sock->abort();
    m_closing = false;
    m_sock->connectToHost(RemoteHost, static_cast<quint16>(RemotePort));
}

void StoreSocket::Close() {
    m_closing = true;
    m_sock->abort();
    m_closing = false;
}

bool StoreSocket::SendData(const QByteArray& bytes) {
    if (m_sock->state() != QAbstractSocket::ConnectedState) return false;
    return m_sock->write(bytes) == bytes.size();
}

QByteArray StoreSocket::GetData() {
    return m_sock->readAll();
}

int StoreSocket::State() const {
    switch (m_sock->state()) {
        case QAbstractSocket::UnconnectedState:
            return sckClosed;
        case QAbstractSocket::HostLookupState:
        case QAbstractSocket::ConnectingState:
            return sckConnecting;
        case QAbstractSocket::ConnectedState:
            return sckConnected;
        case QAbstractSocket::ClosingState:
            return sckClosing;
        default:
            return sckError;
    }
}

}  // namespace platform
