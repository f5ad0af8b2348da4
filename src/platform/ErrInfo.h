#pragma once
// The run-time error a procedure's handler caught: its number and description. Procedures throw
// RunError (or let a std::exception through) and catch it at their own boundary; the loggers read
// the error being handled from the current exception, as the system's handlers read theirs.
#include <QString>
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
