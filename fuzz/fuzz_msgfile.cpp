// Fuzz target: message files as the message editor loads them, through the program's text
// reader (ANSI, or UTF-8 after the byte-order mark). The input is the file. It loads exactly when
// the reader reads it; one it refuses says so and is never saved over. A loaded text a message
// frame can carry, saved by the editor, must load again the same.
#include <QString>
#include <cstdint>

#include "FuzzSupport.h"
#include "base/UserText.h"
#include "dialogs/fmMsgEdit.h"
#include "platform/TextFileForm.h"

namespace {
hxfuzz::FuzzUi* g_ui = nullptr;
QString g_in, g_out;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // A message is at most 512 characters; a file may hold more, and UTF-16 doubles it.
    hxfuzz::defaultFlags(argc, argv, {"-max_len=4096", "-dict=" HX_FUZZ_DIR "/dict/msgfile.dict"});
    const QString dir = hxfuzz::programFolder("msgfile");
    g_ui = &hxfuzz::installUi();
    g_in = dir + "/in.txt";
    g_out = dir + "/out.txt";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using dialogs::fmMsgEdit;
    const QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    hxfuzz::writeFile(g_in, file);
    const platform::TextFileText read = platform::TextFileForm::read(file);
    g_ui->clear();
    QString text = QStringLiteral("kept");
    const bool loaded = fmMsgEdit::LoadText(g_in, text);
    HX_FUZZ_CHECK(loaded == read.read(), "a file loads exactly when its form is read");
    HX_FUZZ_CHECK(loaded == (g_ui->boxes == 0), "a file that is not read says why, and only then");
    if (!loaded) {
        HX_FUZZ_CHECK(text == QStringLiteral("kept"), "a refused file leaves the text");
        HX_FUZZ_CHECK(!fmMsgEdit::SaveText(g_in, QStringLiteral("x")), "a refused file is never saved over");
        return 0;
    }
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == '\r') HX_FUZZ_CHECK(i + 1 < text.size() && text[i + 1] == '\n', "line ends are CR LF");
    if (text.isEmpty() || !basBase::TextUsable(text, basBase::TextUse::Frame)) return 0;
    HX_FUZZ_CHECK(fmMsgEdit::SaveText(g_out, text), "the text saves");
    QString again;
    HX_FUZZ_CHECK(fmMsgEdit::LoadText(g_out, again) && again == text, "the saved text loads the same");
    return 0;
}
