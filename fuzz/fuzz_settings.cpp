// Fuzz target: the settings file. A few keys of [PARAM] are read (plain values and "@HEX:" ones,
// LocalDB on to its data source name) and one of them written back: it must read back the same,
// and the write must leave every other key as it was. A file in a form the program's text reader
// does not read has no keys, and the write leaves it byte for byte.
#include <QString>
#include <array>
#include <cstdint>

#include "FuzzSupport.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "platform/TextFileForm.h"

namespace {
QString g_file;
const std::array<const char*, 4> kKeys = {"LocalDB", "ScrambleKey", "DefaultStorePWD", "CustName"};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // A settings file is a few dozen short lines; hex values double a value's length.
    hxfuzz::defaultFlags(argc, argv, {"-max_len=4096", "-dict=" HX_FUZZ_DIR "/dict/settings.dict"});
    hxfuzz::programFolder("settings");
    g_file = basBase::gsIniFile;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using basBase::ReadINI;
    using basBase::WriteINI;
    if (size == 0) return 0;
    // The first byte picks the key written back and whether its value goes framed in blanks and
    // a line break (which only the hex form carries); the rest is the file.
    const size_t key = data[0] % kKeys.size();
    const bool framed = (data[0] & 0x80) != 0;
    const QByteArray file(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    hxfuzz::writeFile(g_file, file);
    const bool read = platform::TextFileForm::read(file).read();
    const QString param = QStringLiteral("PARAM");
    std::array<QString, kKeys.size()> values;
    for (size_t k = 0; k < kKeys.size(); ++k) {
        values[k] = ReadINI(g_file, param, kKeys[k]);
        HX_FUZZ_CHECK(read || values[k].isEmpty(), "a file that is not read has no keys");
    }
    (void)basADODB::OdbcDataSourceName(values[0]);  // the data source named by LocalDB

    if (framed) values[key] = QStringLiteral(" ") + values[key] + QStringLiteral("\r\n");
    const bool written = WriteINI(g_file, param, kKeys[key], values[key]);
    if (!read) {
        QFile f(g_file);
        HX_FUZZ_CHECK(!written && f.open(QIODevice::ReadOnly) && f.readAll() == file,
                      "a file that is not read is never written");
        return 0;
    }
    for (size_t k = 0; k < kKeys.size(); ++k)
        HX_FUZZ_CHECK(ReadINI(g_file, param, kKeys[k]) == values[k],
                      k == key ? "a written value reads back" : "a write keeps the other keys");
    return 0;
}
