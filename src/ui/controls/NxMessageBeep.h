#pragma once
// The one call through which controls beep at a refused key; tests record the beeps instead.

#include <cstdint>
#include <functional>

// Beeps (the type is a message-box icon flag, as MB_ICONWARNING).
void NxMessageBeep(uint32_t type);

// Replaces the beep by the hook (an empty hook restores the beep).
void NxSetBeepHook(std::function<void(uint32_t type)> hook);
