/*
 * Converts dates between stored values, typed text and display text. ReadDayAndTime takes a
 * QDateTime, a QDate, or text with a four-digit year and an optional time, and ReadDate and
 * QueryDate build on it. FormatDate fills a pattern's tokens. DBDateDisp and DBDateSave pick their
 * form from the calendar setting gsCalendar and, for display, the separator gsDateSep. The public
 * converters run inside GuardValue with an empty text as their fallback.
 */
#include <QRegularExpression>

#include "base/Guard.h"
#include "base/basBase.h"
#include "platform/Ui.h"

namespace basBase {
namespace {
QString two(int n) {
    return QString::number(n).rightJustified(2, '0');
}

// Taiwan (ROC) year: the year minus 1911, at least two digits.
QString rocYear(int year) {
    const int y = year - 1911;
    // Examples: 2024 gives "113", 1915 gives "04", and 1900 gives "-11".
    return y < 0 ? "-" + two(-y) : two(y);
}

bool allDigits(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// A Taiwan date typed as YYMMDD / YYYMMDD or with one separator character after the year and
// the month (YY?MM?DD / YYY?MM?DD); the separators themselves are not looked at.
QString readTaiwanDate(const QString& t) {
    QString y, m, d;
    switch (t.size()) {
        case 6:
            y = t.mid(0, 2), m = t.mid(2, 2), d = t.mid(4, 2);
            break;
        case 7:
            y = t.mid(0, 3), m = t.mid(3, 2), d = t.mid(5, 2);
            break;
        case 8:
            // With separators the year is followed by one separator, so the month starts one place
            // later: "13/01/05" gives year 13, month "01" and day "05".
            y = t.mid(0, 2), m = t.mid(3, 2), d = t.mid(6, 2);
            break;
        case 9:
            y = t.mid(0, 3), m = t.mid(4, 2), d = t.mid(7, 2);
            break;
        default:
            return QString();
    }
    if (!allDigits(y) || !allDigits(m) || !allDigits(d)) return QString();
    // The calendar check rejects days like 02/30, so such text gives the empty text. The month and
    // day are returned as typed, each two digits: "113/01/05" gives "2024/01/05".
    const QDate date(y.toInt() + 1911, m.toInt(), d.toInt());
    if (!date.isValid()) return QString();
    return QString::number(date.year()) + "/" + m + "/" + d;
}
}  // namespace

std::optional<QDateTime> ReadDate(const QVariant& value) {
    // Taken whole, so the value keeps its own time zone, which rebuilding it from the day and time
    // would not.
    if (value.metaType().id() == QMetaType::QDateTime) {
        QDateTime d = value.toDateTime();
        return d.isValid() ? std::optional<QDateTime>(d) : std::nullopt;
    }
    const std::optional<DayAndTime> parts = ReadDayAndTime(value);
    if (!parts) return std::nullopt;
    return QDateTime(parts->day, parts->time);
}

std::optional<DayAndTime> ReadDayAndTime(const QVariant& value) {
    switch (value.metaType().id()) {
        case QMetaType::QDateTime: {
            QDateTime d = value.toDateTime();
            return d.isValid() ? std::optional<DayAndTime>({d.date(), d.time()}) : std::nullopt;
        }
        case QMetaType::QDate: {
            QDate d = value.toDate();
            return d.isValid() ? std::optional<DayAndTime>({d, QTime(0, 0)}) : std::nullopt;
        }
        case QMetaType::QString:
        case QMetaType::QByteArray:
            break;
        default:
            return std::nullopt;
    }
    // Either "/" or "-" may separate the year, month and day, and the time may follow after spaces
    // or a "T". The seconds are optional, and any fraction of them is matched but dropped:
    // "2024-1-5 8:30" gives 2024/01/05 08:30:00.
    static const QRegularExpression re(
        QStringLiteral("^(\\d{4})[/-](\\d{1,2})[/-](\\d{1,2})(?:[ "
                       "T]+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:[.,]\\d+)?)?)?$"));
    const QRegularExpressionMatch m = re.match(value.toString().trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // Rejects years below 100, such as "0099/01/01".
    if (!d.isValid() || d.year() < 100) return std::nullopt;
    QTime t(0, 0);
    if (m.hasCaptured(4)) {
        t = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.hasCaptured(6) ? m.captured(6).toInt() : 0);
        if (!t.isValid()) return std::nullopt;
    }
    return DayAndTime{d, t};
}

QString FormatDate(const QDateTime& when, const QString& pattern) {
    return FormatDate(when.date(), when.time(), pattern);
}

QString FormatDate(QDate d, QTime t, const QString& pattern) {
    QString out;
    // Tokens match in any case, and YYYY is tried before YY. MM is always the month and NN the
    // minute. Any other character is copied, so "YYYY/MM/DD HH:NN:SS" gives "2024/01/05 08:30:00".
    for (qsizetype i = 0; i < pattern.size();) {
        auto at = [&](const char* tok) {
            return pattern.mid(i, qstrlen(tok)).compare(QLatin1String(tok), Qt::CaseInsensitive) == 0;
        };
        if (at("YYYY"))
            out += QString::number(d.year()).rightJustified(4, '0'), i += 4;
        else if (at("YY"))
            out += two(d.year() % 100), i += 2;
        else if (at("MM"))
            out += two(d.month()), i += 2;
        else if (at("DD"))
            out += two(d.day()), i += 2;
        else if (at("HH"))
            out += two(t.hour()), i += 2;
        else if (at("NN"))
            out += two(t.minute()), i += 2;
        else if (at("SS"))
            out += two(t.second()), i += 2;
        else
            out += pattern[i++];
    }
    return out;
}

QString DBDateDisp(const QVariant& value, const QString& format) {
    return GuardValue("DBDateDisp", QString(), [&]() -> QString {
        std::optional<DayAndTime> v = ReadDayAndTime(value);
        if (!v) return QString();
        const QDate d = v->day;
        // A null format means the calendar setting.
        const QString f = format.isNull() ? gsCalendar : format;
        const QString& s = gsDateSep;
        if (f == "CCMMDD") return rocYear(d.year()) + two(d.month()) + two(d.day());
        if (f == "YYYY/MM") return FormatDate(QDateTime(d, QTime()), "YYYY/MM");
        if (f == "YYMMDD") return FormatDate(QDateTime(d, QTime()), "YYMMDD");
        if (f == "CC/MM/DD") return rocYear(d.year()) + s + two(d.month()) + s + two(d.day());
        if (f == "YYYY/MM/DD") return QString::number(d.year()) + s + two(d.month()) + s + two(d.day());
        if (f == "YY/MM/DD") return two(d.year() % 100) + s + two(d.month()) + s + two(d.day());
        // For any other format, the calendar setting itself is used as a FormatDate pattern.
        return FormatDate(QDateTime(d, QTime()), gsCalendar);
    });
}

QString DBDateSave(const QString& text) {
    return GuardValue("DBDateSave", QString(), [&]() -> QString {
        const QString t = text.trimmed();
        if (gsCalendar == "CC/MM/DD" || gsCalendar == "CCMMDD") {
            // Taiwan years of two digits (before 2011) and three digits (2011 on) both read back.
            if (text.size() < 6 || text.size() > 9) return QString();
            return readTaiwanDate(t);
        }
        if (gsCalendar == "YYYY/MM/DD") {
            // The text must be exactly ten characters and a readable date, and it is kept as
            // typed.
            if (text.size() != 10) return QString();
            return ReadDate(t) ? t : QString();
        }
        // Other calendars read a two-digit year as 20YY: "24/01/05" gives "2024/01/05".
        const QString full = "20" + t;
        return ReadDate(full) ? full : QString();
    });
}

std::optional<QDate> QueryDate(const QString& text) {
    const QString saved = DBDateSave(text);
    // When the text cannot be turned into its saved form, the typed text is read as it stands.
    std::optional<QDateTime> d = ReadDate(saved.isEmpty() ? text : saved);
    if (!d) return std::nullopt;
    return d->date();
}

QString dateAddSep(const QString& text) {
    const QString& s = gsDateSep;
    // Text that already holds the separator is returned unchanged. Six characters are YYMMDD,
    // seven are YYYMMDD and eight are YYYYMMDD: "20240105" gives "2024/01/05" when the separator
    // is "/".
    if (text.contains(s)) return text;
    switch (text.size()) {
        case 6:
            return text.mid(0, 2) + s + text.mid(2, 2) + s + text.mid(4, 2);
        case 7:
            return text.mid(0, 3) + s + text.mid(3, 2) + s + text.mid(5, 2);
        case 8:
            return text.mid(0, 4) + s + text.mid(4, 2) + s + text.mid(6, 2);
        default:
            return QString();
    }
}

QString ROCDate8(const QVariant& value) {
    return GuardValue("ROCDate8", QString(), [&]() -> QString {
        std::optional<QDateTime> v =
            value.isValid() ? ReadDate(value) : std::optional<QDateTime>(platform::ui().now());
        if (!v) throw RunError(13, QStringLiteral("Type mismatch"));
        // Always uses "/" whatever gsDateSep is: 2024/01/05 gives "113/01/05".
        return rocYear(v->date().year()) + "/" + FormatDate(*v, "MM/DD");
    });
}

}  // namespace basBase
