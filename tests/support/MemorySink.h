#pragma once
// A byte sink in memory for the port documents' tests: it keeps every write apart, so a test sees
// both the bytes and how they were handed over.
#include <QByteArray>
#include <vector>

#include "platform/ByteSink.h"

namespace testsupport {

class MemorySink : public platform::ByteSink {
  public:
    std::vector<QByteArray> writes;

    void write(const QByteArray& bytes) override { writes.push_back(bytes); }
    QByteArray bytes() const {
        QByteArray all;
        for (const QByteArray& w : writes) all += w;
        return all;
    }
};

}  // namespace testsupport
