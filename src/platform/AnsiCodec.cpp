#include "platform/AnsiCodec.h"

#include <iconv.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>

namespace platform {
namespace {

// Lookup tables built from glibc's CP950 converter: one iconv call per code, so the tables are
// exactly what iconv does, and the per-character work afterwards is a table look-up. The decoding
// and the encoding tables are built apart, each at its first use: reading the settings and the
// store list at start needs only a few rows of the first, the larger one waits for the first text
// written out.

// One conversion of in; the number of bytes written to out, 0 when iconv refuses it whole.
size_t convertOne(iconv_t cd, const char* in, size_t inLen, char* out, size_t outCap) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* ip = const_cast<char*>(in);
    char* op = out;
    size_t il = inLen, ol = outCap;
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || il != 0) return 0;
    return outCap - ol;
}

// The single bytes are converted at once; the pairs of a lead byte (trails 0x40 to 0xFE) the first
// time that lead byte is met, as a text uses few of the 126 rows. A pair of a row not built yet
// reads as 0, as a pair that is no character does: the look-up of a character costs the table
// read alone, and only a 0 read asks whether its row is built.
class DecodeTables {
  public:
    DecodeTables() {
        iconv_t dec = iconv_open("UTF-16LE", "CP950");
        char out[8];
        for (int b = 0; b < 256; ++b) {
            char in = static_cast<char>(b);
            if (convertOne(dec, &in, 1, out, sizeof out) == 2)
                m_single[b] = static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                                    (static_cast<unsigned char>(out[1]) << 8));
        }
        iconv_close(dec);
    }

    // single byte -> UTF-16, 0 = no character (except 0x00)
    char16_t single(unsigned char b) const { return m_single[b]; }

    // lead and trail -> UTF-16, 0 = no character
    char16_t pair(unsigned char lead, unsigned char trail) const {
        const char16_t c = read(lead, trail);
        return c ? c : missed(lead, trail);
    }

    // The table's entry as it stands: the character, or 0 for no character and for a row not
    // built yet. Each entry is written once, from 0 to its character, before its row is marked
    // built, so a reader sees 0 or the character.
    char16_t read(unsigned char lead, unsigned char trail) const {
        return std::atomic_ref<char16_t>(m_pairs[(lead << 8) | trail]).load(std::memory_order_relaxed);
    }
    bool rowBuilt(unsigned char lead) const { return m_rowReady[lead].load(std::memory_order_acquire); }

    // Builds the row of a lead byte unless it is built.
    [[gnu::noinline, gnu::cold]] void makeRow(unsigned char lead) const {
        std::lock_guard<std::mutex> lock(m_rowMutex);
        if (m_rowReady[lead].load(std::memory_order_relaxed)) return;
        if (AnsiCodec::isLeadByte(lead)) {
            iconv_t dec = iconv_open("UTF-16LE", "CP950");
            // The row's pairs in one text, converted in as few calls as the pairs that are no
            // character allow: the converter keeps no state between characters, so a run of
            // pairs comes out as the pairs one by one would. A run whose output is not one
            // character for each pair is converted again one pair at a time.
            constexpr int kFirst = 0x40, kCount = 0xFE - 0x40 + 1;
            char in[2 * kCount];
            for (int k = 0; k < kCount; ++k) {
                in[2 * k] = static_cast<char>(lead);
                in[2 * k + 1] = static_cast<char>(kFirst + k);
            }
            char out[4 * kCount];
            int k = 0;
            while (k < kCount) {
                iconv(dec, nullptr, nullptr, nullptr, nullptr);
                char* ip = in + 2 * k;
                char* op = out;
                size_t il = static_cast<size_t>(2 * (kCount - k)), ol = sizeof out;
                const bool whole = iconv(dec, &ip, &il, &op, &ol) != static_cast<size_t>(-1);
                const qsizetype used = ip - (in + 2 * k);
                const int pairs = static_cast<int>(used / 2);
                if (used % 2 != 0 || op - out != used) {
                    for (int j = 0; j <= pairs && k + j < kCount; ++j) makePair(dec, lead, kFirst + k + j);
                    k += pairs + 1;
                    continue;
                }
                for (int j = 0; j < pairs; ++j) store(lead, kFirst + k + j, out + 2 * j);
                k += pairs;
                if (!whole) ++k;  // the pair the converter stopped at is no character
            }
            iconv_close(dec);
        }
        m_rowReady[lead].store(true, std::memory_order_release);
    }

  private:
    void store(unsigned char lead, int trail, const char* utf16le) const {
        std::atomic_ref<char16_t>(m_pairs[(lead << 8) | trail])
            .store(static_cast<char16_t>(static_cast<unsigned char>(utf16le[0]) |
                                         (static_cast<unsigned char>(utf16le[1]) << 8)),
                   std::memory_order_relaxed);
    }
    // One pair on its own: the character the converter gives for it alone, if one.
    void makePair(iconv_t dec, unsigned char lead, int trail) const {
        const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        char out[8];
        if (convertOne(dec, in, 2, out, sizeof out) == 2) store(lead, trail, out);
    }

    // A 0 read: no character, or a row not built yet, which is built now.
    [[gnu::noinline, gnu::cold]] char16_t missed(unsigned char lead, unsigned char trail) const {
        if (!rowBuilt(lead)) makeRow(lead);
        return read(lead, trail);
    }

    std::array<char16_t, 256> m_single{};
    alignas(std::atomic_ref<char16_t>::required_alignment) mutable std::array<
        char16_t, 65536> m_pairs{};  // (lead << 8 | trail)
    mutable std::array<std::atomic<bool>, 256> m_rowReady{};
    mutable std::mutex m_rowMutex;
};

struct EncodeTable {
    std::array<uint16_t, 65536>
        encode{};  // UTF-16 -> bytes (hi=lead, lo=trail; < 0x100: one byte), 0xFFFF = none

    EncodeTable() {
        encode.fill(0xFFFF);
        iconv_t enc = iconv_open("CP950", "UTF-16LE");
        char out[8];
        for (int u = 0; u < 65536; ++u) {
            if (u >= 0xD800 && u <= 0xDFFF) continue;
            char in[2] = {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
            size_t n = convertOne(enc, in, 2, out, sizeof out);
            if (n == 1)
                encode[u] = static_cast<unsigned char>(out[0]);
            else if (n == 2)
                encode[u] = static_cast<uint16_t>((static_cast<unsigned char>(out[0]) << 8) |
                                                  static_cast<unsigned char>(out[1]));
        }
        iconv_close(enc);
    }
};

const DecodeTables& decodeTables() {
    static const DecodeTables t;
    return t;
}

const std::array<uint16_t, 65536>& encodeTable() {
    static const EncodeTable t;
    return t.encode;
}

}  // namespace

QByteArray AnsiCodec::encode(const QString& text) {
    QByteArray out;
    out.resize(text.size() * 2);
    out.resize(encodeTo(text, out.data()) - out.data());
    return out;
}

[[gnu::hot, gnu::aligned(64)]] char* AnsiCodec::encodeTo(QStringView text, char* o) {
    const std::array<uint16_t, 65536>& encode = encodeTable();
    const char16_t* p = text.utf16();
    const char16_t* end = p + text.size();
    while (p < end) {
        char16_t c = *p++;
        if (c < 0x80) {
            *o++ = static_cast<char>(c);
            continue;
        }
        if (c >= 0xD800 && c <= 0xDBFF && p < end && *p >= 0xDC00 && *p <= 0xDFFF) {
            ++p;  // one character outside the code page: one '?'
            *o++ = '?';
            continue;
        }
        uint16_t e = encode[c];
        if (e == 0xFFFF) {
            *o++ = '?';
        } else if (e < 0x100) {
            *o++ = static_cast<char>(e);
        } else {
            *o++ = static_cast<char>(e >> 8);
            *o++ = static_cast<char>(e & 0xFF);
        }
    }
    return o;
}

QString AnsiCodec::decode(const QByteArray& bytes) {
    return decode(bytes.constData(), bytes.size());
}

namespace {
struct DecodeStop {
    const unsigned char* p;
    char16_t* o;
};

// Decodes the bytes from p on into o with the rows built so far; stops at the end, or at a lead
// byte whose row is not built yet. Apart from the row building, so that its loop, which every
// character of a text passes, holds no call and keeps its registers; laid out as hot code, on a
// boundary of its own, as is the encoding loop.
[[gnu::hot, gnu::aligned(64)]] DecodeStop decodeBuilt(const DecodeTables& t, const unsigned char* p,
                                                      const unsigned char* end, char16_t* o) {
    while (p < end) {
        unsigned char b = *p;
        if (b < 0x80) {
            *o++ = b;
            ++p;
            continue;
        }
        if (AnsiCodec::isLeadByte(b) && p + 1 < end) {
            char16_t c = t.read(b, p[1]);
            if (c) {
                *o++ = c;
                p += 2;
                continue;
            }
            if (!t.rowBuilt(b)) break;
        }
        char16_t c = t.single(b);
        *o++ = c ? c : u'?';
        ++p;
    }
    return {p, o};
}
}  // namespace

QString AnsiCodec::decode(const char* data, qsizetype size) {
    const DecodeTables& t = decodeTables();
    QString out(size, Qt::Uninitialized);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
    const unsigned char* end = p + size;
    DecodeStop at{p, reinterpret_cast<char16_t*>(out.data())};
    while ((at = decodeBuilt(t, at.p, end, at.o)).p < end) t.makeRow(*at.p);
    out.resize(at.o - reinterpret_cast<char16_t*>(out.data()));
    return out;
}

bool AnsiCodec::holds(const QString& text) {
    return decode(encode(text)) == text;
}

AnsiCodec::Reading AnsiCodec::reading(const QByteArray& bytes) {
    const DecodeTables& t = decodeTables();
    Reading r = Reading::Whole;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) continue;
        if (isLeadByte(b) && i + 1 < n) {
            const unsigned char trail = static_cast<unsigned char>(bytes[i + 1]);
            if (t.pair(b, trail)) {
                ++i;
                continue;
            }
            if ((trail >= 0x40 && trail <= 0x7E) || (trail >= 0xA1 && trail <= 0xFE)) {
                r = Reading::Gaps;  // a pair in Big5's ranges that the table lacks
                ++i;
                continue;
            }
        }
        if (!t.single(b)) return Reading::Broken;
    }
    return r;
}

int AnsiCodec::charWidth(QChar c) {
    char16_t u = c.unicode();
    if (u < 0x80) return 1;
    uint16_t e = encodeTable()[u];
    return (e != 0xFFFF && e >= 0x100) ? 2 : 1;
}

qsizetype AnsiCodec::byteWidth(const QString& text) {
    const std::array<uint16_t, 65536>& encode = encodeTable();
    qsizetype n = 0;
    const char16_t* p = reinterpret_cast<const char16_t*>(text.utf16());
    const char16_t* end = p + text.size();
    while (p < end) {
        char16_t c = *p++;
        if (c >= 0xD800 && c <= 0xDBFF && p < end && *p >= 0xDC00 && *p <= 0xDFFF) {
            ++p;
            ++n;
            continue;
        }
        uint16_t e = c < 0x80 ? c : encode[c];
        n += (e != 0xFFFF && e >= 0x100) ? 2 : 1;
    }
    return n;
}

qsizetype AnsiCodec::boundaryAtOrBefore(const QByteArray& bytes, qsizetype maxBytes) {
    if (maxBytes >= bytes.size()) return bytes.size();
    if (maxBytes <= 0) return 0;
    const DecodeTables& t = decodeTables();
    qsizetype i = 0;
    while (i < maxBytes) {
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        qsizetype w = 1;
        if (isLeadByte(b) && i + 1 < bytes.size() && t.pair(b, static_cast<unsigned char>(bytes[i + 1])))
            w = 2;
        if (i + w > maxBytes) break;
        i += w;
    }
    return i;
}

}  // namespace platform
