/*
 * Turns the hand-written golden notation into the bytes a port document should write, line by line
 * and token by token. Blanks are skipped and "#" ends the line. A quoted text goes through the
 * ANSI codec, and any other blank-delimited token must be a two-digit hex byte with an optional
 * "*count". GoldenFile reads a file as UTF-8 and parses it the same way, and ByteDiff reports
 * where output and expectation first part.
 */
#include "support/GoldenBytes.h"

#include <QFile>
#include <QStringList>
#include <stdexcept>

#include "platform/AnsiCodec.h"

namespace testsupport {
namespace {

// The line number in the message counts from 1, which is why callers pass n + 1.
[[noreturn]] void malformed(int lineNo, const QString& line, const char* why) {
    throw std::runtime_error(QStringLiteral("golden line %1 (%2): %3")
                                 .arg(lineNo)
                                 .arg(QString::fromLatin1(why), line)
                                 .toStdString());
}

int hexByte(const QString& token, bool& ok) {
    // Only exactly two characters are parsed, so "7" and "07F" are refused before toInt and a byte
    // never goes past 0xFF.
    ok = token.size() == 2;
    return ok ? token.toInt(&ok, 16) : 0;
}

}  // namespace

QByteArray GoldenBytes(const QString& text) {
    QByteArray out;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        qsizetype i = 0;
        while (i < line.size()) {
            const QChar c = line[i];
            if (c.isSpace()) {
                ++i;
            } else if (c == QLatin1Char('#')) {
                break;
            } else if (c == QLatin1Char('"')) {
                QString s;
                ++i;
                bool closed = false;
                while (i < line.size()) {
                    if (line[i] == QLatin1Char('\\') && i + 1 < line.size()) {
                        s += line[i + 1];
                        i += 2;
                    } else if (line[i] == QLatin1Char('"')) {
                        closed = true;
                        ++i;
                        break;
                    } else {
                        s += line[i++];
                    }
                }
                if (!closed) malformed(n + 1, line, "unclosed text");
                out += platform::AnsiCodec::encode(s);
            } else {
                qsizetype j = i;
                while (j < line.size() && !line[j].isSpace() && line[j] != QLatin1Char('#')) ++j;
                const QString token = line.mid(i, j - i);
                i = j;
                const QStringList parts = token.split(QLatin1Char('*'));
                bool ok = false;
                const int b = hexByte(parts[0], ok);
                int times = 1;
                // The count is decimal: "2D*39" gives 39 bytes of 0x2D, while "2D*0", "2D*" and
                // "2D*3*4" are all rejected below.
                if (ok && parts.size() == 2) times = parts[1].toInt(&ok);
                if (!ok || parts.size() > 2 || times < 1) malformed(n + 1, line, "not a byte");
                out += QByteArray(times, static_cast<char>(b));
            }
        }
    }
    return out;
}

QByteArray GoldenFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("no golden file " + path.toStdString());
    return GoldenBytes(QString::fromUtf8(f.readAll()));
}

QString ByteDiff(const QByteArray& got, const QByteArray& want) {
    qsizetype at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
    if (at == got.size() && at == want.size()) return QStringLiteral("equal");
    // Up to 40 bytes are shown, starting 12 before the mismatch: a difference at byte 30 prints
    // bytes 18 to 57 of each side. When one side is a prefix of the other, at is the shorter
    // length.
    const qsizetype from = std::max<qsizetype>(0, at - 12);
    return QStringLiteral("first difference at byte %1 (got %2 bytes, want %3)\n  got:  %4\n  want: %5")
        .arg(at)
        .arg(got.size())
        .arg(want.size())
        .arg(QString::fromLatin1(got.mid(from, 40).toHex(' ')),
             QString::fromLatin1(want.mid(from, 40).toHex(' ')));
}

}  // namespace testsupport
