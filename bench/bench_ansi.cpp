// CP950 encode and decode of a 1 MB mixed text, against one bulk iconv call over the same text.
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <QString>

#include "platform/AnsiCodec.h"

namespace {
// Repeats the piece until its CP950 encoding holds at least 1 MiB (1 << 20 bytes); it is built
// once, on first use, and shared by every benchmark here.
const QString& mixedText() {
    static const QString text = [] {
        const QString piece = QString::fromUtf8("分店 KTV-01 營業額 12,345 元; 許功蓋\\ 中文 abc\t");
        QString t;
        while (platform::AnsiCodec::encode(t).size() < (1 << 20)) t += piece;
        return t;
    }();
    return text;
}
// The CP950 bytes of the text: the input of both decodes and the byte count each benchmark
// reports, so all four rates are per encoded byte.
const QByteArray& mixedBytes() {
    static const QByteArray b = platform::AnsiCodec::encode(mixedText());
    return b;
}

// Resets the converter's shift state, then converts the whole input in one call; the result is the
// bytes written, the capacity minus what is left.
size_t bulkIconv(iconv_t cd, const char* in, size_t inLen, char* out, size_t outCap) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* ip = const_cast<char*>(in);
    char* op = out;
    size_t il = inLen, ol = outCap;
    iconv(cd, &ip, &il, &op, &ol);
    return outCap - ol;
}
}  // namespace

static void BM_Encode(benchmark::State& st) {
    const QString& t = mixedText();
    for (auto _ : st) benchmark::DoNotOptimize(platform::AnsiCodec::encode(t));
    st.SetBytesProcessed(st.iterations() * mixedBytes().size());
}
BENCHMARK(BM_Encode)->Unit(benchmark::kMillisecond);

static void BM_Decode(benchmark::State& st) {
    const QByteArray& b = mixedBytes();
    for (auto _ : st) benchmark::DoNotOptimize(platform::AnsiCodec::decode(b));
    st.SetBytesProcessed(st.iterations() * b.size());
}
BENCHMARK(BM_Decode)->Unit(benchmark::kMillisecond);

static void BM_IconvBulkEncode(benchmark::State& st) {
    const QString& t = mixedText();
    iconv_t cd = iconv_open("CP950", "UTF-16LE");
    // CP950 writes at most two bytes per UTF-16 unit, so twice the units plus 16 holds the whole
    // output.
    QByteArray out(t.size() * 2 + 16, 0);
    for (auto _ : st)
        benchmark::DoNotOptimize(
            bulkIconv(cd, reinterpret_cast<const char*>(t.utf16()), t.size() * 2, out.data(), out.size()));
    iconv_close(cd);
    st.SetBytesProcessed(st.iterations() * mixedBytes().size());
}
BENCHMARK(BM_IconvBulkEncode)->Unit(benchmark::kMillisecond);

static void BM_IconvBulkDecode(benchmark::State& st) {
    const QByteArray& b = mixedBytes();
    iconv_t cd = iconv_open("UTF-16LE", "CP950");
    // Each CP950 byte yields at most one UTF-16 unit of two bytes, so twice the input plus 16
    // suffices.
    QByteArray out(b.size() * 2 + 16, 0);
    for (auto _ : st)
        benchmark::DoNotOptimize(bulkIconv(cd, b.constData(), b.size(), out.data(), out.size()));
    iconv_close(cd);
    st.SetBytesProcessed(st.iterations() * b.size());
}
BENCHMARK(BM_IconvBulkDecode)->Unit(benchmark::kMillisecond);
