/*
 * Turns each EscWord into its command bytes from one table and writes them to the byte sink, along
 * with laid-out text lines and dash rules. The writer tracks the size and right-spacing words it
 * puts. So columns() answers for the modes already sent, and each line writer checks or lays its
 * text against that width before writing. A word's bytes and its mode change happen together in
 * put, so text written after a size word is measured at the new size.
 */
#include "receipt_printing/EscPos.h"

#include <stdexcept>

#include "platform/AnsiCodec.h"
#include "receipt_printing/PortText.h"

namespace receipt {
namespace {

// One row of the vocabulary: a word, its commands in the order they are written, and how many
// argument bytes follow the last command.
struct WordBytes {
    EscWord word;
    std::vector<QByteArray> commands;
    int argCount;
};

const std::vector<WordBytes>& vocabulary() {
    static const std::vector<WordBytes> words = {
        {EscWord::Initialise, {QByteArray::fromHex("1B40")}, 0},
        {EscWord::LeftAlign, {QByteArray::fromHex("1B6100")}, 0},
        {EscWord::DoubleSize, {QByteArray::fromHex("1B2130"), QByteArray::fromHex("1C210C")}, 0},
        {EscWord::DoubleWidth, {QByteArray::fromHex("1B2120"), QByteArray::fromHex("1C2104")}, 0},
        {EscWord::NormalSize, {QByteArray::fromHex("1B2100"), QByteArray::fromHex("1C2100")}, 0},
        {EscWord::NormalSizeSingle, {QByteArray::fromHex("1B2100")}, 0},
        {EscWord::LineSpacing, {QByteArray::fromHex("1B33")}, 1},
        {EscWord::CjkSpacing, {QByteArray::fromHex("1C53")}, 2},
        {EscWord::RightSpacing, {QByteArray::fromHex("1B20")}, 1},
        {EscWord::ReverseOn, {QByteArray::fromHex("1D4201")}, 0},
        {EscWord::ReverseOff, {QByteArray::fromHex("1D4200")}, 0},
        {EscWord::Feed, {QByteArray::fromHex("1B64")}, 1},
        {EscWord::Cut, {QByteArray::fromHex("1B6901")}, 0},
    };
    return words;
}

}  // namespace

// Finds the word's row by a linear search and copies its commands, so the table stays unchanged.
// Each argument is range-checked and then appended as one byte to the copy of the last command;
// e.g. Feed with {3} gives one command whose bytes end in the byte 3.
std::vector<QByteArray> EscCommands(EscWord word, const std::vector<int>& args) {
    for (const WordBytes& w : vocabulary()) {
        if (w.word != word) continue;
        if (static_cast<int>(args.size()) != w.argCount)
            throw std::logic_error("ESC/POS word with wrong arguments");
        std::vector<QByteArray> out = w.commands;
        for (int a : args) {
            if (a < 0 || a > 255) throw std::logic_error("ESC/POS argument outside a byte");
            out.back().append(static_cast<char>(a));
        }
        return out;
    }
    throw std::logic_error("ESC/POS word without bytes");
}

// The bytes are written before the modes change, and EscCommands throws before either on a bad
// word, so the tracked modes never run ahead of what the printer received. By the time
// RightSpacing reaches the switch it has exactly one argument, so front() exists.
void EscPosWriter::put(EscWord word, const std::vector<int>& args) {
    for (const QByteArray& command : EscCommands(word, args)) m_sink.write(command);
    switch (word) {
        case EscWord::Initialise:
            m_doubleWidth = false;
            m_rightSpacing = 0;
            break;
        case EscWord::DoubleSize:
        case EscWord::DoubleWidth:
            m_doubleWidth = true;
            break;
        case EscWord::NormalSize:
        case EscWord::NormalSizeSingle:
            m_doubleWidth = false;
            break;
        case EscWord::RightSpacing:
            m_rightSpacing = args.front();
            break;
        default:
            break;
    }
}

int EscPosWriter::columns() const {
    constexpr int kLineDots = 512;
    constexpr int kCharDots = 12;
    return kLineDots / ((kCharDots + m_rightSpacing) * (m_doubleWidth ? 2 : 1));
}

void EscPosWriter::put(const std::vector<EscStep>& steps) {
    for (const EscStep& s : steps) put(s.word, s.args);
}

namespace {
QByteArray endBytes(LineEnd end) {
    return end == LineEnd::Lf ? QByteArray("\n") : QByteArray("\r\n");
}
}  // namespace

void EscPosWriter::put(const PortLines& lines, LineEnd end) {
    if (lines.columns() > columns()) throw std::logic_error("port lines laid wider than the printer's line");
    for (const QString& t : lines.texts()) {
        // the line's bytes and its end in one buffer: two bytes at most a character
        QByteArray bytes(t.size() * 2 + 2, Qt::Uninitialized);
        char* o = platform::AnsiCodec::encodeTo(t, bytes.data());
        if (end == LineEnd::CrLf) *o++ = '\r';
        *o++ = '\n';
        // Cut back to the bytes that the encoder and the line end actually filled.
        bytes.truncate(o - bytes.constData());
        m_sink.write(bytes);
    }
}

void EscPosWriter::emptyLine(LineEnd end) {
    m_sink.write(endBytes(end));
}

void EscPosWriter::rule(int n) {
    // a rule the line holds: its dashes and the line end, after one width check
    if (n <= columns()) {
        QByteArray bytes(n + 2, '-');
        bytes[n] = '\r';
        bytes[n + 1] = '\n';
        m_sink.write(bytes);
        return;
    }
    // Wider than the line: the dashes are laid by LayText into the current columns and written
    // with CR LF.
    put(LayText(QString(n, QLatin1Char('-')), columns()));
}

}  // namespace receipt
