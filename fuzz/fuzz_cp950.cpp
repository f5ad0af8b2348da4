// Fuzz target: the CP950 codec. The input is read both as bytes (file or store text) and as
// UTF-16 text (what the program encodes). Decoded text encodes back to bytes that decode the same;
// encoding keeps each character in its place or puts one "?" for it; the widths agree with the
// bytes; a cut at a character boundary is the longest prefix that splits no character.
#include <QString>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "platform/AnsiCodec.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Fields, lines and frames are short; the codec works one character at a time.
    hxfuzz::defaultFlags(argc, argv, {"-max_len=1024", "-dict=" HX_FUZZ_DIR "/dict/cp950.dict"});
    hxfuzz::installUi();  // a box the program gives never waits for a click
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using platform::AnsiCodec;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    // bytes -> text -> bytes
    const QString text = AnsiCodec::decode(bytes);
    const QByteArray back = AnsiCodec::encode(text);
    HX_FUZZ_CHECK(AnsiCodec::decode(back) == text, "decoded text encodes back");
    HX_FUZZ_CHECK(AnsiCodec::byteWidth(text) == back.size(), "byte width is the encoded size");
    qsizetype widths = 0;
    for (QChar c : text) widths += AnsiCodec::charWidth(c);
    HX_FUZZ_CHECK(widths == back.size(), "character widths add up");

    // cuts at the ends and at a few lengths the input picks: the longest prefix that splits no
    // character
    const QString whole = AnsiCodec::decode(back);
    std::vector<qsizetype> limits = {0, 1, std::max<qsizetype>(0, back.size() - 1), back.size(),
                                     back.size() + 1};
    for (size_t k = 1; k < std::min<size_t>(size, 9); ++k) limits.push_back(data[k] * back.size() / 255);
    for (const qsizetype max : limits) {
        const qsizetype cut = AnsiCodec::boundaryAtOrBefore(back, max);
        HX_FUZZ_CHECK(cut >= 0 && cut <= max && cut <= back.size(), "the cut is inside the limit");
        HX_FUZZ_CHECK(cut >= std::min(max, back.size()) - 1, "the cut loses at most one byte");
        const QString part = AnsiCodec::decode(back.left(cut));
        HX_FUZZ_CHECK(whole.startsWith(part) && AnsiCodec::byteWidth(part) == cut,
                      "the cut splits no character");
    }
    // a cut in the raw bytes never runs past the limit either
    if (size > 0) {
        const qsizetype cut = AnsiCodec::boundaryAtOrBefore(bytes, data[0]);
        HX_FUZZ_CHECK(cut <= data[0] && cut <= bytes.size(), "a raw cut is inside the limit");
        HX_FUZZ_CHECK(text.startsWith(AnsiCodec::decode(bytes.left(cut))), "a raw cut splits no character");
    }

    // text -> bytes -> text: each character kept or one "?"
    const QString utf16(reinterpret_cast<const QChar*>(data), static_cast<qsizetype>(size / 2));
    const QByteArray encoded = AnsiCodec::encode(utf16);
    HX_FUZZ_CHECK(AnsiCodec::byteWidth(utf16) == encoded.size(),
                  "byte width of any text is its encoded size");
    const QString round = AnsiCodec::decode(encoded);
    qsizetype j = 0;
    for (qsizetype i = 0; i < utf16.size(); ++i, ++j) {
        HX_FUZZ_CHECK(j < round.size(), "no character is lost");
        const QChar c = utf16[i];
        if (c.isHighSurrogate() && i + 1 < utf16.size() && utf16[i + 1].isLowSurrogate()) ++i;
        HX_FUZZ_CHECK(round[j] == c || round[j] == '?', "a character is kept or one question mark");
    }
    HX_FUZZ_CHECK(j == round.size(), "no character is added");
    return 0;
}
