#include "platform/SharedText.h"

#include <QHashFunctions>
#include <array>

namespace platform {
namespace {
// Texts longer than this are rarely repeated (remarks, addresses) and are left alone, so that the
// table never keeps a large text alive.
constexpr qsizetype kLongest = 40;
constexpr size_t kSlots = 8192;  // a power of two
}  // namespace

void ShareText(QString& text) {
    if (text.isEmpty() || text.size() > kLongest) return;
    thread_local std::array<QString, kSlots> recent;
    QString& slot = recent[qHash(text) & (kSlots - 1)];
    if (slot == text)
        text = slot;
    else
        slot = text;
}

}  // namespace platform
