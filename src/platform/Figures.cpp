#include "platform/Figures.h"

#include <algorithm>
#include <array>

namespace platform {
namespace {

// What a character is to the figures: a blank, a wide character of text (Chinese), a letter, a
// digit or a mark (any other narrow character). Full-width digits and letters count as the narrow
// ones; a full-width mark is a wide character, as the store's texts use them between words.
enum class Cls : unsigned char { Blank, Wide, Letter, Digit, Mark };

// The class of an ASCII character, read from a table.
constexpr std::array<Cls, 128> kAsciiCls = [] {
    std::array<Cls, 128> t{};
    for (int u = 0; u < 128; ++u)
        t[static_cast<size_t>(u)] = u == ' ' || (u >= '\t' && u <= '\r')     ? Cls::Blank
                                    : u >= '0' && u <= '9'                   ? Cls::Digit
                                    : (u | 0x20) >= 'a' && (u | 0x20) <= 'z' ? Cls::Letter
                                                                             : Cls::Mark;
    return t;
}();

// Any character past ASCII and the Chinese characters, by its properties.
Cls clsOfOther(char16_t u) {
    const QChar c(u);
    if (c.isSpace()) return Cls::Blank;
    if (u == 0x2212) return Cls::Mark;  // the minus sign
    // full-width digits and letters: ０ to ９, Ａ to Ｚ, ａ to ｚ
    if ((u >= 0xFF10 && u <= 0xFF19) || (u >= 0xFF21 && u <= 0xFF3A) || (u >= 0xFF41 && u <= 0xFF5A))
        u -= 0xFEE0;
    const QChar n(u);
    if (n.isDigit()) return Cls::Digit;
    if (u < 0x80) return n.isLetter() ? Cls::Letter : Cls::Mark;
    if (u >= 0x1100) return Cls::Wide;  // as wide as the print control measures it
    return n.isLetter() ? Cls::Letter : Cls::Mark;
}

// The characters most texts are made of are classed without looking their properties up: ASCII,
// and the Chinese characters (CJK Unified Ideographs and Extension A), none a blank or a digit.
inline Cls clsOf(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80) return kAsciiCls[u];
    if (u >= 0x3400 && u <= 0x9FFF) return Cls::Wide;
    return clsOfOther(u);
}

// A run of this many letters or more is text, never part of a figure.
constexpr qsizetype kTextLetters = 3;

// Adds a span of the word that begins at word; the pieces of text of one word are one span, each
// figure one of its own.
void push(std::vector<TextSpan>& out, qsizetype word, qsizetype from, qsizetype to, TextSpan::Kind kind) {
    if (!out.empty() && out.back().from >= word && out.back().kind == kind && kind == TextSpan::Text) {
        out.back().to = to;
        return;
    }
    out.push_back({from, to, kind});
}

// The spans of one word (a run of letters, digits and marks, [from, to)): the runs of three
// letters or more are text; what lies between them is a figure where it holds a digit, else text.
void wordSpans(QStringView s, qsizetype from, qsizetype to, std::vector<TextSpan>& out) {
    qsizetype part = from;  // the start of the piece between long letter runs
    bool digit = false;
    const auto endPart = [&](qsizetype at) {
        if (at > part && digit) {
            // the figure: its number, a sign or prefix before it, a unit behind it; what lies
            // further out ("(H)" of "(H)(Gx)9674g", "(Z)C(Q)" of "9585x(Z)C(Q)") is text
            qsizetype first = part, last = at;
            while (clsOf(s[first]) != Cls::Digit) ++first;
            while (clsOf(s[last - 1]) != Cls::Digit) --last;
            const auto run = [&](qsizetype i, int step, Cls cls, qsizetype bound) {
                while (i != bound && clsOf(s[step < 0 ? i - 1 : i]) == cls) i += step;
                return i;
            };
            qsizetype a = run(run(first, -1, Cls::Mark, part), -1, Cls::Letter, part);
            if (a > part && a < first && clsOf(s[a - 1]) == Cls::Mark) --a;  // the "(" of "(Gx)12"
            qsizetype b = run(run(last, 1, Cls::Mark, at), 1, Cls::Letter, at);
            if (a > part) push(out, from, part, a, TextSpan::Text);
            push(out, from, a, b, TextSpan::Figure);
            if (b < at) push(out, from, b, at, TextSpan::Text);
        } else if (at > part) {
            push(out, from, part, at, TextSpan::Text);
        }
        part = at;
        digit = false;
    };
    for (qsizetype i = from; i < to;) {
        const Cls c = clsOf(s[i]);
        if (c == Cls::Letter) {
            qsizetype j = i + 1;
            while (j < to && clsOf(s[j]) == Cls::Letter) ++j;
            if (j - i >= kTextLetters) {
                endPart(i);
                push(out, from, i, j, TextSpan::Text);
                part = j;
            }
            i = j;
            continue;
        }
        if (c == Cls::Digit) {
            // a number behind another's unit (330ml|24, 5%|12) begins a figure of its own
            if (digit && i > part) {
                qsizetype k = i;  // the start of the letters right before the digit
                while (k > part && clsOf(s[k - 1]) == Cls::Letter) --k;
                const bool times = i - k == 1 && (s[k] == u'x' || s[k] == u'X');  // 12x24
                const bool unit = k < i && !times && k > part && clsOf(s[k - 1]) == Cls::Digit;
                if (unit || s[i - 1] == u'%') endPart(i);
            }
            digit = true;
        }
        ++i;
    }
    endPart(to);
}

// The end of the wide character at i: a pair of surrogates is one character.
qsizetype wideEnd(QStringView s, qsizetype i) {
    return s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate() ? i + 2 : i + 1;
}

// The start of the character whose last unit is at i: a pair of surrogates is one character.
qsizetype charStart(QStringView s, qsizetype i) {
    return i > 0 && s[i].isLowSurrogate() && s[i - 1].isHighSurrogate() ? i - 1 : i;
}

// Whether the character at i is a wide letter (a Chinese character, not a mark).
bool isWideLetter(QStringView s, qsizetype i) {
    if (clsOf(s[i]) != Cls::Wide) return false;
    const bool pair = s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate();
    return QChar::isLetter(pair ? QChar::surrogateToUcs4(s[i], s[i + 1]) : char32_t(s[i].unicode()));
}

}  // namespace

std::vector<TextSpan> textSpans(QStringView s) {
    std::vector<TextSpan> out;
    const qsizetype n = s.size();
    out.reserve(static_cast<size_t>(std::min<qsizetype>(n, 32)));
    for (qsizetype i = 0; i < n;) {
        const Cls c = clsOf(s[i]);
        qsizetype j = i + 1;
        if (c == Cls::Blank) {
            while (j < n && clsOf(s[j]) == Cls::Blank) ++j;
            out.push_back({i, j, TextSpan::Blank});
        } else if (c == Cls::Wide) {
            j = wideEnd(s, i);
            out.push_back({i, j, TextSpan::Text});  // each wide character a span of its own
        } else {
            while (j < n && clsOf(s[j]) != Cls::Blank && clsOf(s[j]) != Cls::Wide) ++j;
            const size_t before = out.size();
            wordSpans(s, i, j, out);
            // a figure that begins the word takes the wide character of text it touches, and the
            // figure before it where a wide mark parts them (１，２３４); a number behind another
            // figure's wide unit (2026年|1月|28日, 1樓|2樓) begins a figure of its own, so that a
            // chain of figures may break between them
            if (before > 0 && out[before].kind == TextSpan::Figure && out[before - 1].to == i &&
                (out[before - 1].kind == TextSpan::Text ||
                 (out[before - 1].kind == TextSpan::Figure && !isWideLetter(s, charStart(s, i - 1))))) {
                out[before - 1] = {out[before - 1].from, out[before].to, TextSpan::Figure};
                out.erase(out.begin() + static_cast<std::ptrdiff_t>(before));
            }
            // the wide character right behind a figure is its unit
            if (out.back().kind == TextSpan::Figure && j < n && clsOf(s[j]) == Cls::Wide)
                out.back().to = j = wideEnd(s, j);
        }
        i = j;
    }
    return out;
}

bool holdsFigure(QStringView text) {
    for (QChar c : text)
        if (clsOf(c) == Cls::Digit) return true;
    return false;
}

bool breaksFigure(QStringView line, qsizetype at) {
    if (at <= 0 || at >= line.size()) return false;
    for (const TextSpan& sp : textSpans(line))
        if (sp.from < at && at < sp.to)
            // the number with its unit goes whole to the next line after the word it goes with (a
            // wide letter; a wide mark before it may be its sign)
            return sp.kind == TextSpan::Figure &&
                   !(at == wideEnd(line, sp.from) && isWideLetter(line, sp.from));
    return false;
}

}  // namespace platform
