#include "platform/CommaText.h"

#include "platform/AnsiCodec.h"

namespace platform::CommaText {

bool needsQuotes(QStringView field, QChar sep) {
    return field.startsWith('"') || field.contains(sep) || field.contains('\r') || field.contains('\n');
}

QString quoteField(const QString& field, QChar sep) {
    if (!needsQuotes(field, sep)) return field;
    QString f = field;
    f.replace('"', QStringLiteral("\"\""));
    return '"' + f + '"';
}

QByteArray joinRecordsAnsi(const std::vector<QStringList>& records, qsizetype first, QChar sep) {
    // Room for the longest form: two bytes a UTF-16 unit (a doubled quote takes two as well), two
    // quotes and a separator a field, CR LF a record. Filled in place and cut to what was used.
    qsizetype room = 0;
    for (qsizetype r = first; r < static_cast<qsizetype>(records.size()); ++r) {
        room += 2;
        for (const QString& f : records[r]) room += 2 * f.size() + 3;
    }
    QByteArray out(room, Qt::Uninitialized);
    char* o = out.data();
    const char s = static_cast<char>(sep.unicode());
    for (qsizetype r = first; r < static_cast<qsizetype>(records.size()); ++r) {
        const QStringList& fields = records[r];
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (i) *o++ = s;
            const QStringView f = fields[i];
            if (!needsQuotes(f, sep)) {
                o = AnsiCodec::encodeTo(f, o);
                continue;
            }
            // In quotes, each inner quote doubled.
            *o++ = '"';
            qsizetype from = 0;
            for (qsizetype q = f.indexOf('"'); q >= 0; q = f.indexOf('"', from)) {
                o = AnsiCodec::encodeTo(f.mid(from, q - from), o);
                *o++ = '"';
                *o++ = '"';
                from = q + 1;
            }
            o = AnsiCodec::encodeTo(f.mid(from), o);
            *o++ = '"';
        }
        *o++ = '\r';
        *o++ = '\n';
    }
    out.truncate(o - out.data());
    return out;
}

std::vector<QStringList> parse(const QString& text, QChar sep) {
    std::vector<QStringList> records;
    QStringList fields;
    QString cur;
    const qsizetype n = text.size();
    qsizetype i = 0;
    bool any = false;  // something of the current record has been read
    // A quoted field ends at the last quote of a run of an odd number of quotes (a pair is a quote
    // inside the field). Start of the last such run in the text, to tell at once whether a quote
    // that opens a field is ever closed.
    qsizetype lastOddRun = -1;
    for (qsizetype j = 0; j < n;) {
        if (text[j] != '"') {
            ++j;
            continue;
        }
        qsizetype e = j;
        while (e < n && text[e] == '"') ++e;
        if ((e - j) % 2) lastOddRun = j;
        j = e;
    }
    while (i < n) {
        QChar c = text[i];
        if (c == '"' && cur.isEmpty()) {
            qsizetype run = 0;  // quotes right after the opening one
            while (i + 1 + run < n && text[i + 1 + run] == '"') ++run;
            if (run % 2 == 0 && lastOddRun < i + 1 + run) {
                // never closed: the quote is plain text, so one stray quote cannot swallow the
                // lines after it
                cur += c;
                any = true;
                ++i;
                continue;
            }
            // quoted field
            ++i;
            while (i < n) {
                if (text[i] == '"') {
                    if (i + 1 < n && text[i + 1] == '"') {
                        cur += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                cur += text[i++];
            }
            any = true;
            // text after the closing quote up to the separator belongs to the field
            while (i < n && text[i] != sep && text[i] != '\r' && text[i] != '\n') cur += text[i++];
            continue;
        }
        if (c == sep) {
            fields << cur;
            cur.clear();
            any = true;
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            fields << cur;
            records.push_back(fields);
            fields.clear();
            cur.clear();
            any = false;
            if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
            ++i;
            continue;
        }
        cur += c;
        any = true;
        ++i;
    }
    if (any || !cur.isEmpty() || !fields.isEmpty()) {
        fields << cur;
        records.push_back(fields);
    }
    return records;
}

std::vector<QStringList> splitLines(const QString& text) {
    std::vector<QStringList> records;
    // Room for every line at once: growing the list line by line costs a long list several times
    // its own reading in the allocator.
    records.reserve(static_cast<size_t>(text.count(QLatin1Char('\n')) + 1));
    QStringList fields;
    qsizetype from = 0;  // start of the current field
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == ',' || c == '\t') {
            fields << text.mid(from, i - from);
            from = i + 1;
        } else if (c == '\r' || c == '\n') {
            fields << text.mid(from, i - from);
            records.push_back(std::move(fields));
            fields.clear();
            if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
            from = i + 1;
        }
    }
    if (from < n || !fields.isEmpty()) {
        fields << text.mid(from);
        records.push_back(std::move(fields));
    }
    return records;
}

}  // namespace platform::CommaText
