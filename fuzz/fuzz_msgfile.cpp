// Fuzz target: message files as the message editor loads them (ANSI, or Unicode by its
// byte-order mark). The input is the file. A loaded text the code page can carry, saved by the
// editor, must load again the same.
#include <QString>
#include <cstdint>

#include "FuzzSupport.h"
#include "dialogs/fmMsgEdit.h"
#include "platform/AnsiCodec.h"

namespace {
hxfuzz::StopUi g_ui;
QString g_in, g_out;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // A message is at most 512 characters; a file may hold more, and UTF-16 doubles it.
    hxfuzz::defaultFlags(argc, argv, {"-max_len=4096", "-dict=" HX_FUZZ_DIR "/dict/msgfile.dict"});
    const QString dir = hxfuzz::programFolder("msgfile", g_ui);
    g_in = dir + "/in.txt";
    g_out = dir + "/out.txt";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using dialogs::fmMsgEdit;
    using platform::AnsiCodec;
    hxfuzz::writeFile(g_in, QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    QString text;
    HX_FUZZ_CHECK(fmMsgEdit::LoadText(g_in, text), "an existing file loads");
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == '\r') HX_FUZZ_CHECK(i + 1 < text.size() && text[i + 1] == '\n', "line ends are CR LF");
    if (text.isEmpty() || AnsiCodec::decode(AnsiCodec::encode(text)) != text) return 0;
    HX_FUZZ_CHECK(fmMsgEdit::SaveText(g_out, text), "the text saves");
    QString again;
    HX_FUZZ_CHECK(fmMsgEdit::LoadText(g_out, again) && again == text, "the saved text loads the same");
    return 0;
}
