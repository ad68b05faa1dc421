#pragma once
// The tag-database library: one database file per strategy. For now it only answers the
// start-up question of which library version is loaded.

#include "core/NxLumenString.h"

#include <optional>

class TagVault {
public:
    // The version the program was built for; the start-up refuses any other.
    static constexpr const char* BuiltForVersion = "R10.5b";

    // The version text of the loaded library (at most 9 characters).
    static NxLumenString GetVersionText();

    // Tests substitute another version text to exercise the start-up check; nullopt restores
    // the library's own.
    static void OverrideVersionTextForTesting(std::optional<NxLumenString> text);
};
