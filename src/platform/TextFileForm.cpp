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
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || bytes.contains('\0')) {
        r.likelyForm = QStringLiteral("UTF-16");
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
