/*
 * Maps each keypad operation to the caption, status text, masking and text-size choice the keypad
 * forms apply, and computes the numeric keypad's text after a typed character.
 */
#include "dialogs/KeypadCore.h"

namespace dialogs::keypad {

Mode alphaMode(Op op, const QString& header) {
    const QString plain = QStringLiteral("英文數字輸入視窗");
    switch (op) {
        case Op::ShowInput:
            return {plain, QString(), false, false};
        case Op::ShowInput2:
            // Without a header ShowInput2 shows the plain caption and no status but still asks for
            // the 24-point text.
            if (header.isEmpty()) return {plain, QString(), false, true};
            return {header, header, false, true};
        case Op::EnterPWD:
            return {QStringLiteral("密碼輸入視窗"), QStringLiteral("請輸入密碼.."), true, false};
    }
    // Reached only for a value outside the enum's three members: an empty Mode, unmasked and at
    // the normal size.
    return {};
}

Mode numericMode(Op op, const QString& header) {
    const QString plain = QStringLiteral("數字輸入視窗");
    const QString status = QStringLiteral("請輸入數字..");
    switch (op) {
        case Op::ShowInput:
            return {plain, status, false, false};
        case Op::ShowInput2:
            return {header.isEmpty() ? plain : header, status, false, false};
        case Op::EnterPWD:
            return {QStringLiteral("密碼輸入視窗"), QStringLiteral("請輸入密碼"), true, false};
    }
    return {};
}

bool numericTakes(QChar c) {
    // QChar(8) is Backspace; it counts as taken even when the text is empty and nothing changes.
    return (c >= '0' && c <= '9') || c == '.' || c == QChar(8);
}

QString numericTyped(const QString& text, QChar c) {
    // backKey leaves an empty text as it is.
    if (c == QChar(8)) return backKey(text);
    if ((c >= '0' && c <= '9') || c == '.') return text + c;
    return text;
}

}  // namespace dialogs::keypad
