#pragma once
// The settings of the report benchmarks: a temporary settings folder and the amount format
// "#,##0", set once per program.
#include <QTemporaryDir>

#include "base/basBase.h"
#include "platform/SettingsStore.h"

namespace bench {

inline void UseReportSettings() {
    static QTemporaryDir settings;
    static const bool done = [] {
        platform::SettingsStore::setRoot(settings.path());
        basBase::gsAmtFmt = QStringLiteral("#,##0");
        return true;
    }();
    (void)done;
}

}  // namespace bench
