#pragma once
// The start-up parameters that only the application object holds. The others live in the layer
// that reads them ("Load Last Mode", the debugger's, "Enable Download Before" and "Enable Four
// Nulls Check" in NxAppCore; the two script-search switches in NxAppDatabase). All of them are
// read from the settings at start-up and written back at exit (NxLumenAppSettings.cpp).

#include "core/NxLumenString.h"

#include <cstdint>

struct NxStartupParameters {
    int32_t loadLastStrategy = 0;
    int32_t promptForSave = 1;
    NxLumenString lastDirectory;
    int32_t showTypeInfo = 1;
    int32_t debuggerAutocenter = 1;
    int32_t allowDeletingReferencedItems = 0;
    int32_t autoDetectModules = 1;
    int32_t autoCreateChannels = 0;
    NxLumenString createChannelsFormat{"%1_%2_%3%4"};
    // Read at start-up, never written.
    int32_t onlineChangesDelay = 0;
};
