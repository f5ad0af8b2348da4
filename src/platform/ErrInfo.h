#pragma once
// The run-time error a procedure's handler caught: its number and description. Procedures throw
// RunError (or let a std::exception through) and catch it at their own boundary; the loggers read
// the error being handled from the current exception, as the system's handlers read theirs.
#include <QString>
#include <cmath>
#include <exception>

struct ErrInfo {
    long Number = 0;
    QString Description;
    // The error of the exception being handled (inside a catch block); number 0 outside one.
    static ErrInfo current();
};

class RunError : public std::exception {
  public:
    RunError(long number, QString description)
        : m_number(number), m_description(std::move(description)), m_what(m_description.toUtf8()) {}
    long number() const { return m_number; }
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return m_what.constData(); }

  private:
    long m_number;
    QString m_description;
    QByteArray m_what;
};

// ---- Overflow
// The run-time error of a figure that no double can hold: a number beyond its range, an infinite
// value or one that is not a number, whether read from text, handed over by a database or made by
// arithmetic on figures (and of a whole number past the range its kind holds). Such a figure never
// reads as 0 nor passes on into a sum or a text: it is this error, raised through RaiseOverflow
// alone.
constexpr long kErrOverflow = 6;
[[noreturn]] void RaiseOverflow();
inline bool IsOverflow(const RunError& e) {
    return e.number() == kErrOverflow;
}
// v when it is a finite number; any other value is the run-time error Overflow.
inline double InRange(double v) {
    if (!std::isfinite(v)) RaiseOverflow();
    return v;
}
