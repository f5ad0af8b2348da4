#pragma once
// The value of one decimal number written as text: an optional sign, digits with at most one
// point, and an optional exponent ("e" or "E", an optional sign, digits). Read in time linear in
// the text's length, however long: only the first kKeptDigits significant digits take part in
// the rounding, and a non-zero digit after them is kept as one more, which is enough for the
// correctly rounded double (the decimal expansion of a point halfway between two doubles has at
// most 767 significant digits). None when the number lies beyond a double's range; a number too
// small for one reads as zero of its sign.
#include <QStringView>
#include <algorithm>
#include <charconv>
#include <optional>

namespace platform {

// Where the number written at i ends (an optional sign, digits with at most one point, an
// optional exponent: "e" or "E", an optional sign, digits), or -1 when no number begins there. An
// "e" without digits after it is not part of the number. This is the one way a figure's number is
// written, for every reader of figures: a grid's cells and every text a store or a file gives.
inline qsizetype NumberEnd(QStringView s, qsizetype i) {
    const qsizetype n = s.size();
    auto digitAt = [&](qsizetype k) { return k < n && s[k] >= '0' && s[k] <= '9'; };
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    qsizetype digits = 0;
    while (digitAt(i)) ++i, ++digits;
    if (i < n && s[i] == '.') {
        ++i;
        while (digitAt(i)) ++i, ++digits;
    }
    if (digits == 0) return -1;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        qsizetype j = i + 1;
        if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
        const qsizetype start = j;
        while (digitAt(j)) ++j;
        if (j > start) i = j;
    }
    return i;
}

// Whether the text at i begins as an older runtime wrote a value that is no finite number: an
// optional sign, "1.#" and a letter ("1.#INF", "-1.#IND", "1.#QNAN", "1.#SNAN", with the digits of
// a precision behind them, "1.#INF00", or cut by its rounding, "1.#J"). The "1." of such a text
// is no number 1.
inline bool BeginsOldNonFinite(QStringView s, qsizetype i = 0) {
    const qsizetype n = s.size();
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    if (n - i < 4 || s[i] != '1' || s[i + 1] != '.' || s[i + 2] != '#') return false;
    const char16_t c = s[i + 3].unicode();
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The text a database, the toolkit or an older runtime writes for a value that is no finite
// number: "inf", "infinity" or "nan" in any letter case, or an older runtime's "1.#INF" and its
// kin (BeginsOldNonFinite: letters and digits behind the "1.#"), with an optional sign and blanks
// around ("Inf" and "-Inf" as SQLite writes an infinite value, "inf" and "nan" as the toolkit
// does, "-1.#IND" as the older runtime wrote no number).
inline bool IsNonFiniteText(QStringView s) {
    s = s.trimmed();
    if (BeginsOldNonFinite(s)) {
        for (qsizetype i = s.indexOf(u'#') + 1; i < s.size(); ++i)
            if (!s[i].isLetterOrNumber() || s[i].unicode() >= 128) return false;
        return true;
    }
    if (!s.isEmpty() && (s[0] == '+' || s[0] == '-')) s = s.mid(1);
    return s.compare(u"inf", Qt::CaseInsensitive) == 0 || s.compare(u"infinity", Qt::CaseInsensitive) == 0 ||
           s.compare(u"nan", Qt::CaseInsensitive) == 0;
}

inline std::optional<double> DecimalValue(QStringView s) {
    constexpr int kKeptDigits = 800;
    // Beyond these decimal exponents of the first significant digit the value is no double.
    constexpr qint64 kAboveRange = 310, kBelowRange = -330;
    constexpr qint64 kExponentCap = 1'000'000'000;  // a longer exponent only saturates

    const qsizetype n = s.size();
    qsizetype i = 0;
    const bool negative = i < n && s[i] == '-';
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    auto digitAt = [&](qsizetype k) { return k < n && s[k] >= '0' && s[k] <= '9'; };

    // value = 0.d1 d2 d3 ... times 10^point, the d's the significant digits.
    char digits[kKeptDigits + 1];
    int kept = 0;
    bool droppedNonZero = false;
    qint64 point = 0;
    auto take = [&](char d) {
        if (kept < kKeptDigits)
            digits[kept++] = d;
        else if (d != '0')
            droppedNonZero = true;
    };
    for (; digitAt(i); ++i) {
        const char d = static_cast<char>(s[i].unicode());
        if (kept == 0 && d == '0') continue;  // leading zeros
        take(d);
        ++point;
    }
    if (i < n && s[i] == '.') {
        for (++i; digitAt(i); ++i) {
            const char d = static_cast<char>(s[i].unicode());
            if (kept == 0 && d == '0') {
                --point;  // zeros between the point and the first significant digit
                continue;
            }
            take(d);
        }
    }
    qint64 exponent = 0;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        qsizetype j = i + 1;
        const bool minus = j < n && s[j] == '-';
        if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
        for (; digitAt(j); ++j) exponent = std::min(kExponentCap, exponent * 10 + (s[j].unicode() - '0'));
        if (minus) exponent = -exponent;
    }
    const double zero = negative ? -0.0 : 0.0;
    if (kept == 0) return zero;
    const qint64 at = std::clamp(point, -kExponentCap, kExponentCap) + exponent;
    if (at > kAboveRange) return std::nullopt;
    if (at < kBelowRange) return zero;

    // "-0.<digits>e<at>": short, whatever the length of the text.
    char text[kKeptDigits + 40];
    char* p = text;
    if (negative) *p++ = '-';
    *p++ = '0';
    *p++ = '.';
    p = std::copy(digits, digits + kept, p);
    if (droppedNonZero) *p++ = '1';
    *p++ = 'e';
    p = std::to_chars(p, text + sizeof text, at).ptr;
    double v = 0;
    const std::from_chars_result r = std::from_chars(text, p, v);
    if (r.ec == std::errc::result_out_of_range) {
        if (at > 0) return std::nullopt;
        return zero;
    }
    return v;
}

}  // namespace platform
