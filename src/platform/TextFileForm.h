#pragma once
// The one reader of the program's text files (the store list, the settings file, message files,
// the text files the print control lays out) and the forms it reads and writes: the system's
// CP950, or UTF-8 after the byte-order mark, as common editors save text. A file in any other
// form (UTF-8 without the mark, UTF-16, bytes that are no text) is not read as CP950, where it
// would come out garbled, but refused with the form it seems to be in; such a file, or one read
// with characters lost, is never saved over.
#include <QByteArray>
#include <QString>
#include <optional>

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
    // The file at path through read(); nullopt when it cannot be opened (missing, a folder, no
    // right to read).
    static std::optional<TextFileText> readFile(const QString& path);
    // The refusal of a file that was not read: names the file and the form it seems to be in.
    static QString unreadText(const QString& fileName, const QString& likelyForm);
    // Why a save must not replace the file fileName, read as given: its text was not read, or was
    // read with characters lost ("?"), and would be lost. Empty when it may be replaced.
    static QString unsaveableText(const QString& fileName, const TextFileText& read);
    // The bytes of text in form (with the mark for UTF-8). A CP950 text whose bytes would begin
    // with the mark is given in UTF-8 with the mark, the form read() reads it back in.
    static QByteArray bytes(const QString& text, TextForm form);
    // True when text comes back unchanged from its bytes in form through read(): every character
    // is in the form, and no NUL (read() refuses a file that holds one).
    static bool holds(const QString& text, TextForm form);
};

}  // namespace platform
