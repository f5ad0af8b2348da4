// Fuzz target: the date readers on typed or stored text. The first byte picks the calendar
// setting, the second the date separator, the rest is the text (UTF-8). A text the readers take
// must give a day that, shown in the calendar's form and typed back, saves as the same day.
#include <QString>
#include <array>
#include <cstdint>

#include "FuzzSupport.h"
#include "base/basBase.h"

namespace {
const std::array<const char*, 7> kCalendars = {"CC/MM/DD", "CCMMDD",  "YYYY/MM/DD", "YY/MM/DD",
                                               "YYMMDD",   "YYYY/MM", "DD.MM.YYYY"};
const std::array<const char*, 3> kSeps = {"/", "-", "."};

// The years a calendar's shown form can carry and read back.
bool showsYear(const QString& cal, const QString& sep, int year) {
    if (cal.startsWith("CC")) return year >= 1911 && year <= 2910;  // two or three ROC digits
    if (sep == ".") return false;  // the general reader knows "/" and "-" only
    if (cal == "YYYY/MM/DD") return year >= 1000;
    if (cal == "YY/MM/DD") return year >= 2000 && year <= 2099;
    return false;  // the other forms are not read back
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // A typed or stored date with its time is under 30 characters.
    hxfuzz::defaultFlags(argc, argv, {"-max_len=64", "-dict=" HX_FUZZ_DIR "/dict/dates.dict"});
    hxfuzz::programFolder("dates");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace basBase;
    if (size < 2) return 0;
    gsCalendar = QString::fromLatin1(kCalendars[data[0] % kCalendars.size()]);
    gsDateSep = QString::fromLatin1(kSeps[data[1] % kSeps.size()]);
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 2), static_cast<qsizetype>(size - 2));

    const std::optional<QDateTime> read = ReadDate(text);
    if (read) {
        HX_FUZZ_CHECK(read->isValid() && read->date().year() >= 100, "a read date is a day");
        HX_FUZZ_CHECK(ReadDate(FormatDate(*read, "YYYY/MM/DD HH:NN:SS")) == read, "a date's text reads back");
    }
    HX_FUZZ_CHECK(DBDateDisp(text).isEmpty() == !read, "a date is shown when it reads");
    for (const char* f : kCalendars) (void)DBDateDisp(text, QString::fromLatin1(f));

    const QString saved = DBDateSave(text);
    (void)DBDateSave(dateAddSep(text));
    if (saved.isEmpty()) return 0;
    const std::optional<QDateTime> day = ReadDate(saved);
    HX_FUZZ_CHECK(day.has_value(), "a saved date reads");
    if (showsYear(gsCalendar, gsDateSep, day->date().year())) {
        const std::optional<QDateTime> again = ReadDate(DBDateSave(dateAddSep(DBDateDisp(saved))));
        HX_FUZZ_CHECK(again && again->date() == day->date(), "a shown date saves as the same day");
    }
    return 0;
}
