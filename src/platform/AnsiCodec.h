#pragma once
// The ANSI code page of the console's files, store frames and printer bytes: Big5 as CP950.
// Text is QString inside the program; bytes exist only at the edges. Every character is encoded
// on its own, so a character the code page lacks becomes one "?" byte and the rest is kept.
#include <QByteArray>
#include <QString>
#include <QStringView>

namespace platform {

class AnsiCodec {
  public:
    // QString -> CP950 bytes; unmapped characters (and non-BMP ones) become '?'.
    static QByteArray encode(const QString& text);
    // Writes the CP950 bytes of text at out, which has room for two bytes a UTF-16 unit (no
    // character takes more), and returns the end of what it wrote: for building a large text's
    // bytes in one buffer.
    static char* encodeTo(QStringView text, char* out);
    // CP950 bytes -> QString; a byte sequence that is no character becomes '?'.
    static QString decode(const QByteArray& bytes);
    static QString decode(const char* data, qsizetype size);
    // True when the text comes back unchanged from its CP950 bytes: no character is lost to "?"
    // (emoji, characters outside Big5) or changed into another one.
    static bool holds(const QString& text);
    // How bytes read as CP950 text: every byte part of a character (Whole); some pairs of a lead
    // and a trail byte that the code page's table lacks, as the user-defined characters are (Gaps:
    // each reads as "?"); or bytes that are no CP950 text at all (Broken).
    enum class Reading { Whole, Gaps, Broken };
    static Reading reading(const QByteArray& bytes);
    // Number of CP950 bytes the text takes.
    static qsizetype byteWidth(const QString& text);
    // Bytes of one character (1 or 2).
    static int charWidth(QChar c);
    // Largest prefix of at most maxBytes bytes that ends on a character boundary (walks from
    // the start: Big5 trail bytes overlap ASCII, so a cut cannot be found by looking backwards).
    static qsizetype boundaryAtOrBefore(const QByteArray& bytes, qsizetype maxBytes);
    // True for a byte that starts a two-byte character.
    static bool isLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
};

}  // namespace platform
