#include "base/TextForms.h"

#include <cmath>

#include "base/Amounts.h"
#include "base/FigureText.h"
#include "base/basBase.h"
#include "platform/ErrInfo.h"

namespace basBase {
namespace {
// The pattern taken apart: literal text before and after the number, and the number's shape.
struct NumPattern {
    QString prefix, suffix;
    int minWhole = 0;     // '0' placeholders before the point
    int minDecimals = 0;  // '0' placeholders after the point
    int maxDecimals = 0;  // all placeholders after the point
    bool grouped = false;
};

bool isNumChar(QChar c) {
    return c == '0' || c == '#' || c == ',' || c == '.';
}

NumPattern parsePattern(const QString& pattern) {
    NumPattern p;
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '0' || pattern[i] == '#') {
            if (first < 0) first = i;
            last = i;
        }
    }
    if (first < 0) {  // no placeholder: the whole number after the text
        p.prefix = pattern;
        return p;
    }
    // the number's part runs over the placeholders and the marks between and beside them
    while (first > 0 && isNumChar(pattern[first - 1])) --first;
    while (last + 1 < pattern.size() && isNumChar(pattern[last + 1])) ++last;
    p.prefix = pattern.left(first);
    p.suffix = pattern.mid(last + 1);
    bool afterPoint = false;
    for (qsizetype i = first; i <= last; ++i) {
        const QChar c = pattern[i];
        if (c == '.') {
            afterPoint = true;
        } else if (c == ',') {
            if (!afterPoint) p.grouped = true;
        } else if (afterPoint) {
            ++p.maxDecimals;
            if (c == '0') p.minDecimals = p.maxDecimals;
        } else if (c == '0') {
            ++p.minWhole;
        }
    }
    return p;
}

// The digits of |value| rounded half away from zero at `decimals`, as whole and fraction digits.
void roundedDigits(double value, int decimals, QString& whole, QString& fraction) {
    // the number's 15-digit decimal form, as it is typed and stored
    QString s = QString::number(std::fabs(value), 'e', 14);  // d.dddddddddddddde±x
    const qsizetype ePos = s.indexOf('e');
    const int exp = s.mid(ePos + 1).toInt();
    QString digits = s.left(ePos).remove('.');
    // digits with the point after position exp + 1
    int pointAt = exp + 1;
    if (pointAt < 0) {
        digits = QString(-pointAt, '0') + digits;
        pointAt = 0;
    }
    if (digits.size() < pointAt) digits += QString(pointAt - digits.size(), '0');
    const qsizetype keep = pointAt + decimals;
    if (digits.size() > keep) {
        const bool up = digits[keep] >= '5';
        digits.truncate(keep);
        if (up) {
            qsizetype i = digits.size() - 1;
            for (; i >= 0; --i) {
                if (digits[i] == '9') {
                    digits[i] = '0';
                } else {
                    digits[i] = QChar(digits[i].unicode() + 1);
                    break;
                }
            }
            if (i < 0) {
                digits.prepend('1');
                ++pointAt;
            }
        }
    } else {
        digits += QString(keep - digits.size(), '0');
    }
    whole = digits.left(pointAt);
    fraction = digits.mid(pointAt);
    qsizetype z = 0;
    while (z < whole.size() && whole[z] == '0') ++z;
    whole = whole.mid(z);
}

// The digits of roundedDigits for a value that is a whole number of cents, as every exact sum of
// amounts is, worked out on the count of cents instead of the double's decimal form (the slow part
// of formatting). Below 10^13 the 15-digit decimal form of such a value is its cents exactly, so
// the digits are the same. False for any other value.
bool centDigits(double value, int decimals, QString& whole, QString& fraction) {
    if (!(std::fabs(value) < 1e13)) return false;
    const qint64 cents = AmtCents(value);
    if (CentsAmt(cents) != value) return false;
    quint64 c = static_cast<quint64>(cents < 0 ? -cents : cents);
    const auto wholeText = [](quint64 units) { return units == 0 ? QString() : QString::number(units); };
    if (decimals == 0) {
        whole = wholeText((c + 50) / 100);  // halves away from zero
        fraction.clear();
    } else if (decimals == 1) {
        c = (c + 5) / 10;
        whole = wholeText(c / 10);
        fraction = QString(QChar(u'0' + static_cast<char16_t>(c % 10)));
    } else {
        whole = wholeText(c / 100);
        const quint64 rest = c % 100;
        fraction = QString(QChar(u'0' + static_cast<char16_t>(rest / 10))) +
                   QChar(u'0' + static_cast<char16_t>(rest % 10)) + QString(decimals - 2, QLatin1Char('0'));
    }
    return true;
}
}  // namespace

QString FormatNum(double value, const QString& pattern) {
    InRange(value);
    const NumPattern p = parsePattern(pattern);
    QString whole, fraction;
    if (!centDigits(value, p.maxDecimals, whole, fraction))
        roundedDigits(value, p.maxDecimals, whole, fraction);
    while (fraction.size() > p.minDecimals && fraction.endsWith('0')) fraction.chop(1);
    bool zero = whole.isEmpty();
    for (QChar c : fraction) zero = zero && c == '0';
    if (whole.size() < p.minWhole) whole = QString(p.minWhole - whole.size(), '0') + whole;
    if (p.grouped && whole.size() > 3) {
        QString g;
        g.reserve(whole.size() + whole.size() / 3);
        const qsizetype n = whole.size();
        for (qsizetype i = 0; i < n; ++i) {
            if (i > 0 && (n - i) % 3 == 0) g += ',';
            g += whole[i];
        }
        whole = g;
    }
    QString out = p.prefix + whole;
    if (!fraction.isEmpty()) out += '.' + fraction;
    out += p.suffix;
    if (value < 0 && !zero) out.prepend('-');
    return out;
}

QString FormatAmt(double value) {
    return FormatNum(value, gsAmtFmt.isEmpty() ? QStringLiteral("#,##0") : gsAmtFmt);
}

const QString& AmountTexts::operator()(double value) {
    auto it = m_texts.constFind(value);
    if (it == m_texts.constEnd()) it = m_texts.insert(value, FormatAmt(value));
    return *it;
}

double IntFloor(double x) {
    return std::floor(InRange(x));
}

double RoundHalfEven(double x) {
    const double f = std::floor(InRange(x));
    const double diff = x - f;
    if (diff > 0.5) return f + 1;
    if (diff < 0.5) return f;
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

QString DateText(const QVariant& value) {
    const auto d = ReadDayAndTime(value);
    if (!d) return QString();
    return d->time == QTime(0, 0) ? FormatDate(d->day, d->time, QStringLiteral("YYYY/MM/DD"))
                                  : FormatDate(d->day, d->time, QStringLiteral("YYYY/MM/DD HH:NN:SS"));
}

QString ValueText(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return QString();
    switch (value.metaType().id()) {
        case QMetaType::QDate:
        case QMetaType::QDateTime:
            return DateText(value);
        case QMetaType::Double:
            return PlainNumber(value.toDouble());
        default:
            return value.toString();
    }
}

QString CellText(const QString& text, const QString& seps) {
    QString out = text;
    for (QChar s : seps) {
        const ushort u = s.unicode();
        if (u > 0x20 && u < 0x7F) out.replace(s, QChar(ushort(0xFF01 + (u - 0x21))));
    }
    return out;
}

}  // namespace basBase
