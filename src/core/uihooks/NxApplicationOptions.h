#pragma once
// The program-wide settings that the application's options sheet edits ("Zel Control Options"):
// 0/1 switches, except the debugger performance (0 polls most often .. 7).

#include <cstdint>

struct NxApplicationOptions {
    // Workspace page
    int32_t loadLastMode = 0;
    int32_t loadLastStrategy = 0;
    int32_t promptForSave = 0;
    int32_t showTypeInfo = 0;
    // Debugger page
    int32_t debuggerPerformance = 2;
    int32_t debuggerAutocenter = 0;
    int32_t debuggerPromptForStartOrStop = 0;
    // Advanced page
    int32_t noScriptSearchWhenAdding = 0;
    int32_t noScriptSearchWhenRenaming = 0;
    int32_t allowDeletingReferencedItems = 0;

    bool operator==(const NxApplicationOptions&) const = default;
};
