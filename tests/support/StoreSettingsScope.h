#pragma once
// The store settings for the length of a scope: a test or fixture sets what it needs through
// fdHX6::settings() and, when the scope ends (a failed check included), every store setting is
// back at its default: empty texts and every switch off, as the program starts.
//
//   testsupport::StoreSettingsScope store;
//   fdHX6::settings().gvKTVMode = "Y";
#include "base/fdHX6.h"

namespace testsupport {

class StoreSettingsScope {
  public:
    StoreSettingsScope() = default;
    ~StoreSettingsScope() { fdHX6::settings() = {}; }
    StoreSettingsScope(const StoreSettingsScope&) = delete;
    StoreSettingsScope& operator=(const StoreSettingsScope&) = delete;
};

}  // namespace testsupport
