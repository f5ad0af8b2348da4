#include "platform/CommaText.h"

namespace platform::CommaText {

QString quoteField(const QString& field, QChar sep) {
    const bool quote =
        field.startsWith('"') || field.contains(sep) || field.contains('\r') || field.contains('\n');
    if (!quote) return field;
    QString f = field;
    f.replace('"', QStringLiteral("\"\""));
    return '"' + f + '"';
}

QString joinFields(const QStringList& fields, QChar sep) {
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i) line += sep;
        line += quoteField(fields[i], sep);
    }
    return line;
}

std::vector<QStringList> parse(const QString& text, QChar sep) {
    std::vector<QStringList> records;
    QStringList fields;
    QString cur;
    const qsizetype n = text.size();
    qsizetype i = 0;
    bool any = false;  // something of the current record has been read
    while (i < n) {
        QChar c = text[i];
        if (c == '"' && cur.isEmpty()) {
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

}  // namespace platform::CommaText
