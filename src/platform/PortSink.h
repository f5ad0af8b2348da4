#pragma once
// Receipt-printer ports. An LPT or COM name is looked up in a table of device paths (entries set
// in code, then the settings application "PortSink", section "Devices", key the upper-case port
// name; defaults LPTn -> /dev/lp(n-1), COMn -> /dev/ttyS(n-1)); a path is never built from the
// caller's text and nothing is ever created. The port keeps its own line settings: nothing here
// sets speed, parity or raw mode (a site sets a serial port with stty).
//
// An open PortSink is the byte sink of one document: every piece is written at once, unbuffered,
// interrupted and short writes completed, and each write waits at most writeTimeoutMs() for the
// device to take its bytes, so an offline printer cannot freeze the program. The device is written
// without blocking: a terminal that expands what it is given (LF to CR LF) can take less than the
// room it reported, and a blocking write would then wait past the deadline.
#include <QString>
#include <functional>
#include <map>

#include "platform/ByteSink.h"

namespace platform {

class PortSink : public ByteSink {
  public:
    // "LPT1".."LPT9", "COM1".."COM99" in any letter case, nothing else.
    static bool isPortName(const QString& name);
    // Device path of a port name (table entry, setting or default), or empty for a name that is
    // no port.
    static QString devicePath(const QString& name);
    // Table overrides (upper-case port name -> device path); tests fill it.
    static void setDevice(const QString& name, const QString& path);
    static void clearDevices();
    // True when the port's device exists and can be opened for writing now (non-blocking, not as
    // a controlling terminal); it is closed again at once, untouched.
    static bool canOpen(const QString& name);

    // The longest a write waits for the device to take its bytes.
    static constexpr int kWriteTimeoutMs = 10000;
    static int writeTimeoutMs();
    // Tests shorten the wait; no argument sets the default back.
    static void setWriteTimeoutMs(int ms = kWriteTimeoutMs);
    // The clock of the deadline, in milliseconds; tests drive it so the full wait passes without
    // real seconds. No argument: the steady clock. The device is asked for room in steps of at
    // most kWaitStepMs real milliseconds, so a clock that runs ahead ends the wait early.
    static constexpr int kWaitStepMs = 50;
    static void setClock(std::function<qint64()> nowMs = {});

    PortSink() = default;
    ~PortSink() override;
    PortSink(const PortSink&) = delete;
    PortSink& operator=(const PortSink&) = delete;

    // Opens the port's device as canOpen does (existing only, write-only, non-blocking, no
    // controlling terminal, close-on-exec). Throws RunError when it cannot.
    void open(const QString& name);
    bool isOpen() const { return m_fd >= 0; }
    // Throws RunError 57 (Device I/O error) when the device refuses the bytes, 24 (Device
    // timeout) when it does not take them in time; bytes written before stay written.
    void write(const QByteArray& bytes) override;
    // Closes the port, ignoring any error of the close.
    void close() noexcept;

  private:
    int m_fd = -1;
};

}  // namespace platform
