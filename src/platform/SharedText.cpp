#include "platform/SharedText.h"

#include <QHashFunctions>
#include <array>
#include <memory>

namespace platform {
namespace {
// Texts longer than this are rarely repeated (remarks, addresses) and are left alone, so that the
// table never keeps a large text alive.
constexpr qsizetype kLongest = 40;
constexpr size_t kSlots = 8192;  // a power of two
}  // namespace

void ShareText(QString& text) {
    if (text.isEmpty() || text.size() > kLongest) return;
    // The table is made on a thread's first use: held in the thread's own storage it would be
    // cleared at the start of every thread of the program (the toolkit's too), wanted or not.
    thread_local std::unique_ptr<std::array<QString, kSlots>> recent;
    if (!recent) recent = std::make_unique<std::array<QString, kSlots>>();
    QString& slot = (*recent)[qHash(text) & (kSlots - 1)];
    if (slot == text)
        text = slot;
    else
        slot = text;
}

}  // namespace platform
