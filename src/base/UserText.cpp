/*
 * Checks a typed text for one use: each character against that use's refusals first, then the
 * whole text against the encoding it must pass through. The first failure gives the field followed
 * by its message; success gives an empty text.
 */
#include "base/UserText.h"

#include "platform/AnsiCodec.h"

namespace basBase {

namespace {
// A character the use cannot carry whatever the code page.
bool refused(QChar c, TextUse use) {
    switch (use) {
        case TextUse::Frame:
            return c.unicode() == 0 || c.unicode() == 3;
        case TextUse::StoreField:
            return c.unicode() == 0 || c.unicode() == 3 || c == QLatin1Char(';') || c == QLatin1Char('\t');
        case TextUse::Password:
            // Other_Control takes in NUL and Chr(3), so a password keeps every refusal of Frame.
            return c.category() == QChar::Other_Control;
        case TextUse::CommaCell:
            return c.category() == QChar::Other_Control || c == QLatin1Char(',');
    }
    // Only a value outside the four uses gets here, and it refuses nothing.
    return false;
}

QString refusedText(TextUse use) {
    switch (use) {
        case TextUse::Password:
            return QStringLiteral("含有不可使用的字元(如 Tab、換行等控制字元)");
        case TextUse::CommaCell:
            return QStringLiteral("含有逗號或控制字元(如 Tab、換行)");
        default:
            return QStringLiteral("含有不可使用的字元");
    }
}
}  // namespace

QString TextRefusal(const QString& field, const QString& text, TextUse use, platform::TextForm form) {
    const bool file = use == TextUse::CommaCell;
    for (QChar c : text)
        if (refused(c, use)) return field + refusedText(use);
    // A comma cell is checked against the file's form, and every other use against the ANSI code
    // page.
    if (file ? !platform::TextFileForm::holds(text, form) : !platform::AnsiCodec::holds(text))
        return field + (file ? QStringLiteral("含有檔案無法保存的字元(如表情符號或罕用字)")
                             : QStringLiteral("含有分店無法保存的字元(如表情符號或罕用字)"));
    return QString();
}

}  // namespace basBase
