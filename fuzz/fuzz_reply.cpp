// Fuzz target: the bytes a store sends, cut into arrivals, through the reply assembler, the
// reply parser, the login answer and the SELECT answer loader.
#include <QApplication>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzSupport.h"
#include "console/basSOCKET.h"
#include "platform/AnsiCodec.h"
#include "platform/Grid.h"

namespace {
platform::Grid* g_grid = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Two frames at the assembler's limit below.
    hxfuzz::defaultFlags(argc, argv, {"-max_len=8192", "-dict=" HX_FUZZ_DIR "/dict/reply.dict"});
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    hxfuzz::installUi();  // a box the program gives never waits for a click
    g_grid = new platform::Grid;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte sets the arrival size (1 to 256 bytes); the rest is the stream.
    const size_t chunk = static_cast<size_t>(data[0]) + 1;
    const QByteArray stream(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    basSOCKET::ReplyAssembler a;
    a.setLimit(4096);
    std::vector<QByteArray> frames;
    for (qsizetype at = 0; at < stream.size(); at += static_cast<qsizetype>(chunk))
        a.feed(stream.mid(at, static_cast<qsizetype>(chunk)), frames);
    for (const QByteArray& f : frames) {
        const basSOCKET::TcpReply r = basSOCKET::ParseReply(platform::AnsiCodec::decode(f));
        const basSOCKET::LoginAnswer l = basSOCKET::ParseLoginAnswer(r.body);
        (void)l;
        g_grid->setFixedRows(0);
        g_grid->setRows(1);
        g_grid->setFixedRows(1);
        basSOCKET::LoadSelectResult(r.body, g_grid, (data[0] & 1) != 0);
        if (g_grid->Rows() > 1) (void)g_grid->TextMatrix(g_grid->Rows() - 1, g_grid->Cols() - 1);
    }
    return 0;
}
