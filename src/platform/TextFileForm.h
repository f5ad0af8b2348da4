#pragma once
// The forms in which a text file of the program is read and written: the system's CP950, or
// UTF-8 after the byte-order mark, as common editors save text. A file in any other form (UTF-8
// without the mark, UTF-16) is not read as CP950, where it would come out garbled, but refused
// with the form it seems to be in.
#include <QByteArray>
#include <QString>

namespace platform {

// The byte-order mark before UTF-8 text.
inline const QByteArray kUtf8Mark = QByteArrayLiteral("\xEF\xBB\xBF");

enum class TextForm { Ansi, Utf8Mark };

// A text file's bytes as read.
struct TextFileText {
    TextForm form = TextForm::Ansi;
    QString text;
    // CP950 bytes of characters the code page's table lacks (the user-defined characters): read
    // as "?" each, so the text cannot be written back as it was.
    bool gaps = false;
    // Not empty when the bytes are in no form that is read: the form they seem to be in.
    QString likelyForm;
    bool read() const { return likelyForm.isEmpty(); }
};

class TextFileForm {
  public:
    static TextFileText read(const QByteArray& bytes);
    // The bytes of text in form (with the mark for UTF-8).
    static QByteArray bytes(const QString& text, TextForm form);
    // True when text comes back unchanged from its bytes in form.
    static bool holds(const QString& text, TextForm form);
};

}  // namespace platform
