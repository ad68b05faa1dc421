#include "database/TagVault.h"

#include "platform/system/NxVersionText.h"

namespace {
// The library reports its own version; a test may put another in its place.
std::optional<NxLumenString>& VersionOverride() {
    static std::optional<NxLumenString> text;
    return text;
}
} // namespace

NxLumenString TagVault::GetVersionText() {
    if (VersionOverride())
        return *VersionOverride();
    return NxLumenString("R10.5b");
}

void TagVault::OverrideVersionTextForTesting(std::optional<NxLumenString> text) {
    VersionOverride() = std::move(text);
}

namespace {
const int kVersionRegistered =
    RegisterModuleVersion("tagvault.dll", [] { return std::string(TagVault::GetVersionText().c_str()); });
} // namespace
