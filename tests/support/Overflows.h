#pragma once
// A figure read in a test where it may be the run-time error Overflow (platform/ErrInfo.h): the
// value read, or none for Overflow; any other error passes as it is.
//
//   QCOMPARE(testsupport::ReadOrOverflow([&] { return FigureVal(text); }), want);
//   QVERIFY(testsupport::Overflows([&] { WholeOf<int>(QVariant("1e400")); }));
#include <optional>
#include <type_traits>

#include "platform/ErrInfo.h"

namespace testsupport {

// What read gives, or none where it raises Overflow.
template <class Read>
auto ReadOrOverflow(Read&& read) -> std::optional<std::decay_t<std::invoke_result_t<Read>>> {
    try {
        return read();
    } catch (const RunError& e) {
        if (!IsOverflow(e)) throw;
        return std::nullopt;
    }
}

// Whether body raises Overflow.
template <class Body>
bool Overflows(Body&& body) {
    try {
        body();
        return false;
    } catch (const RunError& e) {
        if (!IsOverflow(e)) throw;
        return true;
    }
}

}  // namespace testsupport
