#pragma once
// Numbers written as text. Val reads the leading number of a text (blanks skipped, sign, digits,
// one decimal point, an exponent) and gives 0 when there is none; IsNumeric tells whether the
// whole text, blanks aside, is one number; ValOf is Val of a value's text. A figure that a store
// gave (its answer over the link, a value of its database) is read by FigureVal, and ValOf reads
// it so: a number there beyond a double's range is the run-time error Overflow, never 0. Each
// reads in time linear in the text's length.
#include <QString>
#include <QVariant>
#include <cmath>
#include <concepts>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/DecimalText.h"
#include "platform/ErrInfo.h"
#include "platform/WholeNumber.h"

namespace basBase {

// Where the number written at i ends, -1 when none begins there (platform::NumberEnd).
inline qsizetype numberPrefix(QStringView s, qsizetype i) {
    return platform::NumberEnd(s, i);
}

// The value of the leading number of text (0 when it has none), or none when that number lies
// beyond a double's range, when the whole text is that of an infinite value or of no number
// ("inf", "-Inf", "nan": IsNonFiniteText), or when it begins as an older runtime wrote such a
// value ("1.#INF", "-1.#IND", "1.#QNAN": its "1." is no number 1).
inline std::optional<double> LeadingNumber(QStringView text) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
    // A whole number of up to 15 digits (invoice numbers, counts, whole amounts) is added up
    // digit by digit: every such number is exact in a double, so the value is the one the general
    // conversion gives, without its cost.
    {
        qsizetype j = i;
        const bool negative = j < n && text[j] == '-';
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        const qsizetype first = j;
        qint64 whole = 0;
        while (j < n && j - first < 16 && text[j] >= '0' && text[j] <= '9')
            whole = whole * 10 + (text[j++].unicode() - '0');
        const bool more = j < n && (text[j] == '.' || text[j] == 'e' || text[j] == 'E' ||
                                    (text[j] >= '0' && text[j] <= '9'));
        if (j > first && j - first <= 15 && !more) return negative ? -double(whole) : double(whole);
    }
    if (platform::BeginsOldNonFinite(text, i)) return std::nullopt;
    const qsizetype end = numberPrefix(text, i);
    // No number: 0, unless the text is that of a value no double holds as a number ("inf").
    if (end < 0) return platform::IsNonFiniteText(text.mid(i)) ? std::nullopt : std::optional<double>(0.0);
    return platform::DecimalValue(text.mid(i, end - i));
}

// Numbers typed into boxes and settings: a number too large to hold reads as none.
inline double Val(QStringView text) {
    return LeadingNumber(text).value_or(0.0);
}

// A figure a store gave: its leading number as Val reads it; one beyond a double's range cannot be
// held and is the run-time error Overflow.
inline double FigureVal(QStringView text) {
    const std::optional<double> v = LeadingNumber(text);
    if (!v) RaiseOverflow();
    return *v;
}

inline double Val(const QString& text) {
    return Val(QStringView(text));
}

// A value of a store's database read as a number: the leading number of its text (Null, empty or
// no number: 0; beyond a double's range: Overflow, as FigureVal). A number the database hands over
// as one is taken as it is, without making its text: the same value; one that is infinite or no
// number (SQLite keeps a number text past the range written into a NUMERIC column as infinity) is
// Overflow, as its text is.
inline double ValOf(const QVariant& v) {
    if (v.isNull()) return 0;
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            // the digits of a whole number read back as the double nearest to it, as this does
            return v.toDouble();
        case QMetaType::Double: {
            // the text of a double is the shortest one that reads back to it; zero's text has no
            // sign, and a value without a plain reading (no finite number, below the normal range)
            // goes the long way
            const double d = v.toDouble();
            if (std::isnormal(d)) return d;
            if (d == 0) return 0;
            InRange(d);
            break;
        }
        default:
            break;
    }
    return FigureVal(v.toString());
}

// A value of a store's database that becomes a whole number of kind T (a count, a running
// number): a whole number the database hands over as one is taken exactly, any other value as
// ValOf reads it, cut toward zero; past the range of T, the run-time error Overflow
// (WholeInRange), never a cut or wrapped value nor 0.
template <std::integral T>
T WholeOf(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong: {
            const qlonglong w = v.toLongLong();
            if (!std::in_range<T>(w)) RaiseOverflow();
            return static_cast<T>(w);
        }
        case QMetaType::UInt:
        case QMetaType::ULongLong: {
            const qulonglong w = v.toULongLong();
            if (!std::in_range<T>(w)) RaiseOverflow();
            return static_cast<T>(w);
        }
        default:
            return WholeInRange<T>(ValOf(v));
    }
}

// Runs body and gives its result; an Overflow it raises is raised again with what named in front
// of its description ("what：Overflow"), so that the box and the ERR record say which store or
// file the figures came from and which figure it was: a figure named inside, its store or file
// around it, "分店 127.0.0.2:3501：帳單號碼 C1 結帳金額：Overflow". name is the text, or a function
// that makes it (called only when an Overflow is raised); an empty name, or one the description
// begins with already, adds nothing.
template <class Name, class Body>
decltype(auto) NameOverflow(const Name& name, Body&& body) {
    try {
        return std::forward<Body>(body)();
    } catch (const RunError& e) {
        if (!IsOverflow(e)) throw;
        QString what;
        if constexpr (std::is_invocable_v<const Name&>)
            what = name();
        else
            what = name;
        if (what.isEmpty()) throw;
        what += QStringLiteral("：");
        if (e.description().startsWith(what)) throw;
        throw RunError(e.number(), what + e.description());
    }
}

// body wrapped so that an Overflow it raises is named as NameOverflow names it, to be handed to a
// guard: Guard(logName, NamingOverflow(name, [&] { ... })).
template <class Name, class Body>
auto NamingOverflow(Name name, Body&& body) {
    return [name = std::move(name), &body]() -> decltype(auto) { return NameOverflow(name, body); };
}

inline bool IsNumeric(const QString& text) {
    const QStringView t = QStringView(text).trimmed();
    if (t.isEmpty()) return false;
    return numberPrefix(t, 0) == t.size();
}

}  // namespace basBase
