// Fuzz target: the store list ip.txt through the loader the console uses (comma file into the
// grid, "@PWD:" fields back to plain passwords). The first byte says whether the scrambler key
// is set; the rest is the file. The list loads exactly when the program's text reader reads the
// file; one it refuses says so and is never saved over. A list that loads has one row for each
// line of the file that is not blank, whose first cell is the line up to its first comma or Tab
// (quotes are text: no line joins another). A list that loads and saves must load again the same:
// every cell as it was, a password as the scrambler gives it back.
#include <QApplication>
#include <QRegularExpression>
#include <QString>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "base/basBase.h"
#include "console/StoreListFile.h"
#include "platform/Grid.h"
#include "platform/TextFileForm.h"

namespace {
hxfuzz::FuzzUi* g_ui = nullptr;
platform::Grid* g_grid = nullptr;  // one hidden grid, never shown: no view is ever made
const QString kKey = QStringLiteral("Qz7#k!");

// The first field of each line of text, read here on its own: lines end at CR LF, CR or LF (a
// line end at the end starts no line); a field ends at a comma or a Tab.
QStringList firstFields(const QString& text) {
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    static const QRegularExpression fieldEnd(QStringLiteral("[,\t]"));
    QStringList out;
    for (const QString& line : text.split(lineEnd)) {
        const qsizetype cut = line.indexOf(fieldEnd);
        out << (cut < 0 ? line : line.left(cut));
    }
    if (text.endsWith('\n') || text.endsWith('\r')) out.removeLast();
    return out;
}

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
    hxfuzz::programFolder("storelist");
    g_ui = &hxfuzz::installUi();
    g_grid = new platform::Grid;
    g_grid->setCols(6);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    basBase::gsScrambleKey = (data[0] & 1) ? kKey : QString();
    const QByteArray file(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    hxfuzz::writeFile(StoreListFile::WritePath(), file);
    const platform::TextFileText read = platform::TextFileForm::read(file);
    g_ui->clear();
    const bool loaded = StoreListFile::LoadStoreList(g_grid);
    HX_FUZZ_CHECK(loaded == read.read(), "the list loads exactly when its form is read");
    HX_FUZZ_CHECK(loaded == (g_ui->boxes == 0), "a list that is not read says why, and only then");
    HX_FUZZ_CHECK(g_grid->Rows() >= 1 && g_grid->FixedRows() == 1, "the heading row is there");
    std::vector<QStringList> loaded0 = cells(*g_grid);
    if (loaded && !read.text.isEmpty()) {
        // Row 0 is the first line; every further row is one of the later lines, in their order.
        const QStringList lines = firstFields(read.text);
        HX_FUZZ_CHECK(loaded0[0][0] == lines.value(0), "the heading row is the first line");
        qsizetype next = 1;
        for (size_t r = 1; r < loaded0.size(); ++r) {
            while (next < lines.size() && lines[next] != loaded0[r][0]) ++next;
            HX_FUZZ_CHECK(next < lines.size(), "each row is a line of its own, in the file's order");
            ++next;
        }
    }

    // A list the saver refuses (a file not read or read with characters lost, a cell it cannot
    // keep, no key) says so in a box, and the file stays as it was.
    g_ui->clear();
    const bool saved = StoreListFile::SaveStoreList(g_grid);
    HX_FUZZ_CHECK(saved || g_ui->boxes > 0, "a refused save says why");
    HX_FUZZ_CHECK(!(saved && (!read.read() || read.gaps)), "a file not read whole is never saved over");
    if (!saved) {
        QFile f(StoreListFile::WritePath());
        HX_FUZZ_CHECK(f.open(QIODevice::ReadOnly) && f.readAll() == file, "a refused save writes nothing");
        return 0;
    }
    g_ui->clear();
    HX_FUZZ_CHECK(StoreListFile::LoadStoreList(g_grid) && g_ui->boxes == 0, "the saved list loads");
    for (size_t r = 1; r < loaded0.size(); ++r) {
        QString& pwd = loaded0[r][StoreListFile::kPwdCol];
        pwd = *basBase::Encrypt(*basBase::Encrypt(pwd, kKey), kKey);
    }
    HX_FUZZ_CHECK(cells(*g_grid) == loaded0, "the saved list loads the same");
    return 0;
}
