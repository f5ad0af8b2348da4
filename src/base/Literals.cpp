#include "base/Guard.h"
#include "base/basBase.h"
#include "platform/AnsiCodec.h"

using platform::AnsiCodec;

namespace basBase {
namespace {
QString trimBlanks(const QString& s) {
    qsizetype a = 0, z = s.size();
    while (a < z && s[a] == ' ') ++a;
    while (z > a && s[z - 1] == ' ') --z;
    return s.mid(a, z - a);
}

QString textForm(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return QString();
    switch (v.metaType().id()) {
        case QMetaType::QDateTime: {
            QDateTime d = v.toDateTime();
            return d.time() == QTime(0, 0) ? FormatDate(d, "YYYY/MM/DD")
                                           : FormatDate(d, "YYYY/MM/DD HH:NN:SS");
        }
        case QMetaType::QDate:
            return FormatDate(QDateTime(v.toDate(), QTime(0, 0)), "YYYY/MM/DD");
        default:
            return v.toString();
    }
}

// The text of a value inside a string literal: quotes doubled, and NUL dropped (a NUL would end
// the statement early, and its error text would quote the value up to there).
QString literalBody(const QVariant& value) {
    QString t = textForm(value);
    t.remove(QChar(0));
    t.replace('\'', QStringLiteral("''"));
    return t;
}

QString pad(const QString& text, int n, bool right) {
    if (n <= 0) return QString();
    QByteArray b = AnsiCodec::encode(text);
    QString t = text;
    qsizetype width = b.size();
    if (width > n) {
        // cut at the last whole character: never half a Big5 character
        qsizetype cut = AnsiCodec::boundaryAtOrBefore(b, n);
        t = AnsiCodec::decode(b.left(cut));
        width = cut;
    }
    const QString blanks(n - width, ' ');
    return right ? t + blanks : blanks + t;
}

// Code of one character in the code page: single byte 0..255, or the two-byte code (lead high).
int ansiCode(QChar c) {
    QByteArray b = AnsiCodec::encode(QString(c));
    if (b.size() == 2) return (static_cast<unsigned char>(b[0]) << 8) | static_cast<unsigned char>(b[1]);
    return static_cast<unsigned char>(b[0]);
}

QChar ansiChar(int code) {
    if (code < 0x80) return QChar(code);
    QByteArray b;
    if (code < 0x100)
        b.append(static_cast<char>(code));
    else
        b.append(static_cast<char>(code >> 8)).append(static_cast<char>(code & 0xFF));
    QString s = AnsiCodec::decode(b);
    return s.size() == 1 ? s[0] : QChar('?');
}
}  // namespace

QString QuotStr(const QVariant& value) {
    return '\'' + trimBlanks(literalBody(value)) + '\'';
}

QString QuotStoreText(const QVariant& value) {
    return '\'' + literalBody(value) + '\'';
}

QString StoreText(const QVariant& value) {
    if (value.isNull()) return QString();
    QString t = value.toString();
    qsizetype z = t.size();
    while (z > 0 && t[z - 1] == ' ') --z;
    t.truncate(z);
    return t;
}

QVariant QuotStrVar(const QVariant& value) {
    return QVariant(QuotStr(value));
}

SqlDialect StoreDialect() {
    return {gsDateQuote, gsNowFunc};
}

QString QuotDate(const QVariant& value) {
    return QuotDate(value, gsDateQuote);
}

QString QuotDate(const QVariant& value, const SqlDialect& dialect) {
    return QuotDate(value, dialect.dateQuote);
}

QString QuotDate(const QVariant& value, const QString& dateQuote) {
    switch (value.metaType().id()) {
        case QMetaType::QDateTime:
        case QMetaType::QDate:
        case QMetaType::QString:
        case QMetaType::QByteArray:
            break;
        default:
            return QStringLiteral("NULL");  // numbers, empty, null
    }
    std::optional<QDateTime> d = ReadDate(value);
    if (!d) return QStringLiteral("NULL");
    return dateQuote + FormatDate(*d, "YYYY/MM/DD HH:NN:SS") + dateQuote;
}

QString PadRightB(const QString& text, int n) {
    return pad(text, n, true);
}
QString PadLeftB(const QString& text, int n) {
    return pad(text, n, false);
}
QString PadLeftNum(const QString& text, int n) {
    return AnsiCodec::byteWidth(text) > n ? text : pad(text, n, false);
}
QString PadRightNum(const QString& text, int n) {
    return AnsiCodec::byteWidth(text) > n ? text : pad(text, n, true);
}

std::optional<QString> Encrypt(const QString& text, const QString& key) {
    return GuardValue("Encrypt", std::optional<QString>(), [&]() -> std::optional<QString> {
        if (key.isEmpty()) throw RunError(5, QStringLiteral("Invalid procedure call or argument"));
        QString out = text;
        const qsizetype len = text.size();
        qsizetype k = 0;
        for (qsizetype i = 0; i < len; ++i) {
            const int c = ansiCode(text[i]);
            const int kc = ansiCode(key[k]);
            out[i] = ansiChar(c ^ kc);
            // A scrambled code that is no character of the code page comes out as "?", and so
            // does a character the code page lacks: such a text would not descramble to itself
            // and is refused.
            if (ansiChar(ansiCode(out[i]) ^ kc) != text[i]) return std::nullopt;
            k = (k + 1) % key.size();
        }
        return out;
    });
}

std::optional<QString> EncryptHex(const QString& text) {
    if (!ScrambleKeyReady()) return std::nullopt;
    std::optional<QString> s = Encrypt(text, gsScrambleKey);
    if (!s) return std::nullopt;
    return HexOut(*s);
}

QString HexOut(const QString& text) {
    static const char* digits = "0123456789ABCDEF";
    QString out;
    out.reserve(text.size() * 4);
    for (QChar c : text) {
        const char16_t u = c.unicode();
        for (int b : {u & 0xFF, u >> 8}) {
            out += QChar(digits[b >> 4]);
            out += QChar(digits[b & 0xF]);
        }
    }
    return out;
}

}  // namespace basBase
