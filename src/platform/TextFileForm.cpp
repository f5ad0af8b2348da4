#include "platform/TextFileForm.h"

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

QByteArray TextFileForm::bytes(const QString& text, TextForm form) {
    return form == TextForm::Utf8Mark ? kUtf8Mark + text.toUtf8() : AnsiCodec::encode(text);
}

bool TextFileForm::holds(const QString& text, TextForm form) {
    if (form == TextForm::Utf8Mark) return QString::fromUtf8(text.toUtf8()) == text;
    return AnsiCodec::holds(text);
}

}  // namespace platform
