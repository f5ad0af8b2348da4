#pragma once
// The error guard of every procedure: runs its body and, when the body raises a run-time error,
// reports it under the procedure's log name through one of the three loggers and ends the body
// there. Nothing a body throws goes past the guard, so an event handler never throws.
#include <QString>
#include <type_traits>
#include <utility>

#include "base/basBase.h"

namespace basBase {

// How a guarded procedure reports its error: the box (LogErr), the box with its answer
// (LogErrAsk), or only the ERR file (LogErrSilent), for errors the system passes over.
enum class ErrReport { Box, Ask, Silent };

// Reports the error being handled under logName, as said.
inline void ReportErr(const QString& logName, ErrReport report) {
    switch (report) {
        case ErrReport::Box:
            LogErr(logName);
            break;
        case ErrReport::Ask:
            LogErrAsk(logName);
            break;
        case ErrReport::Silent:
            LogErrSilent(logName);
            break;
    }
}

// Runs body; true when it ran to its end, false when it raised an error (reported as said).
template <class Body>
bool Guard(const QString& logName, Body&& body, ErrReport report = ErrReport::Box) {
    try {
        std::forward<Body>(body)();
        return true;
    } catch (...) {
        ReportErr(logName, report);
        return false;
    }
}

// The guard of a procedure that runs for every row of a long document: its log name is made
// (makeName()) only when there is an error to report under it, not on every call.
template <class MakeName, class Body>
requires std::is_invocable_r_v<QString, MakeName&>
bool Guard(MakeName&& makeName, Body&& body, ErrReport report = ErrReport::Box) {
    try {
        std::forward<Body>(body)();
        return true;
    } catch (...) {
        ReportErr(makeName(), report);
        return false;
    }
}

// The guard of a procedure that must put something back before its error is reported (a flag
// cleared, a button enabled again, an overlay ended): when body raises an error, undo runs first,
// then the report, as the report's box lets events run that must see the state put back.
template <class Undo, class Body>
bool GuardUndo(const QString& logName, Undo&& undo, Body&& body, ErrReport report = ErrReport::Box) {
    return Guard(
        logName,
        [&] {
            try {
                std::forward<Body>(body)();
            } catch (...) {
                std::forward<Undo>(undo)();
                throw;
            }
        },
        report);
}

// The guard for an error the system passes over on purpose: only the ERR file records it.
template <class Body>
bool GuardSilent(const QString& logName, Body&& body) {
    return Guard(logName, std::forward<Body>(body), ErrReport::Silent);
}

// A guarded procedure with a result: the body's value, or fallback once it raised an error
// (reported in the box, or as said).
template <class T, class Body>
T GuardValue(const QString& logName, T fallback, Body&& body, ErrReport report = ErrReport::Box) {
    T result = fallback;
    if (!Guard(
            logName, [&] { result = std::forward<Body>(body)(); }, report))
        return fallback;
    return result;
}

}  // namespace basBase
