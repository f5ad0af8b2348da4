#include "platform/TextFileForm.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include "platform/AnsiCodec.h"

namespace platform {
namespace {

std::optional<QString> strictUtf8(const QByteArray& bytes) {
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = dec.decode(bytes);
    if (dec.hasError()) return std::nullopt;
    return text;
}

// True when bytes without a byte-order mark read as UTF-16 text in the byte order given: every
// two-byte unit is a character (no NUL, no control but Tab, CR and LF, no half of a surrogate pair
// alone, nothing unassigned or private), and at least two units and one in four are ASCII, as in
// the settings, lists and messages, whose keys, figures, addresses and line ends are ASCII. A NUL
// among CP950 text, a run of NULs or a file of nothing but NULs is not text of that form: a stray
// NUL makes at most one ASCII unit.
bool readsAsUtf16(const QByteArray& bytes, bool bigEndian) {
    const qsizetype units = bytes.size() / 2;
    const auto unit = [&](qsizetype i) {
        const auto hi = uchar(bytes[2 * i + (bigEndian ? 0 : 1)]);
        const auto lo = uchar(bytes[2 * i + (bigEndian ? 1 : 0)]);
        return char16_t(hi << 8 | lo);
    };
    qsizetype ascii = 0;
    for (qsizetype i = 0; i < units; ++i) {
        const char16_t u = unit(i);
        if (u < 0x80) {
            if (u < 0x20 && u != '\t' && u != '\r' && u != '\n') return false;
            if (u == 0x7F) return false;
            ++ascii;
            continue;
        }
        if (QChar::isHighSurrogate(u)) {
            if (i + 1 >= units || !QChar::isLowSurrogate(unit(i + 1))) return false;
            ++i;
            continue;
        }
        if (QChar::isLowSurrogate(u)) return false;
        const QChar::Category cat = QChar::category(char32_t(u));
        if (cat == QChar::Other_Control || cat == QChar::Other_NotAssigned || cat == QChar::Other_PrivateUse)
            return false;
    }
    return ascii >= 2 && ascii * 4 >= units;
}

bool looksLikeUtf16(const QByteArray& bytes) {
    if (bytes.size() < 4 || bytes.size() % 2 != 0 || !bytes.contains('\0')) return false;
    return readsAsUtf16(bytes, false) || readsAsUtf16(bytes, true);
}

}  // namespace

TextFileText TextFileForm::read(const QByteArray& bytes) {
    TextFileText r;
    if (bytes.startsWith(kUtf8Mark)) {
        r.form = TextForm::Utf8Mark;
        if (std::optional<QString> t = strictUtf8(bytes.mid(kUtf8Mark.size())))
            r.text = *t;
        else
            r.likelyForm = QStringLiteral("含有錯誤的 UTF-8");
        return r;
    }
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || looksLikeUtf16(bytes)) {
        r.likelyForm = QStringLiteral("UTF-16");
        return r;
    }
    // No text file of the forms read holds a NUL byte.
    if (bytes.contains('\0')) {
        r.likelyForm = QStringLiteral("含有 NUL 位元組的資料");
        return r;
    }
    const AnsiCodec::Reading reading = AnsiCodec::reading(bytes);
    if (reading == AnsiCodec::Reading::Whole) {
        r.text = AnsiCodec::decode(bytes);
        return r;
    }
    // Text that is not whole CP950 but is UTF-8 was saved as UTF-8 without the mark.
    if (strictUtf8(bytes)) {
        r.likelyForm = QStringLiteral("UTF-8 (無 BOM)");
        return r;
    }
    if (reading == AnsiCodec::Reading::Gaps) {
        r.text = AnsiCodec::decode(bytes);
        r.gaps = true;
        return r;
    }
    r.likelyForm = QStringLiteral("Big5 以外的編碼");
    return r;
}

std::optional<TextFileText> TextFileForm::readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return read(f.readAll());
}

QString TextFileForm::unreadText(const QString& fileName, const QString& likelyForm) {
    return QStringLiteral("%1 不是 Big5 文字檔(看來是 %2), 無法讀取; 請另存為 Big5 或含 BOM 的 UTF-8")
        .arg(QDir::toNativeSeparators(fileName), likelyForm);
}

QString TextFileForm::unsaveableText(const QString& fileName, const TextFileText& read) {
    const QString name = QDir::toNativeSeparators(fileName);
    if (!read.read())
        return QStringLiteral("%1 無法讀取(看來是 %2), 存檔會蓋掉它, 無法存檔").arg(name, read.likelyForm);
    if (read.gaps)
        return QStringLiteral("%1 含有無法辨識的字元(如造字), 存檔會失去這些字元, 無法存檔").arg(name);
    return QString();
}

QByteArray TextFileForm::bytes(const QString& text, TextForm form) {
    if (form == TextForm::Ansi) {
        QByteArray ansi = AnsiCodec::encode(text);
        // CP950 bytes that begin as the mark does (嚜 and a character whose first byte is 0xBF)
        // would be read as UTF-8: such a text is written in the one form it reads back in.
        if (!ansi.startsWith(kUtf8Mark)) return ansi;
    }
    return kUtf8Mark + text.toUtf8();
}

bool TextFileForm::holds(const QString& text, TextForm form) {
    if (text.contains(QChar(0))) return false;
    if (form == TextForm::Utf8Mark) return QString::fromUtf8(text.toUtf8()) == text;
    return AnsiCodec::holds(text);
}

}  // namespace platform
