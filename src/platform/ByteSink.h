#pragma once
// Where the bytes of a receipt-printer document go: a port (PortSink) or, in tests, memory. A
// document hands over each command or line as one piece; the sink takes all of it or raises the
// run-time error that stops the document.
#include <QByteArray>

namespace platform {

class ByteSink {
  public:
    virtual ~ByteSink() = default;
    // Writes every byte of one piece, at once and unbuffered; throws RunError when it cannot.
    virtual void write(const QByteArray& bytes) = 0;
};

}  // namespace platform
