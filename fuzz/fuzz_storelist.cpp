// Fuzz target: the store list ip.txt through the loader the console uses (comma file into the
// grid, "@PWD:" fields back to plain passwords). The first byte says whether the scrambler key
// is set; the rest is the file. A list that loads and saves must load again the same: every cell
// as it was, a password as the scrambler gives it back.
#include <QApplication>
#include <QString>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "base/basBase.h"
#include "console/StoreListFile.h"
#include "platform/Grid.h"

namespace {
hxfuzz::StopUi g_ui;
platform::Grid* g_grid = nullptr;  // one hidden grid, never shown: no view is ever made
const QString kKey = QStringLiteral("Qz7#k!");

std::vector<QStringList> cells(const platform::Grid& g) {
    std::vector<QStringList> out;
    for (int r = 0; r < g.Rows(); ++r) out.push_back(g.rowCells(r));
    return out;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // A store list holds a few dozen stores of about 60 bytes each.
    hxfuzz::defaultFlags(argc, argv, {"-max_len=4096", "-dict=" HX_FUZZ_DIR "/dict/storelist.dict"});
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);  // the grid is a widget
    hxfuzz::programFolder("storelist", g_ui);
    g_grid = new platform::Grid;
    g_grid->setCols(6);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    basBase::gsScrambleKey = (data[0] & 1) ? kKey : QString();
    hxfuzz::writeFile(StoreListFile::WritePath(),
                      QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)));
    g_ui.allowed = false;
    HX_FUZZ_CHECK(StoreListFile::LoadStoreList(g_grid), "the list loads");
    HX_FUZZ_CHECK(g_grid->Rows() >= 1 && g_grid->FixedRows() == 1, "the heading row is there");
    std::vector<QStringList> loaded = cells(*g_grid);

    // A list the saver refuses (a comma or a quote in a cell, no key) says so in a box.
    g_ui.allowed = true;
    g_ui.boxes = 0;
    const bool saved = StoreListFile::SaveStoreList(g_grid);
    HX_FUZZ_CHECK(saved || g_ui.boxes > 0, "a refused save says why");
    if (!saved) return 0;
    g_ui.allowed = false;
    HX_FUZZ_CHECK(StoreListFile::LoadStoreList(g_grid), "the saved list loads");
    for (size_t r = 1; r < loaded.size(); ++r) {
        QString& pwd = loaded[r][StoreListFile::kPwdCol];
        pwd = *basBase::Encrypt(*basBase::Encrypt(pwd, kKey), kKey);
    }
    HX_FUZZ_CHECK(cells(*g_grid) == loaded, "the saved list loads the same");
    return 0;
}
