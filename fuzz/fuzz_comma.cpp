// Fuzz target: comma (and Tab) files in both forms. The first byte picks the separator, the rest
// is the file in CP950. What the quoting reader finds, written back as the grids' text save writes
// it (CP950 bytes), must read back the same; so must what the plain reader of the store list finds,
// written back as plain lines (fields joined by commas, CR LF after each).
#include <QString>
#include <cstdint>

#include "FuzzSupport.h"
#include "platform/AnsiCodec.h"
#include "platform/CommaText.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // A grid or store-list file: a few dozen lines of a few fields.
    hxfuzz::defaultFlags(argc, argv, {"-max_len=4096", "-dict=" HX_FUZZ_DIR "/dict/comma.dict"});
    hxfuzz::installUi();  // a box the program gives never waits for a click
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace platform;
    if (size == 0) return 0;
    const QChar sep = (data[0] & 1) ? QChar('\t') : QChar(',');
    const QString text =
        AnsiCodec::decode(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const std::vector<QStringList> records = CommaText::parse(text, sep);

    for (const QStringList& r : records) HX_FUZZ_CHECK(!r.isEmpty(), "a record has a field");
    const QByteArray written = CommaText::joinRecordsAnsi(records, 0, sep);
    HX_FUZZ_CHECK(CommaText::parse(AnsiCodec::decode(written), sep) == records, "written records read back");

    const std::vector<QStringList> lines = CommaText::splitLines(text);
    QString plain;
    for (const QStringList& r : lines) {
        HX_FUZZ_CHECK(!r.isEmpty(), "a line has a field");
        plain += r.join(',') + QStringLiteral("\r\n");
    }
    HX_FUZZ_CHECK(CommaText::splitLines(plain) == lines, "plain lines read back");
    HX_FUZZ_CHECK(lines.size() <= static_cast<size_t>(text.count('\n') + text.count('\r') + 1),
                  "no more records than lines");
    return 0;
}
