#pragma once
// What the on-screen keypads do to their text, and what each of their operations shows, without
// any widget.
#include <QChar>
#include <QString>

namespace dialogs::keypad {

enum class Op { ShowInput, ShowInput2, EnterPWD };

struct Mode {
    QString caption;
    QString status;
    bool masked = false;      // every character shown as "*"
    bool textSize24 = false;  // the text's size is set to 24 points
};

// The alphanumeric keypad: ShowInput2's header, when not empty, is caption and status.
Mode alphaMode(Op op, const QString& header = QString());
// The numeric keypad: ShowInput2's header goes into the caption only.
Mode numericMode(Op op, const QString& header = QString());

// An on-screen key appends its caption at the end, wherever the caret stands.
inline QString appendKey(const QString& text, const QString& caption) {
    return text + caption;
}
// The back key removes the last character, when there is one.
inline QString backKey(const QString& text) {
    return text.isEmpty() ? text : text.left(text.size() - 1);
}
// A character typed on the numeric keypad's keyboard: digits and "." append, Backspace removes
// the last character; every other character leaves the text as it is.
QString numericTyped(const QString& text, QChar c);
// True when the numeric keypad takes the character (it changes the text or could).
bool numericTakes(QChar c);

}  // namespace dialogs::keypad
