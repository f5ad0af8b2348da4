#include "platform/ProfileFile.h"

#include <QFile>
#include <vector>

#include "platform/AnsiCodec.h"
#include "platform/TextFileForm.h"
#include "platform/WholeFile.h"

namespace platform {
namespace {

// The form of one settings file as the program's one text reader finds it: CP950, or UTF-8 after a
// byte-order mark; or a form that is not read (UTF-8 without the mark, UTF-16, bytes that are no
// text), which nothing reads from or writes into. The structure of the lines ([, ], =, ;, CR, LF)
// is ASCII in both forms that are read, so lines are found on the bytes.
struct FileForm {
    bool utf8 = false;
    QString unread;  // the form a file that is not read seems to be in
    static FileForm of(const QByteArray& data) {
        const TextFileText read = TextFileForm::read(data);
        return {read.form == TextForm::Utf8Mark, read.likelyForm};
    }
    QByteArray body(const QByteArray& data) const { return utf8 ? data.mid(kUtf8Mark.size()) : data; }
    QString text(const QByteArray& b) const { return utf8 ? QString::fromUtf8(b) : AnsiCodec::decode(b); }
    QByteArray bytes(const QString& s) const { return utf8 ? s.toUtf8() : AnsiCodec::encode(s); }
    // A value given in CP950 bytes, in the file's own bytes.
    QByteArray fromAnsi(const QByteArray& v) const { return utf8 ? AnsiCodec::decode(v).toUtf8() : v; }
    QByteArray toAnsi(const QByteArray& v) const {
        return utf8 ? AnsiCodec::encode(QString::fromUtf8(v)) : v;
    }
};

struct Line {
    qsizetype start;  // offset of the line in the file
    qsizetype end;    // offset of its line end (exclusive of CR/LF)
};

// Splits at CR LF, LF or a lone CR.
std::vector<Line> splitLines(const QByteArray& data) {
    std::vector<Line> lines;
    qsizetype i = 0, n = data.size(), s = 0;
    while (i < n) {
        char c = data[i];
        if (c == '\r' || c == '\n') {
            lines.push_back({s, i});
            if (c == '\r' && i + 1 < n && data[i + 1] == '\n') ++i;
            s = i + 1;
        }
        ++i;
    }
    if (s < n) lines.push_back({s, n});
    return lines;
}

QByteArray trimmed(const QByteArray& b) {
    qsizetype a = 0, z = b.size();
    while (a < z && (b[a] == ' ' || b[a] == '\t')) ++a;
    while (z > a && (b[z - 1] == ' ' || b[z - 1] == '\t')) --z;
    return b.mid(a, z - a);
}

bool sameName(const FileForm& form, const QByteArray& raw, const QString& name) {
    return form.text(trimmed(raw)).compare(name.trimmed(), Qt::CaseInsensitive) == 0;
}

// Section head "[name]" -> name bytes; nullopt for other lines.
std::optional<QByteArray> sectionName(const QByteArray& line) {
    QByteArray t = trimmed(line);
    if (t.startsWith('[')) {
        qsizetype close = t.indexOf(']');
        return t.mid(1, close < 0 ? -1 : close - 1);
    }
    return std::nullopt;
}

struct Found {
    int sectionLine = -1;  // index of the section head
    int lastKeyLine = -1;  // last non-blank line of the section
    int keyLine = -1;      // index of the key's line
    qsizetype valueStart = 0;
};

Found find(const FileForm& form, const QByteArray& data, const std::vector<Line>& lines,
           const QString& section, const QString& key) {
    Found f;
    bool in = false;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        QByteArray line = data.mid(lines[i].start, lines[i].end - lines[i].start);
        if (auto s = sectionName(line)) {
            if (in) break;  // the first matching section is the one read and written
            if (sameName(form, *s, section)) {
                in = true;
                f.sectionLine = i;
                f.lastKeyLine = i;
            }
            continue;
        }
        if (!in) continue;
        QByteArray t = trimmed(line);
        if (t.isEmpty()) continue;
        f.lastKeyLine = i;
        if (t.startsWith(';')) continue;
        qsizetype eq = line.indexOf('=');
        if (eq < 0) continue;
        if (f.keyLine < 0 && sameName(form, line.left(eq), key)) {
            f.keyLine = i;
            f.valueStart = lines[i].start + eq + 1;
        }
    }
    return f;
}

// The form of a settings file's bytes. The file itself is read at every look-up, so a change
// made to it by hand is seen at once; finding the form of the same bytes again is what is saved
// (the program reads one settings file, key after key).
FileForm formOf(const QByteArray& all) {
    thread_local QByteArray lastBytes;
    thread_local FileForm lastForm = FileForm::of(lastBytes);
    if (all == lastBytes) return lastForm;
    lastForm = FileForm::of(all);
    lastBytes = all;
    return lastForm;
}

}  // namespace

std::optional<QByteArray> ProfileFile::readRaw(const QString& path, const QString& section,
                                               const QString& key) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray all = file.readAll();
    const FileForm form = formOf(all);
    if (!form.unread.isEmpty()) return std::nullopt;
    const QByteArray data = form.body(all);
    const std::vector<Line> lines = splitLines(data);
    Found f = find(form, data, lines, section, key);
    if (f.keyLine < 0) return std::nullopt;
    QByteArray v = trimmed(data.mid(f.valueStart, lines[f.keyLine].end - f.valueStart));
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return form.toAnsi(v);
}

QString ProfileFile::unreadForm(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return formOf(file.readAll()).unread;
}

FileWrite ProfileFile::writeRaw(const QString& path, const QString& section, const QString& key,
                                const QByteArray& value) {
    // Another program may write the file at the same moment: the lock is held from the read to
    // the file put in place, so neither change is lost.
    const FileLock lock(path);
    if (!lock) return {false, lock.error()};
    QByteArray all;
    if (const FileWrite read = WholeFile::read(path, all); !read) return read;
    const FileForm form = formOf(all);
    // A file whose text was not read is never saved over.
    if (!form.unread.isEmpty()) return {false, TextFileForm::unreadText(path, form.unread)};
    const QByteArray data = form.body(all);
    const std::vector<Line> lines = splitLines(data);
    Found f = find(form, data, lines, section, key);
    const QByteArray keyLine = form.bytes(key) + '=' + form.fromAnsi(value);
    QByteArray out;
    if (f.keyLine >= 0) {
        const Line& l = lines[f.keyLine];
        out = data.left(l.start) + keyLine + data.mid(l.end);
    } else if (f.sectionLine >= 0) {
        const Line& l = lines[f.lastKeyLine];
        qsizetype after = l.end;
        // keep the line end of the line we insert after
        QByteArray eol = "\r\n";
        if (after < data.size()) {
            qsizetype e = after;
            if (data[e] == '\r' && e + 1 < data.size() && data[e + 1] == '\n')
                eol = "\r\n";
            else
                eol = QByteArray(1, data[e]);
            out = data.left(after) + eol + keyLine + data.mid(after);
        } else {
            out = data + eol + keyLine + "\r\n";
        }
    } else {
        out = data;
        if (!out.isEmpty() && !out.endsWith('\n') && !out.endsWith('\r')) out += "\r\n";
        out += '[' + form.bytes(section) + "]\r\n" + keyLine + "\r\n";
    }
    if (form.utf8) out.prepend(kUtf8Mark);
    return WholeFile::write(path, out);
}

}  // namespace platform
