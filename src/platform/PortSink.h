#pragma once
// Receipt-printer ports. An LPT or COM name is looked up in a table of device paths (settings,
// defaults LPTn -> /dev/lp(n-1), COMn -> /dev/ttyS(n-1)); a path is never built from the
// caller's text and nothing is ever created. Opens keep the port's own line settings.
#include <QString>
#include <map>

namespace platform {

class PortSink {
  public:
    // "LPT1".."LPT9", "COM1".."COM99" in any letter case, nothing else.
    static bool isPortName(const QString& name);
    // Device path of a port name (table entry or default), or empty for a name that is no port.
    static QString devicePath(const QString& name);
    // Table overrides (upper-case port name -> device path); tests and the settings fill it.
    static void setDevice(const QString& name, const QString& path);
    static void clearDevices();
    // True when the port's device exists and can be opened for writing now (non-blocking, not as
    // a controlling terminal); it is closed again at once, untouched.
    static bool canOpen(const QString& name);
};

}  // namespace platform
