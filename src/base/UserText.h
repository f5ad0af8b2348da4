#pragma once
// The one check of a text a user types before it goes where it is meant to: into a frame of the
// store link (a password, a message, an operator's texts, the statements around them) or into a
// cell of the store list file. A text that cannot go there as typed is refused with a message
// that names the field, before any file is written or any frame sent.
#include <QString>

#include "platform/TextFileForm.h"

namespace basBase {

enum class TextUse {
    // In a frame of the store link, kept by the store in CP950: no NUL (a statement cannot carry
    // it), no Chr(3) (it ends the frame) and no character CP950 lacks (it would arrive as "?").
    Frame,
    // A field the store lists back (operator group, code and name): as Frame, and neither ";" nor
    // Tab, which part the records and fields of its answers, so a listing would split the text.
    StoreField,
    // A password a user types (the store list's password cell, the common connection password,
    // an operator's password): it goes to the stores in the frames of the link and is typed again
    // at a store's keypad, so as Frame and with no control character at all (Tab, line ends and
    // the rest, which no one can type there).
    Password,
    // A cell of a comma file (the store list): no control character (NUL, Tab, line ends and the
    // rest: the next load would refuse the file or split the row), no "," (it parts the cells)
    // and only characters the file's form holds (CP950 or UTF-8). A double quote is plain text.
    CommaCell,
};

// Empty when text can be used as typed; otherwise the refusal, beginning with field.
QString TextRefusal(const QString& field, const QString& text, TextUse use,
                    platform::TextForm form = platform::TextForm::Ansi);

inline bool TextUsable(const QString& text, TextUse use, platform::TextForm form = platform::TextForm::Ansi) {
    return TextRefusal(QString(), text, use, form).isEmpty();
}

}  // namespace basBase
