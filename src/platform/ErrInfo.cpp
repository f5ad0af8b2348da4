/*
 * Turns the exception being handled into the number and description of a run-time error, and
 * raises the Overflow error.
 */
#include "platform/ErrInfo.h"

#include <new>

ErrInfo ErrInfo::current() {
    ErrInfo e;
    std::exception_ptr p = std::current_exception();
    if (!p) return e;
    try {
        // Rethrowing lets the catch clauses sort the exception by type; RunError and bad_alloc
        // must come before std::exception, which both derive from, or they would read as number 5.
        std::rethrow_exception(p);
    } catch (const RunError& r) {
        e.Number = r.number();
        e.Description = r.description();
    } catch (const std::bad_alloc&) {
        e.Number = 7;
        e.Description = QStringLiteral("Out of memory");
    } catch (const std::exception& x) {
        e.Number = 5;
        e.Description = QString::fromUtf8(x.what());
    } catch (...) {
        e.Number = 5;
        e.Description = QStringLiteral("Invalid procedure call or argument");
    }
    return e;
}

void RaiseOverflow() {
    throw RunError(kErrOverflow, QStringLiteral("Overflow"));
}
