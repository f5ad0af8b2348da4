#pragma once
// The ESC/POS words of the receipt-printer port documents and the writer that puts them, and the
// text lines between them, on a byte sink. The vocabulary is data: each word is one or more
// commands, each command one write; a word with arguments puts them behind its last command.
// Size words come in pairs, the single-byte half first; the check alone writes the single-byte
// half of normal size by itself. Text goes out in the ANSI code page (a character it lacks is
// "?"), lines end with CR LF, or with LF alone where the check says so. The writer keeps the
// modes its words set, and writes no text but lines laid into the columns the printer has at
// that point (PortLines, PortText.h): a document has no way to write a line around them.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/ByteSink.h"

namespace receipt {

enum class EscWord {
    Initialise,        // ESC @: clears the buffer, modes back to their defaults
    LeftAlign,         // ESC a 0
    DoubleSize,        // ESC ! 30h, then FS ! 0Ch: double height and width
    DoubleWidth,       // ESC ! 20h, then FS ! 04h
    NormalSize,        // ESC ! 0, then FS ! 0
    NormalSizeSingle,  // ESC ! 0 alone: the single-byte half of normal size
    LineSpacing,       // ESC 3 n
    CjkSpacing,        // FS S l r: left and right spacing of double-byte characters
    RightSpacing,      // ESC SP n: right spacing of single-byte characters
    ReverseOn,         // GS B 1
    ReverseOff,        // GS B 0
    Feed,              // ESC d n: print and feed n lines
    Cut,               // ESC i 01: partial cut, one write of three bytes
};

// A word with its arguments, as a table holds the last writes of a document.
struct EscStep {
    EscWord word;
    std::vector<int> args;
};

class PortLines;

// How a text line ends: CR LF, or LF alone where the check says so.
enum class LineEnd { CrLf, Lf };

// The commands of a word, each one write; the arguments (bytes) behind the last. A word given the
// wrong number of arguments, or an argument outside 0..255, is a fault of the program.
std::vector<QByteArray> EscCommands(EscWord word, const std::vector<int>& args = {});

class EscPosWriter {
  public:
    explicit EscPosWriter(platform::ByteSink& sink) : m_sink(sink) {}

    void put(EscWord word, const std::vector<int>& args = {});
    void put(const std::vector<EscStep>& steps);
    void lineSpacing(int n) { put(EscWord::LineSpacing, {n}); }
    void feed(int n) { put(EscWord::Feed, {n}); }

    // Laid-out lines, each with its end, one write each. Lines laid for more columns than the
    // printer has at this point are a fault of the program.
    void put(const PortLines& lines, LineEnd end = LineEnd::CrLf);
    // A line end alone.
    void emptyLine(LineEnd end = LineEnd::CrLf);
    // A line of n dashes.
    void rule(int n);

    // The printer's columns at the modes written so far. The print line of the 80 mm roll is 512
    // dots; a single-byte character of the printer's font takes 12 dots and the right-side spacing
    // behind it, both twice as wide in double width; a double-byte character takes two columns
    // (the Chinese spacing that the order slip and the check set goes with the right-side
    // spacing). So 42 columns, 21 in double width or size; 39 and 19 with the spacing of 1.
    int columns() const;

  private:
    platform::ByteSink& m_sink;
    bool m_doubleWidth = false;  // the single-byte half of the size words
    int m_rightSpacing = 0;
};

}  // namespace receipt
