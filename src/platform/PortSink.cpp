#include "platform/PortSink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QRegularExpression>

namespace platform {
namespace {
std::map<QString, QString>& table() {
    static std::map<QString, QString> t;
    return t;
}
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
    const QString path = devicePath(name);
    if (path.isEmpty()) return false;
    const QByteArray p = path.toLocal8Bit();
    struct stat st {};
    if (::stat(p.constData(), &st) != 0) return false;  // never created
    int fd = ::open(p.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

}  // namespace platform
